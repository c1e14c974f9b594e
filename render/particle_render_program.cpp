/*
 * Builds particle squares on the processor and draws them as plain triangles, six vertices per
 * particle with five floats each. UploadVertices replaces the buffer and sets the count that
 * DrawBound draws. While a frame signature is recording, both mark the frame unknown and leave the
 * buffer and the count untouched.
 */
#include "render/particle_render_program.h"

#include "render/frame_signature.h"
#include "render/gl_check.h"
#include "render/vertex_layouts.h"

namespace L_Shader {

namespace {

// x, y, u, v and alpha per vertex, 20 bytes in all; the attribute offsets below step through it 4
// bytes at a time.
constexpr int FLOATS_PER_VERTEX = 5;
constexpr GLsizei PARTICLE_VERTEX_BYTES = FLOATS_PER_VERTEX * sizeof(float);

}  // namespace

void ParticleRenderProgram::Init() {
  // The vertex array and buffer exist before linking so that the attribute set-up lands in them.
  MakeVertexArray(_array, _buffer, nullptr, 0, GL_DYNAMIC_DRAW);
  CompileAndLink(true);
  SetupAttribute("x_pos", 1, GL_FLOAT, PARTICLE_VERTEX_BYTES, 0);
  SetupAttribute("y_pos", 1, GL_FLOAT, PARTICLE_VERTEX_BYTES, 4);
  SetupAttribute("u_val", 1, GL_FLOAT, PARTICLE_VERTEX_BYTES, 8);
  SetupAttribute("v_val", 1, GL_FLOAT, PARTICLE_VERTEX_BYTES, 12);
  SetupAttribute("a_val", 1, GL_FLOAT, PARTICLE_VERTEX_BYTES, 16);
  SetUniform("tex", Uniform1iInfo(0), nullptr);
}

void ParticleRenderProgram::Release() {
  DeleteVertexArray(_array, &_buffer, 1);
  DeleteShaders();
}

void ParticleRenderProgram::Use() {
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
  GL_CHECK(glBindVertexArray(0));
  _inUse = true;
  UseProgramObject();
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  GL_CHECK(glBindVertexArray(_array));
}

void ParticleRenderProgram::DrawBound() {
  if (FrameSignature::Recording()) {
    // Not described by the signature: the frame is drawn.
    FrameSignature::MarkUnknown();
    return;
  }
  if (!_linked) return;
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  // Six vertices, two triangles, per particle.
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, _particleCount * 6));
}

void ParticleRenderProgram::AppendQuad(std::vector<float>& vertices, float x, float y, float alpha,
                                       const L_Math::Matrix4& m, float halfSide) {
  struct Corner {
    float dx, dy, u, v;
  };
  // Two triangles of the square, v = 0 at the top; the offsets are in half sides.
  static constexpr Corner CORNERS[6] = {
      {-1.0f, 1.0f, 0, 0}, {-1.0f, -1.0f, 0, 1}, {1.0f, 1.0f, 1, 0},
      {1.0f, 1.0f, 1, 0},  {-1.0f, -1.0f, 0, 1}, {1.0f, -1.0f, 1, 1},
  };
  for (const Corner& c : CORNERS) {
    // Corner offsets scale by halfSide: with halfSide 0.5, a particle at (2, 3) gets its top-left
    // corner at (1.5, 3.5) before m is applied.
    const float px = x + c.dx * halfSide;
    const float py = y + c.dy * halfSide;
    // Only the x and y rows of m are applied, with their translation in column 3; z is taken as 0
    // and no w is computed.
    vertices.push_back(m(0, 0) * px + m(0, 1) * py + m(0, 3));
    vertices.push_back(m(1, 0) * px + m(1, 1) * py + m(1, 3));
    vertices.push_back(c.u);
    vertices.push_back(c.v);
    vertices.push_back(alpha);
  }
}

void ParticleRenderProgram::UploadVertices(const std::vector<float>& vertices) {
  if (FrameSignature::Recording()) {
    // Not described by the signature: the frame is drawn.
    FrameSignature::MarkUnknown();
    return;
  }
  // The floats become whole vertices: 60 floats give 12 vertices and so 2 particles.
  const int vertexCount = static_cast<int>(vertices.size()) / FLOATS_PER_VERTEX;
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  // An empty list uploads a zero-size buffer and leaves a count of 0 to draw.
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * PARTICLE_VERTEX_BYTES,
                        vertices.empty() ? nullptr : vertices.data(), GL_DYNAMIC_DRAW));
  _particleCount = vertexCount / 6;
}

}  // namespace L_Shader
