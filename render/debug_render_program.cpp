/*
 * Draws coloured lines from vertices uploaded at runtime. Each vertex is six floats: two for
 * position and four for colour. Init compiles the shaders and builds a vertex array holding one
 * starting line. Use binds that array and its buffer. UploadVertices replaces the buffer contents
 * and the vertex count, and DrawBound draws that count as line pairs. While FrameSignature is
 * recording, both upload and draw mark the frame unknown and do nothing else.
 */
#include "render/debug_render_program.h"

#include "render/frame_signature.h"
#include "render/gl_check.h"
#include "render/vertex_layouts.h"

namespace L_Shader {

namespace {

constexpr GLsizei DEBUG_VERTEX_BYTES = 6 * sizeof(float);
// Two white vertices at (-0.5, 0) and (0.5, 0) make one horizontal line.
constexpr float INITIAL_LINE[12] = {-0.5f, 0, 1, 1, 1, 1, 0.5f, 0, 1, 1, 1, 1};

}  // namespace

void DebugRenderProgram::Init() {
  CompileAndLink(true);
  MakeVertexArray(_array, _buffer, INITIAL_LINE, sizeof(INITIAL_LINE), GL_DYNAMIC_DRAW);
  SetupAttribute("iPosition", 2, GL_FLOAT, DEBUG_VERTEX_BYTES, 0);
  // The colour starts 8 bytes in, right after the two position floats.
  SetupAttribute("iColor", 4, GL_FLOAT, DEBUG_VERTEX_BYTES, 8);
  // The vertex array already holds the attribute layout, so unbinding the buffer here leaves that
  // layout intact.
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

void DebugRenderProgram::SetDefaultUniforms() {
  // No uniforms are set; the program is only used and then released.
  Use();
  Unuse();
}

void DebugRenderProgram::Release() {
  DeleteVertexArray(_array, &_buffer, 1);
  DeleteShaders();
}

// Lines carry their own colours; the program has no texture.
void DebugRenderProgram::BindTexture(int, GLuint) {}

void DebugRenderProgram::Use() {
  _inUse = true;
  UseProgramObject();
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  GL_CHECK(glBindVertexArray(_array));
}

void DebugRenderProgram::DrawBound() {
  if (FrameSignature::Recording()) {
    // Not described by the signature: the frame is drawn.
    FrameSignature::MarkUnknown();
    return;
  }
  // GL_LINES pairs consecutive vertices, and the draw uses a single instance.
  if (_linked) GL_CHECK(glDrawArraysInstanced(GL_LINES, 0, _vertexCount, 1));
}

void DebugRenderProgram::UploadVertices(const float* vertices, int n) {
  if (FrameSignature::Recording()) {
    // Not described by the signature: the frame is drawn.
    FrameSignature::MarkUnknown();
    return;
  }
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  // The size is 24 bytes per vertex, so 4 vertices take 96 bytes and make two lines.
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * DEBUG_VERTEX_BYTES, vertices,
                        GL_DYNAMIC_DRAW));
  _vertexCount = n;
}

}  // namespace L_Shader
