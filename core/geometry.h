#pragma once

#include "core/rect.h"
#include "core/vector2d.h"

namespace L_Math {

// A unit vector from two draws of the process-wide generator, or (0, 0) when both land within
// 0.0001 of the origin. The points come from the square, so diagonals are more frequent.
Vector2D RandomDirection();

// rect scaled about its centre, keeping its aspect ratio, to the largest size that fits in the
// width and height of bounds. Bounds of zero width or height are returned unchanged.
Rect FitRectKeepAspect(Rect bounds, Rect rect);

}  // namespace L_Math
