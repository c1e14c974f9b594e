#pragma once

#include "render/render_program.h"

namespace L_Shader {

// Coloured line segments whose ends are already in normalised device coordinates.
class DebugRenderProgram final : public IRenderProgram {
 public:
  using IRenderProgram::IRenderProgram;

  void Init() override;
  void SetDefaultUniforms() override;
  void Release() override;
  void BindTexture(int unit, GLuint texture) override;
  void Use() override;
  void DrawBound() override;

  // n vertices of six floats (x, y, r, g, b, a); each consecutive pair is one line.
  void UploadVertices(const float* vertices, int n);
  int VertexCount() const { return _vertexCount; }

 private:
  GLuint _array = 0;
  GLuint _buffer = 0;
  int _vertexCount = 0;
};

}  // namespace L_Shader
