#pragma once

// TrueType fonts shaped to cost a rasteriser that trusts them: a real font with a few bytes of its
// tables changed.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

namespace font_shapes {

inline std::uint32_t ReadBig(const std::string& font, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value = value << 8 | static_cast<unsigned char>(font[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

inline void WriteBig(std::string& font, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) {
    font[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
  }
}

// Where the table tagged `tag` begins in the font; 0 when it has none.
inline std::size_t TableAt(const std::string& font, const std::string& tag) {
  const std::uint32_t tables = ReadBig(font, 4, 2);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * std::size_t{i};
    if (font.compare(entry, 4, tag) == 0) return ReadBig(font, entry + 8, 4);
  }
  return 0;
}

// The font with its em (the `head` table's unitsPerEm) made `units` font units: every glyph and
// advance then measures 2048 / units times as many pixels at a size.
inline std::string WithUnitsPerEm(std::string font, std::uint16_t units) {
  WriteBig(font, TableAt(font, "head") + 18, units, 2);
  return font;
}

// The font with the bounding box of all its glyphs (the `head` table's) claiming the most a font
// can, -32768 to 32767 units both ways; its glyphs are as they were.
inline std::string WithHugeBoundingBox(std::string font) {
  const std::size_t head = TableAt(font, "head");
  for (std::size_t field = 0; field < 4; ++field) {
    WriteBig(font, head + 36 + 2 * field, field < 2 ? 0x8000u : 0x7FFFu, 2);
  }
  return font;
}

// The font with the glyph of `code` made a triangle of 30,000 font units a side (14.6 ems in a font
// of 2048 units to the em), written over the glyph's own outline; its advance is as it was.
inline std::string WithHugeGlyph(std::string font, char code) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_UInt glyph = 0;
  if (FT_Init_FreeType(&library) == 0 &&
      FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.data()), static_cast<FT_Long>(font.size()), 0,
                         &face) == 0) {
    glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    FT_Done_Face(face);
  }
  if (library != nullptr) FT_Done_FreeType(library);
  if (glyph == 0) return {};
  // Where the glyph's outline lies: the `loca` table's entry, of 16 bits (halved) or 32.
  const bool longOffsets = ReadBig(font, TableAt(font, "head") + 50, 2) == 1;
  const std::size_t loca = TableAt(font, "loca");
  const std::size_t at = TableAt(font, "glyf") + (longOffsets ? ReadBig(font, loca + 4 * std::size_t{glyph}, 4)
                                                              : 2 * ReadBig(font, loca + 2 * std::size_t{glyph}, 2));
  // One contour of three points on the curve, each coordinate a 16-bit step from the last.
  const std::uint32_t fields[] = {1, 0, 0, 30000, 30000, 2, 0};
  std::size_t write = at;
  for (std::uint32_t field : fields) {
    WriteBig(font, write, field, 2);
    write += 2;
  }
  for (int point = 0; point < 3; ++point) font[write++] = '\x01';
  const std::uint32_t steps[] = {0, 30000, static_cast<std::uint16_t>(-30000), 0, 0, 30000};
  for (std::uint32_t step : steps) {
    WriteBig(font, write, step, 2);
    write += 2;
  }
  return font;
}

}  // namespace font_shapes
