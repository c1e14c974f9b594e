#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/matrix.h"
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

  // What a layer's picture is made from; the same key (with the same viewport) draws the same
  // pixels.
  using CacheKey = std::vector<std::uint32_t>;
  // Draws a layer of `owner` through a window-sized copy of its pixels: `draw` (the layer's own
  // drawing with this program, blending off) fills the copy when the key and the viewport are
  // those of the layer's previous draw but not the copy's; then the copy is blended onto the
  // frame over `triangles` (x, y pairs in the layer's model space, under `transform`), which must
  // cover every pixel the layer does not leave transparent. A key unlike the previous draw's
  // draws the layer directly. The pixels are the same as `draw` blended onto the frame directly.
  void DrawCachedLayer(const void* owner, CacheKey key, const L_Math::Matrix4& transform,
                       const std::vector<float>& triangles, const std::function<void()>& draw);
  // Off: every layer is drawn directly each frame. The pictures are the same.
  bool cacheLayers = true;
  // Layers drawn from their copies so far.
  std::uint64_t KeptDraws() const { return _keptDraws; }

 private:
  enum { INFO_A, INFO_B, TINT, FOURTH, TEXTURE_COUNT };

  struct LayerCache {
    const void* owner = nullptr;
    // What the copy holds, and what the layer was last drawn from.
    CacheKey key;
    CacheKey seen;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
  };
  // Layers drawn through copies at once: a level's map has two; more maps take turns.
  static constexpr int CACHE_SLOTS = 4;

  void MakeCacheProgram();
  LayerCache& CacheFor(const void* owner);
  void FillCache(LayerCache& cache, const GLint viewport[4], const std::function<void()>& draw);
  void ReleaseCaches();

  GLuint _array = 0;
  GLuint _buffer = 0;
  GLuint _textures[TEXTURE_COUNT] = {};
  std::uint64_t _marks[TEXTURE_COUNT] = {};

  GLuint _cacheProgram = 0;
  GLuint _cacheShaders[2] = {};
  GLuint _cacheArray = 0;
  GLuint _cacheBuffer = 0;
  GLint _cacheTransform = -1;
  LayerCache _caches[CACHE_SLOTS];
  std::uint64_t _cacheUses = 0;
  std::uint64_t _keptDraws = 0;
};

}  // namespace L_Shader
