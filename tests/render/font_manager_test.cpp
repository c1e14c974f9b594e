/*
 * Tests FontManager's cache of one FontRecord per name and pixel size, built from the
 * FontWrapper's bitmap and uploaded as an OpenGL texture in GlContextTest's context. The fixture
 * starts the wrapper before each test and shuts the manager down before the wrapper. ListFonts
 * points the resource tree at a folder with or without arial; Get wraps GetFont so each call's
 * printed lines are kept apart. Texture contents are read back and compared byte for byte with a
 * bitmap the wrapper builds directly.
 */
#include "render/font_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "render/font_wrapper.h"

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/gl_context_test.h"
#include "tests/render/resource_root.h"
#include "tests/render/test_fonts.h"

using EngineManagers::FontBitmap;
using EngineManagers::FontManager;
using EngineManagers::FontRecord;
using EngineManagers::FontWrapper;

namespace {


// Reads level 0 as one red byte per texel; pack alignment 1 keeps rows of widths not divisible by
// 4 unpadded so they fill exactly width * height bytes, and 4, GL's default, is restored after.
std::vector<unsigned char> ReadRedTexture(unsigned texture, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return pixels;
}

class FontManagerTest : public GlContextTest {
 protected:
  void SetUp() override {
    // The wrapper's start-up line is collected and dropped so it does not appear in a test's
    // printed lines.
    CollectLines();
    FontWrapper::Instance().StartUp();
    CollectedLines();
  }
  void TearDown() override {
    FontManager::Instance().ShutDown();
    FontWrapper::Instance().ShutDown();
  }

  // A resource tree whose "Fonts" holds arial (unless told otherwise).
  void ListFonts(bool withArial = true) {
    // Without arial the Fonts folder still exists but holds only a text file, so loading arial
    // fails.
    if (withArial) {
      std::filesystem::create_directories(folder.path / "Fonts");
      std::filesystem::copy_file(LIBERATION_SANS, folder.path / "Fonts" / "arial.ttf");
    } else {
      folder.Write("Fonts/readme.txt", "");
    }
    // The tree is built after the files are written, so the listing sees them.
    listing = std::make_unique<ScopedResourceRoot>(folder.path);
  }

  // Returns a reference into the manager's cache; printed holds only the lines of this one call.
  FontRecord& Get(int size, const std::string& name) {
    CollectLines();
    FontRecord& font = FontManager::Instance().GetFont(size, name);
    printed = CollectedLines();
    return font;
  }

  TempFolder folder;
  std::unique_ptr<ScopedResourceRoot> listing;
  std::string printed;
};

}  // namespace

TEST_F(FontManagerTest, EachNameAndSizeIsBuiltOnceAndUploadedWhole) {
  ListFonts();
  FontRecord& first = Get(20, "arial");
  FontRecord& again = Get(20, "arial");
  FontRecord& larger = Get(21, "arial");
  // The same name and size gives the same record; another size gives another record with its own
  // texture.
  EXPECT_EQ(&first, &again);
  EXPECT_NE(&first, &larger);
  ASSERT_NE(first.texture, 0u);
  EXPECT_NE(first.texture, larger.texture);
  EXPECT_EQ(first.name, "arial");
  EXPECT_EQ(first.pixelSize, 20);

  // A bitmap built directly by the wrapper for the same name and size is the reference for sizes,
  // glyph offsets and every texel.
  FontBitmap bitmap;
  bitmap.name = "arial";
  bitmap.pixelSize = 20;
  FontWrapper::Instance().LoadFont(bitmap);
  EXPECT_EQ(first.textureWidth, bitmap.imageWidth);
  EXPECT_EQ(first.textureHeight, bitmap.imageHeight);
  ASSERT_EQ(first.glyphs.size(), bitmap.glyphs.size());
  EXPECT_EQ(first.glyphs[33].textureX, bitmap.glyphs[33].textureX);
  EXPECT_EQ(ReadRedTexture(first.texture, first.textureWidth, first.textureHeight), bitmap.image);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The device remembers what unit 0 holds and skips binding it again, so a font made between two
// quads of one texture must leave that texture bound.
TEST_F(FontManagerTest, MakingAFontLeavesTheBoundTextureBound) {
  ListFonts();
  GLuint image = 0;
  glGenTextures(1, &image);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  // The font is built while the test's texture is bound to unit 0.
  Get(22, "arial");
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), image);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &image);
}

TEST_F(FontManagerTest, AMissingFontIsKeptUnderItsOwnNameWithArialsGlyphs) {
  ListFonts();
  // A name with no font file gets its own record, named as asked, holding arial's glyphs and
  // layout.
  const FontRecord& arial = Get(20, "arial");
  const FontRecord& missing = Get(20, "Gothic");
  EXPECT_EQ(missing.name, "Gothic");
  EXPECT_NE(&missing, &arial);
  ASSERT_EQ(missing.glyphs.size(), arial.glyphs.size());
  EXPECT_EQ(missing.glyphs.back().textureX, arial.glyphs.back().textureX);
  EXPECT_EQ(missing.textureWidth, arial.textureWidth);
}

TEST_F(FontManagerTest, AFontThatCannotBeOpenedStaysAnEmptyEntry) {
  ListFonts(false);
  // The Fonts folder has no arial, so building fails with a loading error line.
  FontRecord& broken = Get(20, "arial");
  EXPECT_EQ(printed.rfind("Font: Loading ERROR: arial: ", 0), 0u) << printed;
  EXPECT_TRUE(broken.glyphs.empty());
  EXPECT_EQ(broken.textureWidth, 0);
  EXPECT_EQ(broken.textureHeight, 0);
  // The second request returns the same empty record and prints nothing, so a failed build is
  // cached rather than tried again.
  EXPECT_EQ(&Get(20, "arial"), &broken);
  EXPECT_EQ(printed, "");  // not rebuilt
}

TEST_F(FontManagerTest, AfterClearingTheSameRequestBuildsAgain) {
  ListFonts();
  Get(20, "arial");
  // Clearing drops the cached records, so the next request builds a new texture; 95 glyphs are the
  // printable characters 32 to 126.
  FontManager::Instance().ClearFonts();
  const FontRecord& rebuilt = Get(20, "arial");
  EXPECT_NE(rebuilt.texture, 0u);
  EXPECT_TRUE(glIsTexture(rebuilt.texture));
  EXPECT_EQ(rebuilt.glyphs.size(), 95u);
}
