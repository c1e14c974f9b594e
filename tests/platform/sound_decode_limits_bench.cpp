#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound_decoder.h"
#include "platform/sound_header.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"

// The costliest sounds a player may rightly have: 600 s in each format, at the most samples a
// second the bounds allow (sound_header.h: a sound decodes to at most 256 MB at its own rate),
// each decoded for the 44.1 kHz stereo output. Each row gives the decoding's wall time and the peak
// of the decoder process's own memory (its resident bytes beyond those it held before the sound)
// and its processing time, from which the decoder's limits are set. The files are written first, to a temporary folder:
// run by hand, it takes a few minutes and a few GB of disk.

namespace {

constexpr int SECONDS = 600;

struct Shape {
  const char* name;
  int format;
  int rate;
  int channels;
};

// A number of kB from a process's /proc status ("VmHWM:", "VmRSS:", "RssShmem:"), in bytes.
std::int64_t Status(const std::filesystem::path& process, const std::string& field) {
  std::ifstream status(process / "status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stoll(line.substr(field.size())) * 1024;
  }
  return -1;
}

// A process's time on a processor so far, in seconds.
double Processing(const std::filesystem::path& process) {
  std::ifstream schedstat(process / "schedstat");
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds * 1e-9;
}

void Decode(benchmark::State& state, Shape shape) {
  TempFolder folder;
  const std::string path = WriteLongSignal(folder, shape.name, shape.format, shape.rate, shape.channels, SECONDS);
  if (path.empty()) {
    state.SkipWithError("the file cannot be written");
    return;
  }
  // The decoder's process started on a small sound, then its peak set back to where it stands.
  Platform::OutputSound warm;
  std::string error;
  Platform::DecodeSound(folder.Write("small.wav", Wav(8000, 1, 1600)), 8000, 1, warm, error);
  const std::vector<std::filesystem::path> decoders = ChildProcesses();
  if (decoders.size() != 1) {
    state.SkipWithError("the decoder's process is not found");
    return;
  }
  for (auto _ : state) {
    std::ofstream(decoders[0] / "clear_refs") << "5";
    const std::int64_t before = Status(decoders[0], "VmRSS:");
    const double processingBefore = Processing(decoders[0]);
    const auto start = std::chrono::steady_clock::now();
    Platform::OutputSound sound;
    if (!Platform::DecodeSound(path, 44100, 2, sound, error)) state.SkipWithError(error.c_str());
    state.counters["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["decoder_processing_seconds"] = Processing(decoders[0]) - processingBefore;
    state.counters["decoder_peak_MB"] = static_cast<double>(Status(decoders[0], "VmHWM:") - before) / (1 << 20);
    state.counters["output_MB"] = static_cast<double>(sound.bytes) / (1 << 20);
  }
}

const bool registered = [] {
  const Shape shapes[] = {
      {"wav_192k_mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 192000, 1},
      {"wav_96k_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 96000, 2},
      {"wav_float_96k_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 2},
      {"wav_44k_4ch.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4},
      {"wav_22k_8ch.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 8},
      {"wav_44k_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2},
      {"aiff_96k_stereo.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 96000, 2},
      {"flac_192k_mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 192000, 1},
      {"flac_96k_stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 96000, 2},
      {"flac_22k_8ch.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 8},
      {"vorbis_96k_stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 96000, 2},
      {"vorbis_48k_4ch.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 4},
      {"vorbis_22k_8ch.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 8},
      {"opus_48k_4ch.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 4},
      {"opus_48k_stereo.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2},
      {"mp3_48k_stereo.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 48000, 2},
  };
  for (const Shape& shape : shapes) {
    benchmark::RegisterBenchmark((std::string("Decode600s/") + shape.name).c_str(), Decode, shape)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
