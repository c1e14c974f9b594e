#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

namespace EngineManagers {

// One character of a font, in whole pixels.
struct Glyph {
  std::uint16_t code = 0;
  std::int8_t width = 0;
  std::int8_t height = 0;
  std::int8_t advance = 0;
  std::int8_t bearingX = 0;
  // From the baseline up to the top of the bitmap.
  std::int8_t bearingY = 0;
  // Left column and top row of the glyph in the font image.
  std::uint16_t textureX = 0;
  std::int8_t textureY = 0;
};

// One font at one pixel size with its single-channel glyph texture.
struct FontRecord {
  std::string name;
  // Also the line height.
  int pixelSize = 0;
  std::vector<Glyph> glyphs;
  GLuint texture = 0;
  int textureWidth = 0;
  int textureHeight = 0;
};

}  // namespace EngineManagers
