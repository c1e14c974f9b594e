#include "core/image_file.h"

#include <lodepng.h>

#include "core/bmp_file.h"
#include "core/diagnostics.h"
#include "core/file_limits.h"
#include "platform/content_file.h"

bool DecodePngFile(const std::string& path, DecodedImage& image, std::string& error) {
  image = DecodedImage();
  std::string bytes;
  if (!Platform::ReadContentFile(path, MAX_IMAGE_FILE_BYTES, bytes, error)) return false;
  const unsigned decodeError = lodepng::decode(image.pixels, image.width, image.height,
                                               reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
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
