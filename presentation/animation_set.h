#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector2d.h"
#include "presentation/anim_data.h"

namespace ComponentManagers {

class Animation_C;

// A named list of animations, one of them current, that drives one render layer of the object's
// renderer: each update the current animation steps, the layer shows its frame, the object's
// trigger areas follow it and its description texts are handed on.
class AnimationSet {
 public:
  AnimationSet(Animation_C* setOwner, std::string setName, std::string target, L_Math::Vector2D size);

  // Appends an animation with this set's frame size; returns its index.
  std::int32_t AddAnimation(const std::vector<L_Math::Vector2D>& offsets, std::int32_t count, std::int32_t type,
                            float secondsPerFrame, const std::string& animName);
  // Appends a copy; returns its index.
  std::int32_t AddAnimData(const AnimData& animation);
  // The first animation of exactly that name becomes current; false (current unchanged) if none.
  bool FindAnimation(const std::string& animName);
  // Selects the animation and starts it when it is stopped (a playing one goes on undisturbed).
  // An unknown name makes animation 0 current and stops it at frame 0; false then.
  bool Play(const std::string& animName);
  // Animation 0 becomes current and starts when stopped; false on an empty set.
  bool PlayFirst();
  // The set's work of one frame; see the source for the order of its steps.
  void Update();
  // Null on an empty set.
  AnimData* Current();

  std::string name;
  // Name of the render layer of the object's renderer that the set drives.
  std::string renderTarget;
  // In order of addition.
  std::vector<AnimData> animations;
  // A valid index whenever the list is not empty.
  std::int32_t current = 0;
  // Given to animations added with AddAnimation.
  L_Math::Vector2D frameSize;
  // The component holding the set; set again by its Init and whenever the component moves.
  Animation_C* owner = nullptr;
};

// One animation built from a description file, with the set it belongs to.
struct AnimSetEntry {
  std::string setName;
  std::string renderTarget;
  AnimData animation;
};

}  // namespace ComponentManagers
