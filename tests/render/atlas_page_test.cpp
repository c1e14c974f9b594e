#include "render/atlas_page.h"

#include <gtest/gtest.h>

using L_Math::Rect;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_EQ(actual, expected) << "(" << actual.left << "," << actual.top << "," << actual.right
                              << "," << actual.bottom << ")";
}

}  // namespace

TEST(AtlasPage, PacksRowsThenColumnsLeavingOneRowBetweenTheFirstSplit) {
  AtlasPage page = MakeBuildPage(0);
  EXPECT_TRUE(InsertImage(page, "a", std::vector<unsigned char>(100 * 50 * 4, 1), 100, 50));
  EXPECT_TRUE(InsertImage(page, "b", std::vector<unsigned char>(100 * 50 * 4, 2), 100, 50));
  EXPECT_TRUE(InsertImage(page, "c", std::vector<unsigned char>(200 * 10 * 4, 3), 200, 10));
  EXPECT_EQ(page.itemCount, 3);
  ExpectRect(page.rectangles.at("a"), Rect{0, 4096, 100, 4046});
  ExpectRect(page.rectangles.at("b"), Rect{100, 4096, 200, 4046});
  ExpectRect(page.rectangles.at("c"), Rect{200, 4096, 400, 4086});
  ExpectRect(page.packingTree->children[1]->rect, Rect{0, 4045, 4096, 0});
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
  EXPECT_FALSE(full.packingTree->children[0]);  // filled without a split
  EXPECT_FALSE(InsertImage(full, "more", {}, 1, 1));
}

TEST(AtlasPage, ARepeatedNameCountsTwiceAndKeepsTheLaterPlacement) {
  AtlasPage page = MakeBuildPage(0);
  ASSERT_TRUE(InsertImage(page, "door", {}, 10, 10));
  ASSERT_TRUE(InsertImage(page, "door", {}, 20, 20));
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
