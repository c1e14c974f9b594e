#pragma once

// Ogg Vorbis files whose setup header (the stream's third header packet) lists codebooks that no
// floor, residue or mapping uses: libvorbis builds every codebook listed while a file is opened,
// so a few bytes of such a header can ask it for more stack, memory or time than any sound needs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/ogg_pages.h"

// A codebook of a setup header. Every codeword is `codewordBits` long, so `entries` is
// 2^codewordBits for the codewords to make a whole tree, as libvorbis asks.
struct Codebook {
  std::uint32_t dimensions = 1;  // 1 to 65,535
  std::uint32_t entries = 0;     // 1 to 2^24 - 1; ilog(dimensions) + ilog(entries) <= 24
  int codewordBits = 0;          // 1 to 32
  // The "ordered" coding gives the count of codewords of each length (a few bytes for any
  // number of entries); the plain one gives a 5-bit length for every entry.
  bool orderedLengths = true;
  // 0: no value map; 1: one value per dimension, each entry a point of the lattice they make;
  // 2: a value for every entry and dimension. The values are all 0, one bit each.
  int valueMap = 0;
};

// The most codebooks a setup header can list (its count is 8 bits, less one).
inline constexpr int MOST_SETUP_CODEBOOKS = 256;

// One dimension, 2^20 entries, every codeword 20 bits long: libvorbis sorts the codewords in 12
// bytes of stack per entry, 12 MB, past the main thread's 8 MB.
inline std::vector<Codebook> CodebookPastTheStack() { return {Codebook{1, 1u << 20, 20, true, 0}}; }

// `count` codebooks of 4,096 entries x 2,047 dimensions with a value map: libvorbis allocates
// and fills entries x dimensions floats for each, 32 MB a codebook (7 GB for 217).
inline std::vector<Codebook> CodebooksOfUnallocatableFloats(int count) {
  return std::vector<Codebook>(static_cast<std::size_t>(count), Codebook{2047, 4096, 12, true, 1});
}

// `count` codebooks of 2^19 entries, each built in 6 MB of stack and kept in about 5 MB of memory.
inline std::vector<Codebook> ManyLargeCodebooks(int count) {
  return std::vector<Codebook>(static_cast<std::size_t>(count), Codebook{1, 1u << 19, 19, true, 0});
}

namespace vorbis_setup_detail {

// The bit at which a setup packet's codebook count starts: after its type and "vorbis".
inline constexpr std::size_t SETUP_COUNT_BIT = 7 * 8;
// The 24 bits that start every codebook ("BCV").
inline constexpr std::uint32_t CODEBOOK_SYNC = 0x564342;

// Bits as Vorbis packs them: from the least significant bit of each byte up.
class BitReader {
 public:
  explicit BitReader(const std::string& bytes, std::size_t startBit = 0) : data(bytes), at(startBit) {}
  // The next `count` bits (at most 32) as a number; false past the end.
  bool Read(int count, std::uint32_t& value) {
    if (at + static_cast<std::size_t>(count) > data.size() * 8) return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
      value |= static_cast<std::uint32_t>((static_cast<unsigned char>(data[at / 8]) >> (at % 8)) & 1u) << i;
    }
    return true;
  }
  std::size_t Position() const { return at; }

 private:
  const std::string& data;
  std::size_t at;
};

class BitWriter {
 public:
  void Write(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i, ++bits) {
      if (bits % 8 == 0) bytes += '\0';
      bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | (((value >> i) & 1u) << (bits % 8)));
    }
  }
  // Bits [from, to) of `source`, as they stand.
  void Copy(const std::string& source, std::size_t from, std::size_t to) {
    for (std::size_t bit = from; bit < to; ++bit) {
      Write((static_cast<unsigned char>(source[bit / 8]) >> (bit % 8)) & 1u, 1);
    }
  }
  std::string bytes;  // the last byte padded with zero bits

 private:
  std::size_t bits = 0;
};

// The number of bits of `value`: 0 for 0.
inline int Ilog(std::uint64_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// The values per dimension of a lattice value map: the greatest v with v^dimensions <= entries.
inline std::uint64_t LatticeValues(std::uint32_t entries, std::uint32_t dimensions) {
  const auto fits = [&](std::uint64_t values) {
    std::uint64_t product = 1;
    for (std::uint32_t d = 0; d < dimensions; ++d) {
      product *= values;
      if (product > entries) return false;
    }
    return true;
  };
  std::uint64_t values = 1;
  while (fits(values + 1)) ++values;
  return values;
}

// Reads past one codebook; false when the packet ends inside it or it is not one.
inline bool SkipCodebook(BitReader& in) {
  std::uint32_t sync = 0, dimensions = 0, entries = 0, flag = 0, value = 0;
  if (!in.Read(24, sync) || sync != CODEBOOK_SYNC || !in.Read(16, dimensions) || !in.Read(24, entries) ||
      !in.Read(1, flag)) {
    return false;
  }
  if (flag == 1) {
    // Ordered: a first length, then the count of codewords of each length from it up.
    std::uint32_t length = 0;
    if (!in.Read(5, length)) return false;
    for (std::uint32_t done = 0; done < entries; done += value, ++length) {
      if (length >= 32 || !in.Read(Ilog(entries - done), value)) return false;
    }
  } else {
    std::uint32_t sparse = 0;
    if (!in.Read(1, sparse)) return false;
    for (std::uint32_t i = 0; i < entries; ++i) {
      if (sparse == 1 && !in.Read(1, flag)) return false;
      if ((sparse == 0 || flag == 1) && !in.Read(5, value)) return false;
    }
  }
  std::uint32_t map = 0;
  if (!in.Read(4, map)) return false;
  if (map == 0) return true;
  if (map > 2) return false;
  std::uint32_t valueBits = 0;
  if (!in.Read(32, value) || !in.Read(32, value) || !in.Read(4, valueBits) || !in.Read(1, flag)) return false;
  const std::uint64_t values =
      map == 1 ? LatticeValues(entries, dimensions) : std::uint64_t{entries} * dimensions;
  for (std::uint64_t i = 0; i < values; ++i) {
    if (!in.Read(static_cast<int>(valueBits) + 1, value)) return false;
  }
  return true;
}

inline void WriteCodebook(BitWriter& out, const Codebook& book) {
  out.Write(CODEBOOK_SYNC, 24);
  out.Write(book.dimensions, 16);
  out.Write(book.entries, 24);
  out.Write(book.orderedLengths ? 1 : 0, 1);
  if (book.orderedLengths) {
    out.Write(static_cast<std::uint32_t>(book.codewordBits - 1), 5);
    out.Write(book.entries, Ilog(book.entries));
  } else {
    out.Write(0, 1);  // every entry used
    for (std::uint32_t i = 0; i < book.entries; ++i) out.Write(static_cast<std::uint32_t>(book.codewordBits - 1), 5);
  }
  out.Write(static_cast<std::uint32_t>(book.valueMap), 4);
  if (book.valueMap == 0) return;
  out.Write(0, 32);  // least value 0.0
  out.Write(0, 32);  // step 0.0
  out.Write(0, 4);   // one bit a value
  out.Write(0, 1);   // values not summed along the entry
  const std::uint64_t values = book.valueMap == 1 ? LatticeValues(book.entries, book.dimensions)
                                                  : std::uint64_t{book.entries} * book.dimensions;
  for (std::uint64_t i = 0; i < values; ++i) out.Write(0, 1);
}

// The setup packet with `extra` listed after its own codebooks; empty when it is not a setup
// packet or the codebooks would pass the count's reach.
inline std::string SetupWithExtraCodebooks(const std::string& packet, const std::vector<Codebook>& extra) {
  if (packet.size() < 8 || packet.compare(0, 7, "\x05vorbis") != 0) return {};
  BitReader in(packet, SETUP_COUNT_BIT);
  std::uint32_t countLessOne = 0;
  if (!in.Read(8, countLessOne)) return {};
  const std::size_t count = countLessOne + 1 + extra.size();
  if (count > static_cast<std::size_t>(MOST_SETUP_CODEBOOKS)) return {};
  for (std::uint32_t i = 0; i <= countLessOne; ++i) {
    if (!SkipCodebook(in)) return {};
  }
  const std::size_t booksEnd = in.Position();
  // The framing bit, a 1, is the packet's last bit but for the zeros that fill its last byte.
  std::size_t end = packet.size() * 8;
  while (end > booksEnd && ((static_cast<unsigned char>(packet[(end - 1) / 8]) >> ((end - 1) % 8)) & 1u) == 0) --end;
  if (end == booksEnd) return {};
  BitWriter out;
  out.Copy(packet, 0, SETUP_COUNT_BIT);
  out.Write(count - 1, 8);
  out.Copy(packet, SETUP_COUNT_BIT + 8, booksEnd);
  for (const Codebook& book : extra) WriteCodebook(out, book);
  out.Copy(packet, booksEnd, end);
  return out.bytes;
}

inline std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Ogg pages carrying `packets` whole, from page number `sequence` on, as libogg flushes them: up
// to 255 segments a page, a page's granule position 0 where a header packet ends on it and -1
// where none does.
inline std::string HeaderPages(const std::vector<std::string>& packets, const std::string& serial,
                               std::uint32_t& sequence) {
  struct Segment {
    unsigned char length;
    bool endsPacket;
  };
  std::vector<Segment> segments;
  std::string body;
  for (const std::string& packet : packets) {
    for (std::size_t left = packet.size();; left -= 255) {
      segments.push_back({static_cast<unsigned char>(left >= 255 ? 255 : left), left < 255});
      if (left < 255) break;
    }
    body += packet;
  }
  std::string pages;
  bool continued = false;
  std::size_t bodyAt = 0;
  for (std::size_t first = 0; first < segments.size(); first += 255) {
    const std::size_t last = std::min(segments.size(), first + 255);
    bool anyEnds = false;
    std::string lacing;
    std::size_t bytes = 0;
    for (std::size_t s = first; s < last; ++s) {
      lacing += static_cast<char>(segments[s].length);
      bytes += segments[s].length;
      anyEnds = anyEnds || segments[s].endsPacket;
    }
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(continued ? 0x01 : 0x00);
    page += std::string(8, anyEnds ? '\0' : '\xFF');
    page += serial;
    for (int i = 0; i < 4; ++i) page += static_cast<char>((sequence >> (8 * i)) & 0xFF);
    page += std::string(4, '\0');
    page += static_cast<char>(lacing.size());
    page += lacing + body.substr(bodyAt, bytes);
    bodyAt += bytes;
    continued = !segments[last - 1].endsPacket;
    RedoOggCrc(page, OggPage{0, page.size(), 0});
    pages += page;
    ++sequence;
  }
  return pages;
}

// The comment and setup packets of an Ogg Vorbis file whose setup packet ends its page, as the
// format asks, and the index of the page after that one; false when the file has no such packets.
inline bool CommentAndSetup(const std::string& ogg, const std::vector<OggPage>& pages,
                            std::vector<std::string>& packets, std::size_t& after) {
  packets.assign(1, {});
  for (after = 1; after < pages.size() && packets.size() < 3; ++after) {
    const OggPage& page = pages[after];
    const std::size_t segments = static_cast<unsigned char>(ogg[page.at + 26]);
    std::size_t bodyAt = page.at + 27 + segments;
    for (std::size_t s = 0; s < segments; ++s) {
      if (packets.size() == 3) return false;
      const std::size_t length = static_cast<unsigned char>(ogg[page.at + 27 + s]);
      packets.back() += ogg.substr(bodyAt, length);
      bodyAt += length;
      if (length < 255) packets.emplace_back();
    }
  }
  if (packets.size() != 3) return false;
  packets.pop_back();
  return true;
}

}  // namespace vorbis_setup_detail

// The number of codebooks the setup header of an Ogg Vorbis file lists; -1 when it cannot be read.
inline int SetupCodebookCount(const std::string& ogg) {
  using namespace vorbis_setup_detail;
  std::vector<std::string> packets;
  std::size_t after = 0;
  if (!CommentAndSetup(ogg, OggPagesOf(ogg), packets, after) || packets[1].size() < 8) return -1;
  BitReader in(packets[1], SETUP_COUNT_BIT);
  std::uint32_t countLessOne = 0;
  if (!in.Read(8, countLessOne)) return -1;
  return static_cast<int>(countLessOne) + 1;
}

// The Ogg Vorbis file (one stream, as libsndfile writes it) with its setup header listing `extra`
// after its own codebooks. The pages holding the comment and setup headers are made again, and
// the pages after them renumbered when their count changes, each changed page with its CRC made
// again. Empty when the file is not such a file or a header cannot list so many codebooks.
inline std::string WithExtraCodebooks(const std::string& ogg, const std::vector<Codebook>& extra) {
  using namespace vorbis_setup_detail;
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  std::vector<std::string> packets;
  std::size_t after = 0;
  if (!CommentAndSetup(ogg, pages, packets, after)) return {};
  packets[1] = SetupWithExtraCodebooks(packets[1], extra);
  if (packets[1].empty()) return {};
  const std::string serial = ogg.substr(pages[0].at + 14, 4);
  std::uint32_t sequence = LittleEndian32(ogg, pages[1].at + 18);
  std::string made = ogg.substr(0, pages[1].at) + HeaderPages(packets, serial, sequence);
  const std::uint32_t shift = sequence - LittleEndian32(ogg, pages[after - 1].at + 18) - 1;
  for (std::size_t p = after; p < pages.size(); ++p) {
    std::string page = ogg.substr(pages[p].at, pages[p].bytes);
    if (shift != 0) {
      const std::uint32_t number = LittleEndian32(page, 18) + shift;
      for (int i = 0; i < 4; ++i) page[18 + i] = static_cast<char>((number >> (8 * i)) & 0xFF);
      RedoOggCrc(page, OggPage{0, page.size(), 0});
    }
    made += page;
  }
  return made + ogg.substr(pages.back().at + pages.back().bytes);
}
