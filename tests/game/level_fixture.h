#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/input_event.h"
#include "components/object_handle.h"
#include "core/window_event.h"
#include "game/level.h"
#include "game/level_system_manager.h"
#include "game/stage.h"
#include "tests/platform/temp_folder.h"

namespace game_test {

// How many times part occurs in text (captured output lines, say).
inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A stage that counts what the level system asks of it.
class SpyStage : public GameManagers::IStage {
 public:
  void Enter() override { ++enters; }
  void Update() override { ++updates; }
  void Exit() override { ++exits; }
  int enters = 0;
  int updates = 0;
  int exits = 0;
};

// One level pointer event as a listener saw it.
struct SeenEvent {
  std::int32_t kind = 0;
  EngineManagers::ObjectHandle target;
  std::int32_t code = 0;
  float x = 0.0f;
  float y = 0.0f;
  // The trigger-area index the event carried; -1 without one.
  int area = -1;
};

// The level system on a resource tree of the test's own, without a graphics device: the shipped
// menus, camera, cursor and tile-map objects with their layouts and sheets, and the test's own
// level files. No images are in the tree, so nothing asks for a texture. Time comes from a fake
// clock the test advances; the debug log goes to a file the test reads.
class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Call before Start().
  void WriteLevel(const std::string& name, const std::string& json);
  void Write(const std::string& relative, const std::string& contents) { tree.Write(relative, contents); }
  void SetConfig(const std::string& key, const std::string& value);
  // Adds the shipped objects, prefabs, animations, sheets, descriptions and layouts, then the
  // tests' own data folder (relative to the source tree) over them.
  void UseActorContent(const std::string& testData);
  // Lists the tree, starts the component system and the level system and enters game state 0
  // as the main loop does (load pass, GameLoad is skipped: it needs the window).
  void Start();
  // One frame of the main loop: the level system, the clock by `seconds`, the game's update, the
  // input's end of frame; then the restart of game state 0 when one was asked for.
  void Frame(double seconds = 0.05);
  // Frames until the current level reaches the state (at most `limit` frames); false otherwise.
  bool FramesUntilState(std::int32_t state, int limit = 400, double seconds = 0.05);
  // The restart: GameFree, the free pass, every object destroyed, GameInit, the init pass.
  void RestartIfAsked();

  // A window message through the event manager, as the window procedure sends it: x and y are
  // the pointer in -1..1.
  void Message(std::uint32_t message, float x, float y);
  // A key message (WM_KEYDOWN or WM_KEYUP) for the virtual key.
  void KeyMessage(int virtualKey, bool down);
  // Holds or lets go of a key that the input manager polls (the Shift keys) from the next frame.
  void HoldPolledKey(int virtualKey, bool down);
  // Listens to the level's pointer kinds (13-25) on an object of its own.
  void ListenToPointerEvents();

  std::string LogText() const;
  static double Now();

  GameManagers::LevelSystemManager& levels = GameManagers::LevelSystemManager::Instance();
  GameManagers::Level& Current() { return *levels.GetCurrentLevel(); }
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  TempFolder tree;
  std::vector<SeenEvent> seen;
  EngineManagers::ObjectHandle listener;
  bool started = false;
  // What the level system's start-up answered (0: started).
  int levelSystemStart = 0;

 public:
  // The fake clock's count, in millionths of a second.
  static inline std::int64_t ticks = 0;
};

}  // namespace game_test
