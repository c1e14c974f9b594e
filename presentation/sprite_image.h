#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector2d.h"

namespace ComponentManagers {

// One frame of an animated interface image: its place in the interface's sprite sheet.
struct SpriteImageFrame {
  // -1 in the invalid frame.
  std::int32_t index = -1;
  // The image's final frame.
  bool last = false;
  // Fractions of the sheet.
  L_Math::Vector2D uvOffset{0.0f, 0.0f};
  L_Math::Vector2D uvSize{1.0f, 1.0f};
};

// An animated image made of frames of the interface's sprite sheet, shown one after another.
class SpriteImage {
 public:
  SpriteImage() = default;
  // One frame per offset, in order. Lists that are empty or of different lengths print a line
  // (the name first) and make an invalid image, which only ever yields the invalid frame.
  SpriteImage(const std::vector<L_Math::Vector2D>& offsets, const std::vector<L_Math::Vector2D>& sizes,
              std::int32_t initialFrame, std::string imageName);

  // The following frame, wrapping after the last.
  SpriteImageFrame NextFrame();
  // Back to frame 0.
  SpriteImageFrame Restart();
  // Adds dt (seconds) and steps one frame per whole frame time held; the remainder stays for the
  // next call. Several frames may pass in one call.
  SpriteImageFrame Advance(float dt, float frameTime);
  SpriteImageFrame CurrentFrame() const;
  bool IsValid() const { return currentFrame != -1; }

  std::string name;
  std::vector<SpriteImageFrame> frames;
  // Seconds not yet turned into frames.
  float timeAccumulator = 0.0f;
  // -1 = invalid image.
  std::int32_t currentFrame = -1;
};

// One animation running on an element: a copy of the image with its own timing.
struct ElementAnimation {
  ElementAnimation(float secondsPerFrame, const SpriteImage& animatedImage, bool looping);

  bool started = true;
  // Seconds per frame.
  float frameTime = 0.0f;
  SpriteImage image;
  bool loop = true;
  bool active = true;
  // A finished animation is dropped by its interface.
  bool finished = false;
};

}  // namespace ComponentManagers
