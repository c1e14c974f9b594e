#pragma once

namespace L_Math {

// Which of top and bottom is larger depends on the space: world rectangles have y growing
// upward, the window's client rectangle has top 0.
struct Rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  bool operator==(const Rect&) const = default;
};

}  // namespace L_Math
