#pragma once

#include <cstdint>

namespace EngineManagers {

// Elements reserved per component pool (and per wrapper pool); at most one less are live at once.
inline constexpr int COMPONENT_POOL_CAPACITY = 1024;
// Slots of the object table.
inline constexpr int OBJECT_SLOTS = 1024;
// An object or prefab description file larger than this is not read (the largest is a few
// kilobytes).
inline constexpr std::int64_t MAX_OBJECT_FILE_BYTES = std::int64_t{1} << 20;

}  // namespace EngineManagers
