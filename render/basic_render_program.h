#pragma once

#include "render/render_program.h"

namespace L_Shader {

// Textured or plain quads (sprites, panels, debug rectangles) and single lines.
class BasicRenderProgram final : public IRenderProgram {
 public:
  using IRenderProgram::IRenderProgram;

  void Init() override;
  void SetDefaultUniforms() override;
  void Release() override;
  void Use() override;
  void DrawBound() override;

  // Quad mode draws the unit quad, otherwise the unit line. Takes effect now when in use, else at
  // the next use.
  void SetQuadMode(bool quad);
  bool QuadMode() const { return _quadMode; }

 private:
  void BindVertices();

  GLuint _quadArray = 0;
  GLuint _quadBuffer = 0;
  GLuint _lineArray = 0;
  GLuint _lineBuffer = 0;
  GLuint _whiteTexture = 0;
  bool _quadMode = true;
};

}  // namespace L_Shader
