#include <gtest/gtest.h>

#include <GL/glew.h>
#include <lodepng.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/transform.h"
#include "core/global_attrib_manager.h"
#include "core/system_manager.h"
#include "platform/window_redraw.h"
#include "render/camera.h"
#include "render/camera_manager.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "render/text_render_program.h"
#include "tests/render/changed_frames.h"
#include "tests/render/component_fixture.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using ComponentManagers::Camera_C;
using ComponentManagers::CameraManager;
using ComponentManagers::RenderLayer;
using ComponentManagers::Renderer_C;
using ComponentManagers::RendererManager;
using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;

constexpr Rgba LAYER_YELLOW = {255, 255, 0, 255};

std::string Placed(float x, float y, float size) {
  return R"("Transform_C": {"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" +
         std::to_string(y) + R"(}, "_scale": {"Type": "Vector2D", "X": )" + std::to_string(size) + R"(, "Y": )" +
         std::to_string(size) + "}}";
}

// Objects of a resource tree of its own, drawn through the renderer manager's pass. The coloured
// images live outside "Textures", so they are served from their files; "Crate" is packed onto an
// atlas page. World units are 2 per pixel without a camera (design size 800 x 600).
class DrawPass : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    WriteImage("Images", "Red", RED);
    WriteImage("Images", "Green", GREEN);
    WriteImage("Images", "Blue", BLUE);
    // Images under "Textures" are packed onto an atlas page when the device starts.
    WriteImage("Textures", "Crate", {200, 200, 200, 255}, 24, 10);
    WriteObject("Back", R"("ObjectLayer": 1, "Components": {)" + Placed(0, 0, 200) +
                            R"(, "Renderer_C": {"_imageFile": "Red"}})");
    WriteObject("Middle", R"("Components": {)" + Placed(100, 0, 200) +
                              R"(, "Renderer_C": {"_imageFile": "Green", "_defaultZOrder": 15}})");
    WriteObject("Front", R"("Components": {)" + Placed(200, 0, 200) +
                             R"(, "Renderer_C": {"_imageFile": "Blue", "_defaultZOrder": 5}})");
    WriteObject("Marker", R"("Components": {)" + Placed(400, 0, 40) + R"(, "Renderer_C": {"_imageFile": "Red"}})");
    WriteObject("Eye", R"("Components": {)" + Placed(0, 0, 1) + R"(, "Camera_C": {"_zoom": 1}})");
    WriteObject("Boxed", R"("Components": {)" + Placed(0, 0, 200) + R"(, "Renderer_C": {"_imageFile": "Crate"}})");
    WriteObject("Ghost", R"("Components": {"Renderer_C": {"_imageFile": "Green"}})");
    // Each test has a device of its own, so textures cached by an earlier one are gone.
    renderers.imageCache.clear();
    ASSERT_EQ(StartDevice(), 0);
    // Reads the object files of the tree the device start listed.
    system.StartUp();
    EngineManagers::SystemManager::Instance().width = WIDTH;
    EngineManagers::SystemManager::Instance().height = HEIGHT;
    EnterGameState(system);
  }
  void TearDown() override {
    LeaveGameState(system);
    renderers.imageCache.clear();
    RenderFixture::TearDown();
  }

  void WriteImage(const std::string& folder, const std::string& name, Rgba c, unsigned w = 4, unsigned h = 4) {
    std::vector<std::uint8_t> pixels;
    for (unsigned i = 0; i < w * h; ++i) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
    std::filesystem::create_directories(root / folder);
    ASSERT_EQ(lodepng::encode((root / folder / (name + ".png")).string(), pixels, w, h), 0u);
  }
  void WriteObject(const std::string& name, const std::string& body) {
    std::filesystem::create_directories(root / "Objects");
    WriteFile("Objects/" + name + ".object", R"({"ObjectName": ")" + name + R"(", )" + body + "}");
  }
  GameObject& Create(const std::string& type) {
    const EngineManagers::ObjectHandle handle = system.CreateFromDescription(true, type, "", "", Json::Value());
    GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr) << type;
    return *object;
  }
  // Draws one frame through the pass and reads it back before the swap.
  L_Shader::FramePixels DrawAndRead() {
    renderers.DrawFrame();
    L_Shader::FramePixels frame = Frame();
    renderers.EndFrame();
    return frame;
  }
  // One frame as the update draws it: nothing when it would draw the same picture as the last.
  bool DrawIfChanged(L_Shader::FramePixels& frame) {
    if (!changedFrames.Draw()) return false;
    frame = changedFrames.last;
    return true;
  }
  void Settle() { ASSERT_TRUE(changedFrames.Settle(3)); }
  // The pixel (from the top left) under a normalised screen point.
  static void ScreenToPixel(L_Math::Vector2D screen, int& x, int& y) {
    x = static_cast<int>((screen.x + 1.0f) * 0.5f * WIDTH);
    y = static_cast<int>((1.0f - screen.y) * 0.5f * HEIGHT);
  }

  ComponentSystemManager& system = ComponentSystemManager::Instance();
  EngineManagers::GlobalAttribManager& attributes = EngineManagers::GlobalAttribManager::Instance();
  RendererManager& renderers = RendererManager::Get();
  RenderTest::ChangedFrames changedFrames{WIDTH, HEIGHT};
};

TEST_F(DrawPass, OverlappingSpritesFollowTheKeyOrder) {
  // Keys: Back 0 + 20 + 100 = 120 (furthest back), Middle 15 + 20 = 35, Front 5 + 20 = 25.
  Create("Front");
  Create("Back");
  Create("Middle");
  const L_Shader::FramePixels frame = DrawAndRead();
  ExpectPixel(frame, 375, 300, RED);
  ExpectPixel(frame, 425, 300, GREEN);
  ExpectPixel(frame, 475, 300, BLUE);
  ExpectPixel(frame, 525, 300, BLUE);
  ExpectPixel(frame, 575, 300, CLEAR);
}

TEST_F(DrawPass, ASpriteFadedToNothingLeavesEveryPixelAsItWas) {
  Create("Back");
  GameObject& middle = Create("Middle");
  Create("Front");
  const L_Shader::FramePixels shown = DrawAndRead();
  ExpectPixel(shown, 425, 300, GREEN);
  ComponentManagers::RenderLayer* layer = middle.GetComponent<Renderer_C>()->FindLayer("Default");
  ASSERT_NE(layer, nullptr);
  // Batched with the sprites around it and drawn alone: both leave the frame as without it.
  for (const bool batch : {true, false}) {
    SCOPED_TRACE(batch ? "batched" : "alone");
    renderers.batchSprites = batch;
    layer->sprite.colour[3] = 0.0f;
    const L_Shader::FramePixels faded = DrawAndRead();
    layer->visible = false;
    const L_Shader::FramePixels without = DrawAndRead();
    layer->visible = true;
    EXPECT_EQ(faded.rgba, without.rgba);
    ExpectPixel(faded, 425, 300, RED);
    // A sliver of alpha still draws.
    layer->sprite.colour[3] = 0.5f;
    EXPECT_NE(DrawAndRead().rgba, without.rgba);
    layer->sprite.colour[3] = 1.0f;
  }
  renderers.batchSprites = true;
}

TEST_F(DrawPass, EqualKeysDrawInCollectionOrder) {
  GameObject& first = Create("Middle");
  GameObject& second = Create("Front");
  second.GetComponent<Renderer_C>()->SetLayerZOrder(15, "Default");
  // Same key: the renderer created later is drawn later, on top.
  ExpectPixel(DrawAndRead(), 475, 300, BLUE);
  first.GetComponent<Renderer_C>()->AddLayer("Over", first.GetComponent<Renderer_C>()->defaultImage, 15);
  // Layers of earlier renderers come first.
  ExpectPixel(DrawAndRead(), 475, 300, BLUE);
}

TEST_F(DrawPass, CameraPanAndZoomMoveSpritesWhereWorldToScreenSays) {
  GameObject& eye = Create("Eye");
  Create("Marker");
  Camera_C& camera = *eye.GetComponent<Camera_C>();
  ASSERT_EQ(CameraManager::Get().GetActiveCamera(), &camera);

  int x = 0, y = 0;
  ScreenToPixel(CameraManager::Get().WorldToScreen(400, 0), x, y);
  EXPECT_EQ(x, 600);
  ExpectPixel(DrawAndRead(), x, y, RED);

  camera.PanTo(0.0, 200, 100);
  CameraManager::Get().OnUpdate();
  int panX = 0, panY = 0;
  ScreenToPixel(CameraManager::Get().WorldToScreen(400, 0), panX, panY);
  EXPECT_EQ(panX, 500);
  EXPECT_EQ(panY, 350);
  L_Shader::FramePixels frame = DrawAndRead();
  ExpectPixel(frame, panX, panY, RED);
  ExpectPixel(frame, x, y, CLEAR);

  camera._zoom = 2.0f;
  int zoomX = 0, zoomY = 0;
  ScreenToPixel(CameraManager::Get().WorldToScreen(400, 0), zoomX, zoomY);
  EXPECT_EQ(zoomX, 600);
  EXPECT_EQ(zoomY, 400);
  frame = DrawAndRead();
  // Forty world units are now forty pixels across.
  ExpectPixel(frame, zoomX - 18, zoomY, RED);
  ExpectPixel(frame, zoomX + 18, zoomY, RED);
  ExpectPixel(frame, zoomX + 23, zoomY, CLEAR);
  ExpectPixel(frame, panX, panY, CLEAR);
}

TEST_F(DrawPass, DebugShapesLastOneFrameOverEverything) {
  Create("Back");
  renderers.AddDebugRect(-40, 40, 40, -40, 1, 1, 0, 1);
  renderers.AddDebugBoxOutline(0, 0, 1, 1, 1, 1, 400, 100);
  L_Shader::FramePixels frame = DrawAndRead();
  ExpectPixel(frame, 400, 300, LAYER_YELLOW);
  ExpectPixel(frame, 360, 300, RED);
  // The outline's top edge lies on the row of world y 50, over the sprite.
  bool lineSeen = false;
  for (int row = 273; row <= 277; ++row) lineSeen = lineSeen || PixelAt(frame, 360, row).g == 255;
  EXPECT_TRUE(lineSeen);
  EXPECT_TRUE(renderers.debugRects.empty());
  EXPECT_TRUE(renderers.debugLines.empty());

  frame = DrawAndRead();
  ExpectPixel(frame, 400, 300, RED);
  for (int row = 273; row <= 277; ++row) ExpectPixel(frame, 360, row, RED);
}

TEST_F(DrawPass, TextLayerIsPlacedByItsKeyAndDrawnByTheTextProgram) {
  GameObject& back = Create("Back");
  // An 80 x 60 font image: "A" covers its left half, 40 x 60 pixels.
  std::vector<std::uint8_t> coverage(80 * 60, 0);
  for (int row = 0; row < 60; ++row) {
    for (int column = 0; column < 40; ++column) coverage[row * 80 + column] = 255;
  }
  EngineManagers::FontRecord font;
  glGenTextures(1, &font.texture);
  glBindTexture(GL_TEXTURE_2D, font.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 80, 60, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  font.pixelSize = 60;
  font.textureWidth = 80;
  font.textureHeight = 60;
  font.glyphs = {{'A', 40, 60, 50, 0, 60, 0, 0}};

  Renderer_C& renderer = *back.GetComponent<Renderer_C>();
  renderer.AddLayer("Text", renderer.defaultImage, 0);
  int calls = 0;
  int programInCallback = -1;
  void* contextSeen = nullptr;
  renderer.SetLayerDrawCallback(
      EngineManagers::PROGRAM_TEXT, &font,
      [&](void* context, RenderLayer&) {
        ++calls;
        contextSeen = context;
        programInCallback = device.CurrentProgram();
        auto* text = device.GetProgram<L_Shader::TextRenderProgram>(EngineManagers::PROGRAM_TEXT);
        L_Shader::TextStyle style;
        style.colour[0] = 1;
        style.colour[1] = 1;
        style.colour[2] = 1;
        style.colour[3] = 1;
        L_Math::Matrix4 identity;
        L_Math::Matrix4Identity(identity);
        text->SetTransform(identity);
        text->UploadText(*static_cast<EngineManagers::FontRecord*>(context), style, "A", 0, 0);
        device.Draw();
        device.SetProgram(EngineManagers::PROGRAM_BASIC);
      },
      "Text");
  // Key 0 + 10 + 100 = 110: in front of the sprite of the same object (key 120).
  L_Shader::FramePixels frame = DrawAndRead();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(programInCallback, EngineManagers::PROGRAM_TEXT);
  EXPECT_EQ(contextSeen, &font);
  ExpectPixel(frame, 410, 285, WHITE);
  ExpectPixel(frame, 380, 285, RED);

  // Behind it (key 200 + 10 + 100) the sprite covers the text.
  renderer.SetLayerZOrder(200, "Text");
  frame = DrawAndRead();
  ExpectPixel(frame, 410, 285, RED);
  glDeleteTextures(1, &font.texture);
}

TEST_F(DrawPass, LayerAddedDuringTheFrameLeavesTheFrameIntact) {
  GameObject& back = Create("Back");
  Create("Front");
  Renderer_C& renderer = *back.GetComponent<Renderer_C>();
  renderer.AddLayer("Grower", renderer.defaultImage, 500);
  renderer.SetLayerDrawCallback(
      EngineManagers::PROGRAM_BASIC, nullptr,
      [&](void*, RenderLayer&) {
        for (int i = 0; i < 64; ++i) renderer.AddLayer("Late", renderer.defaultImage, 0)->visible = false;
      },
      "Grower");
  L_Shader::FramePixels frame = DrawAndRead();
  ExpectPixel(frame, 375, 300, RED);
  ExpectPixel(frame, 475, 300, BLUE);
  EXPECT_EQ(renderer.GetLayers().size(), 66u);
}

TEST_F(DrawPass, ObjectWithoutTransformIsSkipped) {
  Create("Ghost");
  Create("Front");
  const L_Shader::FramePixels frame = DrawAndRead();
  ExpectPixel(frame, 400, 300, CLEAR);
  ExpectPixel(frame, 500, 300, BLUE);
}

TEST_F(DrawPass, FileImageAskedWithAtlasesPreferredHasOneCacheEntry) {
  const std::size_t before = renderers.imageCache.size();
  const ComponentManagers::SpriteInfo first = renderers.GetImageInfo(true, "Green", "png");
  const ComponentManagers::SpriteInfo second = renderers.GetImageInfo(true, "Green", "png");
  const ComponentManagers::SpriteInfo third = renderers.GetImageInfo(false, "Green", "png");
  EXPECT_NE(first.textureId, 0u);
  EXPECT_EQ(first.width, 4.0f);
  EXPECT_EQ(first.height, 4.0f);
  EXPECT_EQ(first.atlasIndex, -1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(third, first);
  EXPECT_EQ(renderers.imageCache.size(), before + 1);

  EXPECT_EQ(renderers.GetImageInfo(true, "Missing", "png"), renderers.defaultImage);
  EXPECT_EQ(renderers.imageCache.size(), before + 1);
}

TEST_F(DrawPass, AtlasImageAskedTwiceHasOneCacheEntry) {
  const std::size_t before = renderers.imageCache.size();
  const ComponentManagers::SpriteInfo first = renderers.GetImageInfo(true, "Crate", "png");
  const ComponentManagers::SpriteInfo second = renderers.GetImageInfo(true, "Crate", "png");
  EXPECT_GE(first.atlasIndex, 0);
  EXPECT_NE(first.textureId, 0u);
  EXPECT_EQ(first.width, 24.0f);
  EXPECT_EQ(first.height, 10.0f);
  EXPECT_EQ(first.uvOffset, (L_Math::Vector2D{0, 0}));
  EXPECT_EQ(first.uvSize, (L_Math::Vector2D{1, 1}));
  EXPECT_EQ(second, first);
  EXPECT_EQ(renderers.imageCache.size(), before + 1);

  Create("Boxed");
  ExpectPixel(DrawAndRead(), 400, 300, {200, 200, 200, 255});

  const ComponentManagers::SpriteInfo own = renderers.GetImageInfo(false, "Crate", "png");
  EXPECT_EQ(own.atlasIndex, -1) << "not preferring atlases, the image comes from its file";
  // The crate fills its page alone, so the page's texture is the file's texture, undecoded.
  EXPECT_EQ(own.textureId, first.textureId);
  EXPECT_EQ(own.width, 24.0f);
  EXPECT_EQ(own.height, 10.0f);
  EXPECT_EQ(renderers.imageCache.size(), before + 2);
  Renderer_C& boxed = *Create("Boxed").GetComponent<Renderer_C>();
  boxed.SetLayerImage(own, "Default");
  ExpectPixel(DrawAndRead(), 400, 300, {200, 200, 200, 255});
}

TEST_F(DrawPass, AChangeIsDrawnOnItsFrameAndAnUnchangedFrameIsNot) {
  GameObject& marker = Create("Marker");
  Renderer_C& renderer = *marker.GetComponent<Renderer_C>();
  ComponentManagers::Transform_C& placement = *marker.GetComponent<ComponentManagers::Transform_C>();
  const ComponentManagers::SpriteInfo red = renderer.FindLayer("Default")->sprite;
  const ComponentManagers::SpriteInfo green = renderers.GetImageInfo(false, "Green", "png");
  L_Shader::FramePixels frame;
  ASSERT_TRUE(DrawIfChanged(frame));

  struct Case {
    const char* change;
    std::function<void()> apply;
    // Where the marker's centre is in the world, and the colour expected there.
    float x;
    Rgba colour;
  };
  const Case cases[] = {
      {"moved", [&] { placement._position.x = 300.0f; }, 300.0f, RED},
      {"another image (an animation frame)", [&] { renderer.SetLayerImage(green, "Default"); }, 300.0f, GREEN},
      {"its texture window moved (an animation frame)", [&] { renderer.SetLayerUVOffsetX("Default", 0.25f); },
       300.0f, GREEN},
      {"faded out", [&] { renderer.SetLayerColour(0, 0, 0, 0, "Default"); }, 300.0f, CLEAR},
      {"faded in with its first image", [&] { renderer.SetLayerImage(red, "Default"); }, 300.0f, RED},
      {"hidden", [&] { renderer.HideLayer("Default"); }, 300.0f, CLEAR},
      {"shown again elsewhere",
       [&] {
         renderer.ShowLayer("Default");
         placement._position.x = 400.0f;
       },
       400.0f, RED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const unsigned swaps = renderers.SwapCount();
    c.apply();
    ASSERT_TRUE(DrawIfChanged(frame));
    EXPECT_EQ(renderers.SwapCount(), swaps + 1);
    int x = 0, y = 0;
    ScreenToPixel(CameraManager::Get().WorldToScreen(c.x, 0), x, y);
    ExpectPixel(frame, x, y, c.colour);
    // Nothing changed since: the frame is neither drawn nor swapped.
    EXPECT_FALSE(DrawIfChanged(frame));
    EXPECT_FALSE(renderers.DrawChangedFrame());
    EXPECT_EQ(renderers.SwapCount(), swaps + 1);
  }
}

TEST_F(DrawPass, TheUpdateSwapsOnlyChangedFrames) {
  GameObject& marker = Create("Marker");
  renderers.Draw();
  EXPECT_TRUE(renderers.LastFrameSwapped());
  Settle();
  const unsigned swaps = renderers.SwapCount();
  renderers.Draw();
  renderers.Draw();
  EXPECT_FALSE(renderers.LastFrameSwapped());
  EXPECT_EQ(renderers.SwapCount(), swaps);
  marker.GetComponent<ComponentManagers::Transform_C>()->_position.y = 10.0f;
  renderers.Draw();
  EXPECT_TRUE(renderers.LastFrameSwapped());
  EXPECT_EQ(renderers.SwapCount(), swaps + 1);
}

// Frames that keep changing are drawn unsigned for the most part; each is still drawn with its
// change, and once they stop the frames settle within a probe.
TEST_F(DrawPass, FramesThatKeepChangingAreEachDrawnAndSettleOnceTheyStop) {
  GameObject& marker = Create("Marker");
  Settle();
  L_Math::Vector2D& position = marker.GetComponent<ComponentManagers::Transform_C>()->_position;
  const int moving = static_cast<int>(RendererManager::UNSIGNED_AFTER + 2 * RendererManager::PROBE_EVERY);
  for (int i = 0; i < moving; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    position.x = 400.0f + static_cast<float>(i % 3 + 1) * 60.0f;
    L_Shader::FramePixels frame;
    ASSERT_TRUE(DrawIfChanged(frame));
    int x = 0, y = 0;
    ScreenToPixel(CameraManager::Get().WorldToScreen(position.x, 0), x, y);
    ExpectPixel(frame, x, y, RED);
  }
  EXPECT_TRUE(changedFrames.Settle(static_cast<int>(RendererManager::PROBE_EVERY) + 1));
}

// The faults the skipped-frame check met, while a test takes them itself.
std::vector<std::string>& SeenFaults() {
  static std::vector<std::string> faults;
  return faults;
}

// Each frame left undrawn is drawn by the check and compared with the picture shown, and a
// picture changed behind the signature's back (a texture's pixels replaced without telling it)
// is caught on the next frame left undrawn.
TEST_F(DrawPass, TheSkippedFrameCheckComparesEachFrameLeftUndrawnAndCatchesAChangeBehindItsBack) {
  ASSERT_TRUE(renderers.checkSkippedFrames) << "window test programs check every frame left undrawn";
  GameObject& marker = Create("Marker");
  Settle();
  L_Shader::FramePixels frame;
  const unsigned checked = renderers.SkippedFramesChecked();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(DrawIfChanged(frame));
  EXPECT_EQ(renderers.SkippedFramesChecked(), checked + 3);

  const auto replaceTexels = [](GLuint texture, Rgba colour) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    std::vector<std::uint8_t> coloured;
    for (int i = 0; i < 16; ++i) {
      coloured.insert(coloured.end(), {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                       static_cast<std::uint8_t>(colour.b), static_cast<std::uint8_t>(colour.a)});
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, coloured.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  };
  const GLuint red = marker.GetComponent<Renderer_C>()->FindLayer("Default")->sprite.textureId;
  ASSERT_NE(red, 0u);
  const auto fault = renderers.skippedFrameFault;
  const unsigned faults = renderers.SkippedFrameFaults();
  SeenFaults().clear();
  renderers.skippedFrameFault = [](const std::string& description) { SeenFaults().push_back(description); };
  replaceTexels(red, GREEN);
  EXPECT_FALSE(DrawIfChanged(frame)) << "the signature does not see the change";
  renderers.skippedFrameFault = fault;
  replaceTexels(red, RED);
  EXPECT_EQ(renderers.SkippedFrameFaults(), faults + 1);
  ASSERT_EQ(SeenFaults().size(), 1u);
  EXPECT_TRUE(SeenFaults()[0].starts_with("a frame left undrawn as unchanged would have shown ")) << SeenFaults()[0];
  EXPECT_FALSE(DrawIfChanged(frame));
  EXPECT_EQ(renderers.SkippedFrameFaults(), faults + 1) << "the picture shown again";
}

// A check turned on while a picture is shown that it never read draws the next frame, and
// compares the frames left undrawn from then on.
TEST_F(DrawPass, ASkippedFrameCheckTurnedOnLateStartsFromTheNextFrameDrawn) {
  Create("Marker");
  renderers.checkSkippedFrames = false;
  Settle();
  renderers.checkSkippedFrames = true;
  L_Shader::FramePixels frame;
  const unsigned checked = renderers.SkippedFramesChecked();
  EXPECT_TRUE(DrawIfChanged(frame)) << "nothing to compare a frame left undrawn with";
  EXPECT_FALSE(DrawIfChanged(frame));
  EXPECT_FALSE(DrawIfChanged(frame));
  EXPECT_EQ(renderers.SkippedFramesChecked(), checked + 2);
}

TEST_F(DrawPass, AnUnchangedFrameIsDrawnWhenAskedOrNotDescribed) {
  Create("Marker");
  L_Shader::FramePixels frame;
  ASSERT_TRUE(DrawIfChanged(frame));
  Settle();
  struct Case {
    const char* reason;
    std::function<void()> apply;
    // Frames drawn at the least before one is left undrawn.
    int drawn;
  };
  const Case cases[] = {
      // Exposed, resized, focus gained or lost: the window system wants the picture again.
      {"the window asked for a redraw", [] { Platform::RequestWindowRedraw(); }, 1},
      // Shown for one frame: the next one is drawn without it.
      {"a debug shape is queued", [&] { renderers.AddDebugRect(-10, 10, 10, -10, 0, 0, 1, 1); }, 2},
      // The screen then holds whatever DrawFrame drew.
      {"a frame was drawn past the check", [&] { DrawAndRead(); }, 1},
      {"a texture was made", [&] { renderers.GetImageInfo(false, "Blue", "png"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    c.apply();
    for (int i = 0; i < c.drawn; ++i) EXPECT_TRUE(DrawIfChanged(frame)) << "frame " << i;
    Settle();
  }
  renderers.skipUnchangedFrames = false;
  EXPECT_TRUE(DrawIfChanged(frame));
  EXPECT_TRUE(DrawIfChanged(frame));
  renderers.skipUnchangedFrames = true;
}

}  // namespace
}  // namespace RenderTest
