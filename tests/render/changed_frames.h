#pragma once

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

}  // namespace RenderTest
