// The game itself on the largest shipped level, in a real window (run under Xvfb): loading the
// level (the level's objects built and initialised, as a restart of the game state does), 600
// frames of play with the three characters walking to and fro, and the level's recorded solution
// (tests/engine/solutions/Prison_09.txt) played through the window system's events. Play runs on
// the game's fixed 1/60 s clock, as a player's frames do, so each frame is 1/60 s of the game and
// is drawn when its picture changes. Runs on the shipped resource tree (the program lives in
// build/ as the game does); the player's settings go to a temporary home.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "render/renderer_manager.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "tests/platform/temp_folder.h"

namespace {

using engine_test::GameSetup;
using engine_test::RunningGame;

// The largest play level: 40 x 20 cells and 22 objects.
const char* const LARGEST_LEVEL = "Prison_09";
const GameSetup PLAYED_GAME = {.fixedSteps = true};
constexpr int PLAY_FRAMES = 600;
// Frames between the characters' turns.
constexpr int WALK_FRAMES = 90;

// On the level's upper floor, clear of the mains and the laser.
const std::vector<RunningGame::Walk> WALKS = {{"Firey", 2, 6, 4}, {"Windy", 3, 5, 4}, {"Sparky", 4, 6, 4}};

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

unsigned Swaps() { return ComponentManagers::RendererManager::Get().SwapCount(); }

// What frames of play cost, from the frame count, CPU time and swaps when they started: frames
// per second of real time, the CPU time of every thread of the process (the driver's rasteriser
// threads included) per frame, and the frames drawn and swapped per frame run.
class PlayCounters {
 public:
  explicit PlayCounters(const RunningGame& game)
      : running(game), framesBefore(game.framesRun), cpuBefore(ProcessCpuSeconds()), swapsBefore(Swaps()) {}

  void Report(benchmark::State& state) const {
    const double frames = static_cast<double>(running.framesRun - framesBefore);
    state.counters["frames"] = frames;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 / frames;
    state.counters["swaps_per_frame"] = static_cast<double>(Swaps() - swapsBefore) / frames;
  }

 private:
  const RunningGame& running;
  std::int64_t framesBefore;
  double cpuBefore;
  unsigned swapsBefore;
};

void BM_LoadLargestLevel(benchmark::State& state) {
  RunningGame& game = RunningGame::Get(LARGEST_LEVEL, PLAYED_GAME);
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
  RunningGame& game = RunningGame::Get(LARGEST_LEVEL, PLAYED_GAME);
  if (!game.ok || !game.PlayUntilPlaying()) {
    state.SkipWithError("the game is not playing the largest level");
    return;
  }
  const PlayCounters counters(game);
  for (auto _ : state) {
    for (int frame = 0; frame < PLAY_FRAMES; ++frame) {
      if (frame % WALK_FRAMES == 0) game.WalkAll(WALKS, frame / WALK_FRAMES % 2 == 0);
      game.Frame();
    }
  }
  counters.Report(state);
}
BENCHMARK(BM_PlayLargestLevel600Frames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

// The level restarted and won by its recorded solution: the moving guards, the skills and the
// interface of a whole play, from the fade-in to the win.
void BM_PlayLargestLevelSolution(benchmark::State& state) {
  RunningGame& game = RunningGame::Get(LARGEST_LEVEL, PLAYED_GAME);
  std::vector<engine_test::SolutionStep> steps;
  std::string failure;
  const std::filesystem::path file =
      std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests/engine/solutions" / (std::string(LARGEST_LEVEL) + ".txt");
  if (!game.ok || !engine_test::ReadSolution(ReadWholeFile(file.string()), steps, failure)) {
    state.SkipWithError(("the solution cannot be played: " + failure).c_str());
    return;
  }
  game.ReleaseLevel();
  game.LoadLevel();
  const PlayCounters counters(game);
  for (auto _ : state) {
    engine_test::SolutionPlayer player(game);
    if (!player.Play(steps, failure) || game.Current()->GetState() != GameManagers::LEVEL_WON) {
      state.SkipWithError(("the solution did not win: " + failure).c_str());
      return;
    }
  }
  counters.Report(state);
}
BENCHMARK(BM_PlayLargestLevelSolution)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RunningGame::Get(LARGEST_LEVEL, PLAYED_GAME).ShutDown();
  return 0;
}
