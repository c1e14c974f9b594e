#pragma once

namespace EngineManagers {

// Elements reserved per component pool (and per wrapper pool); at most one less are live at once.
inline constexpr int COMPONENT_POOL_CAPACITY = 1024;
// Slots of the object table.
inline constexpr int OBJECT_SLOTS = 1024;

}  // namespace EngineManagers
