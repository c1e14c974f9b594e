#pragma once

#include "core/vector2d.h"

namespace L_Math {

// Base of the collision shapes, which are held by value; it carries no data.
class Col_Shape {
 public:
  virtual ~Col_Shape() = 0;
};

// Axis-aligned box.
class AABB : public Col_Shape {
 public:
  AABB() = default;
  AABB(Vector2D centre, Vector2D halfExtents);
  ~AABB() override;

  Vector2D minPos;
  Vector2D maxPos;
  Vector2D centre;
};

// Bounding circle.
class BC : public Col_Shape {
 public:
  BC() = default;
  BC(Vector2D centre, float radius);
  ~BC() override;

  Vector2D centre;
  float radius = 0.0f;
};

// A segment with its unnormalised perpendicular (-(end.y - start.y), end.x - start.x).
class Line2D : public Col_Shape {
 public:
  Line2D() = default;
  Line2D(Vector2D start, Vector2D end);
  ~Line2D() override;

  Vector2D start;
  Vector2D end;
  Vector2D perpendicular;
};

}  // namespace L_Math
