#pragma once

// What the game played, as SDL's disk audio driver (SDL_AUDIODRIVER=disk) writes it to the file
// SDL_DISKAUDIOFILE names: the mixer's output as it is, 44100 frames a second of two signed 16-bit
// samples in the machine's byte order (platform/mixer_sound_library.cpp), written in real time.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace disk_audio {

constexpr std::int64_t FRAME_BYTES = 2 * 2;
constexpr std::int64_t BYTES_PER_SECOND = 44100 * FRAME_BYTES;
// Silence is 0; the quietest half second of each shipped track at the shipped music volume is far
// above.
constexpr double HEARD_RMS = 200.0;

inline std::int64_t FileBytes(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

// Root mean square of the samples in [from, from + length) of the file.
inline double Rms(const std::filesystem::path& path, std::int64_t from, std::int64_t length) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(from);
  std::vector<char> bytes(static_cast<std::size_t>(length));
  in.read(bytes.data(), length);
  const std::size_t count = static_cast<std::size_t>(in.gcount()) / sizeof(std::int16_t);
  if (count == 0) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + i * sizeof(std::int16_t), sizeof(sample));
    sum += static_cast<double>(sample) * sample;
  }
  return std::sqrt(sum / static_cast<double>(count));
}

// True when the last half second written is heard.
inline bool HeardLast(const std::filesystem::path& path) {
  const std::int64_t size = FileBytes(path);
  const std::int64_t half = BYTES_PER_SECOND / 2;
  return size >= half && Rms(path, size - half, half) > HEARD_RMS;
}

}  // namespace disk_audio
