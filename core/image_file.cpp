#include "core/image_file.h"

#include <lodepng.h>

#include "core/bmp_file.h"
#include "core/diagnostics.h"

ReadResult<DecodedImage> LoadPngFile(const std::string& path) {
  ReadResult<DecodedImage> read;
  DecodedImage& image = read.value;
  const unsigned error = lodepng::decode(image.pixels, image.width, image.height, path);
  if (error != 0) {
    image = DecodedImage();
    read.problems.push_back({Diagnostics::Severity::ERROR, "PNG",
                             "ERROR: PNG " + path + ": " + lodepng_error_text(error) + "; using an empty image"});
  }
  return read;
}

ReadResult<DecodedImage> LoadImagePixels(const ResourceFile& file) {
  if (file.extension == "bmp") return LoadBmp(file.fullPath);
  if (file.extension == "png") return LoadPngFile(file.fullPath);
  return {};
}
