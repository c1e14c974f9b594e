#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Platform {

// What a sound file's header says, read before anything is decoded. Each field is 0 when the
// header does not tell it.
struct SoundHeader {
  std::int64_t rate = 0;
  std::int64_t channels = 0;
  // Sample frames of the whole sound.
  std::int64_t frames = 0;
};

// Bounds on a sound the game can play: a file beyond them is refused before it is decoded, or
// as soon as its decoding passes them, since a few bytes can ask for gigabytes (a WAV file at
// 1 Hz, converted to the output rate).
inline constexpr std::int64_t MIN_SOUND_RATE = 4000;
inline constexpr std::int64_t MAX_SOUND_RATE = 192000;
inline constexpr std::int64_t MAX_SOUND_CHANNELS = 8;
inline constexpr std::int64_t MAX_SOUND_SECONDS = 600;
// What a sound may run past MAX_SOUND_SECONDS: the padding an encoder adds to a track cut to that
// length (an MP3 encoder's delay and last frame: hundredths of a second at 44.1 kHz, a quarter of a
// second at 8 kHz).
inline constexpr std::int64_t ENCODER_PADDING_MILLISECONDS = 500;
inline constexpr std::int64_t MAX_DECODED_SOUND_BYTES = std::int64_t{256} << 20;
// The largest sound file read: the decoded bound's samples in the widest coding read (8 bytes a
// sample, four times the decoded 2). A file past it is refused before it is read.
inline constexpr std::int64_t MAX_SOUND_FILE_BYTES = 4 * MAX_DECODED_SOUND_BYTES;
// What a load holds beside the sound's converted samples, at most: a block of decoded samples and
// the converter's own buffers. The samples and these stay within MAX_DECODED_SOUND_BYTES.
inline constexpr std::int64_t LOAD_WORKING_BYTES = std::int64_t{2} << 20;
// What a decoding's own process may take (sound_decoder.h): memory beyond what it held before the
// sound, processing time and time in all. Set a few times over the costliest sound within the
// bounds above (the README gives the measurements).
inline constexpr std::int64_t MAX_DECODER_MEMORY_BYTES = std::int64_t{128} << 20;
inline constexpr std::chrono::milliseconds MAX_DECODING_PROCESSING{8000};
inline constexpr std::chrono::milliseconds MAX_DECODING_TIME{30000};

// Empty when the header is within the bounds above, else why the sound is refused. The decoded
// size counts 16-bit samples as decoded, and as converted to the output's rate and channels
// together with LOAD_WORKING_BYTES.
std::string SoundHeaderProblem(const SoundHeader& header, std::int64_t outputRate, std::int64_t outputChannels);

// The most sample frames a sound of this rate and channels (a header within the bounds, rate
// and channels not 0) may decode to: the nearer of the length and the decoded-size bounds.
std::int64_t MaxSoundFrames(const SoundHeader& header, std::int64_t outputRate, std::int64_t outputChannels);

// The most sample frames of a sound at `rate` Hz: MAX_SOUND_SECONDS and an encoder's padding.
std::int64_t MaxLengthFrames(std::int64_t rate);
// That length, as a text of seconds ("600.5").
std::string MaxLengthSeconds();

// The most sample frames a sound may hold decoded for an output of `outputRate` Hz in
// `outputChannels` channels: MaxLengthFrames of them, within MAX_DECODED_SOUND_BYTES.
std::int64_t MaxOutputFrames(std::int64_t outputRate, std::int64_t outputChannels);

}  // namespace Platform
