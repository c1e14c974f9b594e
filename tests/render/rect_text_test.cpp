/*
 * Checks that a rectangle turns into text of the form "(L:…,T:…,R:…,B:…)" with three decimals, and
 * that such text reads back into a rectangle.
 */
#include "render/rect_text.h"

#include <gtest/gtest.h>

using L_Math::Rect;

TEST(RectText, WritesThreeDecimalsAndReadsBackByPosition) {
  EXPECT_EQ(RectToText(Rect{0.0f, 0.0f, 64.0f, 32.0f}), "(L:0.000,T:0.000,R:64.000,B:32.000)");

  Rect read;
  // The values round through three decimals, so 1.23456 comes back as 1.235 and 0.0004 as 0.
  EXPECT_TRUE(RectFromText(RectToText(Rect{1.23456f, 4096.0f, -7.5f, 0.0004f}), read));
  EXPECT_FLOAT_EQ(read.left, 1.235f);
  EXPECT_FLOAT_EQ(read.top, 4096.0f);
  EXPECT_FLOAT_EQ(read.right, -7.5f);
  EXPECT_FLOAT_EQ(read.bottom, 0.0f);

  // Labels are not checked; the four numbers fill left, top, right and bottom by position.
  EXPECT_TRUE(RectFromText("(X:1,Y:2,Z:3,W:4)", read));
  EXPECT_FLOAT_EQ(read.left, 1.0f);
  EXPECT_FLOAT_EQ(read.bottom, 4.0f);
}

TEST(RectText, PartsWithoutANumberKeepTheirValues) {
  struct Case { const char* text; float left; float top; float right; float bottom; };
  const Case cases[] = {{"(L:a,T:2,R:3,B:4)", 9, 2, 3, 4},
                        {"(L:1,T:2)", 1, 2, 9, 9},
                        {"", 9, 9, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every field starts at 9, so a part that is not read shows 9. A false result still keeps the
    // parts that were read, even those after a bad one.
    Rect read{9, 9, 9, 9};
    EXPECT_FALSE(RectFromText(c.text, read));
    EXPECT_FLOAT_EQ(read.left, c.left);
    EXPECT_FLOAT_EQ(read.top, c.top);
    EXPECT_FLOAT_EQ(read.right, c.right);
    EXPECT_FLOAT_EQ(read.bottom, c.bottom);
  }
}
