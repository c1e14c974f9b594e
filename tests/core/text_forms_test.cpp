/*
 * Table-driven cases check that ParseVector2D and ParseColour read the parts between the brackets
 * in order. A vector zeroes the coordinate that fails and every one after it. A colour keeps each
 * part it could not read and repeats its last read part to fill any missing ones.
 */
#include "core/text_forms.h"

#include <gtest/gtest.h>

#include <array>

TEST(TextForms, ParseVector2DReadsCoordinatesUntilOneFails) {
  struct Case { const char* text; bool ok; float x; float y; };
  // "(1e2,5x)" shows that exponents are read and text after a number is ignored. The failing cases
  // expect 0 where the start was 9, so a failed coordinate and the ones after it become zero.
  const Case cases[] = {{"(1.5,-2)", true, 1.5f, -2.0f}, {" ( 3 , 4 )", true, 3, 4}, {"(2.5,-1)", true, 2.5f, -1},
                        {"(1e2,5x)", true, 100, 5},      {"(a,4)", false, 0, 0},      {"(3,b)", false, 3, 0},
                        {"(5)", false, 5, 0},            {"", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    L_Math::Vector2D v{9, 9};
    EXPECT_EQ(ParseVector2D(c.text, v), c.ok);
    EXPECT_FLOAT_EQ(v.x, c.x);
    EXPECT_FLOAT_EQ(v.y, c.y);
  }
}

TEST(TextForms, ParseColourReadsFourFiniteNumbersRepeatsTheLastAndKeepsThePartsNotRead) {
  using Colour = std::array<float, 4>;
  struct Case { const char* text; bool ok; Colour colour; };
  // Each part is read separately. An empty part, a non-number, inf, nan or a value too large for a
  // float, such as 1e99, keeps its old 9 and makes the result false. Parts after it are still
  // read, and square brackets work like round ones.
  const Case cases[] = {
      {"(0.5,1,0,0.25)", true, {0.5f, 1, 0, 0.25f}},
      {"( 1,0.5 ,0,1)", true, {1, 0.5f, 0, 1}},
      // Extra parts are not read; text after a number is ignored.
      {"(1,0,0,1,7)", true, {1, 0, 0, 1}},
      {"[1,0,0,1]", true, {1, 0, 0, 1}},
      // Missing parts are the last part again.
      {"(0.5,1)", true, {0.5f, 1, 1, 1}},
      {"(1,0,0)", true, {1, 0, 0, 0}},
      {"(0.3)", true, {0.3f, 0.3f, 0.3f, 0.3f}},
      {"(1,,0,1)", false, {1, 9, 0, 1}},
      {"(1,x,0,1)", false, {1, 9, 0, 1}},
      {"(inf,0,nan,1)", false, {9, 0, 9, 1}},
      {"(1,1e99,0,1)", false, {1, 9, 0, 1}},
      {"", false, {9, 9, 9, 9}},
      {"()", false, {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Colour colour{9, 9, 9, 9};
    EXPECT_EQ(ParseColour(c.text, colour), c.ok);
    EXPECT_EQ(colour, c.colour);
  }
}
