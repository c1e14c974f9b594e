/*
 * Holds the machinery shared by the instanced quad programs. MakeQuad builds the vertex array
 * around a unit quad, MakeMatrixBuffer adds a per-instance matrix attribute, Replace refills a
 * buffer, and DrawBound draws four strip vertices per instance. While a frame signature is
 * recording, Replace and DrawBound hash what they would upload or draw instead of calling OpenGL.
 */
#include "render/instanced_quad.h"

#include "render/frame_signature.h"
#include "render/gl_check.h"
#include "core/matrix.h"
#include "render/vertex_layouts.h"

namespace L_Shader {

namespace {

// Four corners of x, y, u, v in strip order: top-left, bottom-left, top-right, bottom-right. The
// strip makes two triangles of a unit square centred on the origin, with v = 0 at the top.
constexpr float UNIT_QUAD[16] = {
    -0.5f, 0.5f, 0, 0, -0.5f, -0.5f, 0, 1, 0.5f, 0.5f, 1, 0, 0.5f, -0.5f, 1, 1,
};
// One 4x4 float matrix: 16 floats of 4 bytes each.
constexpr GLsizei MATRIX_BYTES = 64;

}  // namespace

void InstancedQuadProgram::MakeQuad() {
  MakeVertexArray(_array, _quadBuffer, UNIT_QUAD, sizeof(UNIT_QUAD), GL_STATIC_DRAW);
  SetupAttribute("iPosition", 2, GL_FLOAT, 16, 0);
  // A 16-byte stride, with the UVs 8 bytes in, after the two position floats.
  SetupAttribute("iTexUVs", 2, GL_FLOAT, 16, 8);
}

void InstancedQuadProgram::MakeMatrixBuffer(GLuint& buffer) {
  L_Math::Matrix4 identity;
  L_Math::Matrix4Identity(identity);
  GL_CHECK(glGenBuffers(1, &buffer));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer));
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, MATRIX_BYTES, identity.m.data(), GL_DYNAMIC_DRAW));
  // Location k receives row k of the row-by-row matrix.
  SetupAttribute("iTransMtx", 4, GL_FLOAT, MATRIX_BYTES, 0, 1, 4);
}

void InstancedQuadProgram::Replace(GLuint buffer, const void* data, GLsizeiptr bytes) {
  if (FrameSignature::Recording()) {
    // What the buffer would hold is hashed; the draw that reads it is held back too.
    FrameSignature::AddValue(buffer);
    if (bytes > 0 && data != nullptr) FrameSignature::Add(data, static_cast<std::size_t>(bytes));
    return;
  }
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer));
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, bytes, bytes > 0 ? data : nullptr, GL_DYNAMIC_DRAW));
}

void InstancedQuadProgram::Release() {
  GLuint buffers[3] = {_quadBuffer, _instanceBuffer, _matrixBuffer};
  DeleteVertexArray(_array, buffers, 3);
  // The handles are zeroed so that no stale names are kept after deletion.
  _quadBuffer = _instanceBuffer = _matrixBuffer = 0;
  DeleteShaders();
}

void InstancedQuadProgram::Use() {
  _inUse = true;
  UseProgramObject();
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  // A zero _useTexture leaves unit 0 bound as it was.
  if (_useTexture != 0) GL_CHECK(glBindTexture(GL_TEXTURE_2D, _useTexture));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer));
  GL_CHECK(glBindVertexArray(_array));
}

void InstancedQuadProgram::DrawBound() {
  if (!_linked) return;
  if (FrameSignature::Recording()) {
    FrameSignature::AddValue(_program);
    FrameSignature::AddValue(_useTexture);
    FrameSignature::AddValue(_instanceCount);
    return;
  }
  GL_CHECK(glBindVertexArray(_array));
  // Four strip vertices per instance, drawn _instanceCount times.
  GL_CHECK(glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, _instanceCount));
}

}  // namespace L_Shader
