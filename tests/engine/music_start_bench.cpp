// The game program as a player meets a long music track: ten minutes of Ogg Vorbis, FLAC or MP3,
// made by sox as a player's own track would be, or the shipped track, as the music of the main
// menu and of the first tutorial level, in a copy of the shipped resources under Xvfb (DEBUG_MODE
// and CHEAT_MODE on). KeysWhileATrackStarts: the game starts on the level, goes to the main menu
// (F1), back to the level (Right Shift with Page Down) and to the main menu again: each is a
// track's start, and in each a Down key is pressed every 0.1 s for eight seconds.
// KeysFromTheLogosSkip: the game starts as shipped, on its logo; once the logo is up, Space skips
// it to the main menu, whose track starts, and a Down key is pressed every 0.1 s from then.
// Each runs the shipped track first and again last ("ShippedAgain"): how far two runs of the same
// track differ, above all at the game's own start, which varies from run to run by more than a
// track's start.
//
// Counters: the slowest answer to a key (from the key's press to the game's line for it, which
// the frame that takes the key prints), the longest frame (between two pictures handed to the
// window system, timed by frame_times.cpp preloaded), how many of the stops had their track
// heard by their end, and the game's resident memory at its peak and at its end.
// QUORVANE_BENCH_GAME names another build of the game to measure the same way, side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/engine/bench_support.h"
#include "tests/engine/disk_audio.h"
#include "tests/engine/game_process.h"

namespace {

using namespace game_process;
using Clock = std::chrono::steady_clock;
using bench_support::ReplaceSetting;
using bench_support::StatusMegabytes;

constexpr auto KEY_EVERY = 100ms;
constexpr auto STOP_TIME = 8s;
// Frames drawn before the logo counts as up.
constexpr std::uintmax_t LOGO_FRAMES = 300;

// The game measured: this build's, or the one QUORVANE_BENCH_GAME names.
std::string GameProgram() {
  const char* other = std::getenv("QUORVANE_BENCH_GAME");
  return other != nullptr ? other : QUORVANE_EXECUTABLE;
}


// The shipped resources copied once, their atlases packed by a first start; each track is put in
// place of the menu's and the tutorial's before a run.
class CopiedTree {
 public:
  static CopiedTree& Get() {
    static CopiedTree tree;
    return tree;
  }

  std::string Config(const std::string& startingLevel) const {
    std::string text = config;
    ReplaceSetting(text, "STARTING_LEVEL", startingLevel);
    return text;
  }
  std::filesystem::path Music() const { return resources / "Music"; }
  const std::filesystem::path& Scratch() const { return folder.path; }

  // The track made by sox from its arguments, once; empty for the shipped track.
  std::string Track(const std::string& name, const std::string& soxArguments) {
    if (soxArguments.empty()) return shipped.string();
    const std::filesystem::path path = folder.path / name;
    if (!std::filesystem::exists(path)) {
      std::system(("sox -R -n " + soxArguments + " " + path.string() + " synth 600 sine 440 vol 0.3").c_str());
    }
    return std::filesystem::exists(path) ? path.string() : std::string();
  }

  void PlaceTrack(const std::string& track) const {
    for (const char* name : {"MenuBGM.wav", "TutorialBGM.wav"}) {
      std::filesystem::copy_file(track, Music() / name, std::filesystem::copy_options::overwrite_existing);
    }
  }

 private:
  CopiedTree() {
    const std::filesystem::path exeFolder = std::filesystem::path(QUORVANE_EXECUTABLE).parent_path();
    const std::filesystem::path shippedTree = exeFolder / ".." / "Holbrax" / "Resources";
    resources = folder.path / "Resources";
    std::filesystem::copy(shippedTree, resources, std::filesystem::copy_options::recursive);
    shipped = folder.path / "ShippedMenuBGM.wav";
    std::filesystem::copy_file(shippedTree / "Music" / "MenuBGM.wav", shipped);
    config = ReadWholeFile((shippedTree / "Config.xml").string());
    std::string relative = "/";
    relative += std::filesystem::relative(resources, std::filesystem::path(GameProgram()).parent_path()).string();
    relative += "/";
    ReplaceSetting(config, "RELATIVE_RESOURCE_PATH", relative);
    ReplaceSetting(config, "DEBUG_MODE", "true");
    ReplaceSetting(config, "CHEAT_MODE", "true");
  }

  TempFolder folder;
  std::filesystem::path resources;
  std::filesystem::path shipped;
  std::string config;
};

std::int64_t Nanoseconds(Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Lines of the text that are exactly `line`.
int Lines(const std::string& text, const std::string& line) { return Count("\n" + text, "\n" + line + "\n"); }


// What one stop of a run measured.
struct Stop {
  double slowestAnswer = 0.0;
  double longestFrame = 0.0;
  int unanswered = 0;
  bool heard = false;
};

// One stop: a Down key every KEY_EVERY for STOP_TIME from `start`, each answered by the game's
// "DOWN" line.
Stop PressKeys(GameProcess& game, const std::string& frameTimes, const std::string& written) {
  Stop stop;
  const Clock::time_point start = Clock::now();
  const int linesBefore = Lines(game.Out(), "DOWN");
  std::vector<Clock::time_point> pressed;
  std::vector<Clock::time_point> answered;
  std::atomic<int> presses{0};
  std::atomic<bool> pressing{true};
  // The answers as they come; a key not answered within half a minute of the last press is lost.
  std::thread reader([&] {
    int seen = linesBefore;
    for (;;) {
      const int lines = Lines(game.Out(), "DOWN");
      for (; seen < lines; ++seen) answered.push_back(Clock::now());
      if (!pressing && (std::ssize(answered) >= presses || Clock::now() - start > STOP_TIME + 30s)) break;
      std::this_thread::sleep_for(1ms);
    }
  });
  for (Clock::time_point next = start; next - start < STOP_TIME; next += KEY_EVERY) {
    std::this_thread::sleep_until(next);
    Shell("xdotool key Down");
    pressed.push_back(Clock::now());
    ++presses;
  }
  pressing = false;
  reader.join();
  stop.heard = disk_audio::HeardLast(written);
  for (std::size_t i = 0; i < pressed.size(); ++i) {
    if (i >= answered.size()) {
      ++stop.unanswered;
      continue;
    }
    stop.slowestAnswer = std::max(stop.slowestAnswer, std::chrono::duration<double>(answered[i] - pressed[i]).count());
  }
  std::ifstream times(frameTimes, std::ios::binary);
  std::int64_t previous = 0;
  for (std::int64_t time = 0; times.read(reinterpret_cast<char*>(&time), sizeof time);) {
    if (time >= Nanoseconds(start) && previous > 0) {
      stop.longestFrame = std::max(stop.longestFrame, static_cast<double>(time - previous) / 1e9);
    }
    previous = time;
  }
  return stop;
}

// The stops of a run: the level the game starts on, whether the first stop waits for its logo,
// and the keys that begin each stop (none for the game's own start).
struct Run {
  const char* startingLevel;
  bool afterTheLogo;
  std::vector<const char*> moves;
};
const Run ON_THE_LEVEL{"Tutorial_01", false, {nullptr, "F1", "Shift_R+Next", "F1"}};
const Run FROM_THE_LOGO{"Stage_MainMenu", true, {"space"}};

void MeasureRun(benchmark::State& state, const Run& run, const std::string& name, const std::string& soxArguments) {
  CopiedTree& tree = CopiedTree::Get();
  const std::string track = tree.Track(name, soxArguments);
  if (track.empty()) {
    state.SkipWithError("sox could not make the track");
    return;
  }
  XConnection x;
  if (x.display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  tree.PlaceTrack(track);
  for (auto _ : state) {
    const std::string frameTimes = (tree.Scratch() / "frames.bin").string();
    const std::string written = (tree.Scratch() / "output.raw").string();
    std::filesystem::remove(frameTimes);
    GameProcess game({{"LD_PRELOAD", QUORVANE_FRAME_TIMES_LIBRARY},
                      {"QUORVANE_FRAME_TIMES", frameTimes},
                      {"SDL_AUDIODRIVER", "disk"},
                      {"SDL_DISKAUDIOFILE", written}});
    game.program = GameProgram();
    game.WriteUserConfig(tree.Config(run.startingLevel));
    if (!game.Start()) {
      state.SkipWithError("the game did not start");
      return;
    }
    const Window window = x.FindWindowOf(game.pid);
    if (window == 0) {
      state.SkipWithError("the game showed no window");
      return;
    }
    Shell("xdotool windowfocus --sync " + std::to_string(window));
    std::vector<Stop> stops;
    if (run.afterTheLogo) {
      const auto drawn = [&] {
        std::error_code error;
        return std::filesystem::file_size(frameTimes, error) >= LOGO_FRAMES * sizeof(std::int64_t);
      };
      for (const Clock::time_point until = Clock::now() + 60s; !drawn() && Clock::now() < until;) {
        std::this_thread::sleep_for(10ms);
      }
    }
    for (const char* move : run.moves) {
      if (move != nullptr) Shell(std::string("xdotool key ") + move);
      stops.push_back(PressKeys(game, frameTimes, written));
    }
    Stop worst;
    int heard = 0;
    for (const Stop& stop : stops) {
      worst.slowestAnswer = std::max(worst.slowestAnswer, stop.slowestAnswer);
      worst.longestFrame = std::max(worst.longestFrame, stop.longestFrame);
      worst.unanswered += stop.unanswered;
      heard += stop.heard ? 1 : 0;
    }
    state.counters["slowest_answer_s"] = worst.slowestAnswer;
    state.counters["longest_frame_s"] = worst.longestFrame;
    state.counters["unanswered"] = worst.unanswered;
    state.counters["stops_heard"] = heard;
    for (std::size_t i = 0; i < stops.size(); ++i) {
      state.counters["answer_s_" + std::to_string(i)] = stops[i].slowestAnswer;
      state.counters["frame_s_" + std::to_string(i)] = stops[i].longestFrame;
    }
    state.counters["peak_rss_MB"] = StatusMegabytes(game.pid, "VmHWM");
    state.counters["rss_MB"] = StatusMegabytes(game.pid, "VmRSS");
    kill(game.pid, SIGTERM);
    game.Wait();
  }
}

void KeysWhileATrackStarts(benchmark::State& state, const std::string& name, const std::string& soxArguments) {
  MeasureRun(state, ON_THE_LEVEL, name, soxArguments);
}
void KeysFromTheLogosSkip(benchmark::State& state, const std::string& name, const std::string& soxArguments) {
  MeasureRun(state, FROM_THE_LOGO, name, soxArguments);
}

#define QUORVANE_TRACKS(function)                                                                                  \
  BENCHMARK_CAPTURE(function, Shipped, "shipped", "")->Unit(benchmark::kSecond)->Iterations(1);                    \
  BENCHMARK_CAPTURE(function, OggVorbis600s, "long.ogg", "-r 44100 -c 2")->Unit(benchmark::kSecond)->Iterations(1); \
  BENCHMARK_CAPTURE(function, Flac600s, "long.flac", "-r 44100 -c 2")->Unit(benchmark::kSecond)->Iterations(1);    \
  BENCHMARK_CAPTURE(function, Flac600sAt96kHz, "long96.flac", "-r 96000 -c 2")                                     \
      ->Unit(benchmark::kSecond)                                                                                   \
      ->Iterations(1);                                                                                             \
  BENCHMARK_CAPTURE(function, Mp3600s, "long.mp3", "-r 44100 -c 2")->Unit(benchmark::kSecond)->Iterations(1);      \
  BENCHMARK_CAPTURE(function, ShippedAgain, "shipped", "")->Unit(benchmark::kSecond)->Iterations(1)

QUORVANE_TRACKS(KeysWhileATrackStarts);
QUORVANE_TRACKS(KeysFromTheLogosSkip);

}  // namespace

BENCHMARK_MAIN();
