#pragma once

#include <vector>

// Pixels as an image reader decoded them; no pixels and both sides 0 when the file could not be
// decoded.
struct DecodedImage {
  std::vector<unsigned char> pixels;
  unsigned width = 0;
  unsigned height = 0;
};
