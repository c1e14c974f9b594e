#pragma once

#include <cstdint>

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
  // Bind what the textures already hold, to units 0 and 1, without uploading.
  void BindInfoTexture(bool a);
  void BindTintTexture();

  // Several maps and layers share these textures. A caller may leave a mark of what it uploaded
  // (its own non-zero number) and, finding its mark still there, skip uploading the same texels
  // again. Every whole upload clears the texture's mark; so does Init.
  std::uint64_t InfoContent(bool a) const { return _marks[a ? INFO_A : INFO_B]; }
  void SetInfoContent(bool a, std::uint64_t mark) { _marks[a ? INFO_A : INFO_B] = mark; }
  std::uint64_t TintContent() const { return _marks[TINT]; }
  void SetTintContent(std::uint64_t mark) { _marks[TINT] = mark; }

 private:
  enum { INFO_A, INFO_B, TINT, FOURTH, TEXTURE_COUNT };

  GLuint _array = 0;
  GLuint _buffer = 0;
  GLuint _textures[TEXTURE_COUNT] = {};
  std::uint64_t _marks[TEXTURE_COUNT] = {};
};

}  // namespace L_Shader
