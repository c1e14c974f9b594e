// The game itself on the largest shipped level, in a real window (run under Xvfb): loading the
// level (the level's objects built and initialised, as a restart of the game state does) and 600
// frames of play with the three characters walking to and fro. Runs on the shipped resource tree
// (the program lives in build/ as the game does); the player's settings go to a temporary home.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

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

namespace {

using EngineManagers::ComponentSystemManager;
using GameManagers::LevelSystemManager;

// The largest play level: 40 x 20 cells and 22 objects.
const char* const LARGEST_LEVEL = "Prison_09";
constexpr int PLAY_FRAMES = 600;
// Frames between the characters' turns.
constexpr int WALK_FRAMES = 90;

struct Walk {
  const char* character;
  int fromX;
  int toX;
  int row;
};
// On the level's upper floor, clear of the mains and the laser.
const Walk WALKS[] = {{"Firey", 2, 6, 4}, {"Windy", 3, 5, 4}, {"Sparky", 4, 6, 4}};

// The game started once for the program, on the largest level.
class RunningGame {
 public:
  static RunningGame& Get() {
    static RunningGame game;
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

  void Walk(bool outward) {
    for (const auto& walk : WALKS) {
      GameManagers::Level* level = Current();
      auto* object = ComponentSystemManager::Instance().GetObject(level->FindObjectByName(walk.character));
      if (object == nullptr) continue;
      if (auto* occupant = object->GetComponent<ComponentManagers::TileOccupant_C>()) {
        occupant->MoveToTile(outward ? walk.toX : walk.fromX, walk.row);
      }
    }
  }

 private:
  RunningGame() {
    setenv("HOME", home.path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (EngineStartUp() != 0) return;
    started = true;
    GameStateMachine& states = GameStateMachine::Instance();
    LevelSystemManager::Instance().SwitchToLevel(LARGEST_LEVEL);
    states.next = states.current;
    InstallStageCallbacks();
    ComponentSystemManager::Instance().CallManagersLoad();
    states.callbacks.load();
    LoadLevel();
    ok = Current() != nullptr && Current()->GetName() == LARGEST_LEVEL && PlayUntilPlaying();
  }

  TempFolder home;
  bool started = false;
};

void BM_LoadLargestLevel(benchmark::State& state) {
  RunningGame& game = RunningGame::Get();
  if (!game.ok) {
    state.SkipWithError("the game did not start on the largest level");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    game.ReleaseLevel();
    state.ResumeTiming();
    game.LoadLevel();
  }
  if (!game.PlayUntilPlaying()) state.SkipWithError("the level was not played after loading");
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlayLargestLevel600Frames(benchmark::State& state) {
  RunningGame& game = RunningGame::Get();
  if (!game.ok || !game.PlayUntilPlaying()) {
    state.SkipWithError("the game is not playing the largest level");
    return;
  }
  for (auto _ : state) {
    for (int frame = 0; frame < PLAY_FRAMES; ++frame) {
      if (frame % WALK_FRAMES == 0) game.Walk(frame / WALK_FRAMES % 2 == 0);
      RunGameFrame(game.message);
    }
  }
  // Frames per second of real time; the CPU time of one frame is the reported CPU time / 600.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations() * PLAY_FRAMES),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayLargestLevel600Frames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RunningGame::Get().ShutDown();
  return 0;
}
