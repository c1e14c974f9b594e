#pragma once

#include "render/render_program.h"

namespace L_Shader {

// One quad of an instanced batch: what the uniforms say for a single quad. 116 bytes.
struct SpriteInstance {
  // The model-view-projection column by column (a Matrix4 holds it row by row).
  float transform[16];
  float colour[4];
  // Offset and size of the shown part of the image, as fractions of the image.
  float texRect[4];
  // Offset and size of the image in its texture, as fractions of the texture.
  float atlasRect[4];
  // 1 shows the texture on unit 0, 0 a plain colour.
  float hasTexture;
};
static_assert(sizeof(SpriteInstance) == 116);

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

  // Whether DrawInstances draws: linked, in quad mode, and with shaders and a driver that take
  // per-instance values.
  bool CanDrawInstances() const { return _linked && _quadMode && _batchProgram != 0; }
  // Draws the unit quad once per record, in record order, with the texture bound to unit 0;
  // the same pixels as one draw per record with the matching uniforms. Only while in use; the
  // program and vertices in use are put back afterwards.
  void DrawInstances(const SpriteInstance* instances, int count);

 private:
  void BindVertices();
  // The batch program: the same shaders compiled with BATCHED defined, where the sprite values
  // come per instance instead of from the uniforms. Left 0 when the shaders or the driver
  // cannot do it; sprites are then drawn one by one.
  void MakeBatchProgram();
  void MakeBatchArray();

  GLuint _quadArray = 0;
  GLuint _quadBuffer = 0;
  GLuint _lineArray = 0;
  GLuint _lineBuffer = 0;
  GLuint _whiteTexture = 0;
  bool _quadMode = true;
  GLuint _batchProgram = 0;
  GLuint _batchShaders[2] = {};
  // The unit quad plus the per-instance records, for the batch program.
  GLuint _batchArray = 0;
  GLuint _instanceBuffer = 0;
};

}  // namespace L_Shader
