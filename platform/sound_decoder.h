#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

// Gives a block back to SDL's allocator, which the mixer frees a chunk's samples with.
struct SdlFree {
  void operator()(void* memory) const;
};

// A sound decoded whole and converted to the output: interleaved signed 16-bit samples in the
// machine's byte order, in a block from SDL_malloc of exactly `bytes` bytes.
struct OutputSound {
  std::unique_ptr<std::int16_t, SdlFree> samples;
  std::size_t bytes = 0;
};

// Decodes a sound file (WAV, AIFF, Ogg, FLAC or MP3, as sound_container.h reads it) within the
// bounds of sound_header.h, once, converted to signed 16-bit samples at `outputRate` Hz in
// `outputChannels` channels as it is decoded, a block at a time: besides the converted samples the
// load holds no more than LOAD_WORKING_BYTES. A sound already in the output's rate, channels and
// 16-bit samples is read straight into its place, at most LOAD_WORKING_BYTES at a time. The rate,
// channels and (where the file tells it) length are checked by the decoder's own reading of the
// header before anything is decoded, and the decoding stops as soon as it passes the bounds. The samples' block
// is sized by the length told, which may be false: a length beyond the sound takes address space
// only, given back when the block is cut to the sound. A file without a sample frame is refused.
// False with why in `error`.
bool DecodeSound(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels, OutputSound& sound,
                 std::string& error);

}  // namespace Platform
