#pragma once

#include <lodepng.h>

#include <iostream>
#include <string>
#include <vector>

#include "core/system_manager.h"
#include "render/frame_readback.h"
#include "render/renderer_manager.h"

namespace engine_test {

// Draws the current frame, reads it back and writes it to file as an opaque PNG (the window's
// alpha is not the picture's). False, with the reason on standard error, when it cannot be written.
inline bool WriteWindowPicture(const std::string& file) {
  // The size in use: the saved one may be larger than the display.
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  const int width = system.width;
  const int height = system.height;
  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  renderers.DrawFrame();
  const L_Shader::FramePixels frame = L_Shader::ReadBackFrame(width, height);
  renderers.EndFrame();
  std::vector<unsigned char> opaque = frame.rgba;
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  const unsigned error = lodepng::encode(file, opaque, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (error == 0) return true;
  std::cerr << file << ": " << lodepng_error_text(error) << "\n";
  return false;
}

}  // namespace engine_test
