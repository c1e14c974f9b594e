// A click on a sprite drawn on screen, pushed into the window system's event queue and taken and
// dispatched as the main loop does, reaches the listener of that sprite's object; a click beside
// it does not.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/event_manager.h"
#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"
#include "render/camera.h"
#include "render/frame_readback.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "tests/core/window_input.h"
#include "tests/render/component_fixture.h"
#include "tests/render/device_window.h"

namespace event_handler_click_test {

using namespace EngineManagers;
using namespace ComponentManagers;

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

struct Hit {
  ObjectHandle owner;
  InputEvent event;
};

bool RecordClick(void* clicks, ObjectHandle owner, InputEvent event) {
  static_cast<std::vector<Hit>*>(clicks)->push_back({owner, event});
  return true;
}

// The pixels of one colour in a frame, from the top left.
struct PixelBounds {
  int left = WIDTH;
  int top = HEIGHT;
  int right = -1;
  int bottom = -1;

  bool Empty() const { return right < left; }
};

PixelBounds FindRed(const L_Shader::FramePixels& frame) {
  PixelBounds bounds;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* p = frame.At(x, y);
      if (p[0] < 200 || p[1] > 50 || p[2] > 50) continue;
      bounds.left = std::min(bounds.left, x);
      bounds.right = std::max(bounds.right, x);
      bounds.top = std::min(bounds.top, y);
      bounds.bottom = std::max(bounds.bottom, y);
    }
  }
  return bounds;
}

// The game's window with its event, input and graphics managers, started as the game does;
// objects live in the component system for one game state per test.
class ClickOnSprite : public ::testing::Test, protected WindowInput::Driver {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path resources = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    std::string relative = "/";
    relative += std::filesystem::relative(resources, GetExeFolder()).string();
    relative += "/";
    ResourceManager::Instance().SetResourceRoot(relative);
    ResourceManager::Instance().StartUp();
    window = std::make_unique<DeviceWindow>("Quorvane click test", WIDTH, HEIGHT);
    ASSERT_TRUE(window->ok) << window->error;
  }
  static void TearDownTestSuite() {
    window.reset();
    ResourceManager::Instance().ShutDown();
  }

  void SetUp() override {
    ASSERT_NE(window, nullptr);
    window->Reset();
    system.StartUp();
    RenderTest::EnterGameState(system);
  }
  void TearDown() override { RenderTest::LeaveGameState(system); }

  // A red square sprite of that world size that records the presses on it.
  GameObject& MakeSprite(L_Math::Vector2D position, float size, int programIndex = PROGRAM_BASIC) {
    GameObject& object = *system.GetObject(system.CreateObject(false, "Sprite", "Test", ""));
    object.AddComponent<Transform_C>();
    object.GetComponent<Transform_C>()->_position = position;
    object.GetComponent<Transform_C>()->_scale = {size, size};
    object.AddComponent<Renderer_C>();
    object.GetComponent<Renderer_C>()->SetLayerColour(1.0f, 0.0f, 0.0f, 1.0f, "Default");
    object.GetComponent<Renderer_C>()->FindLayer("Default")->programIndex = programIndex;
    object.AddComponent<EventHandler_C>();
    object.Initialise();
    object.GetComponent<EventHandler_C>()->AddListener(INPUT_OBJECT_PRESSED, 0, {&clicks, RecordClick});
    return object;
  }
  void MakeCamera(L_Math::Vector2D position, float zoom) {
    GameObject& object = *system.GetObject(system.CreateObject(false, "Eye", "Test", ""));
    object.AddComponent<Transform_C>();
    object.GetComponent<Transform_C>()->_position = position;
    object.AddComponent<Camera_C>();
    object.GetComponent<Camera_C>()->_zoom = zoom;
    object.Initialise();
  }

  // One frame through the draw pass, read back before the swap.
  static L_Shader::FramePixels DrawAndRead() {
    RendererManager& renderers = RendererManager::Get();
    renderers.DrawFrame();
    L_Shader::FramePixels frame = L_Shader::ReadBackFrame(WIDTH, HEIGHT);
    renderers.EndFrame();
    return frame;
  }

  // The left button goes down and up at that client pixel, as the window system reports it; the
  // messages are then taken one per frame and dispatched to the window procedure.
  void ClickAt(int x, int y) const {
    Button(x, y, true);
    Button(x, y, false);
    // The next click is a click of its own, not the second half of a double click.
    InputManager::Instance().ResetKeys();
  }

  static inline std::unique_ptr<DeviceWindow> window;
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  std::vector<Hit> clicks;
};

TEST_F(ClickOnSprite, ClickOnTheDrawnSpriteReachesItsListenerAndAClickBesideItDoesNot) {
  struct Case {
    const char* view;
    bool camera;
    L_Math::Vector2D cameraPosition;
    float zoom;
    L_Math::Vector2D spritePosition;
  };
  const Case cases[] = {
      {"no camera", false, {}, 1.0f, {100.0f, -60.0f}},
      {"camera panned and zoomed", true, {300.0f, 200.0f}, 2.0f, {340.0f, 180.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    TearDown();
    SetUp();
    clicks.clear();
    if (c.camera) MakeCamera(c.cameraPosition, c.zoom);
    GameObject& sprite = MakeSprite(c.spritePosition, 80.0f);

    const PixelBounds drawn = FindRed(DrawAndRead());
    ASSERT_FALSE(drawn.Empty()) << "the sprite is on screen";
    const int centreX = (drawn.left + drawn.right) / 2;
    const int centreY = (drawn.top + drawn.bottom) / 2;

    ClickAt(centreX, centreY);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].owner, sprite.handle);
    EXPECT_EQ(clicks[0].event.kind, INPUT_OBJECT_PRESSED);
    EXPECT_EQ(clicks[0].event.code, BUTTON_LEFT);

    ClickAt(drawn.right + 6, centreY);
    ClickAt(centreX, drawn.top - 6);
    EXPECT_EQ(clicks.size(), 1u) << "clicks beside the sprite reach nobody";
  }
}

TEST_F(ClickOnSprite, InterfaceSpriteIsHitInViewSpaceWhateverTheCamera) {
  // The camera looks far away; the interface sprite stays in the view's centre, the world one at
  // the world's origin is out of sight.
  MakeCamera({5000.0f, 0.0f}, 1.0f);
  GameObject& panel = MakeSprite({0.0f, 0.0f}, 80.0f, PROGRAM_UI);
  GameObject& crate = MakeSprite({0.0f, 0.0f}, 80.0f);
  ClickAt(WIDTH / 2, HEIGHT / 2);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].owner, panel.handle);
  EXPECT_NE(clicks[0].owner, crate.handle);
}

}  // namespace event_handler_click_test
