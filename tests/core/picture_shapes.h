#pragma once

// Pictures shaped to cost a reader that trusts their headers: PNGs of zeros whose few megabytes
// inflate to gigabytes of rows.

#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace picture_shapes {

inline std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
          static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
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
  void PutCode(std::uint32_t code, int count) {
    for (int i = count - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
  }
  // Zero bits, `count` of them; whole bytes at once.
  void PutZeros(std::uint64_t count) {
    for (; count > 0 && filled != 0; --count) Put(0, 1);
    bytes.append(count / 8, '\0');
    Put(0, static_cast<int>(count % 8));
  }
  // The last byte, filled up with zeros.
  std::string Finished() {
    if (filled > 0) Put(0, 8 - filled);
    return bytes;
  }

 private:
  std::string bytes;
  std::uint64_t pending = 0;
  int filled = 0;
};

// `count` bytes of `byte` (0, or 11 to 244) as zlib data, as zlib itself packs them (1 / 1032 of
// the size): one deflate block of codes of its own, in which a literal byte is followed by copies
// of 258 bytes from one byte back, each copy two zero bits (its length's code and its distance's),
// the rest literals.
inline std::string ZlibOfRepeats(unsigned char byte, std::uint64_t count) {
  DeflateBits bits;
  bits.Put(1, 1);   // the last block
  bits.Put(2, 2);   // codes of its own
  bits.Put(29, 5);  // 286 length and literal codes, the last length 258's
  bits.Put(1, 5);   // 2 distance codes
  bits.Put(14, 4);  // 18 code-length codes are given, in deflate's order of them:
  // 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1; only 18 (1 bit: 0), 1 (2 bits: 10)
  // and 2 (2 bits: 11) are used.
  const int codeLengthCodes[18] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
  for (int length : codeLengthCodes) bits.Put(static_cast<std::uint64_t>(length), 3);
  // Codes of no length, in runs of 11 to 138 (code 18); a run of 1 to 10 cannot be told this way.
  const auto noCodes = [&bits](int run) {
    for (; run > 0; run -= std::min(run, 138)) {
      bits.PutCode(0, 1);
      bits.Put(static_cast<std::uint64_t>(std::min(run, 138) - 11), 7);
    }
  };
  // The codes' lengths: the literal byte two bits (10), end of block 256 two bits (11), length 258
  // (285) one bit (0), the others none; both distances one bit, distance 1 (code 0) being 0.
  noCodes(byte);
  bits.PutCode(3, 2);
  noCodes(255 - byte);
  bits.PutCode(3, 2);
  noCodes(28);
  for (int i = 0; i < 3; ++i) bits.PutCode(2, 2);
  std::uint64_t left = count;
  if (left > 0) {
    bits.PutCode(2, 2);
    --left;
  }
  bits.PutZeros(left / 258 * 2);
  for (left %= 258; left > 0; --left) bits.PutCode(2, 2);
  bits.PutCode(3, 2);  // end of block
  // Adler-32: the sum of the bytes and one, and the sum of those sums.
  constexpr std::uint64_t MOD = 65521;
  const std::uint64_t sum = (1 + byte * (count % MOD)) % MOD;
  const auto triangle = static_cast<std::uint64_t>(static_cast<unsigned __int128>(count) * (count + 1) / 2 % MOD);
  const std::uint64_t sums = (count % MOD + byte * triangle) % MOD;
  return "\x78\x01" + bits.Finished() + BigEndian(static_cast<std::uint32_t>(sums << 16 | sum));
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

// An 8-bit RGBA PNG of width x height transparent black pixels (30,000 pixels a side take 3.5 MB).
inline std::string PngOfZeros(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
  std::string header = BigEndian(width) + BigEndian(height);
  header += std::string("\x08\x06\x00\x00", 4);
  header.push_back(interlaced ? '\x01' : '\x00');
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) +
         PngChunk("IDAT", ZlibOfRepeats(0, RowBytes(width, height, 32, interlaced))) + PngChunk("IEND", "");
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
