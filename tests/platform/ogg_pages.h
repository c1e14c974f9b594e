#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The leading pages of an Ogg Vorbis file that hold only its headers (granule position 0): a
// file that a decoder opens and finds no audio in.
inline std::string OggHeaderPages(const std::string& ogg) {
  std::size_t end = 0;
  while (end + 27 <= ogg.size() && ogg.compare(end, 4, "OggS") == 0) {
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | static_cast<unsigned char>(ogg[end + 6 + i]);
    if (granule != 0) break;
    const std::size_t segments = static_cast<unsigned char>(ogg[end + 26]);
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments && end + 27 + i < ogg.size(); ++i) {
      length += static_cast<unsigned char>(ogg[end + 27 + i]);
    }
    end += length;
  }
  return ogg.substr(0, end);
}
