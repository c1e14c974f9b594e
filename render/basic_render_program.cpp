/*
 * Sets up and drives the basic sprite shader. Init compiles the shaders and makes a static
 * unit-quad vertex array, a dynamic line vertex array and a 1 x 1 white texture. When attribute
 * divisors are available it also makes a "BATCHED" variant of the same sources, with its own
 * per-instance buffer. Use binds the program, the white texture on unit 0 and the vertex array of
 * the current mode; DrawBound then draws the quad or the line, and DrawInstances draws many quads
 * in one call before switching back. While FrameSignature is recording, the draw calls add their
 * inputs to the signature and draw nothing.
 */
#include "render/basic_render_program.h"

#include <cstddef>
#include <string>

#include "render/frame_signature.h"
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

// A segment one unit long along x, through the origin.
constexpr SpriteVertex LINE[2] = {
    {-0.5f, 0.0f, 1, 1, 1, 1, 0, 0},
    {0.5f, 0.0f, 1, 1, 1, 1, 1, 1},
};

// The source with `name` defined, right after its version line (which must come first).
std::string WithDefine(const std::string& source, const char* name) {
  // Example: "#version 330\nvoid main…" becomes "#version 330\n#define BATCHED\nvoid main…".
  const std::string define = std::string("#define ") + name + "\n";
  // rfind with position 0 only tests for a prefix; a source without a version line gets the define
  // first.
  if (source.rfind("#version", 0) != 0) return define + source;
  const std::size_t lineEnd = source.find('\n');
  // A source that is nothing but its version line gets the define after it.
  if (lineEnd == std::string::npos) return source + "\n" + define;
  return source.substr(0, lineEnd + 1) + define + source.substr(lineEnd + 1);
}

}  // namespace


void BasicRenderProgram::Init() {
  CompileAndLink(true);
  MakeVertexArray(_quadArray, _quadBuffer, QUAD, sizeof(QUAD), GL_STATIC_DRAW);
  // Called after each MakeVertexArray, so that the quad array and the line array each get their
  // attribute layout.
  SetupSpriteAttributes();

  MakeVertexArray(_lineArray, _lineBuffer, LINE, sizeof(LINE), GL_DYNAMIC_DRAW);
  SetupSpriteAttributes();
  // Both are unbound so that later buffer or attribute calls do not change these arrays.
  GL_CHECK(glBindVertexArray(0));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));

  // Bound on unit 0 by Use, so the shader samples opaque white until a draw binds another texture.
  const unsigned char white[4] = {255, 255, 255, 255};
  GL_CHECK(glGenTextures(1, &_whiteTexture));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, _whiteTexture));
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
  // The default minifying filter uses mipmaps, and without them a 1 x 1 texture with no mip levels
  // would be incomplete.
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));

  // The sampler reads texture unit 0, the unit Use binds.
  SetUniform("uTex", Uniform1iInfo(0), nullptr);
  MakeBatchProgram();
  UseProgramObject();
}

void BasicRenderProgram::MakeBatchProgram() {
  _batchProgram = 0;
  // _batchProgram stays 0 when the main program did not link or neither divisor entry point is
  // loaded.
  const bool divisors = glVertexAttribDivisor != nullptr || glVertexAttribDivisorARB != nullptr;
  if (!_linked || !divisors) return;
  const std::string vertex = WithDefine(_vertexSource, "BATCHED");
  const std::string fragment = WithDefine(_fragmentSource, "BATCHED");
  const char* const sources[2] = {vertex.c_str(), fragment.c_str()};
  const GLuint program = LinkExtraProgram(sources, _batchShaders);
  if (program == 0) return;
  // A variant that lacks the per-instance attributes is dropped together with its shaders.
  if (glGetAttribLocation(program, "iSpriteMtx") < 0 || glGetAttribLocation(program, "iSpriteHasTex") < 0) {
    GL_CHECK(glDeleteProgram(program));
    DeleteShaderPair(_batchShaders);
    return;
  }
  _batchProgram = program;
  // The batch program's sampler is also pointed at unit 0.
  Uniform1iInfo(0).Apply(_batchProgram, glGetUniformLocation(_batchProgram, "uTex"), nullptr);
  MakeBatchArray();
}

void BasicRenderProgram::MakeBatchArray() {
  GL_CHECK(glGenVertexArrays(1, &_batchArray));
  GL_CHECK(glBindVertexArray(_batchArray));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer));
  const GLsizei vertexStride = sizeof(SpriteVertex);
  // Position and texture coordinates per vertex come from the same quad buffer that single sprites
  // use.
  SetupProgramAttribute(_batchProgram, "iPosition", 2, GL_FLOAT, vertexStride, offsetof(SpriteVertex, x), 0, 1);
  SetupProgramAttribute(_batchProgram, "iTexUVs", 2, GL_FLOAT, vertexStride, offsetof(SpriteVertex, u), 0, 1);
  GL_CHECK(glGenBuffers(1, &_instanceBuffer));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer));
  const GLsizei stride = sizeof(SpriteInstance);
  // The instance fields are read from _instanceBuffer, one SpriteInstance apart; a mat4 attribute
  // takes four attribute locations.
  SetupProgramAttribute(_batchProgram, "iSpriteMtx", 4, GL_FLOAT, stride, offsetof(SpriteInstance, transform), 1, 4);
  SetupProgramAttribute(_batchProgram, "iSpriteColor", 4, GL_FLOAT, stride, offsetof(SpriteInstance, colour), 1, 1);
  SetupProgramAttribute(_batchProgram, "iSpriteTexRect", 4, GL_FLOAT, stride, offsetof(SpriteInstance, texRect), 1, 1);
  SetupProgramAttribute(_batchProgram, "iSpriteAtlasRect", 4, GL_FLOAT, stride, offsetof(SpriteInstance, atlasRect), 1, 1);
  SetupProgramAttribute(_batchProgram, "iSpriteHasTex", 1, GL_FLOAT, stride, offsetof(SpriteInstance, hasTexture), 1, 1);
}

void BasicRenderProgram::DrawInstances(const SpriteInstance* instances, int count) {
  // Nothing is drawn unless Use has been called, batching was set up and there is at least one
  // instance.
  if (!CanDrawInstances() || !_inUse || count <= 0) return;
  if (FrameSignature::Recording()) {
    FrameSignature::AddValue(_batchProgram);
    // While recording, the program and the raw instance bytes go into the signature.
    FrameSignature::Add(instances, static_cast<std::size_t>(count) * sizeof(SpriteInstance));
    return;
  }
  GL_CHECK(glUseProgram(_batchProgram));
  GL_CHECK(glBindVertexArray(_batchArray));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer));
  // The buffer is specified again on each call, holding exactly count instances.
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(SpriteInstance)), instances,
                        GL_STREAM_DRAW));
  // Four vertices as a triangle strip: one quad per instance.
  GL_CHECK(glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count));
  // Restores the main program and the current mode's vertex array so that later DrawBound calls
  // draw as before.
  UseProgramObject();
  BindVertices();
}

void BasicRenderProgram::SetDefaultUniforms() {
  Use();
  L_Math::Matrix4 identity;
  L_Math::Matrix4Identity(identity);
  const float black[4] = {0, 0, 0, 1};
  const float zero[2] = {0, 0};
  const float one[2] = {1, 1};
  // The defaults are an identity transform, opaque black, offsets of zero and sizes of one for
  // both texture rectangles, and uHasTex 0.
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
  // DeleteVertexArray takes an array of buffers, so each name is copied into a one-element array.
  GLuint quadBuffer[1] = {_quadBuffer};
  GLuint lineBuffer[1] = {_lineBuffer};
  DeleteVertexArray(_quadArray, quadBuffer, 1);
  DeleteVertexArray(_lineArray, lineBuffer, 1);
  // The batch objects exist only when MakeBatchProgram kept a program.
  if (_batchProgram != 0) {
    GLuint instanceBuffer[1] = {_instanceBuffer};
    DeleteVertexArray(_batchArray, instanceBuffer, 1);
    GL_CHECK(glDeleteProgram(_batchProgram));
    DeleteShaderPair(_batchShaders);
    _batchProgram = 0;
    _instanceBuffer = 0;
  }
  _quadBuffer = 0;
  _lineBuffer = 0;
  DeleteShaders();
}

void BasicRenderProgram::Use() {
  _inUse = true;
  UseProgramObject();
  // Unit 0 is the unit that uTex samples.
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, _whiteTexture));
  BindVertices();
}

void BasicRenderProgram::BindVertices() {
  // The mode picks which of the two arrays later draws use.
  GL_CHECK(glBindVertexArray(_quadMode ? _quadArray : _lineArray));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _quadMode ? _quadBuffer : _lineBuffer));
}

void BasicRenderProgram::DrawBound() {
  // Nothing is drawn when the main program did not link.
  if (!_linked) return;
  if (FrameSignature::Recording()) {
    FrameSignature::AddValue(_program);
    // The mode is recorded because it decides whether the quad or the line is drawn.
    FrameSignature::AddValue(_quadMode);
    return;
  }
  if (_quadMode) {
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
  } else {
    GL_CHECK(glDrawArrays(GL_LINES, 0, 2));
  }
}

void BasicRenderProgram::SetQuadMode(bool quad) {
  // Rebinding is skipped when the mode is unchanged, and when the program is not in use, because
  // Use binds the vertex array itself.
  if (quad == _quadMode) return;
  _quadMode = quad;
  if (_inUse) BindVertices();
}

}  // namespace L_Shader
