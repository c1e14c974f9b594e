#pragma once

// The shipped test room in the game's window. The level system and the play stage are not there
// yet: a small loader builds the room from its level file as the level does, and a listener on the
// map stands in for the play stage's hover and click handling.

#include <SDL.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/json_io.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/font_manager.h"
#include "render/font_wrapper.h"
#include "render/frame_readback.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "tests/core/window_input.h"
#include "tests/render/component_fixture.h"
#include "tests/render/device_window.h"
#include "world/current_tilemap.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace RoomWindow {

using namespace EngineManagers;
using namespace ComponentManagers;
namespace fs = std::filesystem;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// A tile is 30 world units, as levels make their maps; the room's camera (zoom 4) shows a world
// unit as 2 pixels, centred on the map.
constexpr int TILE_PIXELS = 60;

struct Box {
  int left, top, right, bottom;
};

// Where cell (column, row) of the 20 x 12 room lies in the window.
inline Box CellBox(int column, int row, int rows = 1) {
  const int left = WIDTH / 2 - 10 * TILE_PIXELS + column * TILE_PIXELS;
  const int top = HEIGHT / 2 - 6 * TILE_PIXELS + (row - rows + 1) * TILE_PIXELS;
  return {left, top, left + TILE_PIXELS, top + rows * TILE_PIXELS};
}

inline int CentreX(Box box) { return (box.left + box.right) / 2; }
inline int CentreY(Box box) { return (box.top + box.bottom) / 2; }

// Pixels of the box where the hover colour has been added: red and green lifted high, blue not.
inline int YellowPixels(const L_Shader::FramePixels& frame, Box box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint8_t* p = frame.At(x, y);
      if (p[0] >= 190 && p[1] >= 190 && p[2] + 60 < p[1]) ++count;
    }
  }
  return count;
}

inline int ChangedPixels(const L_Shader::FramePixels& a, const L_Shader::FramePixels& b, Box box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint8_t* p = a.At(x, y);
      const std::uint8_t* q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++count;
    }
  }
  return count;
}

// Stands in for the play stage: the object under the pointer is hovered, a press sparks it.
struct HoverDriver {
  static bool OnMove(void* context, ObjectHandle, InputEvent event) {
    static_cast<HoverDriver*>(context)->HoverAt(event.x, event.y);
    return true;
  }
  static bool OnPress(void* context, ObjectHandle, InputEvent event) {
    HoverDriver& driver = *static_cast<HoverDriver*>(context);
    driver.HoverAt(event.x, event.y);
    if (Interactable_C* target = driver.Hovered()) target->InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, NONE_OBJECT);
    return true;
  }

  Interactable_C* Hovered() const {
    GameObject* object = ComponentSystemManager::Instance().GetObject(hovered);
    return object == nullptr ? nullptr : object->GetComponent<Interactable_C>();
  }
  void HoverAt(float x, float y) {
    const L_Math::Vector2D world = camera->ScreenToWorld(x, y);
    int area = -1;
    const Trigger_C* under = TriggerManager::Get().FindAt(world, area);
    const ObjectHandle now = under == nullptr || under->owner == nullptr ? NONE_OBJECT : under->owner->handle;
    if (now == hovered) return;
    if (Interactable_C* old = Hovered()) old->UnhighlightConnected(true, true);
    hovered = now;
    if (Interactable_C* fresh = Hovered()) fresh->HighlightConnected(true, true);
  }

  Camera_C* camera = nullptr;
  ObjectHandle hovered;
};

class RoomWindowTest : public ::testing::Test, protected WindowInput::Driver {
 protected:
  static void SetUpTestSuite() {
    const fs::path source = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    root = fs::temp_directory_path() / ("quorvane_room_window_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Textures");
    for (const char* folder : {"Shaders", "Fonts", "UI", "SpriteSheets", "Animations", "Objects", "Prefabs", "Tilemaps",
                               "DescriptionText", "Levels"}) {
      fs::copy(source / folder, root / folder, fs::copy_options::recursive);
    }
    for (const char* folder : {"Tilemaps", "Items", "Effects", "GUI", "Characters"}) {
      fs::copy(source / "Textures" / folder, root / "Textures" / folder, fs::copy_options::recursive);
    }
    fs::copy(source / "Textures" / "DefaultBlack.png", root / "Textures" / "DefaultBlack.png");
    // The test room and its level are the tests' own, not shipped content.
    fs::copy(fs::path(QUORVANE_SOURCE_DIR) / "tests/actors/data", root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string relative = "/";
    relative += fs::relative(root, GetExeFolder()).string();
    relative += "/";
    ResourceManager::Instance().SetResourceRoot(relative);
    ResourceManager::Instance().StartUp();

    window = std::make_unique<DeviceWindow>("Quorvane interaction test", WIDTH, HEIGHT);
    ASSERT_TRUE(window->ok) << window->error;
  }
  static void TearDownTestSuite() {
    window.reset();
    ResourceManager::Instance().ShutDown();
    fs::remove_all(root);
  }

  void SetUp() override {
    ASSERT_NE(window, nullptr);
    window->Reset();
    std::srand(1);
    system.StartUp();
    RenderTest::EnterGameState(system);
    LoadRoom("Test_Interactions");
  }
  void TearDown() override {
    RenderTest::LeaveGameState(system);
    SetCurrentTilemapSource(nullptr);
    LevelHooks() = {};
  }

  // Builds the level file's objects as the level does: the map (a tile 30 units square), the
  // camera, then every other member created first and initialised in name order.
  void LoadRoom(const std::string& levelName) {
    const ResourceFile file = ResourceManager::Instance().FindFile(levelName, "level", "Levels");
    ASSERT_NE(file.id, 0);
    // The rooms' level files are a few kilobytes.
    std::string error;
    const Json::Value level = ParseJsonFile(ResourceFileFullPath(file), 1 << 20, error);
    ASSERT_TRUE(level.isObject()) << error;

    map = system.CreateFromDescription(true, "Tilemap", levelName, "MainTilemap", level["TilemapObj"]);
    GameObject& mapObject = *system.GetObject(map);
    Tilemap_C& tilemap = *mapObject.GetComponent<Tilemap_C>();
    mapObject.GetComponent<Transform_C>()->_scale = {30.0f * static_cast<float>(tilemap.grid->width),
                                                     30.0f * static_cast<float>(tilemap.grid->height)};
    const ObjectHandle mapHandle = map;
    SetCurrentTilemapSource([mapHandle] { return mapHandle; });

    GameObject& eye = *system.GetObject(system.CreateObject(false, "MainCamera", "Camera", "MainCamera"));
    eye.AddComponent<Transform_C>();
    eye.AddObjectComponentJson("Camera_C", level["CameraObj"]["Components"]["Camera_C"]);
    eye.Initialise();
    driver.camera = eye.GetComponent<Camera_C>();

    ActorLevelHooks& hooks = LevelHooks();
    hooks.isLevelCurrent = [] { return true; };
    std::vector<ObjectHandle> created;
    for (const std::string& key : level.getMemberNames()) {
      if (key == "Level" || key == "TilemapObj" || key == "CameraObj" || key == "TilemapFileName") continue;
      const Json::Value& member = level[key];
      created.push_back(system.CreateFromDescription(false, member["ObjectType"].asString(),
                                                     member["ObjectName"].asString(), "", member));
    }
    for (const ObjectHandle handle : created) system.GetObject(handle)->Initialise();

    EventHandler_C& events = *mapObject.GetComponent<EventHandler_C>();
    events.AddListener(INPUT_MOUSE_MOVED, 0, {&driver, HoverDriver::OnMove});
    events.AddListener(INPUT_MOUSE_PRESSED, 0, {&driver, HoverDriver::OnPress});
  }

  GameObject& Named(const std::string& name) {
    GameObject* object = system.GetObject(system.FindObject(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  // One frame of the parts that matter here, then the draw pass, read back before the swap; kept
  // as a PNG when QUORVANE_SCREENSHOT_DIR names a folder.
  static L_Shader::FramePixels DrawAndRead(const std::string& shotName) {
    InteractableManager::Get().Update();
    RendererManager& renderers = RendererManager::Get();
    renderers.DrawFrame();
    L_Shader::FramePixels frame = L_Shader::ReadBackFrame(WIDTH, HEIGHT);
    renderers.EndFrame();
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOT_DIR")) {
      lodepng::encode((fs::path(folder) / (shotName + ".png")).string(), frame.rgba, WIDTH, HEIGHT);
    }
    return frame;
  }

  static inline fs::path root;
  static inline std::unique_ptr<DeviceWindow> window;
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  ObjectHandle map;
  HoverDriver driver;
};

}  // namespace RoomWindow
