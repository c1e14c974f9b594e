#pragma once

#include <cstdint>
#include <vector>

namespace L_Shader {

// The back buffer of the current context as RGBA bytes, rows from the top of the window. Read
// before the swap, while the frame is still there.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Pixel (x, y) counted from the window's top left corner; 4 bytes.
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

FramePixels ReadBackFrame(int width, int height);

}  // namespace L_Shader
