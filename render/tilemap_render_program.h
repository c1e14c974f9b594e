#pragma once

#include "render/render_program.h"

namespace L_Shader {

// A whole tile-map layer as one quad; each tile's look comes from the info and tint textures.
class TilemapRenderProgram final : public IRenderProgram {
 public:
  using IRenderProgram::IRenderProgram;

  void Init() override;
  void SetDefaultUniforms() override;
  void Release() override;
  void Use() override;
  void DrawBound() override;

  // Unit 0 keeps the chosen info texture (A or B) bound afterwards: the tile map draws right after.
  void UploadInfoTexture(int width, int height, const void* texels, bool a);
  void UpdateInfoTexture(const void* texels, int x, int y, int width, int height, bool a);
  // Unit 1 keeps the tint texture bound afterwards.
  void UploadTintTexture(int width, int height, const void* texels);
  void UpdateTintTexture(const void* texels, int x, int y, int width, int height);

 private:
  enum { INFO_A, INFO_B, TINT, FOURTH, TEXTURE_COUNT };

  GLuint _array = 0;
  GLuint _buffer = 0;
  GLuint _textures[TEXTURE_COUNT] = {};
};

}  // namespace L_Shader
