#include "platform/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/sound_header.h"

namespace Platform {

namespace {

// Sample frames decoded at a time.
constexpr sf_count_t BLOCK_FRAMES = 4096;

struct FileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// The game ships no FLAC, and a broken FLAC header leaks inside the decoders that take it: such a
// file is refused before any decoder sees it.
bool IsFlac(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char marker[4] = {};
  file.read(marker, sizeof marker);
  return file.gcount() == sizeof marker && std::memcmp(marker, "fLaC", sizeof marker) == 0;
}

// Lossy decoders overshoot full scale a little: clamped rather than wrapped round.
std::int16_t Sample(float value) {
  return static_cast<std::int16_t>(std::clamp(std::lrint(value * 32768.0f), -32768L, 32767L));
}

}  // namespace

bool DecodeSound(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels, DecodedSound& sound,
                 std::string& error) {
  if (IsFlac(path)) {
    error = "FLAC sounds are not played";
    return false;
  }
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, FileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    error = sf_strerror(nullptr);
    return false;
  }
  // The decoder gives an unknown length as the largest count.
  const bool lengthKnown = info.frames > 0 && info.frames != SF_COUNT_MAX;
  const SoundHeader header{info.samplerate, info.channels, lengthKnown ? info.frames : 0};
  error = SoundHeaderProblem(header, outputRate, outputChannels);
  if (!error.empty()) return false;
  if (header.rate <= 0 || header.channels <= 0) {
    error = "its header tells no sample rate or channels";
    return false;
  }

  const std::int64_t maxFrames = MaxSoundFrames(header, outputRate, outputChannels);
  sound.rate = header.rate;
  sound.channels = header.channels;
  sound.samples.clear();
  if (lengthKnown) sound.samples.reserve(static_cast<std::size_t>(header.frames * header.channels));
  std::vector<float> block(static_cast<std::size_t>(BLOCK_FRAMES * header.channels));
  std::int64_t frames = 0;
  for (sf_count_t read; (read = sf_readf_float(file.get(), block.data(), BLOCK_FRAMES)) > 0;) {
    frames += read;
    if (frames > maxFrames) {
      error = "its decoding passed " + std::to_string(MAX_SOUND_SECONDS) + " seconds or " +
              std::to_string(MAX_DECODED_SOUND_BYTES >> 20) + " MB and was stopped";
      sound.samples = {};
      return false;
    }
    std::transform(block.begin(), block.begin() + read * header.channels, std::back_inserter(sound.samples), Sample);
  }
  return true;
}

}  // namespace Platform
