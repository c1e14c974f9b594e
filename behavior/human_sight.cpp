/*
 * Lets a guard look along its row the way it faces and make the first living, in-play foe it sees
 * the target of a USE_SKILL action, calling nearby guards of its team to the same target.
 * Condition_DetectedPlayer_Base builds the sight line from _view and the facing, FirstSeenUnit
 * scans it up to the first solid cell, and RaiseAlarm gathers the guards between the walls within
 * _broadCastRange. IsEngaged keeps guards that are already attacking a unit out of the alarm.
 */
#include "behavior/human_sight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_support.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Guard_C;
using ComponentManagers::Status_C;
using ComponentManagers::Tile;
using ComponentManagers::TileGrid;
using ComponentManagers::Transform_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Engaged: the final action is an attack on a live unit.
bool IsEngaged(const Unit_C& unit) {
  // A final target that no longer resolves to a live object, or that has no unit part, does not
  // make the unit engaged.
  GameObject* target = LiveObject(unit.finalAction.target);
  return target != nullptr && target->GetComponent<Unit_C>() != nullptr &&
         unit.finalAction.action.NameEquals("USE_SKILL");
}

// The first unit of a hostile team, alive and in play, in the cells up to the first solid one.
ObjectHandle FirstSeenUnit(TileGrid& grid, const std::vector<Tile*>& cells, const EnumValue& ownTeam) {
  for (const Tile* cell : cells) {
    // A solid cell ends the scan before its occupants are looked at, so nothing on or beyond it is
    // seen.
    if (IsSolidCell(cell)) break;
    const std::vector<ObjectHandle> list = grid.OccupantsOf(*cell);
    for (const ObjectHandle handle : list) {
      GameObject* other = LiveObject(handle);
      auto* unit = other == nullptr ? nullptr : other->GetComponent<Unit_C>();
      // Non-foes and units with zero, negative or NaN health are passed over and the next occupant
      // is tried; a unit without a status part is skipped as well.
      if (unit == nullptr || !ComponentManagers::AreFoes(unit->GetTeam(), ownTeam) || !(unit->_health > 0.0f)) continue;
      auto* effects = other->GetComponent<Status_C>();
      if (effects == nullptr || !effects->IsInPlay()) continue;
      return handle;
    }
  }
  return EngineManagers::NONE_OBJECT;
}

// The last cell reached from (column, row) toward end before the first solid cell; the start when
// it is solid itself.
int ReachedColumn(TileGrid& grid, int column, int row, int end) {
  int reached = column;
  for (const Tile* cell : grid.TilesOnLine(column, row, end, row)) {
    if (IsSolidCell(cell)) break;
    reached = cell->x;
  }
  return reached;
}

void RaiseAlarm(GameObject& guard, const Unit_C& guardUnit, float range, TileGrid& grid, const Tile& at,
                ObjectHandle seen) {
  // The range is truncated: 2.9 reaches two columns each side and 0 only the guard's own column,
  // and walls cut both sides shorter.
  const int span = static_cast<int>(std::trunc(range));
  const int left = ReachedColumn(grid, at.x, at.y, at.x - span);
  const int right = ReachedColumn(grid, at.x, at.y, at.x + span);
  std::vector<ObjectHandle> called;
  for (int column = left; column <= right; ++column) {
    const Tile* cell = grid.TileAt(column, at.y);
    if (cell == nullptr) continue;
    const std::vector<ObjectHandle> list = grid.OccupantsOf(*cell);
    for (const ObjectHandle handle : list) {
      // A unit may show up on several cells, so each handle is called only once, and the guard
      // itself is never called.
      if (handle == guard.handle || std::find(called.begin(), called.end(), handle) != called.end()) continue;
      called.push_back(handle);
    }
  }
  for (const ObjectHandle handle : called) {
    GameObject* other = LiveObject(handle);
    if (other == nullptr || other->GetComponent<Guard_C>() == nullptr) continue;
    auto* unit = other->GetComponent<Unit_C>();
    if (unit == nullptr || unit->GetTeam() != guardUnit.GetTeam() || IsEngaged(*unit)) continue;
    unit->SetTarget(seen);
    unit->SetAction(ACTION_TYPE_USE_SKILL);
  }
}

}  // namespace

NodeStatus Condition_IsGuard_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  return unit != nullptr && unit->GetType().NameEquals("STUPIDGUARD") ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus Condition_DetectedPlayer_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return NodeStatus::Failure;
  auto* guard = owner->GetComponent<Guard_C>();
  auto* unit = owner->GetComponent<Unit_C>();
  auto* transform = owner->GetComponent<Transform_C>();
  Tile* start = CellOf(*owner);
  ComponentManagers::Tilemap_C* map = MapOf(*owner);
  if (guard == nullptr || unit == nullptr || transform == nullptr || start == nullptr || map == nullptr ||
      map->grid == nullptr) {
    return NodeStatus::Failure;
  }
  float reach = guard->_view;
  // A positive scale x faces left, so the reach turns negative: a _view of 4.7 from column 10
  // facing left gives end column 6.
  if (transform->_scale.x > 0.0f) reach = -reach;
  const int end = start->x + static_cast<int>(std::trunc(reach));
  TileGrid& grid = *map->grid;
  const ObjectHandle seen = FirstSeenUnit(grid, grid.TilesOnLine(start->x, start->y, end, start->y), unit->GetTeam());
  if (seen == EngineManagers::NONE_OBJECT) return NodeStatus::Failure;

  // The alarm goes out only when the guard's current action is not already USE_SKILL and it is not
  // engaged, and never with a negative _broadCastRange.
  if (!unit->currentAction.action.NameEquals("USE_SKILL") && !IsEngaged(*unit) && guard->_broadCastRange >= 0.0f) {
    RaiseAlarm(*owner, *unit, guard->_broadCastRange, grid, *start, seen);
  }
  unit->SetTarget(seen);
  unit->SetAction(ACTION_TYPE_USE_SKILL);
  // Success only while the final action still differs from the current one just set; once they
  // match, a sighting gives Failure even though the target is still refreshed.
  return unit->finalAction.action != unit->currentAction.action ? NodeStatus::Success : NodeStatus::Failure;
}

}  // namespace L_BehaviorTree
