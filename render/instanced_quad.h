#pragma once

#include "render/render_program.h"

namespace L_Shader {

// The text and interface programs: many copies of one unit quad drawn in one instanced call.
// This base holds the shared quad, the two instance buffers and the shared operations.
class InstancedQuadProgram : public IRenderProgram {
 public:
  using IRenderProgram::IRenderProgram;

  void Release() override;
  void Use() override;
  void DrawBound() override;

  int InstanceCount() const { return _instanceCount; }

 protected:
  // Makes and binds the vertex array and fills the quad buffer with "iPosition" and "iTexUVs".
  void MakeQuad();
  // Makes a buffer holding one identity matrix for "iTransMtx", per instance.
  void MakeMatrixBuffer(GLuint& buffer);
  static void Replace(GLuint buffer, const void* data, GLsizeiptr bytes);

  GLuint _array = 0;
  GLuint _quadBuffer = 0;
  // Per-instance records.
  GLuint _instanceBuffer = 0;
  // Per-instance matrices (text: glyph matrices; interface: element transforms).
  GLuint _matrixBuffer = 0;
  int _instanceCount = 0;
  // Texture bound to unit 0 by Use; 0 leaves unit 0 as it is.
  GLuint _useTexture = 0;
};

}  // namespace L_Shader
