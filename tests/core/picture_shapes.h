#pragma once

// Pictures shaped to cost a reader that trusts their headers: PNGs of zeros whose few megabytes
// inflate to gigabytes of rows.

#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace picture_shapes {

inline std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 8) & 0xFF),
          static_cast<char>(value & 0xFF)};
}

// Writes bits the way deflate packs them: the first bit in a byte's lowest place.
class DeflateBits {
 public:
  void Put(std::uint64_t value, int count) {
    pending |= value << filled;
    filled += count;
    for (; filled >= 8; filled -= 8, pending >>= 8) bytes.push_back(static_cast<char>(pending & 0xFF));
  }
  // A Huffman code, whose first bit is its highest.
  void PutCode(std::uint32_t code, int count) { Put(Reversed(code, count), count); }
  // The bytes written since `from` written `times` more: the bits are the same as writing again
  // what wrote them when as many bits were left over before and after it.
  void Repeat(std::size_t from, std::uint64_t times) {
    const std::string period = bytes.substr(from);
    bytes.reserve(bytes.size() + period.size() * times);
    for (std::uint64_t i = 0; i < times; ++i) bytes += period;
  }
  std::size_t Size() const { return bytes.size(); }
  // The last byte, filled up with zeros.
  std::string Finished() {
    if (filled > 0) Put(0, 8 - filled);
    return bytes;
  }
  static std::uint64_t Reversed(std::uint32_t code, int count) {
    std::uint64_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= static_cast<std::uint64_t>((code >> i) & 1u) << (count - 1 - i);
    return reversed;
  }

 private:
  std::string bytes;
  std::uint64_t pending = 0;
  int filled = 0;
};

// `count` zero bytes as zlib data: one deflate block of the fixed codes, a literal zero and then
// copies of 258 bytes from one byte back (13 bits each), the rest as literals; 1 / 159 of the size.
inline std::string ZlibOfZeros(std::uint64_t count) {
  DeflateBits bits;
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // fixed codes
  const std::uint64_t literalZero = DeflateBits::Reversed(0x30, 8);
  // Length 258 (code 285), then distance 1 (code 0).
  const std::uint64_t copy = DeflateBits::Reversed(0xC5, 8) | DeflateBits::Reversed(0, 5) << 8;
  std::uint64_t left = count;
  if (left > 0) {
    bits.Put(literalZero, 8);
    --left;
  }
  // Eight copies fill 13 whole bytes, which repeat from the second eight on (the first follow
  // the block's first bits).
  constexpr std::uint64_t EIGHT_COPIES = 8 * 258;
  for (int i = 0; i < 8 && left >= 258; ++i, left -= 258) bits.Put(copy, 13);
  if (left >= EIGHT_COPIES) {
    const std::size_t from = bits.Size();
    for (int i = 0; i < 8; ++i, left -= 258) bits.Put(copy, 13);
    bits.Repeat(from, left / EIGHT_COPIES);
    left %= EIGHT_COPIES;
  }
  for (; left >= 258; left -= 258) bits.Put(copy, 13);
  for (; left > 0; --left) bits.Put(literalZero, 8);
  bits.PutCode(0, 7);  // end of block
  // Adler-32 of zeros: the sum stays 1, the sum of sums counts the bytes.
  const std::uint32_t adler = static_cast<std::uint32_t>(count % 65521) << 16 | 1u;
  return "\x78\x01" + bits.Finished() + BigEndian(adler);
}

// A chunk of `length` bytes of data from `data` appended to `png`.
inline void AppendPngChunk(std::string& png, const std::string& type, const char* data, std::size_t length) {
  png += BigEndian(static_cast<std::uint32_t>(length));
  const std::size_t body = png.size();
  png += type;
  png.append(data, length);
  png += BigEndian(lodepng_crc32(reinterpret_cast<const unsigned char*>(png.data() + body), png.size() - body));
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  AppendPngChunk(chunk, type, data.data(), data.size());
  return chunk;
}

// The bytes of the rows of a width x height picture of bitsPerPixel, each with its filter byte, in
// each pass of interlacing (Adam7) or in one.
inline std::uint64_t RowBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel, bool interlaced) {
  const auto rows = [bitsPerPixel](std::uint64_t w, std::uint64_t h) {
    return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
  };
  if (!interlaced) return rows(width, height);
  // Each pass: its first column and row, and the steps between its columns and rows.
  const std::uint64_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::uint64_t total = 0;
  for (const auto& pass : passes) {
    const std::uint64_t w = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
    const std::uint64_t h = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
    total += rows(w, h);
  }
  return total;
}

// An 8-bit RGBA PNG of width x height transparent black pixels (30,000 pixels a side take 23 MB).
inline std::string PngOfZeros(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
  std::string header = BigEndian(width) + BigEndian(height);
  header += std::string("\x08\x06\x00\x00", 4);
  header.push_back(interlaced ? '\x01' : '\x00');
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", ZlibOfZeros(RowBytes(width, height, 32, interlaced))) +
         PngChunk("IEND", "");
}

// The largest PNG of `side` pixels a side the image reader takes: interlaced 16-bit RGBA of zeros,
// its rows stored without compression, in IDAT chunks of 8 KB, after a text chunk of
// `textBytes` in all.
inline std::string StoredPng16(std::uint32_t side, std::uint32_t textBytes) {
  std::string header = BigEndian(side) + BigEndian(side);
  header += std::string("\x10\x06\x00\x00\x01", 5);
  std::uint64_t rows = RowBytes(side, side, 64, true);
  std::string zlib = "\x78\x01";
  zlib.reserve(rows + rows / 65535 * 5 + 16);
  const std::uint32_t adler = static_cast<std::uint32_t>(rows % 65521) << 16 | 1u;
  while (rows > 0) {
    const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::uint64_t>(rows, 65535));
    rows -= length;
    zlib.push_back(rows == 0 ? '\x01' : '\x00');
    for (std::uint32_t value : {length, length ^ 0xFFFFu}) {
      zlib.push_back(static_cast<char>(value & 0xFF));
      zlib.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    zlib.append(length, '\0');
  }
  zlib += BigEndian(adler);
  std::string png = "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header);
  png.reserve(png.size() + textBytes + zlib.size() + zlib.size() / 8192 * 12 + 64);
  png += PngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(textBytes - 12 - 8, 'x'));
  for (std::size_t at = 0; at < zlib.size(); at += 8192) {
    AppendPngChunk(png, "IDAT", zlib.data() + at, std::min<std::size_t>(8192, zlib.size() - at));
  }
  return png + PngChunk("IEND", "");
}

}  // namespace picture_shapes
