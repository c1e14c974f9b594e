#pragma once

// The whole game run inside a test program: start-up, the game state's load and init, and its
// frames, driven by the program itself.

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/game_state.h"
#include "core/system_manager.h"
#include "engine/engine_startup.h"
#include "engine/game_loop.h"
#include "game/level.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "tests/core/temp_folder.h"
#include "world/tile_occupant.h"

namespace engine_test {

using EngineManagers::ComponentSystemManager;
using GameManagers::LevelSystemManager;

// The game started once for the program on one level, in a real window, on the shipped resource
// tree (the program lives in build/ as the game does); the settings go to a temporary home.
class RunningGame {
 public:
  // The game started on that level the first time; later calls get the same game.
  static RunningGame& Get(const std::string& level) {
    static RunningGame game(level);
    return game;
  }

  bool ok = false;
  Message message;

  // The game state's end and start as a restart runs them: the level's objects released, then
  // the level loaded and every object initialised.
  void ReleaseLevel() {
    GameStateMachine& states = GameStateMachine::Instance();
    ComponentSystemManager& components = ComponentSystemManager::Instance();
    states.callbacks.free();
    components.CallManagersFree();
    components.DestroyInitialisedObjects();
    components.idCounter = 0;
  }
  void LoadLevel() {
    GameStateMachine::Instance().callbacks.init();
    ComponentSystemManager::Instance().CallManagersInit();
  }

  // The game's own end: the window goes before the program's static objects do.
  void ShutDown() {
    if (!started) return;
    ReleaseLevel();
    GameStateMachine::Instance().callbacks.unload();
    ComponentSystemManager::Instance().CallManagersUnload();
    EngineManagers::SystemManager::Instance().ShutDown();
    started = false;
  }

  GameManagers::Level* Current() { return LevelSystemManager::Instance().GetCurrentLevel(); }

  // Frames until the level is played (its fade-in and start cutscene run in real time).
  bool PlayUntilPlaying() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      if (Current() != nullptr && Current()->GetState() == GameManagers::LEVEL_PLAYING) return true;
      RunGameFrame(message);
    }
    return false;
  }

  struct Walk {
    const char* character;
    int fromX;
    int toX;
    int row;
  };
  // Sends each character to one end of its walk.
  void WalkAll(const std::vector<Walk>& walks, bool outward) {
    for (const Walk& walk : walks) {
      GameManagers::Level* level = Current();
      auto* object = ComponentSystemManager::Instance().GetObject(level->FindObjectByName(walk.character));
      if (object == nullptr) continue;
      if (auto* occupant = object->GetComponent<ComponentManagers::TileOccupant_C>()) {
        occupant->MoveToTile(outward ? walk.toX : walk.fromX, walk.row);
      }
    }
  }

 private:
  explicit RunningGame(const std::string& level) {
    setenv("HOME", home.path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (EngineStartUp() != 0) return;
    started = true;
    GameStateMachine& states = GameStateMachine::Instance();
    LevelSystemManager::Instance().SwitchToLevel(level);
    states.next = states.current;
    InstallStageCallbacks();
    ComponentSystemManager::Instance().CallManagersLoad();
    states.callbacks.load();
    LoadLevel();
    ok = Current() != nullptr && Current()->GetName() == level && PlayUntilPlaying();
  }

  TempFolder home;
  bool started = false;
};

}  // namespace engine_test
