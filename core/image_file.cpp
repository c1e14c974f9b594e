#include "core/image_file.h"

#include <lodepng.h>

#include "core/bmp_file.h"
#include "core/diagnostics.h"

std::vector<unsigned char> LoadPngFile(const std::string& path, unsigned& width,
                                       unsigned& height) {
  std::vector<unsigned char> pixels;
  unsigned error = lodepng::decode(pixels, width, height, path);
  if (error != 0) {
    Diagnostics::Error("PNG") << "ERROR: PNG " << path << ": " << lodepng_error_text(error) << "; using an empty image";
    pixels.clear();
  }
  return pixels;
}

std::vector<unsigned char> LoadImagePixels(const ResourceFile& file, unsigned& width,
                                           unsigned& height) {
  if (file.extension == "bmp") return LoadBmp(file.fullPath, width, height);
  if (file.extension == "png") return LoadPngFile(file.fullPath, width, height);
  return {};
}
