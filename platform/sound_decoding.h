#pragma once

#include <cstdint>
#include <string>

#include "platform/decoded_samples.h"

namespace Platform {

// The decoding itself, done in the decoder process (sound_decoder.h): the sound file (WAV, AIFF,
// Ogg, FLAC or MP3, as sound_container.h reads it) within the bounds of sound_header.h, decoded
// once and converted to signed 16-bit samples at `outputRate` Hz in `outputChannels` channels as
// it is decoded, a block at a time, each block written to `output` as it is made: besides a block
// of samples the decoding holds no more than LOAD_WORKING_BYTES. A sound already in the output's
// rate, channels and 16-bit samples is read straight into the block. The rate, channels and
// (where the file tells it) length are checked by the library's own reading of the header before
// anything is decoded, and the decoding stops as soon as it passes the bounds. A file without a
// sample frame is refused. False with why in `error`.
bool DecodeSoundTo(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels,
                   DecodedSamplesWriter& output, std::string& error);

}  // namespace Platform
