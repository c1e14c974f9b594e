/*
 * Times loading sixty generated cutscene files through GameManagers::LoadCutscene, once with the
 * step recorder in place and once with the game's registered actions. Each benchmark writes the
 * files into a temporary folder and points the resource root at it before LoadAll runs, so only
 * the loads are inside the timed loop. The folder and the root last until the benchmark function
 * returns.
 */
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>

#include "behavior/cutscene_reader.h"
#include "step_recorder.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/resource_root.h"

namespace behavior_test {

constexpr int CUTSCENE_COUNT = 60;
constexpr int STEPS_PER_CUTSCENE = 40;

// One step of each common kind, in turn; every fifth is a parallel of two.
std::string StepText(int i) {
  // i % 5 cycles through the five kinds, so a cutscene of 40 steps holds eight of each.
  switch (i % 5) {
    case 0:
      return R"(<Step Type="Wait" Time="0.5"/>)";
    case 1:
      return R"~(<Step Type="MoveTo" Target="Logo" TargetPosition="(2.5,-1)" Time="1"/>)~";
    case 2:
      return R"(<Step Type="Fade" Target="MenuUI" Element="Title" Alpha="1" Time="0.75" AffectChildren="true"/>)";
    case 3:
      return R"(<Step Type="FadeScreen" FadeToBlack="false" Time="2"/>)";
    default:
      return R"~(<Step Type="Parallel"><Step Type="Tint" Target="Logo" Colour="(1,0.5,0,1)" Time="1"/>)~"
             R"(<Step Type="PlaySound" Sound="Click" Volume="0.8"/></Step>)";
  }
}

void WriteCutscenes(TempFolder& folder) {
  for (int c = 0; c < CUTSCENE_COUNT; ++c) {
    std::ostringstream text;
    text << "<?xml version=\"1.0\"?>\n<Cutscene>\n";
    // Every file has the same 40 steps; only the file name differs.
    for (int s = 0; s < STEPS_PER_CUTSCENE; ++s) text << "  " << StepText(s) << "\n";
    text << "</Cutscene>\n";
    folder.Write("Cutscenes/Scene" + std::to_string(c) + ".xml", text.str());
  }
}

void LoadAll(benchmark::State& state) {
  std::size_t steps = 0;
  for (auto _ : state) {
    for (int c = 0; c < CUTSCENE_COUNT; ++c) {
      auto cutscene = GameManagers::LoadCutscene("Scene" + std::to_string(c)).value;
      // This counts top-level nodes, not steps. A Parallel is one node, and each FadeScreen
      // becomes four overlay nodes, so with the recorder in place a file gives 32 + 8 × 4 = 64.
      steps += cutscene->root->children.size();
      benchmark::DoNotOptimize(cutscene.get());
    }
  }
  // The total over all iterations is divided by the iteration count and by the file count, which
  // gives the average for one file.
  state.counters["top-level nodes per load"] =
      static_cast<double>(steps) / static_cast<double>(state.iterations()) / CUTSCENE_COUNT;
}

// The reader alone: every step builds a stand-in that only keeps its values.
static void BM_Load60CutscenesOf40Steps(benchmark::State& state) {
  TempFolder folder;
  WriteCutscenes(folder);
  ScopedResourceRoot root(folder.path);
  ScopedStepRecorder recorder;
  LoadAll(state);
}
BENCHMARK(BM_Load60CutscenesOf40Steps)->Unit(benchmark::kMillisecond);

// With the game's own actions built from the steps.
static void BM_Load60CutscenesOf40StepsWithTheirActions(benchmark::State& state) {
  TempFolder folder;
  WriteCutscenes(folder);
  ScopedResourceRoot root(folder.path);
  LoadAll(state);
}
BENCHMARK(BM_Load60CutscenesOf40StepsWithTheirActions)->Unit(benchmark::kMillisecond);

}  // namespace behavior_test
