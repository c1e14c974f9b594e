#include "render/tilemap_render_program.h"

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

void UploadNearest(GLuint texture, int width, int height, const void* texels) {
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
}

void UpdateRegion(GLuint texture, const void* texels, int x, int y, int width, int height) {
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
  GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels));
}

}  // namespace

void TilemapRenderProgram::Init() {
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
}

void TilemapRenderProgram::SetDefaultUniforms() {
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
  DeleteVertexArray(_array, &_buffer, 1);
  DeleteShaders();
}

void TilemapRenderProgram::Use() {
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
  if (_linked) GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
}

void TilemapRenderProgram::UploadInfoTexture(int width, int height, const void* texels, bool a) {
  _marks[a ? INFO_A : INFO_B] = 0;
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  UploadNearest(_textures[a ? INFO_A : INFO_B], width, height, texels);
}

void TilemapRenderProgram::UpdateInfoTexture(const void* texels, int x, int y, int width, int height,
                                             bool a) {
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  UpdateRegion(_textures[a ? INFO_A : INFO_B], texels, x, y, width, height);
}

void TilemapRenderProgram::UploadTintTexture(int width, int height, const void* texels) {
  _marks[TINT] = 0;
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
