#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mixer_sound_library.h"

// Every shipped sound loaded through the game's sound library and, in the same loop, through
// SDL2_mixer's own loader, the two taking turns to go first. Each row gives the median wall time
// of both loads (the game's decodes in a process of its own: its time is the game's wait) and
// ours over the mixer's; the row "Load/all" loads every shipped sound in one loop each way. (The
// mixer's output is SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.)

namespace {

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

Platform::MixerSoundLibrary& Library() {
  static Platform::MixerSoundLibrary library;
  if (!library.IsOpen()) {
    std::string error;
    library.Open(error);
    // The mixer's loader decodes Ogg and MP3 with its own decoders, which the game never starts.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  }
  return library;
}

// Loads `paths` in one loop each way, per iteration.
void LoadBothWays(benchmark::State& state, const std::vector<std::string>& paths) {
  Platform::MixerSoundLibrary& library = Library();
  std::vector<double> ours;
  std::vector<double> mixers;
  bool oursFirst = true;
  for (auto _ : state) {
    const auto loadOurs = [&] {
      std::string error;
      const double start = Seconds();
      std::vector<Platform::SoundId> sounds;
      for (const std::string& path : paths) sounds.push_back(library.Load(path, error));
      ours.push_back(Seconds() - start);
      for (const Platform::SoundId sound : sounds) {
        if (sound == Platform::NO_SOUND) state.SkipWithError(("ours: " + error).c_str());
        library.Release(sound);
      }
    };
    const auto loadMixers = [&] {
      const double start = Seconds();
      std::vector<Mix_Chunk*> chunks;
      for (const std::string& path : paths) chunks.push_back(Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
      mixers.push_back(Seconds() - start);
      for (Mix_Chunk* chunk : chunks) {
        if (chunk == nullptr) state.SkipWithError((std::string("mixer: ") + Mix_GetError()).c_str());
        Mix_FreeChunk(chunk);
      }
    };
    if (oursFirst) {
      loadOurs();
      loadMixers();
    } else {
      loadMixers();
      loadOurs();
    }
    oursFirst = !oursFirst;
  }
  if (ours.empty() || mixers.empty()) return;
  const double oursMs = Median(ours) * 1e3;
  const double mixersMs = Median(mixers) * 1e3;
  state.counters["ours_ms"] = oursMs;
  state.counters["mixer_ms"] = mixersMs;
  state.counters["ratio"] = mixersMs > 0.0 ? oursMs / mixersMs : 0.0;
}

bool IsSoundFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  for (const char* known : {".wav", ".ogg", ".mp3", ".flac", ".aiff", ".aif"}) {
    if (extension == known) return true;
  }
  return false;
}

const bool registered = [] {
  const std::filesystem::path root = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources";
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    if (entry.is_regular_file() && IsSoundFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> all;
  for (const std::filesystem::path& file : files) {
    const std::string name = "Load/" + std::filesystem::relative(file, root).string();
    benchmark::RegisterBenchmark(name.c_str(), LoadBothWays, std::vector<std::string>{file.string()})
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
    all.push_back(file.string());
  }
  benchmark::RegisterBenchmark("Load/all", LoadBothWays, all)->Iterations(15)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
