/*
 * Holds 2D helpers in L_Math. It draws random unit directions from the process-wide generator, and
 * fits one rectangle inside another while keeping its aspect ratio.
 */
#include "core/geometry.h"

#include <cmath>

#include "core/random.h"

namespace L_Math {

namespace {

float DrawSigned() {
  return static_cast<float>(RandomGenerator()()) * 2.3283064e-10f * 2.0f - 1.0f;
}

}  // namespace

// y is drawn before x. With a seeded generator, this order fixes which draw becomes which
// coordinate.
Vector2D RandomDirection() {
  const float y = DrawSigned();
  const float x = DrawSigned();
  const float length = std::sqrt(x * x + y * y);
  if (length > 0.0001f) return {x / length, y / length};
  return {0.0f, 0.0f};
}

// Works on a copy moved so its centre sits on bounds' centre, and moves the result back at the
// end. The output therefore stays centred where rect was.
Rect FitRectKeepAspect(Rect bounds, Rect rect) {
  constexpr float EPS = 1.1920929e-7f;
  const float boundsWidth = std::fabs(bounds.right - bounds.left);
  const float boundsHeight = std::fabs(bounds.top - bounds.bottom);
  // Nothing fits in an empty area, and the scale below would divide by zero.
  if (boundsWidth < EPS || boundsHeight < EPS) return bounds;

  const float dx = (rect.left + rect.right) * 0.5f - (bounds.left + bounds.right) * 0.5f;
  const float dy = (rect.top + rect.bottom) * 0.5f - (bounds.top + bounds.bottom) * 0.5f;
  Rect r{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
  // A rect that already matches bounds after centring is returned as it is, with no scaling.
  if (std::fabs(r.left - bounds.left) < EPS && std::fabs(r.top - bounds.top) < EPS &&
      std::fabs(r.right - bounds.right) < EPS && std::fabs(r.bottom - bounds.bottom) < EPS) {
    return r;
  }
  // A degenerate rectangle is taken as one unit wide or high.
  if (std::fabs(r.right - r.left) < EPS) {
    const float middle = (r.right + r.left) * 0.5f;
    r.right = middle + 0.5f;
    r.left = middle - 0.5f;
  }
  if (std::fabs(r.bottom - r.top) < EPS) {
    const float middle = (r.top + r.bottom) * 0.5f;
    r.bottom = middle - 0.5f;
    r.top = middle + 0.5f;
  }
  const float width = std::fabs(r.right - r.left);
  const float height = std::fabs(r.top - r.bottom);
  // The larger of the two size ratios decides the scale. Bounds 4 x 2 and rect 2 x 2 give ratios
  // 0.5 and 1, so k = 2 / 2 = 1, and the height of 2 fills the bounds.
  const float k = width / boundsWidth > height / boundsHeight ? boundsWidth / width : boundsHeight / height;
  const float gx = (r.left + r.right) * 0.5f;
  const float gy = (r.top + r.bottom) * 0.5f;
  r.left = (r.left - gx) * k + gx;
  r.right = (r.right - gx) * k + gx;
  r.top = (r.top - gy) * k + gy;
  r.bottom = (r.bottom - gy) * k + gy;
  // The centring shift is undone here.
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace L_Math
