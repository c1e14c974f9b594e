/*
 * Checks that the renderer manager's sprite pass gives the same picture, and leaves the device in
 * the same state, whether layers are grouped into instanced draws or drawn one at a time. The
 * fixture writes small PNG files into the resource folders, starts the device and the component
 * system, and builds sprites as objects carrying a transform and a renderer. Each test then
 * toggles batchSprites and compares frames or GL state. Frames are read between DrawFrame and
 * EndFrame. Other tests change objects between frames and check that the kept drawing order
 * follows the change.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <lodepng.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/system_manager.h"
#include "render/basic_render_program.h"
#include "render/font_record.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "render/text_render_program.h"
#include "tests/render/component_fixture.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using ComponentManagers::RenderLayer;
using ComponentManagers::Renderer_C;
using ComponentManagers::RendererManager;
using ComponentManagers::SpriteInfo;
using ComponentManagers::Transform_C;
using EngineManagers::GameObject;

// Colour expected where no sprite or text covers a pixel in these tests.
constexpr Rgba CLEAR = {51, 51, 51, 255};
constexpr Rgba RED = {255, 0, 0, 255};

// An image whose every pixel differs from its neighbours, so that a wrong texture, a wrong part
// of it or a shifted texel shows.
std::vector<std::uint8_t> Pattern(unsigned w, unsigned h, int seed) {
  std::vector<std::uint8_t> pixels;
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 37 + seed), static_cast<std::uint8_t>(y * 53 + seed),
                                   static_cast<std::uint8_t>((x + y) * 29 + seed * 3),
                                   static_cast<std::uint8_t>(x % 3 == 0 ? 160 : 255)});
    }
  }
  return pixels;
}

// Sprite layers drawn through the renderer manager's pass, once in runs of one instanced draw
// and once one by one. "Checker" and "Blue" lie on an atlas page, "Stripes" has a texture of its
// own.
// World units are 2 per pixel without a camera (design size 800 x 600).
class SpriteBatchPass : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Images under "Textures" end up on an atlas page (atlasIndex 0 or more), while those under
    // "Images" get a texture of their own (index -1). The asserts at the end of SetUp depend on
    // this split.
    std::filesystem::create_directories(root / "Images");
    ASSERT_EQ(lodepng::encode((root / "Textures" / "Checker.png").string(), Pattern(12, 10, 7), 12, 10), 0u);
    ASSERT_EQ(lodepng::encode((root / "Images" / "Stripes.png").string(), Pattern(9, 14, 90), 9, 14), 0u);
    WriteSolid("Images", "Red", RED);
    WriteSolid("Images", "Green", GREEN);
    WriteSolid("Textures", "Blue", BLUE);
    // The cache is cleared before start-up, so images are read from the files just written rather
    // than from an earlier test's entries.
    renderers.imageCache.clear();
    ASSERT_EQ(StartDevice(), 0);
    system.StartUp();
    // Design size 800 x 600 gives the 2 world units per pixel that the pixel checks below rely on.
    EngineManagers::SystemManager::Instance().width = WIDTH;
    EngineManagers::SystemManager::Instance().height = HEIGHT;
    EnterGameState(system);
    checker = renderers.GetImageInfo(true, "Checker", "png");
    stripes = renderers.GetImageInfo(true, "Stripes", "png");
    ASSERT_GE(checker.atlasIndex, 0);
    ASSERT_EQ(stripes.atlasIndex, -1);
    ASSERT_NE(checker.textureId, stripes.textureId);
  }
  void TearDown() override {
    LeaveGameState(system);
    // batchSprites is restored to true and the cache emptied, so that a test which switched
    // batching off does not carry that into the next one.
    renderers.batchSprites = true;
    renderers.imageCache.clear();
    RenderFixture::TearDown();
  }

  void WriteSolid(const std::string& folder, const std::string& name, Rgba c) {
    std::vector<std::uint8_t> pixels;
    // A 4 x 4 image of a single colour: 16 pixels of 4 bytes each.
    for (int i = 0; i < 16; ++i) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
    ASSERT_EQ(lodepng::encode((root / folder / (name + ".png")).string(), pixels, 4, 4), 0u);
  }
  // An object with a transform and a renderer whose layer "Default" shows the image.
  GameObject& Sprite(float x, float y, float w, float h, float degrees, const std::string& image, int zOrder) {
    const EngineManagers::ObjectHandle handle = system.CreateObject(false, "Sprite", "Test", "");
    GameObject& object = *system.GetObject(handle);
    // Numbers go into the JSON through std::to_string, which writes six decimals, so -120 becomes
    // "-120.000000".
    object.AddObjectComponent("Transform_C", R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) +
                                                 R"(, "Y": )" + std::to_string(y) +
                                                 R"(}, "_scale": {"Type": "Vector2D", "X": )" + std::to_string(w) +
                                                 R"(, "Y": )" + std::to_string(h) + R"(}, "_rotation": )" +
                                                 std::to_string(degrees) + "}");
    object.AddObjectComponent("Renderer_C", R"({"_imageFile": ")" + image + R"(", "_defaultZOrder": )" +
                                                std::to_string(zOrder) + "}");
    // Initialise runs only after both components are added, so the renderer starts with its
    // transform already present.
    object.Initialise();
    return object;
  }
  L_Shader::FramePixels DrawAndRead(bool batched) {
    // The frame is read back before EndFrame, so the captured picture is the one this pass drew.
    renderers.batchSprites = batched;
    renderers.DrawFrame();
    L_Shader::FramePixels frame = Frame();
    renderers.EndFrame();
    return frame;
  }
  // The number of pixels that differ between the two frames.
  static int Differences(const L_Shader::FramePixels& a, const L_Shader::FramePixels& b) {
    int count = 0;
    // Only red, green and blue are compared; alpha differences are not counted. The second frame
    // is indexed with the first frame's size.
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
      if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++count;
    }
    return count;
  }

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  RendererManager& renderers = RendererManager::Get();
  SpriteInfo checker;
  SpriteInfo stripes;
};

TEST_F(SpriteBatchPass, InterleavedLayersOfTwoProgramsAndTwoTexturesMatchDrawingThemOneByOne) {
  // If instancing is unavailable, both passes would take the one-by-one path and the comparison
  // would prove nothing, so the test stops here.
  ASSERT_TRUE(device.GetProgram<L_Shader::BasicRenderProgram>(EngineManagers::PROGRAM_BASIC)->CanDrawInstances())
      << "the driver draws no instanced batches, so this test would compare one path with itself";
  // Back to front (z-order 60 down to 1): runs of the atlas page and of the file texture, broken
  // by plain quads, other textures, sheet frames, colours, rotations and half-transparent layers.
  struct Layer {
    const char* image;
    float x, y, w, h, degrees;
    float r, g, b, a;
    bool frame;
  };
  const Layer layers[] = {
      {"Checker", -120, 40, 300, 220, 0, 0, 0, 0, 1, false},  {"Checker", -60, 20, 240, 200, 15, 0, 0, 0, 0.7f, false},
      {"Checker", 0, -10, 200, 260, 0, 0.2f, 0, 0, 1, true},  {"Stripes", 40, 30, 180, 180, 0, 0, 0, 0, 1, false},
      {"Stripes", 90, -40, 220, 140, 30, 0, 0.3f, 0, 0.6f, false}, {"", 10, 10, 160, 160, 0, 0, 0, 1, 0.5f, false},
      {"Checker", -30, -60, 260, 120, 0, 0, 0, 0, 0.8f, true}, {"Checker", 60, 60, 120, 240, 45, 0, 0, 0.4f, 1, false},
      {"Red", -90, -20, 100, 100, 0, 0, 0, 0, 0.5f, false},   {"Stripes", 0, 0, 140, 300, 0, 0, 0, 0, 1, true},
      {"Stripes", -140, 70, 200, 90, 10, 0, 0, 0, 0.9f, false}, {"Checker", 120, -80, 160, 160, 0, 0, 0, 0, 1, false},
  };
  const int count = static_cast<int>(sizeof(layers) / sizeof(layers[0]));
  std::vector<GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    const Layer& l = layers[i];
    // Z-orders step down by 5 from 60: layer 0 gets 60, layer 4 gets 40, layer 8 gets 20.
    GameObject& object = Sprite(l.x, l.y, l.w, l.h, l.degrees, l.image, 60 - i * 5);
    Renderer_C& renderer = *object.GetComponent<Renderer_C>();
    // Colour and alpha differ from layer to layer, so each instance in a batch must carry its own
    // tint.
    renderer.SetLayerColour(l.r, l.g, l.b, l.a, "Default");
    if (l.frame) {
      // One frame of a sheet: the lower right quarter.
      renderer.SetLayerUVOffsetX("Default", 0.5f);
      renderer.SetLayerUVOffsetY("Default", 0.5f);
      renderer.SetLayerUVSizeX("Default", 0.5f);
      renderer.SetLayerUVSizeY("Default", 0.5f);
    }
    objects.push_back(&object);
  }

  // A text of the other program between them: behind the last two sprites, in front of the rest.
  // Its glyph covers 40 x 30 pixels around pixel (420, 320); the last sprite, an atlas image at
  // pixels 420..500 x 300..380, covers its right half.
  std::vector<std::uint8_t> coverage(80 * 60, 255);
  EngineManagers::FontRecord font;
  glGenTextures(1, &font.texture);
  glBindTexture(GL_TEXTURE_2D, font.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 80, 60, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  font.pixelSize = 60;
  font.textureWidth = 80;
  font.textureHeight = 60;
  font.glyphs = {{'A', 80, 60, 80, 0, 60, 0, 0}};
  // The first sprite's renderer hosts the text layer; only the layer's key places it among the
  // sprites.
  Renderer_C& host = *objects.front()->GetComponent<Renderer_C>();
  // Key 23 + 10: between the sprites of keys 40 (z-order 20) and 30 (z-order 10).
  host.AddLayer("Text", host.defaultImage, 23);
  host.SetLayerDrawCallback(
      EngineManagers::PROGRAM_TEXT, &font,
      [&](void* context, RenderLayer&) {
        auto* text = device.GetProgram<L_Shader::TextRenderProgram>(EngineManagers::PROGRAM_TEXT);
        L_Shader::TextStyle style;
        L_Math::Matrix4 identity;
        L_Math::Matrix4Identity(identity);
        text->SetTransform(identity);
        text->UploadText(*static_cast<EngineManagers::FontRecord*>(context), style, "A", 0.0f, -0.35f / 3);
        device.Draw();
      },
      "Text");

  // The batched frame is drawn first and compared with a one-by-one frame drawn right after, using
  // the same objects.
  const L_Shader::FramePixels batched = DrawAndRead(true);
  const L_Shader::FramePixels oneByOne = DrawAndRead(false);
  EXPECT_EQ(Differences(batched, oneByOne), 0);
  // Twice more, so that a kept drawing order is compared too.
  EXPECT_EQ(Differences(DrawAndRead(true), oneByOne), 0);
  EXPECT_EQ(Differences(DrawAndRead(true), oneByOne), 0);

  // The pictures are not empty, and the text is where its key puts it: over the sprites behind it,
  // under the one in front of it.
  int drawn = 0;
  // Samples every fourth pixel on both axes, 200 x 150 = 30000 samples in all, and requires that
  // more than 1000 of them differ from CLEAR.
  for (int y = 0; y < HEIGHT; y += 4) {
    for (int x = 0; x < WIDTH; x += 4) {
      const Rgba p = PixelAt(batched, x, y);
      drawn += p.r != CLEAR.r || p.g != CLEAR.g || p.b != CLEAR.b;
    }
  }
  EXPECT_GT(drawn, 1000);
  // Pixel 408 lies in the glyph's uncovered left half and must be white. Pixel 432 lies inside the
  // last sprite, which is in front, so it must not be white.
  ExpectPixel(batched, 408, 320, WHITE);
  const Rgba covered = PixelAt(batched, 432, 320);
  EXPECT_FALSE(covered.r == 255 && covered.g == 255 && covered.b == 255) << "the sprites in front cover the text";
  // The font texture was made by the test and is deleted by it.
  glDeleteTextures(1, &font.texture);
}

TEST_F(SpriteBatchPass, DeviceIsLeftAsDrawingTheLastSpriteAloneLeavesIt) {
  Sprite(0, 0, 100, 100, 0, "Checker", 9);
  Sprite(20, 0, 100, 100, 0, "Stripes", 8);
  // The last sprite has the lowest z-order, so it is drawn last. It is given a colour and a UV
  // offset, so the uniforms it leaves behind differ from the defaults.
  GameObject& last = Sprite(40, 0, 100, 100, 20, "Stripes", 7);
  last.GetComponent<Renderer_C>()->SetLayerColour(0.1f, 0.2f, 0.3f, 0.4f, "Default");
  last.GetComponent<Renderer_C>()->SetLayerUVOffsetX("Default", 0.25f);

  auto* basic = device.GetProgram<L_Shader::BasicRenderProgram>(EngineManagers::PROGRAM_BASIC);
  struct State {
    std::array<float, 4> colour;
    L_Math::Matrix4 transform;
    float uColor[4];
    float uTexOffset[2];
    float uTexAtlasOffset[2];
    int uHasTex;
    GLint boundTexture;
  };
  // State is read after DrawFrame but before EndFrame: the device's current colour and transform,
  // the basic program's uniforms, and the texture on unit 0.
  auto stateAfterFrame = [&](bool batched) {
    renderers.batchSprites = batched;
    renderers.DrawFrame();
    State s{};
    s.colour = device.currentColor;
    s.transform = device.currentTransform;
    const GLuint program = basic->Program();
    glGetUniformfv(program, glGetUniformLocation(program, "uColor"), s.uColor);
    glGetUniformfv(program, glGetUniformLocation(program, "uTexOffset"), s.uTexOffset);
    glGetUniformfv(program, glGetUniformLocation(program, "uTexAtlasOffset"), s.uTexAtlasOffset);
    glGetUniformiv(program, glGetUniformLocation(program, "uHasTex"), &s.uHasTex);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.boundTexture);
    renderers.EndFrame();
    return s;
  };
  const State batched = stateAfterFrame(true);
  const State alone = stateAfterFrame(false);
  EXPECT_EQ(batched.colour, alone.colour);
  EXPECT_EQ(batched.transform.m, alone.transform.m);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(batched.uColor[i], alone.uColor[i]) << i;
  // The offset left behind is the last sprite's 0.25, and it must match the one-by-one pass.
  EXPECT_EQ(batched.uTexOffset[0], 0.25f);
  EXPECT_EQ(batched.uTexOffset[0], alone.uTexOffset[0]);
  EXPECT_EQ(batched.uTexAtlasOffset[0], alone.uTexAtlasOffset[0]);
  EXPECT_EQ(batched.uTexAtlasOffset[1], alone.uTexAtlasOffset[1]);
  EXPECT_EQ(batched.uHasTex, 1);
  // The texture left on unit 0 is the Stripes file texture of the last sprite, not the atlas page
  // of the first.
  EXPECT_EQ(batched.boundTexture, static_cast<GLint>(stripes.textureId));
  EXPECT_EQ(alone.boundTexture, batched.boundTexture);
}

TEST_F(SpriteBatchPass, KeptOrderFollowsChangesMadeBetweenFrames) {
  // Keys: back 0 + 20 = 20, front -5 + 20 = 15; they overlap at pixel 425.
  GameObject& back = Sprite(0, 0, 200, 200, 0, "Red", 0);
  GameObject& front = Sprite(100, 0, 200, 200, 0, "Green", -5);
  Renderer_C& backRenderer = *back.GetComponent<Renderer_C>();
  struct Step {
    const char* what;
    std::function<void()> change;
    Rgba at375, at425, at475;
  };
  // Each change builds on the previous steps, and every step draws one batched frame, so the kept
  // order must follow each change in turn.
  const Step steps[] = {
      {"as made", [] {}, RED, GREEN, GREEN},
      {"the back object's layer moves it to the front", [&] { back.layer = -1; }, RED, RED, GREEN},
      {"its layer hidden", [&] { backRenderer.HideLayer("Default"); }, CLEAR, GREEN, GREEN},
      {"shown again behind a new z-order", [&] {
         // Showing the layer again and giving front z-order -200 puts front ahead again, so 425 is
         // green.
         backRenderer.ShowLayer("Default");
         front.GetComponent<Renderer_C>()->SetLayerZOrder(-200, "Default");
       }, RED, GREEN, GREEN},
      {"a layer added in front", [&] { backRenderer.AddLayer("Over", backRenderer.defaultImage, -300); },
       RED, RED, GREEN},
      {"the front object destroyed", [&] { EngineManagers::DestroyObject(front); }, RED, RED, CLEAR},
      {"a new object in its pool place", [&] { Sprite(100, 0, 200, 200, 0, "Green", -400); }, RED, GREEN, GREEN},
      {"the back object moved right", [&] { back.GetComponent<Transform_C>()->_position.x = 200; }, CLEAR, GREEN,
       GREEN},
      {"moved back and its transform removed", [&] {
         back.GetComponent<Transform_C>()->_position.x = 0;
         // Without a transform the back object draws nothing, so 375 stays clear.
         back.RemoveComponent<Transform_C>();
       }, CLEAR, GREEN, GREEN},
      {"a transform given again", [&] { back.AddObjectComponent("Transform_C", R"({"_scale": {"Type": "Vector2D",
         "X": 200, "Y": 200}})"); }, RED, GREEN, GREEN},
  };
  // SCOPED_TRACE labels any failing pixel check with the step that caused it.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const L_Shader::FramePixels frame = DrawAndRead(true);
    ExpectPixel(frame, 375, 300, step.at375);
    ExpectPixel(frame, 425, 300, step.at425);
    ExpectPixel(frame, 475, 300, step.at475);
  }
}

TEST_F(SpriteBatchPass, ImageChangedBetweenFramesIsDrawnFromItsOwnPartOfThePage) {
  const SpriteInfo blue = renderers.GetImageInfo(true, "Blue", "png");
  // Blue and Checker share one atlas page, so only the image's part of the page tells them apart.
  ASSERT_EQ(blue.textureId, checker.textureId) << "both images on one page";
  GameObject& first = Sprite(0, 0, 200, 200, 0, "Blue", 1);
  // The second sprite has z-order 0 and is drawn in front of the first; pixel 375 shows only the
  // first.
  Sprite(100, 0, 200, 200, 0, "Blue", 0);
  L_Shader::FramePixels frame = DrawAndRead(true);
  ExpectPixel(frame, 375, 300, BLUE);
  ExpectPixel(frame, 475, 300, BLUE);

  // Only the first sprite's image changes, from Blue to Checker on the same page. The batched
  // frame must match a one-by-one frame and take its UVs from Checker's region.
  first.GetComponent<Renderer_C>()->SetLayerImage(checker, "Default");
  frame = DrawAndRead(true);
  EXPECT_EQ(Differences(frame, DrawAndRead(false)), 0);
  const Rgba shown = PixelAt(frame, 375, 300);
  EXPECT_FALSE(shown.r == BLUE.r && shown.g == BLUE.g && shown.b == BLUE.b) << "the checker image, not the blue one";
  ExpectPixel(frame, 475, 300, BLUE);
}

}  // namespace
}  // namespace RenderTest
