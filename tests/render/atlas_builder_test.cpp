/*
 * Tests the atlas builder and reader under a GL context. BuildAtlasPages packs PNG sources into
 * pages, uploads each page as a texture, and writes a page file (an 8-byte little-endian width and
 * height, then RGBA rows) and an XML description. ReadAtlasPages loads those files back, and
 * FindImage and FindAtlasPage look up the result. Test images whose pixels all differ let each
 * placement be checked pixel by pixel, both in the texture read back from GL and in the written
 * file. Later fixtures start a whole graphics device on its own resource tree and check that the
 * first start packs, the next start reads, and a cache that disagrees with itself or was left half
 * written is packed again.
 */
#include "render/atlas_builder.h"

#include <gtest/gtest.h>

#include <lodepng.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/file_write_time.h"
#include "core/resource_manager.h"
#include "render/atlas_description.h"
#include "tests/core/collected_lines.h"
#include "tests/core/picture_shapes.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/gl_context_test.h"
#include "tests/render/render_fixture.h"

using L_Math::Rect;

namespace {

// Pixels are RGBA, four bytes each, row by row from the image's top.
struct Image {
  std::string name;
  unsigned width;
  unsigned height;
  std::vector<unsigned char> pixels;
};

// An image whose every pixel differs from its neighbours and from other images' pixels.
Image MakeImage(const std::string& name, unsigned width, unsigned height, unsigned seed) {
  // size_t{width} makes the byte count be computed in size_t rather than unsigned.
  Image image{name, width, height, std::vector<unsigned char>(size_t{width} * height * 4)};
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      unsigned char* p = &image.pixels[(size_t{y} * width + x) * 4];
      // Channels wrap modulo 256 through the casts; for x 1, y 2 and seed 1 the pixel is (8, 29,
      // 31, 252).
      p[0] = static_cast<unsigned char>(x * 7 + seed);
      p[1] = static_cast<unsigned char>(y * 13 + seed * 3);
      p[2] = static_cast<unsigned char>(seed * 31);
      // Alpha stays between 249 and 255, so no pixel is fully transparent.
      p[3] = static_cast<unsigned char>(255 - (x + y) % 7);
    }
  }
  return image;
}

// Every pixel of the image, at its rectangle of a page image whose rows start at the texture's
// first row, equals the source.
void ExpectImageOnPage(const std::vector<unsigned char>& page, unsigned pageWidth,
                       unsigned pageHeight, const Rect& rect, const Image& image) {
  // Rect coordinates are page pixels with y growing upward, so top is above bottom and the height
  // is top minus bottom.
  ASSERT_EQ(rect.right - rect.left, static_cast<float>(image.width));
  ASSERT_EQ(rect.top - rect.bottom, static_cast<float>(image.height));
  const unsigned left = static_cast<unsigned>(rect.left);
  // rect.top is measured from the page's bottom, so the image's first row is pageHeight - top rows
  // into the buffer; on a 64-high page, top 64 gives row 0 and top 53 gives row 11.
  const unsigned firstRow = pageHeight - static_cast<unsigned>(rect.top);
  for (unsigned y = 0; y < image.height; ++y) {
    for (unsigned x = 0; x < image.width; ++x) {
      const unsigned char* expected = &image.pixels[(size_t{y} * image.width + x) * 4];
      const unsigned char* actual = &page[((size_t{firstRow} + y) * pageWidth + left + x) * 4];
      // ASSERT stops at the first differing pixel rather than reporting every one.
      ASSERT_TRUE(std::equal(expected, expected + 4, actual))
          << image.name << " pixel (" << x << ", " << y << ")";
    }
  }
}

// The pixels of a page file (its width and height, then its rows); empty when it holds none.
std::vector<unsigned char> ReadPageFile(const std::string& path, unsigned& width, unsigned& height) {
  const std::string contents = ReadWholeFile(path);
  width = height = 0;
  // Too short to hold a header: empty, with both sizes 0.
  if (contents.size() < 8) return {};
  const auto number = [&contents](size_t at) {
    unsigned value = 0;
    // Little-endian: byte i is shifted left by 8 * i, so the bytes 00 02 00 00 give 512.
    for (size_t i = 0; i < 4; ++i) value |= static_cast<unsigned>(static_cast<unsigned char>(contents[at + i])) << (8 * i);
    return value;
  };
  width = number(0);
  height = number(4);
  // The pixel bytes must fill the header's size exactly. On a mismatch the result is empty, but
  // width and height keep the header's values.
  if (contents.size() != 8 + size_t{width} * height * 4) return {};
  return std::vector<unsigned char>(contents.begin() + 8, contents.end());
}

// Writes a page file as the builder does.
void WritePageFile(const std::string& path, const std::vector<unsigned char>& pixels, unsigned width, unsigned height) {
  // The same header as ReadPageFile reads. The pixels are written as given, so a test can make a
  // header that disagrees with the bytes after it.
  std::string contents(8, '\0');
  for (size_t i = 0; i < 4; ++i) {
    contents[i] = static_cast<char>((width >> (8 * i)) & 0xFFu);
    contents[4 + i] = static_cast<char>((height >> (8 * i)) & 0xFFu);
  }
  contents.append(pixels.begin(), pixels.end());
  // Creates the parent folders so a page can be written where none was built.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

// Pages in these tests are no larger than their images need.
constexpr uint32_t TEST_PAGE_SIZE = 512;

// Reads level 0 of the texture as RGBA bytes. The caller's width and height must match the
// texture's, since glGetTexImage fills the whole level into the buffer.
std::vector<unsigned char> ReadTexture(unsigned texture, unsigned width, unsigned height) {
  std::vector<unsigned char> pixels(size_t{width} * height * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return pixels;
}

class AtlasBuilderTest : public GlContextTest {
 protected:
  // Releases whatever pages a test built or read into `pages`; pages read into other vectors must
  // be released by the test itself.
  void TearDown() override { ReleaseAtlasPages(pages); }

  // Writes the image as a PNG under Textures and describes it as a source that is not marked
  // modified.
  ResourceFile WriteSource(const Image& image) {
    const std::string path = (folder.path / "Textures" / (image.name + ".png")).string();
    std::filesystem::create_directories(folder.path / "Textures");
    EXPECT_EQ(lodepng::encode(path, image.pixels, image.width, image.height), 0u);
    return ResourceFile{1, image.name, "png", "/Textures/", path, false};
  }

  // Returns the lines printed while building. expectWritten is what BuildAtlasPages must return:
  // false when the page files cannot be written.
  std::string Build(const std::vector<ResourceFile>& sources, bool expectWritten = true) {
    CollectLines();
    // TEST_PAGE_SIZE bounds each page in place of the game's page size.
    EXPECT_EQ(BuildAtlasPages(sources, atlasFolder(), pages, TEST_PAGE_SIZE), expectWritten);
    return CollectedLines();
  }
  std::string atlasFolder() const { return (folder.path / "Atlases").string(); }

  TempFolder folder;
  std::vector<AtlasPage> pages;
};

}  // namespace

TEST_F(AtlasBuilderTest, BuiltPagesHoldEveryImageAndAreReadBackAtTheNextStart) {
  const std::vector<Image> images = {MakeImage("Door", 100, 50, 1), MakeImage("Wall", 100, 50, 2),
                                     MakeImage("Bar", 200, 10, 3), MakeImage("a", 3, 5, 4)};
  std::vector<ResourceFile> sources;
  // Sources are handled from the last to the first.
  for (auto image = images.rbegin(); image != images.rend(); ++image) {
    sources.push_back(WriteSource(*image));
  }
  // The front source is "a", the last one handled; it alone is marked modified, so it prints its
  // write time while Door prints "No modification".
  sources.front().modified = true;
  DateTime modifiedAt;
  // The expected time is the file's write time as GetFileWriteTime reads it, streamed the same way
  // the builder prints it.
  ASSERT_TRUE(GetFileWriteTime(sources.front(), modifiedAt));
  std::ostringstream time;
  time << modifiedAt;
  const std::string printed = Build(sources);
  // rfind with position 0 matches only at the start, so the output must begin with these lines.
  EXPECT_EQ(printed.rfind("Graphics: Begin processing atlases\nGraphics: Processing: Door\n"
                          "No modification\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("Graphics: Processing: a\nTime modified: " + time.str() + "\n"),
            std::string::npos) << printed;
  EXPECT_NE(printed.find("Graphics: Creating atlas 0\n"), std::string::npos);
  EXPECT_NE(printed.find("Graphics: Subimaged Door0\n"), std::string::npos);
  EXPECT_NE(printed.find("Graphics: Created atlases!\n"), std::string::npos);

  ASSERT_EQ(pages.size(), 1u);
  const AtlasPage& built = pages[0];
  EXPECT_EQ(built.pageId, 0);
  EXPECT_EQ(built.itemCount, 4);
  // No packing tree is kept on a finished page.
  EXPECT_FALSE(built.packingTree);
  // Packed from the top-left corner into 403 x 50 pixels, then cut down to 512 x 64.
  EXPECT_EQ(built.rectangles.at("Door"), (Rect{0, 64, 100, 14}));
  EXPECT_EQ(built.rectangles.at("Wall"), (Rect{100, 64, 200, 14}));
  EXPECT_EQ(built.rectangles.at("Bar"), (Rect{200, 64, 400, 54}));
  // "a" sits under Bar, whose bottom is 54, taking rows 53 down to 48; the widest extent is Bar's
  // right edge at 400 plus 3, giving 403.
  EXPECT_EQ(built.rectangles.at("a"), (Rect{200, 53, 203, 48}));
  EXPECT_EQ(built.width, 512u);
  EXPECT_EQ(built.height, 64u);

  const std::vector<unsigned char> texture = ReadTexture(built.texture, 512, 64);
  unsigned width = 0;
  unsigned height = 0;
  // Page files are named Atlas followed by the page id.
  const std::vector<unsigned char> written = ReadPageFile(atlasFolder() + "/Atlas0.rgba", width, height);
  ASSERT_EQ(width, 512u);
  ASSERT_EQ(height, 64u);
  ASSERT_EQ(written.size(), 512u * 64u * 4u);
  for (const Image& image : images) {
    SCOPED_TRACE(image.name);
    ExpectImageOnPage(texture, 512, 64, built.rectangles.at(image.name), image);
    // The texture and the written file must hold the same layout, first row at the page's top.
    ExpectImageOnPage(written, 512, 64, built.rectangles.at(image.name), image);
  }

  // The description lists the images in byte order of their names: capitals first.
  const std::optional<AtlasDescription> stored = ReadAtlasDescription(atlasFolder() + "/Atlas0.xml").value;
  ASSERT_TRUE(stored.has_value());
  const AtlasDescription& description = *stored;
  ASSERT_EQ(description.items.size(), 4u);
  // "Bar" < "Door" < "Wall" < "a" in byte order, so Bar comes first and "a" last.
  EXPECT_EQ(description.items[0].name, "Bar");
  EXPECT_EQ(description.items[3].name, "a");

  std::vector<AtlasPage> read;
  // The rectangles read back must come from the description beside the page file, since the page
  // file holds only the size and the pixels.
  ReadAtlasPages({atlasFolder() + "/Atlas0.rgba"}, read);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].pageId, 0);
  EXPECT_EQ(read[0].itemCount, 4);
  EXPECT_EQ(read[0].width, 512u);
  EXPECT_EQ(read[0].height, 64u);
  EXPECT_EQ(read[0].rectangles, built.rectangles);
  const std::vector<unsigned char> readTexture = ReadTexture(read[0].texture, 512, 64);
  for (const Image& image : images) {
    SCOPED_TRACE(image.name);
    ExpectImageOnPage(readTexture, 512, 64, read[0].rectangles.at(image.name), image);
  }
  // These pages are not in `pages`, so TearDown would not release them.
  ReleaseAtlasPages(read);
}

TEST_F(AtlasBuilderTest, AnImageLargerThanAPageOpensAnEmptySecondPage) {
  // Huge is TEST_PAGE_SIZE + 1 wide, one pixel wider than a page.
  const std::string printed = Build({WriteSource(MakeImage("Huge", TEST_PAGE_SIZE + 1, 10, 5))});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].pageId, 1);
  // Huge is placed on neither page, yet a second page, id 1, is opened and written.
  EXPECT_EQ(pages[0].itemCount + pages[1].itemCount, 0);
  EXPECT_TRUE(std::filesystem::exists(atlasFolder() + "/Atlas1.rgba"));
  // A page without images keeps one pixel.
  EXPECT_EQ(pages[1].width * pages[1].height, 1u);
  const std::optional<AtlasDescription> stored = ReadAtlasDescription(atlasFolder() + "/Atlas1.xml").value;
  ASSERT_TRUE(stored.has_value());
  const AtlasDescription& description = *stored;
  // The empty page still gets a description with its id and no items.
  EXPECT_EQ(description.pageId, 1);
  EXPECT_EQ(description.itemCount, 0);
  EXPECT_TRUE(description.items.empty());
}

TEST_F(AtlasBuilderTest, EachSourceIsLoadedFromItsOwnFile) {
  const Image door = MakeImage("Door", 4, 4, 10);
  // Same name, another folder, another size and other pixels.
  const Image oldDoor = MakeImage("Door", 8, 8, 11);
  const ResourceFile first = WriteSource(door);
  const std::string oldPath = (folder.path / "Textures" / "Old" / "Door.png").string();
  std::filesystem::create_directories(folder.path / "Textures" / "Old");
  ASSERT_EQ(lodepng::encode(oldPath, oldDoor.pixels, 8, 8), 0u);
  // The later source is handled first; the earlier one's placement then replaces it.
  Build({first, ResourceFile{2, "Door", "png", "/Textures/Old/", oldPath, false}});
  ASSERT_EQ(pages.size(), 1u);
  // Both sources count toward itemCount, though the page maps "Door" to a single rectangle.
  EXPECT_EQ(pages[0].itemCount, 2);
  // The rectangle left for Door must hold the 4 x 4 image from the first source's own file, not
  // the 8 x 8 one.
  ExpectImageOnPage(ReadTexture(pages[0].texture, pages[0].width, pages[0].height), pages[0].width,
                    pages[0].height, pages[0].rectangles.at("Door"), door);
}

// As is a texture as large as it tells (64 GB, sparse) or a FIFO, neither of which is read, and a
// picture larger than the largest texture, which is not decoded (and opens no page). Each is told
// in the image reader's own line, printed once in a run: the texture loader, meeting the file
// again, tells no more.
TEST_F(AtlasBuilderTest, UndecodablePngsAreSkippedWithALine) {
  // A file named .png holding plain text, which no decoder accepts.
  const std::string broken = folder.Write("Textures/Broken.png", "not a png");
  const ResourceFile good = WriteSource(MakeImage("Good", 4, 4, 6));
  const std::string huge = WriteSparse(folder, "Textures/Huge.png", ReadWholeFile(good.fullPath));
  const std::string pipe = MakeFifo(folder, "Textures/Pipe.png");
  const std::string wide = folder.Write("Textures/Wide.png", picture_shapes::PngOfZeros(ATLAS_PAGE_SIZE + 1, 1));
  // The helpers give an empty path when they cannot make the file; this stops the test before
  // building on a missing source.
  ASSERT_FALSE(huge.empty());
  ASSERT_FALSE(pipe.empty());
  const std::string printed = Build({good, ResourceFile{2, "Broken", "png", "/Textures/", broken, true},
                                     ResourceFile{3, "Huge", "png", "/Textures/", huge, true},
                                     ResourceFile{4, "Pipe", "png", "/Textures/", pipe, true},
                                     ResourceFile{5, "Wide", "png", "/Textures/", wide, true}});
  const std::string lines[] = {
      "ERROR: PNG " + broken + ": ",
      "ERROR: PNG " + huge + ": it holds 64 GB, more than the 130 MB its kind may hold; using an empty image\n",
      "ERROR: PNG " + pipe + ": it is not a regular file; using an empty image\n",
      "ERROR: PNG " + wide +
          ": it is 4097 x 1 pixels, more than the 4096 a side of the largest texture the game draws; using an empty "
          "image\n"};
  for (const std::string& line : lines) EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].itemCount, 1);
  // Only Good is placed; FindRect gives nullptr for a name no rectangle has.
  EXPECT_EQ(pages[0].FindRect("Broken"), nullptr);
  EXPECT_EQ(pages[0].FindRect("Huge"), nullptr);
  EXPECT_EQ(pages[0].FindRect("Pipe"), nullptr);
  EXPECT_EQ(pages[0].FindRect("Wide"), nullptr);
}

TEST_F(AtlasBuilderTest, AFailedWriteIsReportedAndThePagesStayUsable) {
  // A file where the atlas folder should be: nothing can be written below it.
  folder.Write("Atlases", "in the way");
  const Image image = MakeImage("Door", 8, 8, 7);
  // false: BuildAtlasPages must report that its files were not written.
  const std::string printed = Build({WriteSource(image)}, false);
  EXPECT_NE(printed.find("Could not write atlas image"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Could not write atlas description"), std::string::npos) << printed;
  ASSERT_EQ(pages.size(), 1u);
  // The page is still uploaded and draws its image although nothing was saved.
  ASSERT_NE(pages[0].texture, 0u);
  ExpectImageOnPage(ReadTexture(pages[0].texture, pages[0].width, pages[0].height), pages[0].width,
                    pages[0].height, pages[0].rectangles.at("Door"), image);
}

TEST_F(AtlasBuilderTest, EachAtlasFileIsReplacedWholeNotRewrittenInPlace) {
  // Earlier pages, each with a second name outside the folder: a file rewritten in place would
  // change under that name too, a file replaced whole leaves it as it was.
  struct Case {
    const char* file;
    const char* earlier;
  };
  const Case cases[] = {{"Atlas0.rgba", "an earlier page"}, {"Atlas0.xml", "<Atlas AtlasID=\"9\"/>"}};
  for (const Case& c : cases) {
    const std::string path = folder.Write("Atlases/" + std::string(c.file), c.earlier);
    // A hard link gives the same file a second name outside the atlas folder.
    std::filesystem::create_hard_link(path, folder.path / (std::string("earlier-") + c.file));
  }
  const Image image = MakeImage("Door", 8, 8, 13);
  Build({WriteSource(image)});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The linked name still holds the earlier content, so the atlas path now names a new file
    // rather than the old file rewritten.
    EXPECT_EQ(ReadWholeFile((folder.path / (std::string("earlier-") + c.file)).string()), c.earlier);
  }
  unsigned width = 0;
  unsigned height = 0;
  const std::vector<unsigned char> written = ReadPageFile(atlasFolder() + "/Atlas0.rgba", width, height);
  ASSERT_FALSE(written.empty());
  // The new page file holds the new image where the page says.
  ExpectImageOnPage(written, width, height, pages[0].rectangles.at("Door"), image);
  const std::optional<AtlasDescription> stored = ReadAtlasDescription(atlasFolder() + "/Atlas0.xml").value;
  ASSERT_TRUE(stored.has_value());
  const AtlasDescription& description = *stored;
  EXPECT_EQ(description.pageId, 0);
  ASSERT_EQ(description.items.size(), 1u);
  EXPECT_EQ(description.items[0].name, "Door");

  // Nothing else is left in the folder: no temporary file would keep the next start from packing.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(atlasFolder())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Atlas0.rgba", "Atlas0.xml"}));
}

TEST_F(AtlasBuilderTest, ReadingUsesEachFilesOwnDescriptionAndSkipsBrokenPages) {
  const Image image = MakeImage("Door", 4, 2, 8);
  std::vector<unsigned char> page(16 * 16 * 4, 0);
  for (unsigned y = 0; y < 2; ++y) {
    // Copies one 4-pixel row (16 bytes) of the 4 x 2 image to column 0 of page row y, so the image
    // fills the page's top two rows.
    std::copy_n(&image.pixels[y * 4 * 4], 16, &page[(size_t{y} * 16 + 0) * 4]);
  }
  const std::string seven = (folder.path / "Atlases" / "Atlas0.rgba").string();
  WritePageFile(seven, page, 16, 16);
  // This description gives id 7 and places Door at the top two rows (top 16, bottom 14), where the
  // loop put its pixels.
  folder.Write("Atlases/Atlas0.xml",
               "<Atlas AtlasID=\"7\" Height=\"16\" Width=\"16\" ItemNum=\"1\">"
               "<Door Rect=\"(L:0.000,T:16.000,R:4.000,B:14.000)\"/></Atlas>");
  // The same pixels in another folder, with no description beside them.
  const std::string bare = (folder.path / "Atlases" / "Old" / "Atlas0.rgba").string();
  WritePageFile(bare, page, 16, 16);
  // Ten bytes of text: the header is read from them, but no pixels follow to match it.
  const std::string broken = folder.Write("Atlases/Atlas2.rgba", "not a page");
  // One row short of its size.
  const std::string cut = (folder.path / "Atlases" / "Atlas3.rgba").string();
  // 16 * 4 bytes is one row of a 16-pixel-wide page.
  WritePageFile(cut, std::vector<unsigned char>(page.begin(), page.end() - 16 * 4), 16, 16);

  CollectLines();
  ReadAtlasPages({seven, bare, broken, cut}, pages);
  const std::string printed = CollectedLines();
  // The broken and the cut page are skipped, leaving the described page and the bare one, in the
  // order given.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(FindAtlasPage(pages, 7), &pages[0]);
  // A page without a description gets id -1 and no rectangles.
  EXPECT_EQ(pages[1].pageId, -1);
  EXPECT_TRUE(pages[1].rectangles.empty());
  // Looking up id 3, which no page has, gives the first page; an empty list gives null, as checked
  // at the end.
  EXPECT_EQ(FindAtlasPage(pages, 3), &pages[0]);
  EXPECT_NE(printed.find("No atlas description"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Skipped atlas " + broken), std::string::npos) << printed;
  EXPECT_NE(printed.find("Skipped atlas " + cut), std::string::npos) << printed;
  ExpectImageOnPage(ReadTexture(pages[0].texture, 16, 16), 16, 16, pages[0].rectangles.at("Door"),
                    image);

  // Values that differ from every expected result show which outputs FindImage writes.
  unsigned texture = 99;
  int pageId = 99;
  Rect rect{1, 2, 3, 4};
  FindImage(pages, "Door", texture, pageId, rect);
  EXPECT_EQ(texture, pages[0].texture);
  EXPECT_EQ(pageId, 7);
  EXPECT_EQ(rect, (Rect{0, 16, 4, 14}));
  // A name on no page sets texture 0 and pageId -1 but leaves rect as it was.
  FindImage(pages, "Window", texture, pageId, rect);
  EXPECT_EQ(texture, 0u);
  EXPECT_EQ(pageId, -1);
  EXPECT_EQ(rect, (Rect{0, 16, 4, 14}));
  EXPECT_EQ(FindAtlasPage({}, 0), nullptr);
}

namespace {

// A full graphics device on a resource tree of its own, started as the game starts.
class AtlasDeviceTest : public RenderTest::RenderFixture {
 protected:
  // Top half one colour, bottom half another, so that a flipped or shifted image shows.
  static Image TwoTone(const std::string& name, unsigned size, RenderTest::Rgba top,
                       RenderTest::Rgba bottom) {
    Image image{name, size, size, std::vector<unsigned char>(size_t{size} * size * 4)};
    for (unsigned y = 0; y < size; ++y) {
      // Rows above the middle take the top colour; image rows run from the top down.
      const RenderTest::Rgba c = y < size / 2 ? top : bottom;
      for (unsigned x = 0; x < size; ++x) {
        unsigned char* p = &image.pixels[(size_t{y} * size + x) * 4];
        p[0] = static_cast<unsigned char>(c.r);
        p[1] = static_cast<unsigned char>(c.g);
        p[2] = static_cast<unsigned char>(c.b);
        p[3] = static_cast<unsigned char>(c.a);
      }
    }
    return image;
  }

  // Shuts the device down and starts it again, so the second start sees the files the first one
  // wrote.
  void Restart() {
    device.ShutDown();
    started = false;
    ASSERT_EQ(StartDevice(), 0);
  }

  // Draws the image over the whole viewport, from its atlas page or from its own texture.
  L_Shader::FramePixels DrawImage(GLuint texture, int atlasIndex, const std::string& name) {
    device.BeginFrame();
    device.SetProgram(EngineManagers::PROGRAM_BASIC);
    device.currentTransform = RenderTest::Placement(0, 0, 2, 2);
    // Drawing with index -1 and an empty name uses the texture whole, as the draw from the image's
    // own texture below does.
    device.SetSpriteUniforms(texture, {0, 0}, {1, 1}, atlasIndex, name);
    device.currentColor = {0, 0, 0, 1};
    device.SetAlpha(1);
    device.Draw();
    return Frame();
  }
};

}  // namespace

TEST_F(AtlasDeviceTest, TheFirstStartBuildsThePagesAndTheNextStartReadsThem) {
  const std::vector<Image> images = {TwoTone("Red", 64, {255, 0, 0, 255}, {0, 255, 0, 255}),
                                     TwoTone("Blue", 32, {0, 0, 255, 255}, {255, 255, 0, 255}),
                                     MakeImage("Noise", 37, 23, 9)};
  // The sources go into the fixture's own resource tree before the device starts.
  for (const Image& image : images) WritePng(image.name, image.pixels, image.width, image.height);

  ASSERT_EQ(StartDevice(), 0);
  EXPECT_NE(startUpOutput.find("Graphics: Created atlases!"), std::string::npos) << startUpOutput;
  EXPECT_TRUE(std::filesystem::exists(root / "Atlases" / "Atlas0.rgba"));
  EXPECT_TRUE(std::filesystem::exists(root / "Atlases" / "Atlas0.xml"));
  ASSERT_EQ(device.AtlasPages().size(), 1u);
  // Copied, since the restart below replaces the device's pages and a reference would no longer be
  // valid.
  const std::map<std::string, Rect> built = device.AtlasPages()[0].rectangles;

  Restart();
  // The second start does not pack; its page comes from the files.
  EXPECT_EQ(startUpOutput.find("Graphics: Begin processing atlases"), std::string::npos)
      << startUpOutput;
  ASSERT_EQ(device.AtlasPages().size(), 1u);
  const AtlasPage& read = device.AtlasPages()[0];
  EXPECT_EQ(read.rectangles, built);
  EXPECT_EQ(device.FindAtlasPage(0), &read);
  const std::vector<unsigned char> texture = ReadTexture(read.texture, read.width, read.height);
  for (const Image& image : images) {
    SCOPED_TRACE(image.name);
    ExpectImageOnPage(texture, read.width, read.height, read.rectangles.at(image.name), image);
  }

  // An image the page does not hold draws the whole page and adds no rectangle.
  DrawImage(read.texture, 0, "Unknown");
  EXPECT_EQ(read.rectangles.size(), images.size());

  // A sprite drawn from its page looks as the same image drawn from its own texture.
  for (const char* name : {"Red", "Blue"}) {
    SCOPED_TRACE(name);
    GLuint pageTexture = 0;
    int pageId = -1;
    Rect rect;
    // Gives the page texture, page id and rectangle the device holds for the name.
    device.FindImage(name, pageTexture, pageId, rect);
    ASSERT_EQ(pageTexture, read.texture);
    const L_Shader::FramePixels fromAtlas = DrawImage(pageTexture, pageId, name);
    unsigned width = 0;
    unsigned height = 0;
    const L_Shader::FramePixels fromFile =
        DrawImage(device.LoadTexture(name, "png", width, height), -1, "");
    // Points in the top and bottom halves and toward the sides.
    for (auto [x, y] : {std::pair{400, 100}, {400, 500}, {100, 300}, {700, 200}}) {
      const RenderTest::Rgba expected = PixelAt(fromFile, x, y);
      ExpectPixel(fromAtlas, x, y, expected);
    }
    // The two halves differ, so a flipped image would show.
    EXPECT_NE(PixelAt(fromFile, 400, 100).g, PixelAt(fromFile, 400, 500).g);
  }
}

TEST_F(AtlasDeviceTest, AnyFileInAtlasesPreventsBuildingAndWithoutPngsNoPageIsRead) {
  const Image image = MakeImage("Door", 8, 8, 12);
  WritePng(image.name, image.pixels, image.width, image.height);
  std::filesystem::create_directories(root / "Atlases");
  // A file of another kind, not a page.
  WriteFile("Atlases/readme.txt", "packed by hand");

  ASSERT_EQ(StartDevice(), 0);
  // Any file in the folder keeps the start from packing, even though Door's PNG is there.
  EXPECT_EQ(startUpOutput.find("Graphics: Begin processing atlases"), std::string::npos) << startUpOutput;
  EXPECT_FALSE(std::filesystem::exists(root / "Atlases" / "Atlas0.rgba"));
  // No .rgba file is present, so no page is read.
  EXPECT_TRUE(device.AtlasPages().empty());

  // No image is found in an atlas.
  GLuint texture = 99;
  int pageId = 5;
  Rect rect;
  device.FindImage("Door", texture, pageId, rect);
  EXPECT_EQ(texture, 0u);
  EXPECT_EQ(pageId, -1);
}

namespace {

// The packed pages are a cache the game writes itself: whatever is wrong with them, the next
// start packs them again from the textures.
class AtlasCacheTest : public AtlasDeviceTest {
 protected:
  // Two pages: the images on the first with one as wide as a page, and on the second one as tall
  // as a page, which the first, less the row the wide one takes, cannot hold.
  void SetUp() override {
    AtlasDeviceTest::SetUp();
    images = {TwoTone("Red", 64, {255, 0, 0, 255}, {0, 255, 0, 255}),
              TwoTone("Blue", 32, {0, 0, 255, 255}, {255, 255, 0, 255}), MakeImage("Noise", 37, 23, 9)};
    // Red, Blue and Noise are checked on the first page later.
    for (const Image& image : images) WritePng(image.name, image.pixels, image.width, image.height);
    // Wide fills one whole row of a page; Tall needs a page's full height.
    for (const Image& line : {MakeImage("Wide", ATLAS_PAGE_SIZE, 1, 3), MakeImage("Tall", 1, ATLAS_PAGE_SIZE, 4)}) {
      WritePng(line.name, line.pixels, line.width, line.height);
    }
  }

  // A first start on an empty atlas folder, as the game's; leaves the device shut down.
  void PackFirst() {
    if (started) device.ShutDown();
    started = false;
    // An absent atlas folder makes the next start pack.
    std::filesystem::remove_all(atlases());
    ASSERT_EQ(StartDevice(), 0);
    ASSERT_EQ(device.AtlasPages().size(), 2u);
    // Shut down so the test can change the files before its own fresh start.
    device.ShutDown();
    started = false;
  }

  // A start that packs the pages again: each written page agrees with its file and its
  // description, holds its images and draws them, and the start after it reads them as they are.
  void ExpectPackedAgain() {
    EXPECT_NE(startUpOutput.find("Graphics: Created atlases!"), std::string::npos) << startUpOutput;
    // The packing left no GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(atlases())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Exactly the two pages and their descriptions: no leftover or skipped file remains.
    EXPECT_EQ(names, (std::vector<std::string>{"Atlas0.rgba", "Atlas0.xml", "Atlas1.rgba", "Atlas1.xml"}));

    Restart();
    EXPECT_EQ(startUpOutput.find("Graphics: Begin processing atlases"), std::string::npos) << startUpOutput;
    // The restart skipped nothing it read.
    EXPECT_EQ(startUpOutput.find("Skipped"), std::string::npos) << startUpOutput;
    ASSERT_EQ(device.AtlasPages().size(), 2u);
    const AtlasPage& page = device.AtlasPages()[0];
    unsigned width = 0;
    unsigned height = 0;
    // The header of the page file agrees with the size of the page the device holds.
    ASSERT_FALSE(ReadPageFile((atlases() / "Atlas0.rgba").string(), width, height).empty());
    EXPECT_EQ(width, page.width);
    EXPECT_EQ(height, page.height);
    const std::vector<unsigned char> texture = ReadTexture(page.texture, page.width, page.height);
    for (const Image& image : images) {
      SCOPED_TRACE(image.name);
      const Rect* rect = page.FindRect(image.name);
      ASSERT_NE(rect, nullptr);
      // The rectangle lies wholly inside its page.
      ASSERT_TRUE(rect->left >= 0 && rect->bottom >= 0 && rect->right <= static_cast<float>(page.width) &&
                  rect->top <= static_cast<float>(page.height));
      ExpectImageOnPage(texture, page.width, page.height, *rect, image);
    }
    // Red's top half is red and its bottom half green, drawn over the whole viewport.
    GLuint pageTexture = 0;
    int pageId = -1;
    Rect rect;
    device.FindImage("Red", pageTexture, pageId, rect);
    const L_Shader::FramePixels drawn = DrawImage(pageTexture, pageId, "Red");
    ExpectPixel(drawn, 400, 100, RenderTest::RED);
    ExpectPixel(drawn, 400, 500, RenderTest::GREEN);
  }

  std::filesystem::path atlases() const { return root / "Atlases"; }
  // The path of a file of "Atlases" as the started device names it.
  static std::string Listed(const std::string& name) {
    // Expects the started device to have registered the Atlases folder, so the expected lines use
    // the path exactly as the device prints it.
    const ResourceFolder* folder = EngineManagers::ResourceManager::Instance().FindFolder("Atlases");
    return (std::filesystem::path(folder->fullPath) / name).string();
  }

  std::vector<Image> images;
};

}  // namespace

TEST_F(AtlasCacheTest, APageThatDisagreesWithItsFileItsDescriptionOrTheLargestTextureIsPackedAgain) {
  GLint graphicsLimit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &graphicsLimit);
  ASSERT_GT(graphicsLimit, 0);
  // Both the GL limit and the page size bound a page side; tooWide is one past the smaller of the
  // two.
  const int limit = std::min(graphicsLimit, static_cast<GLint>(ATLAS_PAGE_SIZE));
  const std::string tooWide = std::to_string(limit + 1);
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& atlases)> spoil;
    // What the line says after the page file's path; "DESCRIPTION" stands for its description's.
    std::string expected;
  };
  const Case cases[] = {
      {"a header claiming 2^31 x 2^31 pixels in a file of 8 bytes",
       [](const std::filesystem::path& atlases) {
         // The header claims 2^31 by 2^31 pixels, but the file holds only its 8-byte header.
         WritePageFile((atlases / "Atlas0.rgba").string(), {}, 1u << 31, 1u << 31);
       },
       "its header gives 2147483648 x 2147483648 pixels, the file holds 0 bytes of pixels"},
      {"a page wider than the largest texture, as its description says",
       [limit, tooWide](const std::filesystem::path& atlases) {
         // Width, pixels and description all agree, so only the size limit can reject the page.
         WritePageFile((atlases / "Atlas0.rgba").string(), std::vector<unsigned char>(size_t(limit + 1) * 4),
                       static_cast<unsigned>(limit) + 1, 1);
         std::ofstream(atlases / "Atlas0.xml")
             << "<Atlas AtlasID=\"0\" Height=\"1\" Width=\"" << tooWide << "\" ItemNum=\"0\"/>";
       },
       "its header gives " + tooWide + " x 1 pixels, more than the " + std::to_string(limit) +
           " a side of the largest texture"},
      {"a rectangle beyond its page's right edge",
       [](const std::filesystem::path& atlases) {
         const std::string path = (atlases / "Atlas0.xml").string();
         AtlasDescription description = ReadAtlasDescription(path).value.value();
         for (AtlasItem& item : description.items) {
           // Moves Red's right edge one page width further, beyond the page.
           if (item.name == "Red") item.rect.right += static_cast<float>(description.width);
         }
         ASSERT_EQ(WriteAtlasDescription(path, description), 0);
       },
       "its description DESCRIPTION places image Red at "},
      {"a page made 64 GB sparse, as large as it tells",
       [](const std::filesystem::path& atlases) {
         ASSERT_TRUE(ExtendSparse((atlases / "Atlas0.rgba").string()));
       },
       "it holds 64 GB, more than the 65 MB its kind may hold"},
      {"two pages swapped",
       [](const std::filesystem::path& atlases) {
         // Swaps the two page files through a third name, leaving each description beside the
         // other page's pixels.
         std::filesystem::rename(atlases / "Atlas0.rgba", atlases / "swapped");
         std::filesystem::rename(atlases / "Atlas1.rgba", atlases / "Atlas0.rgba");
         std::filesystem::rename(atlases / "swapped", atlases / "Atlas1.rgba");
       },
       "its header gives 1 x 4096 pixels, its description DESCRIPTION records "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackFirst();
    c.spoil(atlases());
    // Clears pending GL errors so the check in ExpectPackedAgain sees only those of this start.
    while (glGetError() != GL_NO_ERROR) {
    }
    ASSERT_EQ(StartDevice(), 0);
    std::string expected = c.expected;
    // Substitutes the description's listed path for the placeholder.
    if (const size_t at = expected.find("DESCRIPTION"); at != std::string::npos) {
      expected.replace(at, std::strlen("DESCRIPTION"), Listed("Atlas0.xml"));
    }
    const std::string line = "Graphics: Skipped atlas " + Listed("Atlas0.rgba") + ": " + expected;
    EXPECT_NE(startUpOutput.find(line), std::string::npos) << startUpOutput;
    ExpectPackedAgain();
  }
}

TEST_F(AtlasCacheTest, ATemporaryFileLeftByAnInterruptedPackingIsRemovedAndTheAtlasesArePackedAgain) {
  struct Case {
    const char* what;
    const char* leftover;
    // The page files the interrupted packing had written whole.
    std::vector<const char*> kept;
  };
  const Case cases[] = {
      {"killed writing the first page", "Atlas0.rgba.Xq3v9Z", {}},
      {"killed writing the second page", "Atlas1.rgba.k8Jm2P", {"Atlas0.rgba", "Atlas0.xml"}},
      {"killed writing the second description", "Atlas1.xml.a1B2c3", {"Atlas0.rgba", "Atlas0.xml", "Atlas1.rgba"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackFirst();
    // Removes every file the interrupted packing would not have finished writing, keeping those
    // listed.
    for (const char* name : {"Atlas0.rgba", "Atlas0.xml", "Atlas1.rgba", "Atlas1.xml"}) {
      if (std::find(c.kept.begin(), c.kept.end(), std::string(name)) == c.kept.end()) {
        std::filesystem::remove(atlases() / name);
      }
    }
    const std::filesystem::path leftover = atlases() / c.leftover;
    // A partly written file under a page or description name with a suffix.
    std::ofstream(leftover, std::ios::binary) << "the first rows of a page";

    ASSERT_EQ(StartDevice(), 0);
    EXPECT_NE(startUpOutput.find("Graphics: Removed " + Listed(c.leftover) +
                                 ", left by an interrupted packing; the atlases are packed again"),
              std::string::npos)
        << startUpOutput;
    // The start removed the leftover before packing again.
    EXPECT_FALSE(std::filesystem::exists(leftover));
    ExpectPackedAgain();
  }
}
