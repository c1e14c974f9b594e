/*
 * Reads the current context's back buffer into RGBA bytes, then reverses the row order so that row
 * 0 is the window's top. glFinish waits for queued drawing before the read. Pack alignment 1 keeps
 * each row at exactly width * 4 bytes, the stride the flip assumes.
 */
#include "render/frame_readback.h"

#include <GL/glew.h>

#include <algorithm>

#include "render/gl_check.h"

namespace L_Shader {

FramePixels ReadBackFrame(int width, int height) {
  FramePixels frame;
  frame.width = width;
  frame.height = height;
  frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  GL_CHECK(glFinish());
  GL_CHECK(glReadBuffer(GL_BACK));
  GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  GL_CHECK(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data()));
  // GL counts rows from the bottom.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Rows are swapped in pairs from both ends; with an odd height the middle row stays put (height
  // 5 swaps 0 with 4 and 1 with 3).
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(frame.rgba.begin() + top * rowBytes, frame.rgba.begin() + (top + 1) * rowBytes,
                     frame.rgba.begin() + bottom * rowBytes);
  }
  return frame;
}

}  // namespace L_Shader
