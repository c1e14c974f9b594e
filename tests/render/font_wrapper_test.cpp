#include "render/font_wrapper.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/font_shapes.h"
#include "tests/render/resource_root.h"
#include "tests/render/test_fonts.h"

using EngineManagers::FontBitmap;
using EngineManagers::FontWrapper;
using EngineManagers::Glyph;

namespace {


// A bitmap font of 8 pixels with only the space and "A", whose one-bit rows are padded to a byte.
const char* const TINY_BDF = R"(STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 6 8 0 -1
STARTPROPERTIES 4
PIXEL_SIZE 8
FONT_ASCENT 7
FONT_DESCENT 1
CHARSET_REGISTRY "ISO10646"
ENDPROPERTIES
CHARS 2
STARTCHAR space
ENCODING 32
SWIDTH 750 0
DWIDTH 6 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 6 0
BBX 5 3 0 0
BITMAP
20
50
88
ENDCHAR
ENDFONT
)";

class FontWrapperTest : public testing::Test {
 protected:
  void SetUp() override {
    CollectLines();
    ASSERT_EQ(FontWrapper::Instance().StartUp(), 0);
    EXPECT_EQ(CollectedLines(), "Font: Successful loading!\n");
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
  }
  void TearDown() override {
    FT_Done_FreeType(library);
    FontWrapper::Instance().ShutDown();
  }

  FontBitmap Rasterise(const std::string& path, int size, std::string* printed = nullptr) {
    FontBitmap bitmap;
    CollectLines();
    FontWrapper::Instance().RasteriseFont(path, "test", size, bitmap);
    const std::string out = CollectedLines();
    if (printed != nullptr) *printed = out;
    return bitmap;
  }

  FT_Library library = nullptr;
};

// Checks every glyph and the image against FreeType's own answers for the same font and size.
void ExpectMatchesFreeType(FT_Library library, const char* path, int size,
                           const FontBitmap& bitmap) {
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, path, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
  long largestWidth = 0;
  long largestHeight = 0;
  for (FT_ULong code = 32; code <= 126; ++code) {
    ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER), 0);
    largestWidth = std::max({largestWidth, face->glyph->metrics.width >> 6,
                             static_cast<long>(face->glyph->bitmap.width)});
    largestHeight = std::max({largestHeight, face->glyph->metrics.height >> 6,
                              static_cast<long>(face->glyph->bitmap.rows)});
  }
  EXPECT_EQ(bitmap.imageWidth, (largestWidth + 12) * 94);
  EXPECT_EQ(bitmap.imageHeight, largestHeight + 12);
  ASSERT_EQ(bitmap.image.size(), static_cast<size_t>(bitmap.imageWidth) * bitmap.imageHeight);
  ASSERT_EQ(bitmap.glyphs.size(), 95u);

  int pen = 0;
  for (const Glyph& glyph : bitmap.glyphs) {
    SCOPED_TRACE(static_cast<char>(glyph.code));
    ASSERT_EQ(FT_Load_Char(face, glyph.code, FT_LOAD_RENDER), 0);
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    EXPECT_EQ(glyph.width, metrics.width >> 6);
    EXPECT_EQ(glyph.height, metrics.height >> 6);
    EXPECT_EQ(glyph.advance, metrics.horiAdvance >> 6);
    EXPECT_EQ(glyph.bearingX, metrics.horiBearingX >> 6);
    EXPECT_EQ(glyph.bearingY, metrics.horiBearingY >> 6);
    EXPECT_EQ(glyph.textureX, pen);
    EXPECT_EQ(glyph.textureY, 0);
    const FT_Bitmap& source = face->glyph->bitmap;
    // A glyph wider than its advance is partly covered by the next one.
    const unsigned shown = std::min<unsigned>(source.width, glyph.advance + 6);
    for (unsigned row = 0; row < source.rows; ++row) {
      for (unsigned column = 0; column < shown; ++column) {
        ASSERT_EQ(bitmap.image[row * bitmap.imageWidth + pen + column],
                  source.buffer[row * source.pitch + column]);
      }
    }
    pen += glyph.advance + 6;
  }
  FT_Done_Face(face);
}

}  // namespace

TEST_F(FontWrapperTest, GlyphsAndImageFollowFreeTypesMetrics) {
  const int sizes[] = {20, 21};
  for (int size : sizes) {
    SCOPED_TRACE(size);
    const FontBitmap bitmap = Rasterise(LIBERATION_SANS, size);
    ExpectMatchesFreeType(library, LIBERATION_SANS, size, bitmap);
    EXPECT_EQ(bitmap.glyphs.front().code, 32);
    EXPECT_EQ(bitmap.glyphs.front().textureX, 0);
    EXPECT_EQ(bitmap.glyphs[1].textureX, bitmap.glyphs[0].advance + 6);
  }
}

TEST_F(FontWrapperTest, LargeSizesKeepTheirMetricsAndStayInsideTheImage) {
  const FontBitmap bitmap = Rasterise(LIBERATION_SANS, 300);
  ExpectMatchesFreeType(library, LIBERATION_SANS, 300, bitmap);
  const auto widest = std::max_element(
      bitmap.glyphs.begin(), bitmap.glyphs.end(),
      [](const Glyph& a, const Glyph& b) { return a.width < b.width; });
  EXPECT_GT(widest->width, 127);
}

TEST_F(FontWrapperTest, AbsurdSizesAreCappedInsteadOfExhaustingMemory) {
  std::string printed;
  const FontBitmap bitmap = Rasterise(LIBERATION_SANS, 60000, &printed);
  EXPECT_NE(printed.find("Font: size 60000 of test is too large; 512 is used"), std::string::npos) << printed;
  ExpectMatchesFreeType(library, LIBERATION_SANS, 512, bitmap);
}

TEST_F(FontWrapperTest, CharactersWithoutAGlyphAreSkippedWithoutMovingThePen) {
  TempFolder folder;
  const std::string path = folder.Write("tiny.bdf", TINY_BDF);
  std::string printed;
  const FontBitmap bitmap = Rasterise(path, 8, &printed);
  ASSERT_EQ(bitmap.glyphs.size(), 2u);
  EXPECT_EQ(bitmap.glyphs[0].code, ' ');
  EXPECT_EQ(bitmap.glyphs[1].code, 'A');
  EXPECT_EQ(bitmap.glyphs[1].textureX, bitmap.glyphs[0].advance + 6);
  // Reported twice, once per pass.
  size_t reports = 0;
  for (size_t at = printed.find("Font: ERROR, couldn't load char B\n"); at != std::string::npos;
       at = printed.find("Font: ERROR, couldn't load char B\n", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 2u);

  // The one-bit rows of "A" (..#.. / .#.#. / #...#) arrive as full coverage.
  const int x = bitmap.glyphs[1].textureX;
  const int w = bitmap.imageWidth;
  const char* const rows[] = {"..#..", ".#.#.", "#...#"};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      SCOPED_TRACE(testing::Message() << row << "," << column);
      EXPECT_EQ(bitmap.image[row * w + x + column], rows[row][column] == '#' ? 255 : 0);
    }
  }
}

// A font as large as it tells (a real font made 64 GB, sparse) or a FIFO is refused before it is
// read, in one line; a file that cannot be opened, or is too large, is told as FreeType tells a font
// file it cannot open (error 1) and one that is no regular file (a FIFO, a folder) as a file of a
// format it does not know, each with the reason after it.
TEST_F(FontWrapperTest, FilesThatCannotBeOpenedOrSizedLeaveTheBitmapEmpty) {
  TempFolder folder;
  struct Case { std::string path; int size; std::string printed; };
  const std::string huge = WriteSparse(folder, "huge.ttf", ReadWholeFile(LIBERATION_SANS));
  const std::string pipe = MakeFifo(folder, "pipe.ttf");
  const std::string missing = (folder.path / "missing.ttf").string();
  const std::string inside = (folder.path / "folder.ttf").string();
  std::filesystem::create_directories(inside);
  const Case cases[] = {
      {folder.Write("text.ttf", "not a font"), 12, "Font: BAD FORMAT: test\n"},
      {missing, 12,
       "Font: Loading ERROR: test: 1: " + missing +
           ": it cannot be opened (No such file or directory); it has no glyphs\n"},
      {folder.Write("tiny.bdf", TINY_BDF), 13, "Font: Char size 13 ERROR: test : "},
      {huge, 12,
       "Font: Loading ERROR: test: 1: " + huge +
           ": it holds 64 GB, more than the 64 MB its kind may hold; it has no glyphs\n"},
      {pipe, 12, "Font: BAD FORMAT: test: " + pipe + ": it is not a regular file; it has no glyphs\n"},
      {inside, 12, "Font: BAD FORMAT: test: " + inside + ": it is a folder; it has no glyphs\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string printed;
    const FontBitmap bitmap = Rasterise(c.path, c.size, &printed);
    EXPECT_TRUE(bitmap.glyphs.empty());
    EXPECT_TRUE(bitmap.image.empty());
    EXPECT_EQ(bitmap.imageWidth, 0);
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
  }
}

// A glyph whose bitmap or advance would be larger than twice the size asked, and 4 pixels, is
// left out before it is rendered, and the font's one line says so; the rest of the font is as it
// was. Real fonts' glyphs need at most 1.38 times the size; a font whose em is 16 units (2048 in
// the real one) makes every glyph 128 times that. A bounding box that claims huge costs nothing.
TEST_F(FontWrapperTest, GlyphsLargerThanTheirSizeCanNeedAreLeftOutUnrendered) {
  const std::string font = ReadWholeFile(LIBERATION_SANS);
  struct Case {
    const char* label;
    std::string bytes;
    int size;
    // The one line; empty for none.
    std::string printed;
    // Glyphs kept; the image is the real font's when all are.
    std::size_t kept;
  };
  const Case cases[] = {
      {"an em of 16 units", font_shapes::WithUnitsPerEm(font, 16), 6,
       "Font: test: 95 glyphs at 6 pixels are larger than 16 pixels, the most one of that size can need (the first, "
       "\" \": 0 x 0 pixels, advance 213); they are left out\n",
       0},
      {"an em of 16 units, at 256 pixels", font_shapes::WithUnitsPerEm(font, 16), 256,
       "Font: test: 95 glyphs at 256 pixels are larger than 516 pixels, the most one of that size can need (the first, "
       "\" \": 0 x 0 pixels, advance 9104); they are left out\n",
       0},
      {"an em of 1 unit, which FreeType refuses", font_shapes::WithUnitsPerEm(font, 1), 20,
       "Font: Loading ERROR: test: 8\n", 0},
      {"one glyph 14.6 ems high", font_shapes::WithHugeGlyph(font, 'W'), 20,
       "Font: test: 1 glyph at 20 pixels is larger than 44 pixels, the most one of that size can need (\"W\": 294 x "
       "293 pixels, advance 19); it is left out\n",
       94},
      {"a bounding box claiming huge", font_shapes::WithHugeBoundingBox(font), 20, "", 95},
  };
  FT_Face real = nullptr;
  ASSERT_EQ(FT_New_Face(library, LIBERATION_SANS, 0, &real), 0);
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = folder.Write("shape.ttf", c.bytes);
    std::string printed;
    const FontBitmap bitmap = Rasterise(path, c.size, &printed);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(bitmap.glyphs.size(), c.kept);
    if (c.kept == 95) ExpectMatchesFreeType(library, LIBERATION_SANS, c.size, bitmap);
    ASSERT_EQ(FT_Set_Pixel_Sizes(real, 0, c.size), 0);
    const int bound = 2 * c.size + 4;
    for (const Glyph& glyph : bitmap.glyphs) {
      SCOPED_TRACE(static_cast<char>(glyph.code));
      // The glyphs kept are the real font's.
      ASSERT_EQ(FT_Load_Char(real, glyph.code, FT_LOAD_DEFAULT), 0);
      EXPECT_EQ(glyph.width, real->glyph->metrics.width >> 6);
      EXPECT_EQ(glyph.height, real->glyph->metrics.height >> 6);
      EXPECT_EQ(glyph.advance, real->glyph->metrics.horiAdvance >> 6);
      EXPECT_LE(glyph.width, bound);
      EXPECT_LE(glyph.height, bound);
    }
    EXPECT_LE(bitmap.imageHeight, bound + 12);
    EXPECT_LE(bitmap.imageWidth, (bound + 12) * 95);
  }
  FT_Done_Face(real);
}

TEST_F(FontWrapperTest, FontsAreFoundInFontsAndArialStandsInForMissingOnes) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path / "Fonts");
  std::filesystem::copy_file(LIBERATION_SANS, folder.path / "Fonts" / "arial.ttf");
  std::filesystem::copy_file(folder.path / "Fonts" / "arial.ttf", folder.path / "Fonts" / "Serif.ttf");
  ScopedResourceRoot listing(folder.path);
  const std::string arialPath = (folder.path / "Fonts" / "arial.ttf").string();

  struct Case { const char* name; int size; int expectedSize; };
  const Case cases[] = {{"Serif", 20, 20}, {"nosuch", 21, 21}, {"", 20, 12}, {"Serif", 0, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.size);
    FontBitmap bitmap;
    bitmap.name = c.name;
    bitmap.pixelSize = c.size;
    CollectLines();
    FontWrapper::Instance().LoadFont(bitmap);
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_EQ(bitmap.name, c.name);
    EXPECT_EQ(bitmap.pixelSize, c.size);
    ExpectMatchesFreeType(library, arialPath.c_str(), c.expectedSize, bitmap);
  }
}

TEST_F(FontWrapperTest, WithoutArialAMissingFontReportsTheFallbacksFailure) {
  TempFolder folder;
  folder.Write("Fonts/readme.txt", "");
  ScopedResourceRoot listing(folder.path);
  FontBitmap bitmap;
  bitmap.name = "nosuch";
  bitmap.pixelSize = 20;
  CollectLines();
  FontWrapper::Instance().LoadFont(bitmap);
  const std::string printed = CollectedLines();
  // FreeType's error for a font file it cannot open, 1, with the reason after it.
  EXPECT_EQ(printed, "Font: Loading ERROR: arial: 1: no font file; it has no glyphs\n");
  EXPECT_TRUE(bitmap.glyphs.empty());
}
