/*
 * Tests the atlas page packer and the leftover-file check. InsertImage places an image on a build
 * page through its packing tree, records its rect and pixels by name and counts the insert.
 * FitPageToImages, called once all inserts are done, shrinks the page to powers of two that still
 * hold the placed rects. IsLeftoverAtlasWrite judges from a file's name and extension whether it
 * matches the temporary names that the atomic write uses.
 */
#include "render/atlas_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "render/atlas_cache_check.h"

using L_Math::Rect;

namespace {

// Adds the four edges to the failure message.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_EQ(actual, expected) << "(" << actual.left << "," << actual.top << "," << actual.right
                              << "," << actual.bottom << ")";
}

}  // namespace

TEST(AtlasPage, PacksRowsThenColumnsLeavingOneRowBetweenTheFirstSplit) {
  // The default page is 4096 square, and rects count y upward, so the first row sits at top 4096.
  AtlasPage page = MakeBuildPage(0);
  EXPECT_TRUE(InsertImage(page, "a", std::vector<unsigned char>(100 * 50 * 4, 1), 100, 50));
  EXPECT_TRUE(InsertImage(page, "b", std::vector<unsigned char>(100 * 50 * 4, 2), 100, 50));
  EXPECT_TRUE(InsertImage(page, "c", std::vector<unsigned char>(200 * 10 * 4, 3), 200, 10));
  EXPECT_EQ(page.itemCount, 3);
  ExpectRect(page.rectangles.at("a"), Rect{0, 4096, 100, 4046});
  ExpectRect(page.rectangles.at("b"), Rect{100, 4096, 200, 4046});
  // c is only 10 high yet starts at the same top, so one row holds images of different heights
  // side by side.
  ExpectRect(page.rectangles.at("c"), Rect{200, 4096, 400, 4086});
  // The space left below the first row has its top at 4045, one row below a's bottom at 4046.
  ExpectRect(page.packingTree->children[1]->rect, Rect{0, 4045, 4096, 0});
  // Pixels are stored by name, so b's buffer of 2s is found under "b".
  EXPECT_EQ(page.pixels.at("b").front(), 2);
}

TEST(AtlasPage, SizesAtAndBeyondThePage) {
  struct Case { unsigned width; unsigned height; bool fits; };
  const Case cases[] = {{4096, 4096, true}, {4097, 10, false}, {10, 4097, false}, {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    AtlasPage page = MakeBuildPage(0);
    EXPECT_EQ(InsertImage(page, "x", {}, c.width, c.height), c.fits);
    EXPECT_EQ(page.itemCount, c.fits ? 1 : 0);
  }
  AtlasPage full = MakeBuildPage(0);
  ASSERT_TRUE(InsertImage(full, "all", {}, 4096, 4096));
  // An image that fills the page exactly leaves no first child, and after it nothing more fits,
  // not even 1 x 1.
  EXPECT_FALSE(full.packingTree->children[0]);  // filled without a split
  EXPECT_FALSE(InsertImage(full, "more", {}, 1, 1));
}

TEST(AtlasPage, ARepeatedNameCountsTwiceAndKeepsTheLaterPlacement) {
  AtlasPage page = MakeBuildPage(0);
  ASSERT_TRUE(InsertImage(page, "door", {}, 10, 10));
  ASSERT_TRUE(InsertImage(page, "door", {}, 20, 20));
  // itemCount counts successful calls, while the rect map is keyed by name, so the second door
  // counts again and replaces the first placement.
  EXPECT_EQ(page.itemCount, 2);
  EXPECT_EQ(page.rectangles.size(), 1u);
  const Rect& r = page.rectangles.at("door");
  EXPECT_EQ(r.right - r.left, 20.0f);
}

TEST(AtlasPage, FindRectDoesNotInsertOnAMiss) {
  AtlasPage page = MakeBuildPage(0);
  ASSERT_TRUE(InsertImage(page, "door", {}, 10, 10));
  EXPECT_NE(page.FindRect("door"), nullptr);
  EXPECT_EQ(page.FindRect("window"), nullptr);
  EXPECT_EQ(page.rectangles.size(), 1u);
}

TEST(AtlasPage, APageOfTheAskedSizeIsCutDownToThePowersOfTwoThatHoldItsImages) {
  struct Placed {
    const char* name;
    unsigned width;
    unsigned height;
  };
  struct Case {
    const char* name;
    std::vector<Placed> images;
    uint32_t width;
    uint32_t height;
  };
  // In "a row" the images span 40 x 20, which rounds up to 64 x 32; with no image the page becomes
  // 1 x 1.
  const Case cases[] = {
      // A page of one image is the image.
      {"one image", {{"a", 30, 20}}, 30, 20},
      {"a row", {{"a", 30, 20}, {"b", 10, 20}}, 64, 32},
      // The second row starts one pixel row below the first: 26 rows.
      {"two rows", {{"a", 64, 20}, {"b", 10, 5}}, 64, 32},
      {"exact powers of two", {{"a", 16, 8}}, 16, 8},
      {"the whole page", {{"a", 64, 64}}, 64, 64},
      {"no image", {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 64-square page with id 3; the fit below must keep that id.
    AtlasPage page = MakeBuildPage(3, 64);
    EXPECT_EQ(page.width, 64u);
    for (const Placed& image : c.images) ASSERT_TRUE(InsertImage(page, image.name, {}, image.width, image.height));
    std::map<std::string, unsigned> rowsFromTop;
    // Rows from the top are taken before fitting, because the fit changes the height and each top
    // must move with it.
    for (const auto& [name, rect] : page.rectangles) rowsFromTop[name] = page.height - static_cast<unsigned>(rect.top);
    FitPageToImages(page);
    EXPECT_EQ(page.width, c.width);
    EXPECT_EQ(page.height, c.height);
    EXPECT_EQ(page.pageId, 3);
    for (const auto& [name, rect] : page.rectangles) {
      SCOPED_TRACE(name);
      // Each image keeps its texture rows and lies wholly on the page.
      EXPECT_EQ(page.height - static_cast<unsigned>(rect.top), rowsFromTop[name]);
      EXPECT_GE(rect.bottom, 0.0f);
      EXPECT_LE(rect.right, static_cast<float>(page.width));
    }
  }
}

TEST(AtlasCacheCheck, OnlyTheAtomicWritesTemporaryNamesAreLeftovers) {
  struct Case {
    const char* fileName;
    bool leftover;
  };
  // A leftover needs Atlas, a number, rgba or xml, and a suffix of six letters or digits; each
  // false case breaks one of these rules.
  const Case cases[] = {
      {"Atlas0.rgba.Xq3v9Z", true}, {"Atlas12.xml.ab12CD", true}, {"Atlas0.rgba", false},
      {"Atlas0.xml", false},        {"Atlas0.rgba.Xq3v9", false}, {"Atlas0.png.Xq3v9Z", false},
      {"Atlas.rgba.Xq3v9Z", false}, {"Atlasx.rgba.Xq3v9Z", false}, {"Atlas0.rgba.Xq3v9-", false},
      {"readme.txt.Xq3v9Z", false}, {"Atlas0rgba.Xq3v9Z", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const std::string fileName = c.fileName;
    // Splitting at the last dot turns "Atlas0.rgba.Xq3v9Z" into the name "Atlas0.rgba" and the
    // extension "Xq3v9Z", so the check sees the temporary suffix as the extension.
    const std::size_t dot = fileName.rfind('.');
    ResourceFile file;
    file.name = fileName.substr(0, dot);
    file.extension = fileName.substr(dot + 1);
    EXPECT_EQ(IsLeftoverAtlasWrite(file), c.leftover);
  }
}
