#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

namespace EngineManagers {

// One character of a rasterised font, in whole pixels. Wider than bytes so that large sizes do
// not wrap.
struct Glyph {
  std::uint16_t code = 0;  // 32..126
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t advance = 0;
  std::int32_t bearingX = 0;
  // From the baseline up to the top of the bitmap.
  std::int32_t bearingY = 0;
  // Left column and top row (always 0) of the glyph in the font image.
  std::int32_t textureX = 0;
  std::int32_t textureY = 0;
};

// One font at one pixel size with its single-channel glyph texture.
struct FontRecord {
  std::string name;
  // Also the line height.
  int pixelSize = 0;
  std::vector<Glyph> glyphs;
  GLuint texture = 0;  // 0 until made
  int textureWidth = 0;
  int textureHeight = 0;
};

}  // namespace EngineManagers
