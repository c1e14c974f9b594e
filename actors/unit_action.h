#pragma once

#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"

namespace ComponentManagers {

struct Tile;

// One of a unit's three order slots: where, on what, and what to do.
struct UnitAction {
  // A cell of the current level's map; null for none. Units drop it when the map replaces its
  // cells, so it never outlives them.
  Tile* targetTile = nullptr;
  EngineManagers::ObjectHandle target;
  // An ACTION_TYPE value.
  EnumValue action = ACTION_TYPE_IDLE;

  // Slots differ in destination, target (slot or generation) or action (index and type name).
  friend bool operator==(const UnitAction& a, const UnitAction& b) {
    return a.targetTile == b.targetTile && a.target == b.target && a.action == b.action;
  }
  friend bool operator!=(const UnitAction& a, const UnitAction& b) { return !(a == b); }
};

}  // namespace ComponentManagers
