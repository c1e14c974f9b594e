#pragma once

// The whole game run inside a test program: start-up, the game state's load and init, and its
// frames, driven by the program itself. The program lives in build/ beside the game, whose
// configuration it starts from; the player's settings go to a temporary home.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/game_state.h"
#include "core/paths.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "engine/engine_startup.h"
#include "engine/game_loop.h"
#include "game/cutscene_manager.h"
#include "game/level.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "platform/desktop_window.h"
#include "render/renderer_manager.h"
#include "tests/platform/temp_folder.h"
#include "world/tile_occupant.h"

namespace engine_test {

using EngineManagers::ComponentSystemManager;
using GameManagers::LevelSystemManager;

struct GameSetup {
  // A copy of the shipped resources of the game's own (the device packs its atlases into its
  // tree, so programs that run side by side must not share one).
  bool ownTree = false;
  // Every frame lasts exactly 1/60 s of the game's clock, whatever the machine does: the same
  // inputs on the same frames give the same game.
  bool fixedSteps = false;
  // The game as its program starts it: the logo, then the main menu, or the level given to Get
  // when there is one (the player's STARTING_LEVEL, on a tree of the game's own); the frames also
  // run the state changes (level switches, quit) as the main loop does.
  bool fromStart = false;
  // A home of the test's own (a restart on the same player's folder); its settings already point
  // the game at its tree.
  std::string home = {};
  // Frames drawn and swapped; off, the game is stepped without drawing (nothing reads its pictures).
  bool draws = true;
};

// The game started once for the program on one level, in a real window.
class RunningGame {
 public:
  // Ticks of the fixed clock per second, and per frame.
  static constexpr std::int64_t CLOCK_FREQUENCY = 60000;
  static constexpr std::int64_t TICKS_PER_FRAME = CLOCK_FREQUENCY / 60;
  // Frames a level may take to be played after a load (fade-in, start cutscene).
  static constexpr int FRAMES_TO_PLAY = 3000;

  // The game started the first time, on that level (see GameSetup::fromStart); later calls get
  // the same game.
  static RunningGame& Get(const std::string& level, GameSetup setup = {}) {
    static RunningGame game(level, setup);
    return game;
  }

  bool ok = false;
  Message message;
  // Ticks each frame lasts on the fixed clock: a test may make the frames longer.
  std::int64_t ticksPerFrame = TICKS_PER_FRAME;
  // Frames of the running state run so far.
  std::int64_t framesRun = 0;

  // One frame of the main loop.
  void Frame() {
    GameStateMachine& states = GameStateMachine::Instance();
    if (fromStart && states.current == GAME_STATE_QUIT) return;
    if (fromStart && states.next != states.current) {
      ChangeState();
      return;
    }
    if (fixedSteps) Ticks() += ticksPerFrame;
    ++framesRun;
    // A WM_QUIT ends the state's frames, as in the main loop.
    if (!RunGameFrame(message) && fromStart) ChangeState();
  }

  // The main loop's end of a state and the start of the next one; true once the game has quit.
  // The player's home folder the game runs in.
  const std::filesystem::path& Home() const { return homeFolder; }

  bool HasQuit() const { return GameStateMachine::Instance().current == GAME_STATE_QUIT; }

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
  // The level started afresh, as a restart starts it, and played until it plays; false when it
  // does not come to play.
  bool RestartLevel() {
    ReleaseLevel();
    LoadLevel();
    return PlayUntilPlaying();
  }

  // The game's own end: the window goes before the program's static objects do.
  void ShutDown() {
    if (!started) return;
    if (HasQuit()) {
      EngineManagers::SystemManager::Instance().ShutDown();
      started = false;
      return;
    }
    ReleaseLevel();
    GameStateMachine::Instance().callbacks.unload();
    ComponentSystemManager::Instance().CallManagersUnload();
    EngineManagers::SystemManager::Instance().ShutDown();
    started = false;
  }

  GameManagers::Level* Current() { return LevelSystemManager::Instance().GetCurrentLevel(); }

  // Frames until the level is played (after its fade-in and start cutscene).
  bool PlayUntilPlaying() {
    for (int frame = 0; frame < FRAMES_TO_PLAY; ++frame) {
      if (Current() != nullptr && Current()->GetState() == GameManagers::LEVEL_PLAYING) return true;
      Frame();
    }
    return Current() != nullptr && Current()->GetState() == GameManagers::LEVEL_PLAYING;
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
  RunningGame(const std::string& level, GameSetup setup) : fixedSteps(setup.fixedSteps), fromStart(setup.fromStart) {
    homeFolder = setup.home.empty() ? home.path : std::filesystem::path(setup.home);
    setenv("HOME", homeFolder.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (setup.ownTree && setup.home.empty()) CopyTree(fromStart ? level : std::string());
#ifdef __SANITIZE_ADDRESS__
    // The leak check at exit cannot see into a graphics driver that was unloaded before it.
    Platform::KeepWindowSystemUntilExit();
#endif
    if (EngineStartUp() != 0) return;
    started = true;
    ComponentManagers::RendererManager::Get().drawFrames = setup.draws;
    if (fixedSteps) EngineManagers::TimeManager::Instance().SetClock(FixedCounter, CLOCK_FREQUENCY);
    if (fromStart) {
      EnterGameState();
      ok = true;
      return;
    }
    // The logo is queued for the main menu, which this game skips.
    GameManagers::CutsceneManager::Instance().StopAllCutscenes();
    GameStateMachine& states = GameStateMachine::Instance();
    LevelSystemManager::Instance().SwitchToLevel(level);
    states.next = states.current;
    InstallStageCallbacks();
    ComponentSystemManager::Instance().CallManagersLoad();
    states.callbacks.load();
    LoadLevel();
    ok = Current() != nullptr && Current()->GetName() == level && PlayUntilPlaying();
  }

  // The main loop's end of a state and the start of the next one.
  void ChangeState() {
    LeaveGameState();
    if (GameStateMachine::Instance().current != GAME_STATE_QUIT) EnterGameState();
  }

  // The shipped tree copied into the home, and the player's settings pointing the game at it and,
  // when one is named, starting it on that level.
  void CopyTree(const std::string& startingLevel) {
    namespace fs = std::filesystem;
    const fs::path exeFolder = GetExeFolder();
    const fs::path shipped = exeFolder / ".." / "Holbrax" / "Resources";
    const fs::path copy = home.path / "Resources";
    // The packed atlases come along: packing them again would cost more than the level's play.
    fs::copy(shipped, copy, fs::copy_options::recursive);
    std::string config = ReadWholeFile((shipped / "Config.xml").string());
    // Built in steps: "/" + a temporary string trips a false warning of g++ 12.
    std::string relative = "/";
    relative += fs::relative(copy, exeFolder).generic_string();
    relative += "/";
    if (!SetSetting(config, "RELATIVE_RESOURCE_PATH", relative)) return;
    if (!startingLevel.empty() && !SetSetting(config, "STARTING_LEVEL", startingLevel)) return;
    home.Write("Documents/Quorvane/Config.xml", config);
  }

  // The text of the attribute file's key replaced; false when the file has no such key.
  static bool SetSetting(std::string& config, const std::string& key, const std::string& value) {
    const std::string opening = "<" + key + ">";
    const std::size_t from = config.find(opening);
    const std::size_t to = config.find("</" + key + ">");
    if (from == std::string::npos || to == std::string::npos || to < from) return false;
    config.replace(from + opening.size(), to - from - opening.size(), value);
    return true;
  }

  static std::int64_t& Ticks() {
    static std::int64_t ticks = 0;
    return ticks;
  }
  static std::int64_t FixedCounter() { return Ticks(); }

  TempFolder home;
  std::filesystem::path homeFolder;
  bool started = false;
  bool fixedSteps = false;
  bool fromStart = false;
};

}  // namespace engine_test
