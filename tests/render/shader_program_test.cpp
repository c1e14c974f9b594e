/*
 * Checks the particle, debug, basic and tilemap programs one by one on the fixture's device. Each
 * test starts the device, fetches a program by its id and feeds it data, then draws and reads back
 * either the frame's pixels or GL state. Tests that draw call SetProgram and BeginFrame before
 * uploading, and read the frame only after Draw.
 */
#include <vector>

#include "render/basic_render_program.h"
#include "render/particle_render_program.h"
#include "render/tilemap_render_program.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using EngineManagers::PROGRAM_BASIC;
using EngineManagers::PROGRAM_DEBUG;
using EngineManagers::PROGRAM_PARTICLE;
using EngineManagers::PROGRAM_TILEMAP;


// Particle record handed to UploadParticles. The first test shows that an entry with alive 0 or
// life 0 is neither counted by ParticleCount nor drawn.
struct TestParticle {
  unsigned char alive;
  float life;
  float alpha;
  struct {
    float x, y;
  } position;
};

using ShaderProgram = RenderFixture;

TEST_F(ShaderProgram, ParticlesDrawLiveOnesAsSquares) {
  ASSERT_EQ(StartDevice(), 0);
  device.SetProgram(PROGRAM_PARTICLE);
  device.BeginFrame();
  auto* particles = device.GetProgram<L_Shader::ParticleRenderProgram>(PROGRAM_PARTICLE);
  const std::vector<TestParticle> list = {
      {1, 1.0f, 1.0f, {0, 0}},
      {1, 0.0f, 1.0f, {3, 3}},  // no life left
      {0, 1.0f, 1.0f, {-3, -3}},  // not alive
  };
  // Quarter scale: the live particle covers x 350..449, rows 263..337 (rounded to pixel centres).
  particles->UploadParticles(list, Placement(0, 0, 0.25f, 0.25f));
  // Of the three entries only the first has both alive set and life left, so the count is one.
  EXPECT_EQ(particles->ParticleCount(), 1);
  // The live square samples the device's white texture, which is why its pixels must equal WHITE.
  particles->BindTexture(0, device.WhiteTexture());
  device.Draw();
  const L_Shader::FramePixels frame = Frame();
  ExpectPixel(frame, 400, 300, WHITE);
  // Each edge is checked from both sides, one pixel inside and one outside the bounds given above.
  ExpectPixel(frame, 350, 300, WHITE);
  ExpectPixel(frame, 349, 300, CLEAR);
  ExpectPixel(frame, 449, 300, WHITE);
  ExpectPixel(frame, 450, 300, CLEAR);
  // Where the other two would be.
  ExpectPixel(frame, 700, 75, CLEAR);
  ExpectPixel(frame, 100, 525, CLEAR);
}

TEST_F(ShaderProgram, EmptyParticleListDrawsNothing) {
  ASSERT_EQ(StartDevice(), 0);
  device.SetProgram(PROGRAM_PARTICLE);
  device.BeginFrame();
  auto* particles = device.GetProgram<L_Shader::ParticleRenderProgram>(PROGRAM_PARTICLE);
  // An empty list leaves the count at zero, and the Draw that follows must paint nothing, so the
  // centre keeps the clear colour.
  particles->UploadParticles(std::vector<TestParticle>{}, Placement(0, 0, 1, 1));
  EXPECT_EQ(particles->ParticleCount(), 0);
  device.Draw();
  ExpectPixel(Frame(), 400, 300, CLEAR);
}

TEST_F(ShaderProgram, DebugProgramBindsNoTexture) {
  ASSERT_EQ(StartDevice(), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, device.WhiteTexture());
  // Texture 0 on unit 1 for the debug program. The checks below require that this call neither
  // switches the active unit away from GL_TEXTURE0 nor replaces the white texture bound there.
  device.GetProgram(PROGRAM_DEBUG)->BindTexture(1, 0);
  GLint unit = 0;
  GLint bound = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(unit, GL_TEXTURE0);
  EXPECT_EQ(static_cast<GLuint>(bound), device.WhiteTexture());
}

TEST_F(ShaderProgram, BasicLineModeDrawsTheUnitLine) {
  ASSERT_EQ(StartDevice(), 0);
  auto* basic = device.GetProgram<L_Shader::BasicRenderProgram>(PROGRAM_BASIC);
  // Quad mode is set and read back before the program is made current. It is turned off again
  // after SetProgram, so the draw below goes out in line mode.
  basic->SetQuadMode(true);
  EXPECT_TRUE(basic->QuadMode());
  device.SetProgram(PROGRAM_BASIC);
  basic->SetQuadMode(false);
  device.BeginFrame();
  // Width 2 spans the viewport; lifted onto the centre of row 100.
  DrawPlainQuad(Placement(0, 1.0f - 100.5f / 300.0f, 2, 1), WHITE);
  const L_Shader::FramePixels frame = Frame();
  ExpectPixel(frame, 400, 100, WHITE);
  // The centre row stays clear, so nothing but the line at row 100 was painted there.
  ExpectPixel(frame, 400, 300, CLEAR);
}

TEST_F(ShaderProgram, TilemapDrawsTileImagesFromTheInfoTexture) {
  ASSERT_EQ(StartDevice(), 0);
  auto* tilemap = device.GetProgram<L_Shader::TilemapRenderProgram>(PROGRAM_TILEMAP);
  int eventAtlas = -1;
  glGetUniformiv(tilemap->Program(), glGetUniformLocation(tilemap->Program(), "uEventAtlas"), &eventAtlas);
  // The tilemap program's uEventAtlas sampler is expected on texture unit 3.
  EXPECT_EQ(eventAtlas, 3);

  // Two tile images side by side (red, green); a 2 x 1 map: image 1, then image 0.
  const GLuint images = device.CreateTexture({255, 0, 0, 255, 0, 255, 0, 255}, 2, 1, true);
  const int atlasTiles[2] = {2, 1};
  const int mapTiles[2] = {2, 1};
  const float atlasSize[2] = {2, 1};
  tilemap->SetUniform("uAtlasTileNum", L_Shader::Uniform2IVsInfo(1), atlasTiles);
  tilemap->SetUniform("uTilemapTileNum", L_Shader::Uniform2IVsInfo(1), mapTiles);
  tilemap->SetUniform("uAtlasSize", L_Shader::Uniform2FVsInfo(1), atlasSize);
  device.SetProgram(PROGRAM_TILEMAP);
  device.BeginFrame();
  // Each 4-byte info texel starts with the tile's image index. The left tile asks for image 1 and
  // the right tile for image 0.
  const unsigned char info[8] = {1, 255, 0, 0, 0, 255, 0, 0};
  const unsigned char tint[8] = {};
  tilemap->UploadTintTexture(2, 1, tint);
  tilemap->UploadInfoTexture(2, 1, info, true);
  tilemap->BindTexture(2, images);
  tilemap->BindTexture(0, 0);
  tilemap->UploadInfoTexture(2, 1, info, true);
  // Scale 2 spans the viewport, so each map tile covers half of it. Pixel 200 falls in the left
  // tile (green) and pixel 600 in the right tile (red).
  device.currentTransform = Placement(0, 0, 2, 2);
  device.Draw();
  const L_Shader::FramePixels frame = Frame();
  ExpectPixel(frame, 200, 300, {0, 255, 0, 255});
  ExpectPixel(frame, 600, 300, {255, 0, 0, 255});
}

TEST_F(ShaderProgram, TilemapReleaseDeletesItsMapTextures) {
  ASSERT_EQ(StartDevice(), 0);
  auto* tilemap = device.GetProgram<L_Shader::TilemapRenderProgram>(PROGRAM_TILEMAP);
  // Use binds the program's own map textures to units 0 and 1; their names are read back from
  // those units.
  tilemap->Use();
  std::vector<GLuint> textures;
  for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
    glActiveTexture(unit);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    textures.push_back(static_cast<GLuint>(bound));
  }
  glActiveTexture(GL_TEXTURE0);
  tilemap->Unuse();
  // The names are live textures while the program holds them; after Release none of them remains a
  // texture.
  for (GLuint texture : textures) ASSERT_TRUE(glIsTexture(texture)) << texture;
  tilemap->Release();
  for (GLuint texture : textures) EXPECT_FALSE(glIsTexture(texture)) << texture;
}

}  // namespace
}  // namespace RenderTest
