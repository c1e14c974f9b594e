/*
 * Sets up the instanced quad program that draws interface rectangles. Init builds the quad, a
 * matrix buffer and an instance buffer laid out as UIInstance records. The two upload calls
 * replace the contents of those buffers before a draw.
 */
#include "render/ui_render_program.h"

#include "render/gl_check.h"

namespace L_Shader {

namespace {

// The stride of one record is 36 bytes, matching the static_assert on UIInstance.
constexpr GLsizei UI_RECORD_BYTES = sizeof(UIInstance);

}  // namespace

void UIRenderProgram::Init() {
  CompileAndLink(true);
  MakeQuad();
  MakeMatrixBuffer(_matrixBuffer);
  // A single placeholder record gives the instance buffer a size before the first upload.
  const UIInstance first = {{1, 1, 1, 1}, {0, 0}, {1, 1}, 1};
  GL_CHECK(glGenBuffers(1, &_instanceBuffer));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer));
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, UI_RECORD_BYTES, &first, GL_DYNAMIC_DRAW));
  // The offsets 0, 16, 24 and 32 follow the fields of UIInstance: four floats of 16 bytes, then
  // two pairs of floats of 8 bytes each.
  SetupAttribute("iColor", 4, GL_FLOAT, UI_RECORD_BYTES, 0, 1);
  SetupAttribute("iUVOffset", 2, GL_FLOAT, UI_RECORD_BYTES, 16, 1);
  SetupAttribute("iUVSize", 2, GL_FLOAT, UI_RECORD_BYTES, 24, 1);
  // An int read through the float path: the shader sees 1.0 or 0.0.
  SetupAttribute("iHasTex", 1, GL_INT, UI_RECORD_BYTES, 32, 1);
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
  GL_CHECK(glGenTextures(1, &_useTexture));
  SetUniform("uTex", Uniform1iInfo(0), nullptr);
}

void UIRenderProgram::UploadTransforms(const L_Math::Matrix4* matrices, int n) {
  // This takes n matrices of 64 bytes each.
  Replace(_matrixBuffer, matrices, static_cast<GLsizeiptr>(n) * 64);
  // Both uploads set the count, so the later call's n wins, and a caller passes the same n to
  // both.
  _instanceCount = n;
}

void UIRenderProgram::UploadInstances(const UIInstance* records, int n) {
  Replace(_instanceBuffer, records, static_cast<GLsizeiptr>(n) * UI_RECORD_BYTES);
  _instanceCount = n;
}

}  // namespace L_Shader
