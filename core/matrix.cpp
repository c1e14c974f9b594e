/*
 * Float matrix helpers for 2-D transforms: zero, identity, products, point transforms, axis
 * rotations and a cofactor inverse. Matrices are row-major, with element (r, c) at r * 4 + c. Each
 * product is built in a local matrix before it is assigned, so the destination may be an operand.
 * Matrix4Inverse delegates to Matrix4InverseCofactors and gives the zero matrix when src is
 * singular.
 */
#include "core/matrix.h"

#include <cmath>

namespace L_Math {

void Matrix4Zero(Matrix4& m) { m.m.fill(0.0f); }

void Matrix4Identity(Matrix4& m) {
  Matrix4Zero(m);
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}

void Matrix4Copy(Matrix4& dst, const Matrix4& src) { dst.m = src.m; }

void Matrix4Multiply(Matrix4& m, const Matrix4& other) {
  const Matrix4 left = m;
  const Matrix4 right = other;
  Matrix4Product(m, left, right);
}

void Matrix4Product(Matrix4& dst, const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Row r of a dotted with column c of b. Because the sum goes into result, dst may be a or b.
      result(r, c) = ((a(r, 0) * b(0, c) + a(r, 1) * b(1, c)) + a(r, 2) * b(2, c)) + a(r, 3) * b(3, c);
    }
  }
  dst = result;
}

Matrix4 Product(const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  Matrix4Product(result, a, b);
  return result;
}

Vector2D TransformPoint(const Matrix4& m, float x, float y) {
  // Column 3 acts as the translation, and z and w are dropped. For example, the identity with
  // m(0,3) = 5 maps (1, 2) to (6, 2).
  return {m(0, 0) * x + m(0, 1) * y + m(0, 3), m(1, 0) * x + m(1, 1) * y + m(1, 3)};
}

void Matrix4Rotation(Matrix4& m, const std::array<float, 3>& axis, float angle) {
  const float x = axis[0];
  const float y = axis[1];
  const float z = axis[2];
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float u = 1.0f - c;
  // The axis is used exactly as given. For axis (0, 0, 1) and angle pi/2 (c = 0, s = 1), the top
  // rows are (0, -1, 0, 0) and (1, 0, 0, 0), which takes (1, 0) to (0, 1).
  m.m = {(1.0f - x * x) * c + x * x, u * x * y - s * z, u * x * z + s * y, 0.0f,
         u * x * y + s * z, (1.0f - y * y) * c + y * y, u * y * z - s * x, 0.0f,
         u * x * z - s * y, u * y * z + s * x, (1.0f - z * z) * c + z * z, 0.0f,
         0.0f, 0.0f, 0.0f, 1.0f};
}

void Matrix4RotationDegrees(Matrix4& m, const std::array<float, 3>& axis, float degrees) {
  Matrix4Rotation(m, axis, (degrees * 3.1415927f) / 180.0f);
}

namespace {

// The signed 3 x 3 minor of src without the given row and column.
float Cofactor(const Matrix4& src, int row, int column) {
  float e[3][3];
  // i and j index the 3 x 3 minor while r and c skip the removed row and column.
  for (int r = 0, i = 0; r < 4; ++r) {
    if (r == row) continue;
    for (int c = 0, j = 0; c < 4; ++c) {
      if (c == column) continue;
      e[i][j++] = src(r, c);
    }
    ++i;
  }
  // The 3 x 3 determinant, expanded as the six signed products of Sarrus' rule.
  const float minor = e[0][0] * e[1][1] * e[2][2] - e[0][0] * e[1][2] * e[2][1] -
                      e[0][1] * e[1][0] * e[2][2] + e[0][1] * e[1][2] * e[2][0] +
                      e[0][2] * e[1][0] * e[2][1] - e[0][2] * e[1][1] * e[2][0];
  return (row + column) % 2 == 0 ? minor : -minor;
}

}  // namespace

void Matrix4InverseCofactors(Matrix4& m, float& out, const Matrix4& src) {
  Matrix4 cofactors;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) cofactors(r, c) = Cofactor(src, r, c);
  }
  float determinant = 0.0f;
  // The determinant is found by expanding along row 0 with the cofactors already computed.
  for (int c = 0; c < 4; ++c) determinant += cofactors(0, c) * src(0, c);
  out = 0.0f;
  // Only an exact zero counts as singular, so a nearly singular matrix still gets a (large)
  // inverse.
  if (determinant == 0.0f) {
    Matrix4Zero(m);
    return;
  }
  out = 1.0f / determinant;
  for (int r = 0; r < 4; ++r) {
    // Reading cofactors(c, r) transposes them into the adjugate, which is then scaled by 1 /
    // determinant.
    for (int c = 0; c < 4; ++c) m(r, c) = cofactors(c, r) * out;
  }
}

void Matrix4Inverse(Matrix4& m, float& out, const Matrix4& src) {
  // The result is built in a local matrix, so m may be src.
  Matrix4 inverse;
  Matrix4InverseCofactors(inverse, out, src);
  if (out == 0.0f) {
    Matrix4Zero(m);
  } else {
    Matrix4Copy(m, inverse);
  }
}

void Matrix3Identity(Matrix3& m) { m.m = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}; }

void Matrix3Rotation(Matrix3& m, Vector2D /*point*/, float angle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  // The matrix maps (x, y) to (x c - y s, x s + y c).
  m.m = {c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace L_Math
