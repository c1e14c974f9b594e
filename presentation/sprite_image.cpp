/*
 * Builds animated interface images from parallel lists of sheet offsets and sizes, and steps
 * through their frames either on request or by elapsed time. The constructor turns each offset and
 * size pair into a frame and marks the final one; bad lists leave currentFrame at -1, and every
 * accessor then hands back a shared invalid frame. Advance carries leftover seconds between calls
 * in timeAccumulator. ElementAnimation copies an image and starts out finished when that image's
 * current frame is already its last.
 */
#include "presentation/sprite_image.h"

#include "core/diagnostics.h"

#include <cmath>
#include <utility>

namespace ComponentManagers {

namespace {

// Default members: index -1, not last, and the whole sheet as its region.
const SpriteImageFrame INVALID_FRAME{};

}  // namespace

SpriteImage::SpriteImage(const std::vector<L_Math::Vector2D>& offsets, const std::vector<L_Math::Vector2D>& sizes,
                         std::int32_t initialFrame, std::string imageName)
    : name(std::move(imageName)), currentFrame(initialFrame) {
  if (offsets.empty()) {
    Diagnostics::Error("Sprite image") << name << " has no offsets!";
    currentFrame = -1;
    return;
  }
  if (sizes.empty()) {
    Diagnostics::Error("Sprite image") << name << " has no sizes!";
    currentFrame = -1;
    return;
  }
  if (offsets.size() != sizes.size()) {
    Diagnostics::Error("Sprite image") << name << " has different amt of offsets and sizes!";
    currentFrame = -1;
    return;
  }
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    // Frame k keeps index k; only the final pair is marked last.
    frames.push_back({static_cast<std::int32_t>(k), k + 1 == offsets.size(), offsets[k], sizes[k]});
  }
  // A start outside the frames would index past them.
  if (currentFrame < 0 || currentFrame >= static_cast<std::int32_t>(frames.size())) currentFrame = 0;
}

SpriteImageFrame SpriteImage::CurrentFrame() const {
  // Also catches a default-constructed image, whose frame list is empty.
  if (currentFrame < 0 || currentFrame >= static_cast<std::int32_t>(frames.size())) return INVALID_FRAME;
  return frames[static_cast<std::size_t>(currentFrame)];
}

SpriteImageFrame SpriteImage::NextFrame() {
  if (!IsValid()) return INVALID_FRAME;
  // For example, with 3 frames, frame 2 wraps to 0.
  currentFrame = (currentFrame + 1) % static_cast<std::int32_t>(frames.size());
  return CurrentFrame();
}

SpriteImageFrame SpriteImage::Restart() {
  if (frames.empty()) return INVALID_FRAME;
  currentFrame = 0;
  return CurrentFrame();
}

SpriteImageFrame SpriteImage::Advance(float dt, float frameTime) {
  timeAccumulator += dt;
  // A zero, negative or NaN frame time still banks dt but never steps.
  if (!(frameTime > 0.0f)) return CurrentFrame();
  // For example, 0.25 s banked at 0.1 s a frame gives 2 whole frames, and 0.05 s stays banked.
  const double whole = std::floor(static_cast<double>(timeAccumulator) / static_cast<double>(frameTime));
  if (whole < 1.0) return CurrentFrame();
  // A huge backlog over a tiny frame time overflows to infinity, so the banked time is dropped
  // instead.
  if (!std::isfinite(whole)) {
    timeAccumulator = 0.0f;
    return CurrentFrame();
  }
  timeAccumulator = static_cast<float>(static_cast<double>(timeAccumulator) - whole * static_cast<double>(frameTime));
  if (!IsValid()) return INVALID_FRAME;
  // Frames wrap, so only the steps past whole rounds matter: a tiny frame time cannot loop for ever.
  const double rounds = static_cast<double>(frames.size());
  // For example, 4 frames and 10 whole frames give 2 steps, so frame 3 moves to frame 1.
  const auto steps = static_cast<std::int64_t>(std::fmod(whole, rounds));
  currentFrame = static_cast<std::int32_t>((currentFrame + steps) % static_cast<std::int64_t>(frames.size()));
  return CurrentFrame();
}

ElementAnimation::ElementAnimation(float secondsPerFrame, const SpriteImage& animatedImage, bool looping)
    : frameTime(secondsPerFrame), image(animatedImage), loop(looping), finished(animatedImage.CurrentFrame().last) {}

}  // namespace ComponentManagers
