#include "core/bmp_file.h"

#include "core/diagnostics.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <algorithm>
#include <vector>

namespace {

const std::size_t HEADER_SIZE = 54;
// The info header this reader knows; later versions extend it and keep its fields.
const std::uint32_t BITMAPINFOHEADER_SIZE = 40;
// Far beyond any texture this game draws; keeps a hostile header from asking for gigabytes.
const std::int64_t MAX_SIDE = 16384;

std::uint32_t ReadU32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

ReadResult<DecodedImage> Reject(const std::string& path, const std::string& what) {
  ReadResult<DecodedImage> read;
  read.problems.push_back({Diagnostics::Severity::ERROR, "BMP", "ERROR: BMP " + path + ": " + what + "; using an empty image"});
  return read;
}

}  // namespace

ReadResult<DecodedImage> LoadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Reject(path, "cannot be opened");
  std::vector<unsigned char> header(HEADER_SIZE);
  in.read(reinterpret_cast<char*>(header.data()), HEADER_SIZE);
  if (static_cast<std::size_t>(in.gcount()) < HEADER_SIZE) {
    return Reject(path, "shorter than its header");
  }
  if (header[0] != 'B' || header[1] != 'M') {
    return Reject(path, "does not begin with BM");
  }

  // Anything else (32-bit, palettes, run-length or bit-field compression, the old 12-byte
  // header) would be decoded as garbage.
  const std::uint32_t headerSize = ReadU32(header, 14);
  const unsigned bitsPerPixel = static_cast<unsigned>(header[28]) | static_cast<unsigned>(header[29]) << 8;
  const std::uint32_t compression = ReadU32(header, 30);
  if (headerSize < BITMAPINFOHEADER_SIZE || bitsPerPixel != 24 || compression != 0) {
    const std::string what = "holds " + std::to_string(bitsPerPixel) + " bits per pixel, compression " +
                             std::to_string(compression) + ", a " + std::to_string(headerSize) +
                             "-byte header; only uncompressed 24-bit images are read";
    return Reject(path, what);
  }

  std::uint32_t offset = ReadU32(header, 10);
  if (offset == 0) offset = HEADER_SIZE;
  std::int64_t fileWidth = static_cast<std::int32_t>(ReadU32(header, 18));
  std::int64_t fileHeight = static_cast<std::int32_t>(ReadU32(header, 22));
  if (fileWidth <= 0 || fileHeight <= 0 || fileWidth > MAX_SIDE || fileHeight > MAX_SIDE) {
    return Reject(path, "width or height is not a sensible positive size");
  }

  // Rows are stored padded to a multiple of four bytes; the last row needs no padding.
  const std::size_t rowBytes = static_cast<std::size_t>(fileWidth) * 3;
  const std::size_t stride = (rowBytes + 3) / 4 * 4;
  const std::size_t rows = static_cast<std::size_t>(fileHeight);
  const std::size_t needed = stride * (rows - 1) + rowBytes;
  in.seekg(0, std::ios::end);
  const std::streamoff fileSize = in.tellg();
  if (fileSize < 0 || offset > static_cast<std::uint64_t>(fileSize) ||
      static_cast<std::uint64_t>(fileSize) - offset < needed) {
    return Reject(path, "ends before its pixel rows");
  }
  std::vector<unsigned char> data(needed);
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(needed));
  if (static_cast<std::size_t>(in.gcount()) != needed) {
    return Reject(path, "ends before its pixel rows");
  }

  ReadResult<DecodedImage> read;
  DecodedImage& image = read.value;
  image.pixels.resize(rowBytes * rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const unsigned char* source = data.data() + row * stride;
    std::copy(source, source + rowBytes, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
  }
  image.width = static_cast<unsigned>(fileWidth);
  image.height = static_cast<unsigned>(fileHeight);
  return read;
}
