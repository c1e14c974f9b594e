// The game program as a player starts it, under Xvfb: how long its window stays black (from the
// start to the first drawn picture, on a warm start and on the first start, when the atlas pages
// are packed), the share of a core it takes idle on the main menu, and what it holds resident on
// the largest level. Each runs on a copy of the shipped resources in a temporary home; the game's
// clock and rules are untouched.

#include <benchmark/benchmark.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "tests/engine/bench_support.h"
#include "tests/engine/game_process.h"

namespace {

using namespace game_process;
using bench_support::ReplaceSetting;
using bench_support::StatusMegabytes;

// The game's resources copied once for the program, the game pointed at them through the
// per-user configuration.
class CopiedTree {
 public:
  static CopiedTree& Get() {
    static CopiedTree tree;
    return tree;
  }

  // The per-user configuration: the shipped one with the copy as its resource folder, and the
  // level to start on.
  std::string Config(const std::string& startingLevel = "") const {
    std::string text = config;
    if (!startingLevel.empty()) ReplaceSetting(text, "STARTING_LEVEL", startingLevel);
    return text;
  }
  void ForgetAtlases() const { std::filesystem::remove_all(resources / "Atlases"); }

 private:
  CopiedTree() {
    const std::filesystem::path exeFolder = std::filesystem::path(QUORVANE_EXECUTABLE).parent_path();
    const std::filesystem::path shipped = exeFolder / ".." / "Holbrax" / "Resources";
    resources = folder.path / "Resources";
    std::filesystem::copy(shipped, resources, std::filesystem::copy_options::recursive);
    // Pages left by an earlier run may be stale or cut short: the first start packs them anew.
    ForgetAtlases();
    config = ReadWholeFile((shipped / "Config.xml").string());
    std::string relative = "/";
    relative += std::filesystem::relative(resources, exeFolder).string();
    relative += "/";
    ReplaceSetting(config, "RELATIVE_RESOURCE_PATH", relative);
  }



  TempFolder folder;
  std::filesystem::path resources;
  std::string config;
};

using Clock = std::chrono::steady_clock;

// Seconds from the start of the program to the first picture that is not all black at the
// sample points; negative when none came.
double SecondsToFirstPicture(XConnection& x, GameProcess& game) {
  const Clock::time_point start = Clock::now();
  if (!game.Start()) return -1.0;
  const Window window = x.FindWindowOf(game.pid);
  if (window == 0) return -1.0;
  while (Clock::now() - start < PATIENCE) {
    for (auto [px, py] : {std::pair{40, 30}, {640, 360}, {1000, 600}}) {
      const std::optional<std::array<int, 3>> pixel = x.Pixel(window, px, py);
      if (pixel && *pixel != std::array<int, 3>{0, 0, 0}) {
        return std::chrono::duration<double>(Clock::now() - start).count();
      }
    }
    std::this_thread::sleep_for(2ms);
  }
  return -1.0;
}

// User plus system CPU seconds of the process so far.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0.0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Stop(GameProcess& game) {
  kill(game.pid, SIGTERM);
  game.Wait();
}

void StartUp(benchmark::State& state, bool packAtlases) {
  CopiedTree& tree = CopiedTree::Get();
  XConnection x;
  if (x.display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  // A start that packs the atlases leaves them for the warm starts.
  if (!packAtlases) {
    GameProcess warm;
    warm.WriteUserConfig(tree.Config());
    SecondsToFirstPicture(x, warm);
    Stop(warm);
  }
  for (auto _ : state) {
    if (packAtlases) tree.ForgetAtlases();
    GameProcess game;
    game.WriteUserConfig(tree.Config());
    const double seconds = SecondsToFirstPicture(x, game);
    Stop(game);
    if (seconds < 0.0) {
      state.SkipWithError("the game drew no picture");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_FirstPicture(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_FirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_FirstPictureOfTheFirstStart(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_FirstPictureOfTheFirstStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Thirty seconds on the main menu once it is up (after the logo), nothing pressed.
void BM_IdleMainMenu30s(benchmark::State& state) {
  XConnection x;
  for (auto _ : state) {
    GameProcess game;
    game.WriteUserConfig(CopiedTree::Get().Config());
    if (SecondsToFirstPicture(x, game) < 0.0) {
      state.SkipWithError("the game drew no picture");
      return;
    }
    std::this_thread::sleep_for(8s);
    const double before = ProcessCpuSeconds(game.pid);
    std::this_thread::sleep_for(30s);
    const double used = ProcessCpuSeconds(game.pid) - before;
    state.counters["cores"] = used / 30.0;
    state.counters["rss_MB"] = StatusMegabytes(game.pid, "VmRSS");
    Stop(game);
  }
}
BENCHMARK(BM_IdleMainMenu30s)->Unit(benchmark::kSecond)->Iterations(1);

// The largest level started directly and left running for ten seconds.
void BM_ResidentOnTheLargestLevel(benchmark::State& state) {
  XConnection x;
  for (auto _ : state) {
    GameProcess game;
    game.WriteUserConfig(CopiedTree::Get().Config("Prison_09"));
    if (SecondsToFirstPicture(x, game) < 0.0) {
      state.SkipWithError("the game drew no picture");
      return;
    }
    std::this_thread::sleep_for(10s);
    state.counters["rss_MB"] = StatusMegabytes(game.pid, "VmRSS");
    state.counters["peak_rss_MB"] = StatusMegabytes(game.pid, "VmHWM");
    Stop(game);
  }
}
BENCHMARK(BM_ResidentOnTheLargestLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
