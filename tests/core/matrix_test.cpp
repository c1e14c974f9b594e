/*
 * Checks the Matrix4 and Matrix3 helpers on row-major arrays, with element (r, c) at index 4r + c,
 * as the expected products show. It covers zero construction, identity, products whose output may
 * be one of the inputs, translation in the last column and rotation. It also covers inversion,
 * which reports the reciprocal of the determinant, or 0 and a zero matrix when the input is
 * singular.
 */
#include "core/matrix.h"

#include <gtest/gtest.h>

using namespace L_Math;

namespace {

// Elements are taken row by row, so Make fills row 0 first.
Matrix4 Make(std::array<float, 16> elements) {
  Matrix4 m;
  m.m = elements;
  return m;
}

Matrix4 Diagonal(float a, float b, float c, float d) {
  return Make({a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, d});
}

Matrix4 Translation(float x, float y, float z) {
  return Make({1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1});
}

void ExpectNear(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    // Tolerance for float rounding in computed entries such as inverses.
    EXPECT_NEAR(actual.m[i], expected.m[i], 1e-6f);
  }
}

const Matrix4 SAMPLE = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

}  // namespace

TEST(Matrix4, NewMatrixIsZeroAndIdentitySetsTheDiagonal) {
  Matrix4 m;
  for (float element : m.m) EXPECT_EQ(element, 0.0f);
  Matrix4Identity(m);
  EXPECT_EQ(m.m, Diagonal(1, 1, 1, 1).m);
}

TEST(Matrix4, IdentityTimesMatrixGivesTheMatrix) {
  Matrix4 m;
  Matrix4Identity(m);
  Matrix4Multiply(m, SAMPLE);
  EXPECT_EQ(m.m, SAMPLE.m);
}

TEST(Matrix4, MultiplyInPlaceBySelfGivesTheSquare) {
  Matrix4 square;
  Matrix4Product(square, SAMPLE, SAMPLE);
  Matrix4 m = SAMPLE;
  // Output and both inputs are the same object here, so the result must not depend on entries that
  // were overwritten before they were read.
  Matrix4Multiply(m, m);
  EXPECT_EQ(m.m, square.m);
  // Row 0 of the square: (1 2 3 4) times the columns.
  EXPECT_EQ(square(0, 0), 90.0f);
  // 1·4 + 2·8 + 3·12 + 4·16 = 120; the 90 above is 1 + 10 + 27 + 52.
  EXPECT_EQ(square(0, 3), 120.0f);
}

TEST(Matrix4, TranslationStandsInTheLastColumn) {
  Matrix4 m = Translation(3, -2, 5);
  Matrix4 point = Make({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});  // column (1, 1, 0, 1)
  Matrix4 moved;
  Matrix4Product(moved, m, point);
  // (1, 1, 0) moved by (3, -2, 5) gives (4, -1, 5).
  EXPECT_EQ(moved(0, 0), 4.0f);
  EXPECT_EQ(moved(1, 0), -1.0f);
  EXPECT_EQ(moved(2, 0), 5.0f);
}

TEST(Matrix4, RotationByNinetyDegreesAboutZTurnsXIntoY) {
  Matrix4 rotation;
  Matrix4RotationDegrees(rotation, {0, 0, 1}, 90.0f);
  const Matrix4 point = Make({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});  // column (1, 0, 0, 1)
  Matrix4 turned;
  Matrix4Product(turned, rotation, point);
  EXPECT_NEAR(turned(0, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(turned(1, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(turned(2, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(turned(3, 0), 1.0f, 1e-6f);
}

TEST(Matrix4, InverseOfDiagonal) {
  Matrix4 inverse;
  float out = -1.0f;
  // out receives 0.25, the reciprocal of the determinant 2 · 4 · 0.5 · 1 = 4.
  Matrix4Inverse(inverse, out, Diagonal(2, 4, 0.5f, 1));
  ExpectNear(inverse, Diagonal(0.5f, 0.25f, 2, 1));
  EXPECT_FLOAT_EQ(out, 0.25f);
}

TEST(Matrix4, InverseOfSingularMatrixIsZeroWithOutZero) {
  Matrix4 singular = SAMPLE;
  // A zero row makes the determinant 0.
  for (int c = 0; c < 4; ++c) singular(2, c) = 0.0f;
  // Starting from SAMPLE shows that the inverse is overwritten with zeros rather than left as it
  // was.
  Matrix4 inverse = SAMPLE;
  float out = -1.0f;
  Matrix4Inverse(inverse, out, singular);
  EXPECT_EQ(out, 0.0f);
  EXPECT_EQ(inverse.m, Matrix4().m);
}

TEST(Matrix4, InverseOfTranslationIsTheOppositeTranslation) {
  Matrix4 m = Translation(3, -2, 0);
  float out = 0.0f;
  // Destination and source are the same matrix.
  Matrix4Inverse(m, out, m);
  ExpectNear(m, Translation(-3, 2, 0));
  EXPECT_FLOAT_EQ(out, 1.0f);
}

TEST(Matrix3, RotationIgnoresThePoint) {
  Matrix3 a;
  Matrix3 b;
  Matrix3Rotation(a, {0, 0}, 0.5f);
  Matrix3Rotation(b, {10, -4}, 0.5f);
  EXPECT_EQ(a.m, b.m);
  // The off-diagonal sine terms are opposite in sign.
  EXPECT_FLOAT_EQ(a.m[1], -a.m[3]);
  Matrix3Identity(a);
  EXPECT_EQ(a.m, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}
