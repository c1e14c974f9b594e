/*
 * Draws tile-map layers with one quad whose look comes from info, tint and atlas textures, and can
 * keep a layer's finished pixels in a window-sized copy. Init links the tile program and then a
 * small copy program whose fragment shader fetches one texel per window pixel. DrawCachedLayer
 * finds the owner's slot with CacheFor, fills it through FillCache once a key has repeated, and
 * blends the copy onto the frame over given triangles. The upload helpers tell FrameSignature that
 * textures changed and clear the caller marks that the header's content accessors expose. Use must
 * run before DrawCachedLayer will use a copy.
 */
#include "render/tilemap_render_program.h"

#include "render/frame_signature.h"
#include "render/gl_check.h"
#include "core/matrix.h"
#include "render/vertex_layouts.h"

namespace L_Shader {

namespace {

// The unit quad with its texture coordinates drawn in from the edges, so that the outermost
// tiles never sample across the border.
constexpr SpriteVertex TILEMAP_QUAD[4] = {
    {-0.5f, 0.5f, 1, 1, 1, 1, 0.0001f, 0.0001f},
    {-0.5f, -0.5f, 1, 1, 1, 1, 0.0001f, 0.9999f},
    {0.5f, 0.5f, 1, 1, 1, 1, 0.9999f, 0.0001f},
    {0.5f, -0.5f, 1, 1, 1, 1, 0.9999f, 0.9999f},
};

// A layer's copy drawn again: each window pixel takes its own texel, so nothing is filtered.
const char* const CACHE_VERTEX_SHADER = R"(#version 150 core
in vec2 iPosition;
uniform mat4 uTransMtx;
void main() { gl_Position = uTransMtx * vec4(iPosition, 0.0, 1.0); }
)";
// gl_FragCoord is in window pixels, so the copy's texture must span from the window origin to the
// far edge of the viewport.
const char* const CACHE_FRAGMENT_SHADER = R"(#version 150 core
uniform sampler2D uCachedLayer;
out vec4 outColor;
void main() { outColor = texelFetch(uCachedLayer, ivec2(gl_FragCoord.xy), 0); }
)";
// The copy's unit: the layer's own drawing uses units 0 to 3.
constexpr int CACHE_UNIT = 4;

// Binds with glBindTexture directly, outside the program's own binding, so the frame signature is
// told that textures changed.
void UploadNearest(GLuint texture, int width, int height, const void* texels) {
  L_Shader::FrameSignature::TexturesChanged();
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
}

void UpdateRegion(GLuint texture, const void* texels, int x, int y, int width, int height) {
  L_Shader::FrameSignature::TexturesChanged();
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
  GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels));
}

}  // namespace

void TilemapRenderProgram::Init() {
  // Sampler units 0 to 3 are fixed here; the copy program uses unit 4 so it never disturbs them.
  CompileAndLink(true);
  MakeVertexArray(_array, _buffer, TILEMAP_QUAD, sizeof(TILEMAP_QUAD), GL_STATIC_DRAW);
  SetupSpriteAttributes();
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
  GL_CHECK(glGenTextures(TEXTURE_COUNT, _textures));
  for (std::uint64_t& mark : _marks) mark = 0;
  SetUniform("uTilemapInfo", Uniform1iInfo(0), nullptr);
  SetUniform("uTilemapTileTint", Uniform1iInfo(1), nullptr);
  SetUniform("uTilemapAtlas", Uniform1iInfo(2), nullptr);
  SetUniform("uEventAtlas", Uniform1iInfo(3), nullptr);
  MakeCacheProgram();
  // MakeCacheProgram leaves its own program current, so the tile program is made current again.
  UseProgramObject();
}

void TilemapRenderProgram::MakeCacheProgram() {
  // Cleared first so that any failure below leaves caching off, and DrawCachedLayer then draws
  // directly.
  _cacheProgram = 0;
  if (!_linked) return;
  const char* const sources[2] = {CACHE_VERTEX_SHADER, CACHE_FRAGMENT_SHADER};
  // Without it every layer is drawn directly, as before.
  const GLuint program = LinkExtraProgram(sources, _cacheShaders);
  if (program == 0) return;
  _cacheProgram = program;
  _cacheTransform = glGetUniformLocation(program, "uTransMtx");
  GL_CHECK(glUseProgram(program));
  GL_CHECK(glUniform1i(glGetUniformLocation(program, "uCachedLayer"), CACHE_UNIT));
  GL_CHECK(glGenVertexArrays(1, &_cacheArray));
  GL_CHECK(glBindVertexArray(_cacheArray));
  GL_CHECK(glGenBuffers(1, &_cacheBuffer));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _cacheBuffer));
  // Each vertex is one x, y pair, 8 bytes apart, matching the triangles DrawCachedLayer uploads.
  SetupProgramAttribute(program, "iPosition", 2, GL_FLOAT, 2 * sizeof(float), 0, 0, 1);
  GL_CHECK(glBindVertexArray(0));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

// Returns the owner's slot. Failing that, it takes the slot with the lowest lastUse (the first
// such slot on a tie), so unused slots at 0 go first. The taken slot keeps its framebuffer and
// texture for reuse but forgets both keys, so the new owner starts from a direct draw.
TilemapRenderProgram::LayerCache& TilemapRenderProgram::CacheFor(const void* owner) {
  LayerCache* oldest = &_caches[0];
  for (LayerCache& cache : _caches) {
    if (cache.owner == owner) return cache;
    if (cache.lastUse < oldest->lastUse) oldest = &cache;
  }
  oldest->owner = owner;
  oldest->key.clear();
  oldest->seen.clear();
  return *oldest;
}

void TilemapRenderProgram::FillCache(LayerCache& cache, const GLint viewport[4], const std::function<void()>& draw) {
  // The offset is added as well as the size, because the copy is read at window coordinates: a
  // viewport of (10, 20, 800, 600) needs an 810 by 620 texture.
  const int width = viewport[0] + viewport[2];
  const int height = viewport[1] + viewport[3];
  GLint frame = 0;
  GL_CHECK(glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame));
  // The framebuffer and texture are made once per slot and kept until ReleaseCaches.
  if (cache.framebuffer == 0) {
    GL_CHECK(glGenFramebuffers(1, &cache.framebuffer));
    GL_CHECK(glGenTextures(1, &cache.texture));
  }
  GL_CHECK(glActiveTexture(GL_TEXTURE0 + CACHE_UNIT));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, cache.texture));
  // Storage is reallocated only when the size changes; otherwise the old texels are cleared and
  // drawn over.
  if (cache.width != width || cache.height != height) {
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    cache.width = width;
    cache.height = height;
  }
  // Unit 0 is made active again because the layer's drawing expects it.
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cache.framebuffer));
  GL_CHECK(glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cache.texture, 0));
  GLfloat clear[4] = {};
  // Clears to transparent so untouched pixels blend away, then restores the caller's clear colour.
  GL_CHECK(glGetFloatv(GL_COLOR_CLEAR_VALUE, clear));
  GL_CHECK(glClearColor(0, 0, 0, 0));
  GL_CHECK(glClear(GL_COLOR_BUFFER_BIT));
  GL_CHECK(glClearColor(clear[0], clear[1], clear[2], clear[3]));
  // The layer's own colours, unblended: blending them onto the frame later gives its pixels.
  const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
  GL_CHECK(glDisable(GL_BLEND));
  draw();
  if (blending) GL_CHECK(glEnable(GL_BLEND));
  // Restores the framebuffer that was bound on entry; the viewport is never changed, so the layer
  // lands at the same window pixels it would have had.
  GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(frame)));
}

void TilemapRenderProgram::DrawCachedLayer(const void* owner, CacheKey key, const L_Math::Matrix4& transform,
                                           const std::vector<float>& triangles, const std::function<void()>& draw) {
  if (FrameSignature::Recording()) {
    // The key describes the kept picture whole, and the triangles and transform where it goes.
    if (!cacheLayers || _cacheProgram == 0 || !_inUse) {
      FrameSignature::MarkUnknown();
      return;
    }
    // The owner's address, the key, the transform and the triangles go into the signature, because
    // they decide the pixels this call produces.
    FrameSignature::AddValue(owner);
    FrameSignature::Add(key.data(), key.size() * sizeof(key[0]));
    FrameSignature::AddValue(transform);
    FrameSignature::Add(triangles.data(), triangles.size() * sizeof(float));
    return;
  }
  // Caching needs the switch on, a linked copy program and a prior Use; otherwise the layer draws
  // directly.
  if (!cacheLayers || _cacheProgram == 0 || !_inUse) {
    draw();
    return;
  }
  GLint viewport[4] = {};
  GL_CHECK(glGetIntegerv(GL_VIEWPORT, viewport));
  // The viewport joins the key, so a resized or moved viewport counts as a new picture.
  key.insert(key.end(), {static_cast<std::uint32_t>(viewport[0]), static_cast<std::uint32_t>(viewport[1]),
                         static_cast<std::uint32_t>(viewport[2]), static_cast<std::uint32_t>(viewport[3])});
  LayerCache& cache = CacheFor(owner);
  cache.lastUse = ++_cacheUses;
  // Traced for one key K: the first frame sets seen to K and draws directly. The second finds seen
  // equal to K, fills the copy and sets key to K, then blends it. From the third frame on, only
  // the copy is blended.
  if (cache.key != key || cache.framebuffer == 0) {
    // A picture that changes every frame (a moving view, a fade) is drawn directly, as keeping
    // it would cost more; it is kept once it has stayed the same for a frame.
    if (cache.seen != key) {
      cache.seen = std::move(key);
      cache.key.clear();
      draw();
      return;
    }
    FillCache(cache, viewport, draw);
    cache.key = std::move(key);
  }
  // Counted even when there are no triangles, in which case nothing is drawn.
  ++_keptDraws;
  if (triangles.empty()) return;
  GL_CHECK(glUseProgram(_cacheProgram));
  // The transform is passed with transpose on, for the row-major Matrix4 layout.
  GL_CHECK(glUniformMatrix4fv(_cacheTransform, 1, GL_TRUE, transform.m.data()));
  GL_CHECK(glActiveTexture(GL_TEXTURE0 + CACHE_UNIT));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, cache.texture));
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindVertexArray(_cacheArray));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _cacheBuffer));
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(float)), triangles.data(),
                        GL_STREAM_DRAW));
  // There are two floats per vertex, so 12 floats draw 6 vertices, which make two triangles.
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 2)));
  // The tile program, its buffer and its vertex array are restored so a following DrawBound draws
  // the tile quad.
  UseProgramObject();
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  GL_CHECK(glBindVertexArray(_array));
}

void TilemapRenderProgram::ReleaseCaches() {
  for (LayerCache& cache : _caches) {
    if (cache.framebuffer != 0) GL_CHECK(glDeleteFramebuffers(1, &cache.framebuffer));
    if (cache.texture != 0) GL_CHECK(glDeleteTextures(1, &cache.texture));
    // Resetting the slot zeroes its names and size so FillCache makes new ones after a later Init.
    cache = LayerCache();
  }
  if (_cacheProgram != 0) GL_CHECK(glDeleteProgram(_cacheProgram));
  DeleteShaderPair(_cacheShaders);
  _cacheProgram = 0;
  if (_cacheArray != 0 || _cacheBuffer != 0) DeleteVertexArray(_cacheArray, &_cacheBuffer, 1);
}

void TilemapRenderProgram::SetDefaultUniforms() {
  // The uniforms are set between Use and Unuse, with the tile program current.
  Use();
  L_Math::Matrix4 identity;
  L_Math::Matrix4Identity(identity);
  const float tint[3] = {0, 0, 0};
  const float zero[2] = {0, 0};
  const float one[2] = {1, 1};
  const float atlasSize[2] = {512, 384};
  const int atlasTiles[2] = {16, 12};
  const int mapTiles[2] = {16, 16};
  const float eventAtlasSize[2] = {512, 512};
  SetUniform("uTransMtx", UniformMatrix4FVsInfo(1, true), identity.m.data());
  SetUniform("uTint", Uniform3FVsInfo(1), tint);
  SetUniform("uAlpha", Uniform1fInfo(1.0f), nullptr);
  SetUniform("uTexOffset", Uniform2FVsInfo(1), zero);
  SetUniform("uTexSize", Uniform2FVsInfo(1), one);
  SetUniform("uTilemapInfo", Uniform1iInfo(0), nullptr);
  SetUniform("uTilemapTileTint", Uniform1iInfo(1), nullptr);
  SetUniform("uTilemapAtlas", Uniform1iInfo(2), nullptr);
  SetUniform("uAtlasSize", Uniform2FVsInfo(1), atlasSize);
  SetUniform("uAtlasTileNum", Uniform2IVsInfo(1), atlasTiles);
  SetUniform("uTilemapTileNum", Uniform2IVsInfo(1), mapTiles);
  SetUniform("uEventAtlasSize", Uniform2FVsInfo(1), eventAtlasSize);
  Unuse();
}

void TilemapRenderProgram::Release() {
  // The copies go first; their program and buffers are separate from the tile program's.
  ReleaseCaches();
  GL_CHECK(glDeleteTextures(TEXTURE_COUNT, _textures));
  for (GLuint& texture : _textures) texture = 0;
  DeleteVertexArray(_array, &_buffer, 1);
  DeleteShaders();
}

void TilemapRenderProgram::Use() {
  // DrawCachedLayer uses copies only once this flag is set.
  _inUse = true;
  UseProgramObject();
  BindTexture(0, _textures[INFO_A]);
  BindTexture(1, _textures[TINT]);
  BindTexture(2, _textures[FOURTH]);
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _buffer));
  GL_CHECK(glBindVertexArray(_array));
}

void TilemapRenderProgram::DrawBound() {
  if (FrameSignature::Recording()) {
    // Not described by the signature: the frame is drawn.
    FrameSignature::MarkUnknown();
    return;
  }
  // Draws the four-vertex strip of TILEMAP_QUAD, and only when the program linked.
  if (_linked) GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
}

void TilemapRenderProgram::UploadInfoTexture(int width, int height, const void* texels, bool a) {
  // A whole upload voids the caller's mark, so a stale mark can never skip a needed upload.
  _marks[a ? INFO_A : INFO_B] = 0;
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  UploadNearest(_textures[a ? INFO_A : INFO_B], width, height, texels);
}

// A partial update leaves the mark as it was; keeping it true to the texels is up to the caller.
void TilemapRenderProgram::UpdateInfoTexture(const void* texels, int x, int y, int width, int height,
                                             bool a) {
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  UpdateRegion(_textures[a ? INFO_A : INFO_B], texels, x, y, width, height);
}

void TilemapRenderProgram::UploadTintTexture(int width, int height, const void* texels) {
  _marks[TINT] = 0;
  // Unit 1 is made active before UploadNearest binds, so the tint texture stays bound on unit 1.
  GL_CHECK(glActiveTexture(GL_TEXTURE1));
  UploadNearest(_textures[TINT], width, height, texels);
}

void TilemapRenderProgram::UpdateTintTexture(const void* texels, int x, int y, int width, int height) {
  GL_CHECK(glActiveTexture(GL_TEXTURE1));
  UpdateRegion(_textures[TINT], texels, x, y, width, height);
}

void TilemapRenderProgram::BindInfoTexture(bool a) { BindTexture(0, _textures[a ? INFO_A : INFO_B]); }

void TilemapRenderProgram::BindTintTexture() { BindTexture(1, _textures[TINT]); }

}  // namespace L_Shader
