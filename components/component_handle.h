#pragma once

#include <cstdint>

namespace L_Factory {
class Factory_Base;
}

namespace EngineManagers {

// One element of one pool. It carries no generation: it means something only while the element
// is live, and whoever keeps it drops it when the element is released.
struct ComponentHandle {
  std::int32_t index = -1;
  L_Factory::Factory_Base* pool = nullptr;

  bool IsNone() const { return index == -1; }
  friend bool operator==(const ComponentHandle&, const ComponentHandle&) = default;
};

// One element of an object's component list: the wrapper handle of the component and the type id
// of the manager that made it.
struct ComponentEntry {
  std::int32_t typeId = 0;
  ComponentHandle handle;
};

}  // namespace EngineManagers
