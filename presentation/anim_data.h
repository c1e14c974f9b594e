#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector2d.h"

namespace ComponentManagers {

// End behaviours of an animation: LOOP runs for ever, CLAMP stops on its last frame, RESET stops
// on its way back to frame 0.
inline constexpr std::int32_t ANIM_LOOP = 0;
inline constexpr std::int32_t ANIM_CLAMP = 1;
inline constexpr std::int32_t ANIM_RESET = 2;

// One sprite-sheet animation: the frames' places in the sheet, one frame size, a time per frame
// and an end behaviour. A plain value: sets and stored records hold copies.
struct AnimData {
  // Playing from frame 0. Empty offsets get the one frame (0, 0), and the frame count is kept
  // between 1 and the number of offsets, so every frame has its offset.
  AnimData(std::string animName, std::string animSetName, std::vector<L_Math::Vector2D> offsets,
           L_Math::Vector2D size, std::int32_t count, float secondsPerFrame, std::int32_t endType);

  // One frame of playback with the scaled frame time: time accumulates until it reaches the frame
  // time, and then one frame is stepped (the time of a stepping frame is not added).
  void Advance();

  std::string name;
  std::string setName;
  // Kept with the record; nothing reads it.
  L_Math::Vector2D firstFrameOffset;
  // Of one frame, in fractions of the sheet's width and height.
  L_Math::Vector2D frameSize;
  std::int32_t frameCount = 1;
  // Index of the frame shown.
  std::int32_t frame = 0;
  std::int32_t type = ANIM_LOOP;
  // Seconds per frame.
  float frameTime = 0.0f;
  // Seconds accumulated towards the next step.
  float time = 0.0f;
  bool playing = true;
  // Per frame, its left and top in the sheet, in fractions of the sheet's width and height.
  std::vector<L_Math::Vector2D> frameOffsets;
  // Indices of the object's trigger areas that are active while this animation is current.
  std::vector<std::int32_t> activeTriggers;
  // Every trigger area is active while this animation is current.
  bool allTriggers = true;
  // The lines after the first of the animation's description file, each ended by a newline.
  std::string descriptionText;
  // The first line of that file.
  std::string descriptionTitle;
};

}  // namespace ComponentManagers
