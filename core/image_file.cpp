#include "core/image_file.h"

#include <lodepng.h>

#include "core/bmp_file.h"
#include "core/diagnostics.h"
#include "core/file_limits.h"
#include "platform/content_file.h"

namespace {

// The most bytes the rows of a width x height picture of bitsPerPixel inflate to: its pixels, and
// for each row of each of interlacing's passes (fewer than 2 x height + 7 rows) a filter byte and
// a byte partly filled.
std::size_t RowBytesBound(unsigned width, unsigned height, unsigned bitsPerPixel) {
  return (static_cast<std::size_t>(width) * height * bitsPerPixel + 7) / 8 +
         2 * (2 * static_cast<std::size_t>(height) + 7);
}

}  // namespace

bool DecodePngFile(const std::string& path, DecodedImage& image, std::string& error) {
  image = DecodedImage();
  std::string bytes;
  if (!Platform::ReadContentFile(path, MAX_IMAGE_FILE_BYTES, bytes, error)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  lodepng::State state;
  unsigned width = 0;
  unsigned height = 0;
  unsigned decodeError = lodepng_inspect(&width, &height, &state, data, bytes.size());
  if (decodeError == 0) {
    error = PictureSidesProblem(width, height);
    if (!error.empty()) return false;
    // Rows that inflate past what the sides hold make the picture broken; without a stop, a few
    // megabytes of such rows would be inflated to gigabytes first.
    state.decoder.zlibsettings.max_output_size = RowBytesBound(width, height, lodepng_get_bpp(&state.info_png.color));
    // The game reads no text from pictures: each text chunk could inflate to 16 MB, and a file
    // could hold thousands.
    state.decoder.read_text_chunks = 0;
    decodeError = lodepng::decode(image.pixels, image.width, image.height, state, data, bytes.size());
  }
  if (decodeError == 0) return true;
  image = DecodedImage();
  error = lodepng_error_text(decodeError);
  return false;
}

ReadResult<DecodedImage> LoadPngFile(const std::string& path) {
  ReadResult<DecodedImage> read;
  std::string error;
  if (!DecodePngFile(path, read.value, error)) {
    read.problems.push_back(
        {Diagnostics::Severity::ERROR, "PNG", "ERROR: PNG " + path + ": " + error + "; using an empty image"});
  }
  return read;
}

ReadResult<DecodedImage> LoadImagePixels(const ResourceFile& file) {
  if (file.extension == "bmp") return LoadBmp(file.fullPath);
  if (file.extension == "png") return LoadPngFile(file.fullPath);
  return {};
}
