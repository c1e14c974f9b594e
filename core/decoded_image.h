#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_limits.h"

// Pixels as an image reader decoded them; no pixels and both sides 0 when the file could not be
// decoded.
struct DecodedImage {
  std::vector<unsigned char> pixels;
  unsigned width = 0;
  unsigned height = 0;
};

// Why a picture of width x height pixels, as its header tells them, is not decoded: a side longer
// than the largest texture the game draws. Empty when it may be decoded.
inline std::string PictureSidesProblem(std::int64_t width, std::int64_t height) {
  if (width <= MAX_TEXTURE_SIDE && height <= MAX_TEXTURE_SIDE) return {};
  return "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
         std::to_string(MAX_TEXTURE_SIDE) + " a side of the largest texture the game draws";
}
