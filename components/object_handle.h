#pragma once

#include <cstdint>

namespace EngineManagers {

// A slot of the object table and the generation of its occupant. The generation rises each time
// the slot is reused (1..255, never 0), so a handle kept past its object's release stays invalid.
struct ObjectHandle {
  std::int32_t slot = -1;
  std::uint8_t generation = 0;

  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

inline constexpr ObjectHandle NONE_OBJECT{};

}  // namespace EngineManagers
