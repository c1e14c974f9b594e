#pragma once

#include <cstdint>

#include "render/instanced_quad.h"
#include "core/matrix.h"

namespace L_Shader {

// One interface rectangle: 36 bytes.
struct UIInstance {
  float colour[4];
  float uvOffset[2];
  float uvSize[2];
  std::int32_t hasTexture;
};
static_assert(sizeof(UIInstance) == 36);

// A list of interface rectangles as one instanced strip.
class UIRenderProgram final : public InstancedQuadProgram {
 public:
  using InstancedQuadProgram::InstancedQuadProgram;

  void Init() override;

  void UploadTransforms(const L_Math::Matrix4* matrices, int n);
  void UploadInstances(const UIInstance* records, int n);
};

}  // namespace L_Shader
