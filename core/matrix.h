#pragma once

#include <array>

#include "core/vector2d.h"

namespace L_Math {

// Row-major: element (r, c) is at r * 4 + c. Points are column vectors multiplied on the right,
// so a translation stands in the last column. A new matrix is all zeros.
struct Matrix4 {
  std::array<float, 16> m{};

  float& operator()(int row, int column) { return m[row * 4 + column]; }
  float operator()(int row, int column) const { return m[row * 4 + column]; }
};

// Row-major 2-D homogeneous matrix: element (r, c) is at r * 3 + c.
struct Matrix3 {
  std::array<float, 9> m{};
};

void Matrix4Zero(Matrix4& m);
void Matrix4Identity(Matrix4& m);
void Matrix4Copy(Matrix4& dst, const Matrix4& src);
// m = m x other; other may be m itself.
void Matrix4Multiply(Matrix4& m, const Matrix4& other);
void Matrix4Product(Matrix4& dst, const Matrix4& a, const Matrix4& b);
// a x b.
Matrix4 Product(const Matrix4& a, const Matrix4& b);
// x and y of m x (x, y, 0, 1).
Vector2D TransformPoint(const Matrix4& m, float x, float y);
// Rotation about the axis (not normalised) by angle radians.
void Matrix4Rotation(Matrix4& m, const std::array<float, 3>& axis, float angle);
void Matrix4RotationDegrees(Matrix4& m, const std::array<float, 3>& axis, float degrees);
// Inverse through the adjugate. out receives 1 / determinant, or 0 (and m the zero matrix)
// when src is singular.
void Matrix4InverseCofactors(Matrix4& m, float& out, const Matrix4& src);
// As Matrix4InverseCofactors; m may be src itself.
void Matrix4Inverse(Matrix4& m, float& out, const Matrix4& src);

void Matrix3Identity(Matrix3& m);
// The point does not take part: the rotation is always about the origin.
void Matrix3Rotation(Matrix3& m, Vector2D point, float angle);

}  // namespace L_Math
