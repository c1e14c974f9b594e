/*
 * Plain two-dimensional value types: a float vector with memberwise equality, addition and
 * subtraction, and a 32-bit integer one with equality only.
 */
#pragma once

#include <cstdint>

namespace L_Math {

struct Vector2D {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const Vector2D&) const = default;
  Vector2D operator+(const Vector2D& other) const { return {x + other.x, y + other.y}; }
  Vector2D operator-(const Vector2D& other) const { return {x - other.x, y - other.y}; }
};

struct IVector2D {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const IVector2D&) const = default;
};

}  // namespace L_Math
