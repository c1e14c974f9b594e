#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// A sound decoded whole: interleaved 16-bit samples at the file's own rate and channels.
struct DecodedSound {
  std::int64_t rate = 0;
  std::int64_t channels = 0;
  std::vector<std::int16_t> samples;
};

// Decodes a sound file (WAV, Ogg Vorbis, MP3, AIFF and the other formats of libsndfile but
// FLAC) within the bounds of sound_header.h, for an output of `outputRate` Hz and
// `outputChannels` channels. The rate, channels and (where the file tells it) length are checked
// by the decoder's own reading of the header before anything is decoded; the decoding stops as
// soon as it passes the bounds, so a length the file does not tell, or tells falsely, costs no
// more than the bounds. False with why in `error`.
bool DecodeSound(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels, DecodedSound& sound,
                 std::string& error);

}  // namespace Platform
