#pragma once

#include <array>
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
  static const std::array<std::uint32_t, 256> TABLE = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t crc = i << 24;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
      table[i] = crc;
    }
    return table;
  }();
  for (int i = 0; i < 4; ++i) ogg[page.at + 22 + i] = '\0';
  std::uint32_t crc = 0;
  for (std::size_t i = page.at; i < page.at + page.bytes; ++i) {
    crc = (crc << 8) ^ TABLE[((crc >> 24) ^ static_cast<unsigned char>(ogg[i])) & 0xFF];
  }
  for (int i = 0; i < 4; ++i) ogg[page.at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// The Ogg file with a little-endian field of `count` bytes at `offset` of each page set to
// `values` (one for each page of OggPagesOf), their CRCs made again.
inline std::string WithPageFields(std::string ogg, std::size_t offset, int count,
                                  const std::vector<std::uint64_t>& values) {
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  for (std::size_t p = 0; p < pages.size() && p < values.size(); ++p) {
    for (int i = 0; i < count; ++i) ogg[pages[p].at + offset + i] = static_cast<char>((values[p] >> (8 * i)) & 0xFF);
    RedoOggCrc(ogg, pages[p]);
  }
  return ogg;
}

// The Ogg file with its pages' granule positions set to `granules`.
inline std::string WithGranules(const std::string& ogg, const std::vector<std::uint64_t>& granules) {
  return WithPageFields(ogg, 6, 8, granules);
}

// The Ogg file with its pages' sequence numbers set to `numbers`.
inline std::string WithPageNumbers(const std::string& ogg, const std::vector<std::uint64_t>& numbers) {
  return WithPageFields(ogg, 18, 4, numbers);
}

// The Ogg file with its pages' stream serial numbers set to `serials`.
inline std::string WithSerials(const std::string& ogg, const std::vector<std::uint64_t>& serials) {
  return WithPageFields(ogg, 14, 4, serials);
}

// `count` pages of the stream `serial`, numbered on from `first`, that hold nothing: 27 bytes each,
// no segment, their granule position -1 (no packet ends on them).
inline std::string EmptyOggPages(std::uint32_t serial, std::uint32_t first, std::size_t count) {
  std::string page = "OggS" + std::string(23, '\0');
  for (int i = 0; i < 8; ++i) page[6 + i] = '\xFF';
  for (int i = 0; i < 4; ++i) page[14 + i] = static_cast<char>((serial >> (8 * i)) & 0xFF);
  std::string pages;
  pages.reserve(count * page.size());
  for (std::size_t p = 0; p < count; ++p) {
    const OggPage at{pages.size(), page.size(), 0};
    pages += page;
    for (int i = 0; i < 4; ++i) pages[at.at + 18 + i] = static_cast<char>(((first + p) >> (8 * i)) & 0xFF);
    RedoOggCrc(pages, at);
  }
  return pages;
}

// A little-endian field of `count` bytes at `offset` of the page.
inline std::uint64_t PageField(const std::string& ogg, const OggPage& page, std::size_t offset, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(ogg[page.at + offset + i]);
  return value;
}
