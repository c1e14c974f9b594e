#include "render/basic_render_program.h"

#include "render/gl_check.h"
#include "core/matrix.h"
#include "render/vertex_layouts.h"

namespace L_Shader {

namespace {

// The unit quad around the origin, v = 0 at its upper edge, drawn as a triangle strip.
constexpr SpriteVertex QUAD[4] = {
    {-0.5f, 0.5f, 1, 1, 1, 1, 0, 0},
    {-0.5f, -0.5f, 1, 1, 1, 1, 0, 1},
    {0.5f, 0.5f, 1, 1, 1, 1, 1, 0},
    {0.5f, -0.5f, 1, 1, 1, 1, 1, 1},
};

constexpr SpriteVertex LINE[2] = {
    {-0.5f, 0.0f, 1, 1, 1, 1, 0, 0},
    {0.5f, 0.0f, 1, 1, 1, 1, 1, 1},
};

}  // namespace


void BasicRenderProgram::Init() {
  CompileAndLink(true);
  MakeVertexArray(_quadArray, _quadBuffer, QUAD, sizeof(QUAD), GL_STATIC_DRAW);
  SetupSpriteAttributes();

  MakeVertexArray(_lineArray, _lineBuffer, LINE, sizeof(LINE), GL_DYNAMIC_DRAW);
  SetupSpriteAttributes();
  GL_CHECK(glBindVertexArray(0));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));

  const unsigned char white[4] = {255, 255, 255, 255};
  GL_CHECK(glGenTextures(1, &_whiteTexture));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, _whiteTexture));
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));

  SetUniform("uTex", Uniform1iInfo(0), nullptr);
}

void BasicRenderProgram::SetDefaultUniforms() {
  Use();
  L_Math::Matrix4 identity;
  L_Math::Matrix4Identity(identity);
  const float black[4] = {0, 0, 0, 1};
  const float zero[2] = {0, 0};
  const float one[2] = {1, 1};
  SetUniform("uTransMtx", UniformMatrix4FVsInfo(1, true), identity.m.data());
  SetUniform("uColor", Uniform4FVsInfo(1), black);
  SetUniform("uTexOffset", Uniform2FVsInfo(1), zero);
  SetUniform("uTexSize", Uniform2FVsInfo(1), one);
  SetUniform("uTexAtlasOffset", Uniform2FVsInfo(1), zero);
  SetUniform("uTexAtlasSize", Uniform2FVsInfo(1), one);
  SetUniform("uHasTex", Uniform1iInfo(0), nullptr);
  Unuse();
}

void BasicRenderProgram::Release() {
  GLuint quadBuffer[1] = {_quadBuffer};
  GLuint lineBuffer[1] = {_lineBuffer};
  DeleteVertexArray(_quadArray, quadBuffer, 1);
  DeleteVertexArray(_lineArray, lineBuffer, 1);
  _quadBuffer = 0;
  _lineBuffer = 0;
  DeleteShaders();
}

void BasicRenderProgram::Use() {
  _inUse = true;
  UseProgramObject();
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, _whiteTexture));
  BindVertices();
}

void BasicRenderProgram::BindVertices() {
  GL_CHECK(glBindVertexArray(_quadMode ? _quadArray : _lineArray));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _quadMode ? _quadBuffer : _lineBuffer));
}

void BasicRenderProgram::DrawBound() {
  if (!_linked) return;
  if (_quadMode) {
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
  } else {
    GL_CHECK(glDrawArrays(GL_LINES, 0, 2));
  }
}

void BasicRenderProgram::SetQuadMode(bool quad) {
  if (quad == _quadMode) return;
  _quadMode = quad;
  if (_inUse) BindVertices();
}

}  // namespace L_Shader
