#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/frame_readback.h"
#include "render/renderer_manager.h"

namespace RenderTest {

// Frames as the game's update draws them: a frame that would show the same picture as the last is
// neither drawn nor swapped. A drawn frame is read back before its swap.
class ChangedFrames {
 public:
  ChangedFrames(int width, int height) : width_(width), height_(height) {}

  // True when the frame was drawn; `last` then holds its pixels.
  bool Draw() {
    ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
    if (!renderers.DrawChangedFrame()) return false;
    last = L_Shader::ReadBackFrame(width_, height_);
    renderers.EndFrame();
    return true;
  }

  // Draws until a frame is left undrawn, at most `frames` of them; false when the frames never
  // settle. A frame starts with the colour the last one left on the device (and a kept tile-map
  // layer is filled on its second frame), so a changed frame may be followed by one or two more.
  bool Settle(int frames) {
    for (int i = 0; i < frames && Draw(); ++i) {
    }
    return !Draw();
  }

  L_Shader::FramePixels last;

 private:
  int width_;
  int height_;
};

// A change to the picture, and what the frame after it must show (read from `last`).
struct PictureChange {
  const char* change;
  std::function<void()> apply;
  std::function<void()> check;
};

// Each change is drawn and swapped once on the frame after it and shows what its check expects;
// then the frames settle again within settleFrames. Call it under ASSERT_NO_FATAL_FAILURE.
inline void ExpectEachChangeDrawnOnItsFrame(ChangedFrames& frames, const std::vector<PictureChange>& changes,
                                            int settleFrames) {
  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  for (const PictureChange& c : changes) {
    SCOPED_TRACE(c.change);
    const unsigned swaps = renderers.SwapCount();
    c.apply();
    ASSERT_TRUE(frames.Draw());
    EXPECT_EQ(renderers.SwapCount(), swaps + 1);
    c.check();
    EXPECT_TRUE(frames.Settle(settleFrames));
  }
}

}  // namespace RenderTest
