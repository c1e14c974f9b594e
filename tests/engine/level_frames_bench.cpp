// The game itself on the largest shipped level, in a real window (run under Xvfb): loading the
// level (the level's objects built and initialised, as a restart of the game state does) and 600
// frames of play with the three characters walking to and fro. Runs on the shipped resource tree
// (the program lives in build/ as the game does); the player's settings go to a temporary home.

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "engine/game_loop.h"
#include "tests/engine/running_game.h"

namespace {

using engine_test::RunningGame;

// The largest play level: 40 x 20 cells and 22 objects.
const char* const LARGEST_LEVEL = "Prison_09";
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

void BM_LoadLargestLevel(benchmark::State& state) {
  RunningGame& game = RunningGame::Get(LARGEST_LEVEL);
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
  RunningGame& game = RunningGame::Get(LARGEST_LEVEL);
  if (!game.ok || !game.PlayUntilPlaying()) {
    state.SkipWithError("the game is not playing the largest level");
    return;
  }
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    for (int frame = 0; frame < PLAY_FRAMES; ++frame) {
      if (frame % WALK_FRAMES == 0) game.WalkAll(WALKS, frame / WALK_FRAMES % 2 == 0);
      game.Frame();
    }
  }
  const double frames = static_cast<double>(state.iterations() * PLAY_FRAMES);
  // Frames per second of real time, and the CPU time of every thread of the process (the
  // driver's rasteriser threads included) per frame.
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
}
BENCHMARK(BM_PlayLargestLevel600Frames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RunningGame::Get(LARGEST_LEVEL).ShutDown();
  return 0;
}
