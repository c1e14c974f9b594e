/*
 * Builds a throwaway resource tree for level-system tests and drives the engine's singletons
 * through start-up, frames, restarts and shutdown the way the main loop does. SetUp copies shipped
 * content and resets a static config map. Before Start, a test may add levels, files or config;
 * Start then writes Config.xml, points the resource manager at the tree and runs the load and init
 * passes. Frame advances a fake tick count that TimeManager reads through FakeCounter, so time
 * moves only when a test asks. Pointer events reach the `seen` vector through RecordEvent on a
 * listener object, which RestartIfAsked must recreate.
 */
#include "tests/game/level_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "components/event_handler.h"
#include "components/game_object.h"
#include "core/attribute_file.h"
#include "core/debug_manager.h"
#include "core/event_manager.h"
#include "core/game_state.h"
#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/game_callbacks.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "presentation/audio_manager.h"
#include "render/graphics_wrapper.h"
#include "tests/game/level_probe.h"
#include "tests/presentation/fresh_sound_state.h"
#include "world/cell_registry.h"

namespace game_test {

namespace fs = std::filesystem;
using namespace EngineManagers;

namespace {

// Fake ticks per second.
constexpr std::int64_t FREQUENCY = 1000000;

// Clock callback for TimeManager: it returns the static tick count that Frame advances, so elapsed
// time is exactly what tests feed in.
std::int64_t FakeCounter() { return LevelFixture::ticks; }

// A function-local static, so it outlives each test; SetUp resets it by assignment, SetConfig
// edits it, and Start writes it out as the Config section.
std::map<std::string, std::string>& ConfigEntries() {
  static std::map<std::string, std::string> entries;
  return entries;
}

// The void pointer is the fixture's `seen` vector, not the fixture. When the event carries data,
// that data is read as an int trigger-area index; otherwise area stays -1. The function returns
// true for every event.
bool RecordEvent(void* fixture, ObjectHandle, ComponentManagers::InputEvent event) {
  SeenEvent seen{event.kind, event.other, event.code, event.x, event.y, -1};
  if (event.data != nullptr) seen.area = *static_cast<int*>(event.data);
  static_cast<std::vector<SeenEvent>*>(fixture)->push_back(seen);
  return true;
}

}  // namespace

void LevelFixture::SetUp() {
  const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
  const std::pair<const char*, const char*> copied[] = {
      {"Objects", "Camera.object"},        {"Objects", "Cursor.object"},         {"Objects", "Tilemap.object"},
      {"Objects", "MenuUI.object"},        {"Objects", "StageSelectUI.object"},  {"Objects", "StartScreenUI.object"},
      {"UI", "StartScreenUI.xml"},         {"UI", "Camera.xml"},
      {"UI", "Cursor.xml"},                {"UI", "MenuUI.xml"},                 {"UI", "StageSelectUI.xml"},
      {"SpriteSheets", "SS_GUI.xml"},      {"Animations", "Anim_Cursor.xml"},    {"Levels", "Stage_MainMenu.level"},
      {"Levels", "Stage_StageSelect.level"}, {"Tilemaps", "Stage_MainMenu.tilemap"},
      {"Tilemaps", "Stage_StageSelect.tilemap"}, {"Tilemaps", "Tutorial_01.tilemap"},
  };
  for (const auto& [folder, file] : copied) {
    // copy_file does not create parent folders, so each folder is made first; the later loops rely
    // on the Objects, UI and SpriteSheets folders made here. With default options copy_file throws
    // if the target exists, so each file may be listed only once.
    fs::create_directories(tree.path / folder);
    fs::copy_file(shipped / folder / file, tree.path / folder / file);
  }
  // The menus' panels and mission pages, object and layout each.
  for (const char* name : {"CreditsUI", "HowToPlayUI", "HowToPages", "OptionsUI", "ConfirmationUI",
                           "StageSelectMission1UI", "StageSelectMission2UI", "StageSelectMission3UI"}) {
    fs::copy_file(shipped / "Objects" / (std::string(name) + ".object"), tree.path / "Objects" / (std::string(name) + ".object"));
    fs::copy_file(shipped / "UI" / (std::string(name) + ".xml"), tree.path / "UI" / (std::string(name) + ".xml"));
  }
  for (const char* kind : {"Regular", "Fire", "Spark", "Wind", "Camera", "Interact"}) {
    const std::string sheet = std::string("SS_Cursor_") + kind + ".xml";
    fs::copy_file(shipped / "SpriteSheets" / sheet, tree.path / "SpriteSheets" / sheet);
  }
  // Named as loading images; their contents are never decoded into textures here.
  for (const char* image : {"Loading1", "Loading2", "Loading3", "Tutorial1"}) {
    // Only the files' presence matters; their contents are placeholder text.
    tree.Write(std::string("Textures/Images/") + image + ".png", "not an image");
  }
  // Assignment discards whatever an earlier test left in the static map; tests adjust entries with
  // SetConfig before Start.
  ConfigEntries() = {{"WIN_SIZE_WIDTH", "1280"}, {"WIN_SIZE_HEIGHT", "720"}, {"MINLOADTIME", "1"},
                     {"FADEOUT_TIME", "0.5"},    {"FADETOLEVEL_TIME", "0.5"}, {"DEBUG_MODE", "false"},
                     {"CHEAT_MODE", "false"},    {"BGM_VOLUME", "0.5"},       {"SFX_VOLUME", "0.8"},
                     {"BGM_MUTED", "false"},     {"SFX_MUTED", "false"}};
  // Resetting ticks before SetClock and Update makes the first frame measure from zero; srand(1)
  // makes any rand-driven game behaviour repeat from run to run.
  ticks = 0;
  TimeManager::Instance().SetClock(FakeCounter, FREQUENCY);
  TimeManager::Instance().Update();
  std::srand(1);
  ProbeJournal().clear();
}

// For example, the name Tutorial_01 is written to Levels/Tutorial_01.level in the tree.
void LevelFixture::WriteLevel(const std::string& name, const std::string& json) {
  tree.Write("Levels/" + name + ".level", json);
}

void LevelFixture::UseActorContent(const std::string& testData) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
  for (const char* folder : {"Objects", "Prefabs", "Animations", "SpriteSheets", "DescriptionText", "UI"}) {
    // skip_existing keeps the files SetUp already copied. The test data is copied afterwards with
    // overwrite_existing, so its files replace shipped ones of the same path.
    fs::copy(shipped / folder, tree.path / folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
  }
  fs::copy(fs::path(QUORVANE_SOURCE_DIR) / testData, tree.path,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// An empty value removes the key, so a test can drop one of SetUp's defaults entirely instead of
// setting it blank.
void LevelFixture::SetConfig(const std::string& key, const std::string& value) {
  if (value.empty()) {
    ConfigEntries().erase(key);
  } else {
    ConfigEntries()[key] = value;
  }
}

void LevelFixture::Start() {
  const std::string configPath = (tree.path / "Config.xml").string();
  // ASSERT_TRUE in a void function returns from Start on failure, leaving started false, so
  // TearDown skips the shutdown sequence.
  ASSERT_TRUE(WriteAttributeFile(configPath, {{"Config", ConfigEntries()}}));
  ASSERT_TRUE(GlobalAttribManager::Instance().LoadFile(configPath));
  ASSERT_TRUE(DebugManager::Instance().OpenFile((tree.path / "debug.txt").string()));

  auto& resources = ResourceManager::Instance();
  // The manager is shut down before the root changes and started again after. The root is the tree
  // relative to the executable's folder, wrapped in slashes: a tree at <exe>/tmp/abc gives
  // "/tmp/abc/".
  resources.ShutDown();
  std::string relative = "/";
  relative += fs::relative(tree.path, GetExeFolder()).string();
  relative += "/";
  resources.SetResourceRoot(relative);
  resources.StartUp();

  SystemManager& window = SystemManager::Instance();
  // These 1280 x 720 values match the pixel conversion in Message; changing one without the others
  // shifts every pointer position.
  window.width = 1280;
  window.height = 720;
  window.cursorVisible = true;
  GraphicsWrapper_OpenGL::Instance().SetDesignSize(1280, 720);
  EventManager::Instance().StartUp();
  EventManager::Instance().SetViewportSize(1280, 720);
  InputManager::Instance().StartUp();
  InputManager::Instance().ResetKeys();
  MessageQueue::Instance().Clear();
  InputManager::Instance().mouseX = 0.0f;
  InputManager::Instance().mouseY = 0.0f;

  GameStateMachine& states = GameStateMachine::Instance();
  states.current = states.next = states.previous = GAME_STATE_GAME;
  system.StartUp();
  GameManagers::CutsceneManager::Instance().StartUp();
  // The start-up result is stored rather than asserted, so tests can check it themselves.
  levelSystemStart = levels.StartUp();
  PresentationTest::ForgetSoundState(ComponentManagers::AudioManager::Get());
  // The load pass, then GameInit, then the init pass.
  system.CallManagersLoad();
  GameInit();
  system.CallManagersInit();
  started = true;
}

void LevelFixture::TearDown() {
  // Nothing was started, so nothing is shut down.
  if (!started) return;
  GameFree();
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  system.CallManagersUnload();
  levels.ShutDown();
  GameManagers::CutsceneManager::Instance().ShutDown();
  system.StartUp();
  InputManager::Instance().ShutDown();
  EventManager::Instance().ShutDown();
  MessageQueue::Instance().Clear();
  ResourceManager::Instance().ShutDown();
  DebugManager::Instance().ShutDown();
  ComponentManagers::CellRegistry::Instance().Clear();
  GameStateMachine& states = GameStateMachine::Instance();
  // The state machine and window title are restored so the next test begins from the same values.
  states.current = states.next = states.previous = GAME_STATE_GAME;
  SystemManager::Instance().title = GAME_TITLE;
}

void LevelFixture::Frame(double seconds) {
  levels.Update();
  // The level system updates before the clock moves. The cast truncates: the default 0.05 s adds
  // 50000 ticks.
  ticks += static_cast<std::int64_t>(seconds * FREQUENCY);
  TimeManager::Instance().Update();
  GameUpdate();
  InputManager::Instance().Update();
  RestartIfAsked();
}

bool LevelFixture::FramesUntilState(std::int32_t state, int limit, double seconds) {
  for (int i = 0; i < limit; ++i) {
    // The check comes before each frame, so no frame runs if the level is already in the state.
    // With no current level the state counts as not reached. After `limit` frames there is one
    // last check.
    if (levels.GetCurrentLevel() != nullptr && Current().GetState() == state) return true;
    Frame(seconds);
  }
  return levels.GetCurrentLevel() != nullptr && Current().GetState() == state;
}

void LevelFixture::RestartIfAsked() {
  GameStateMachine& states = GameStateMachine::Instance();
  // Acts only on a pending restart request; states.previous is left as it was.
  if (states.next != GAME_STATE_RESTART) return;
  GameFree();
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  states.current = states.next = GAME_STATE_GAME;
  GameInit();
  system.CallManagersInit();
  // After the init pass, the clock is updated again.
  TimeManager::Instance().Update();
  // A listener object does not survive the restart.
  if (listener != NONE_OBJECT) ListenToPointerEvents();
}

void LevelFixture::Message(std::uint32_t message, float x, float y) {
  // The window procedure gives client pixels; the event manager scales them to -1..1.
  const auto pixelX = static_cast<std::uint32_t>(std::lround((x * 0.5 + 0.5) * 1280.0));
  // Worked example: (0, 0) maps to pixel (640, 360) and (-1, 1) to (0, 0); y is flipped because
  // window pixels grow downward.
  const auto pixelY = static_cast<std::uint32_t>(std::lround((0.5 - y * 0.5) * 720.0));
  WindowEvent event;
  event.message = message;
  // Packs x into the low 16 bits and y into the high 16.
  event.lParam = static_cast<std::int32_t>(pixelX | (pixelY << 16));
  EventManager::Instance().OnWindowMessage(message, event);
}

void LevelFixture::KeyMessage(int virtualKey, bool down) {
  WindowEvent event;
  event.message = down ? WM_KEYDOWN : WM_KEYUP;
  // The virtual key travels in wParam; lParam is left at its default.
  event.wParam = static_cast<std::uint32_t>(virtualKey);
  EventManager::Instance().OnWindowMessage(event.message, event);
}

// The key goes straight into the message queue's key record instead of through a window message.
void LevelFixture::HoldPolledKey(int virtualKey, bool down) { MessageQueue::Instance().Keys().Record(virtualKey, down); }

void LevelFixture::ListenToPointerEvents() {
  // The listener is created directly in the component system, not through the level.
  listener = system.CreateObject(true, "PointerListener", "Test", "");
  GameObject* object = system.GetObject(listener);
  object->AddComponent<ComponentManagers::EventHandler_C>();
  auto* events = object->GetComponent<ComponentManagers::EventHandler_C>();
  // Registers every kind from POINTER_TILE_PRESSED through POINTER_OBJECT_EXITED inclusive, each
  // with `seen` as the callback's context.
  for (std::int32_t kind = GameManagers::POINTER_TILE_PRESSED; kind <= GameManagers::POINTER_OBJECT_EXITED; ++kind) {
    events->AddListener(kind, 0, {&seen, RecordEvent});
  }
}

// Reads the debug file that Start opened.
std::string LevelFixture::LogText() const { return ReadWholeFile((tree.path / "debug.txt").string()); }

double LevelFixture::Now() { return TimeManager::Instance().GetTimeSinceStart(); }

}  // namespace game_test
