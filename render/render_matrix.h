#pragma once

#include <array>

namespace L_Shader {

// 4 x 4 floats, row by row, translation in the last column (the engine's matrix layout).
using RenderMatrix = std::array<float, 16>;

inline RenderMatrix IdentityMatrix() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

}  // namespace L_Shader
