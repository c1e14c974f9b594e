#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// A page of an Ogg file: where it starts, its length and its granule position.
struct OggPage {
  std::size_t at = 0;
  std::size_t bytes = 0;
  std::uint64_t granule = 0;
};

// The whole pages of an Ogg file, from its start.
inline std::vector<OggPage> OggPagesOf(const std::string& ogg) {
  std::vector<OggPage> pages;
  for (std::size_t at = 0; at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0;) {
    OggPage page{at, 27, 0};
    for (int i = 7; i >= 0; --i) page.granule = (page.granule << 8) | static_cast<unsigned char>(ogg[at + 6 + i]);
    const std::size_t segments = static_cast<unsigned char>(ogg[at + 26]);
    page.bytes += segments;
    for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) {
      page.bytes += static_cast<unsigned char>(ogg[at + 27 + i]);
    }
    if (at + page.bytes > ogg.size()) break;
    pages.push_back(page);
    at += page.bytes;
  }
  return pages;
}

// The page at `at` with its CRC made again: Ogg's CRC-32 (polynomial 0x04C11DB7, not reflected,
// from 0) of the page with its CRC field as zeros.
inline void RedoOggCrc(std::string& ogg, const OggPage& page) {
  for (int i = 0; i < 4; ++i) ogg[page.at + 22 + i] = '\0';
  std::uint32_t crc = 0;
  for (std::size_t i = page.at; i < page.at + page.bytes; ++i) {
    crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(ogg[i])) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) ogg[page.at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// The Ogg file with its pages' granule positions set to `granules` (one for each page of
// OggPagesOf), their CRCs made again.
inline std::string WithGranules(std::string ogg, const std::vector<std::uint64_t>& granules) {
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  for (std::size_t p = 0; p < pages.size() && p < granules.size(); ++p) {
    for (int i = 0; i < 8; ++i) ogg[pages[p].at + 6 + i] = static_cast<char>((granules[p] >> (8 * i)) & 0xFF);
    RedoOggCrc(ogg, pages[p]);
  }
  return ogg;
}
