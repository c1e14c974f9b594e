#pragma once

#include <cstdint>

#include "core/rect.h"

namespace L_Collision {

// An area that reacts to objects of one layer.
struct Trigger {
  L_Math::Rect area;
  std::int32_t layer = 0;
  bool active = false;

  bool operator==(const Trigger&) const = default;
};

}  // namespace L_Collision
