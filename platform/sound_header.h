#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// What a sound file's header says, read before anything is decoded. Each field is 0 when the
// header does not tell it (a format read here only by its decoder, or a file cut short).
struct SoundHeader {
  std::int64_t rate = 0;
  std::int64_t channels = 0;
  // Sample frames of the whole sound.
  std::int64_t frames = 0;
};

// Bounds on a sound the game can play: a file beyond them is refused before it is decoded, since
// a few bytes can ask for gigabytes (a WAV file at 1 Hz, converted to the output rate).
inline constexpr std::int64_t MIN_SOUND_RATE = 4000;
inline constexpr std::int64_t MAX_SOUND_RATE = 192000;
inline constexpr std::int64_t MAX_SOUND_CHANNELS = 8;
inline constexpr std::int64_t MAX_SOUND_SECONDS = 600;
inline constexpr std::int64_t MAX_DECODED_SOUND_BYTES = std::int64_t{256} << 20;

// The header of a WAV ("RIFF" ... "WAVE") or Ogg Vorbis file; all 0 for any other file.
SoundHeader ReadSoundHeader(const std::string& path);

// Empty when the header is within the bounds above, else why the sound is refused. The decoded
// size counts the sound converted to the output's rate and channels of 16-bit samples.
std::string SoundHeaderProblem(const SoundHeader& header, std::int64_t outputRate, std::int64_t outputChannels);

}  // namespace Platform
