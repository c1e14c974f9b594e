/*
 * Decodes uncompressed 24-bit BMP files read from content storage. The checks run in order: the
 * size cap, the length of the header, the "BM" mark, the pixel form, the sides, and finally
 * whether the pixel rows fit in the file. Each failing check goes through Reject, which gives the
 * empty image and one problem. Pixels that pass are copied row by row with the padding removed.
 */
#include "core/bmp_file.h"

#include "core/diagnostics.h"
#include "core/file_limits.h"
#include "platform/content_file.h"

#include <cstdint>
#include <string>
#include <algorithm>
#include <vector>

namespace {

// A 14-byte file header followed by the 40-byte info header.
const std::size_t HEADER_SIZE = 54;
// The info header this reader knows; later versions extend it and keep its fields.
const std::uint32_t BITMAPINFOHEADER_SIZE = 40;

// Reads little-endian. Every offset passed in lies inside the 54 bytes already checked to exist.
std::uint32_t ReadU32(const unsigned char* bytes, std::size_t at) {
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
  std::string bytes;
  std::string error;
  if (!Platform::ReadContentFile(path, MAX_IMAGE_FILE_BYTES, bytes, error)) return Reject(path, error);
  if (bytes.size() < HEADER_SIZE) {
    return Reject(path, "shorter than its header");
  }
  const unsigned char* header = reinterpret_cast<const unsigned char*>(bytes.data());
  if (header[0] != 'B' || header[1] != 'M') {
    return Reject(path, "does not begin with BM");
  }

  // Anything else (32-bit, palettes, run-length or bit-field compression, the old 12-byte
  // header) would be decoded as garbage.
  const std::uint32_t headerSize = ReadU32(header, 14);
  // The bits-per-pixel field is 16 bits wide, unlike the 32-bit fields around it.
  const unsigned bitsPerPixel = static_cast<unsigned>(header[28]) | static_cast<unsigned>(header[29]) << 8;
  const std::uint32_t compression = ReadU32(header, 30);
  if (headerSize < BITMAPINFOHEADER_SIZE || bitsPerPixel != 24 || compression != 0) {
    const std::string what = "holds " + std::to_string(bitsPerPixel) + " bits per pixel, compression " +
                             std::to_string(compression) + ", a " + std::to_string(headerSize) +
                             "-byte header; only uncompressed 24-bit images are read";
    return Reject(path, what);
  }

  std::uint32_t offset = ReadU32(header, 10);
  // An offset of 0 is taken to mean the pixels follow the header directly.
  if (offset == 0) offset = HEADER_SIZE;
  // The sides are read as signed values, so a top-down image (negative height) is rejected below.
  std::int64_t fileWidth = static_cast<std::int32_t>(ReadU32(header, 18));
  std::int64_t fileHeight = static_cast<std::int32_t>(ReadU32(header, 22));
  if (fileWidth <= 0 || fileHeight <= 0) {
    return Reject(path, "width or height is not a sensible positive size");
  }
  if (const std::string problem = PictureSidesProblem(fileWidth, fileHeight); !problem.empty()) {
    return Reject(path, problem);
  }

  // Rows are stored padded to a multiple of four bytes; the last row needs no padding.
  const std::size_t rowBytes = static_cast<std::size_t>(fileWidth) * 3;
  // A width of 5 gives 15 row bytes padded to a stride of 16; a width of 4 gives 12 and 12.
  const std::size_t stride = (rowBytes + 3) / 4 * 4;
  const std::size_t rows = static_cast<std::size_t>(fileHeight);
  // The height is at least 1 here, so rows - 1 cannot wrap. With width 5 and height 3 this needs
  // 16 * 2 + 15 = 47 bytes.
  const std::size_t needed = stride * (rows - 1) + rowBytes;
  // The offset is compared first, so the subtraction cannot wrap.
  if (offset > bytes.size() || bytes.size() - offset < needed) {
    return Reject(path, "ends before its pixel rows");
  }
  const unsigned char* data = header + offset;

  ReadResult<DecodedImage> read;
  DecodedImage& image = read.value;
  image.pixels.resize(rowBytes * rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const unsigned char* source = data + row * stride;
    // Each row is copied without its padding, and the row order stays as in the file.
    std::copy(source, source + rowBytes, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
  }
  image.width = static_cast<unsigned>(fileWidth);
  image.height = static_cast<unsigned>(fileHeight);
  return read;
}
