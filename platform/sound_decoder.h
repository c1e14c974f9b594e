#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/call_off.h"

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
// bounds of sound_header.h, converted to signed 16-bit samples at `outputRate` Hz in
// `outputChannels` channels (sound_decoding.h). The decoding runs in a process of its own, which
// hands back only the converted samples, so that no file can crash this process, hold it or raise
// its memory through the libraries beneath the decoder, whatever they do with it: a decoding that
// dies, passes MAX_DECODER_MEMORY_BYTES or runs past MAX_DECODING_PROCESSING or MAX_DECODING_TIME
// is ended and the sound refused. The samples' block is sized by the length the file tells, which may be false: a length
// beyond the sound takes address space only, given back when the block is cut to the sound. False
// with why in `error`. Once `off` is called (from another thread), the decoding ends at once,
// refused (CALLED_OFF).
//
// One decoder process serves every thread as a rule. A decoding asked while it serves another
// thread's (an effect asked while a track decodes beside the frames, or the reverse) goes to a
// second process, started then and kept, so that neither waits for the other's decoding.
bool DecodeSound(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels, OutputSound& sound,
                 std::string& error, const CallOff* off = nullptr);

// Starts the decoder's process ahead of the first sound, so that its start goes on beside other
// work; DecodeSound starts it otherwise.
void StartSoundDecoder();

}  // namespace Platform
