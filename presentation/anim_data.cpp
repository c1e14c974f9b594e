/*
 * Builds an animation record whose frame count never exceeds its offsets, then steps its frame
 * index each time accumulated scaled time reaches the frame time.
 */
#include "presentation/anim_data.h"

#include <algorithm>
#include <utility>

#include "core/time_manager.h"

namespace ComponentManagers {

AnimData::AnimData(std::string animName, std::string animSetName, std::vector<L_Math::Vector2D> offsets,
                   L_Math::Vector2D size, std::int32_t count, float secondsPerFrame, std::int32_t endType)
    : name(std::move(animName)),
      setName(std::move(animSetName)),
      frameSize(size),
      type(endType),
      frameTime(secondsPerFrame),
      frameOffsets(std::move(offsets)) {
  if (frameOffsets.empty()) frameOffsets.push_back({0.0f, 0.0f});
  firstFrameOffset = frameOffsets.front();
  // The offsets are never empty here, so std::clamp's lower bound 1 never passes its upper one.
  // Example: count 5 with three offsets gives 3; count 0 gives 1.
  frameCount = std::clamp(count, 1, static_cast<std::int32_t>(frameOffsets.size()));
}

void AnimData::Advance() {
  if (!playing) return;
  // Example: a frameTime of 0.1 s with 0.04 s frames adds 0.04, 0.08, 0.12 over three calls; the
  // fourth call steps and leaves 0.02. A frameTime of 0 steps on every call.
  if (time < frameTime) {
    time += static_cast<float>(EngineManagers::TimeManager::Instance().scaledFrameTime);
    return;
  }
  // Count minus 2: the step onto the last frame already takes the end behaviour's branch.
  if (frame < frameCount - 2) {
    frame = (frame + 1) % frameCount;
  } else {
    switch (type) {
      case ANIM_LOOP:
        frame = (frame + 1) % frameCount;
        break;
      case ANIM_CLAMP:
        playing = false;
        frame = (frame + 1) % frameCount;
        break;
      case ANIM_RESET:
        frame = (frame + 1) % frameCount;
        break;
      default:
        break;
    }
    // With three frames, RESET steps 0, 1, 2, then back to 0 and stops there; CLAMP stops as it
    // reaches frame 2.
    if (frame == 0 && type == ANIM_RESET) playing = false;
  }
  time -= frameTime;
}

}  // namespace ComponentManagers
