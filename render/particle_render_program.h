#pragma once

#include <vector>

#include "core/matrix.h"
#include "render/render_program.h"

namespace L_Shader {

// Particle quads built on the processor each frame, already in normalised device coordinates.
class ParticleRenderProgram final : public IRenderProgram {
 public:
  using IRenderProgram::IRenderProgram;

  void Init() override;
  void Release() override;
  void Use() override;
  void DrawBound() override;

  // Every particle whose alive flag is 1 and whose life is above 0 becomes a square around its
  // position, taken through m (the emitter's whole model-view-projection): the unit square, or
  // one of halfSide either side of the position. A particle record has `alive`, `life`, `alpha`
  // and `position.x`, `position.y`.
  template <typename ParticleList>
  void UploadParticles(const ParticleList& particles, const L_Math::Matrix4& m, float halfSide = 0.5f) {
    std::vector<float> vertices;
    for (const auto& p : particles) {
      if (p.alive == 1 && p.life > 0) AppendQuad(vertices, p.position.x, p.position.y, p.alpha, m, halfSide);
    }
    UploadVertices(vertices);
  }

  int ParticleCount() const { return _particleCount; }

 private:
  static void AppendQuad(std::vector<float>& vertices, float x, float y, float alpha,
                         const L_Math::Matrix4& m, float halfSide);
  void UploadVertices(const std::vector<float>& vertices);

  GLuint _array = 0;
  GLuint _buffer = 0;
  int _particleCount = 0;
};

}  // namespace L_Shader
