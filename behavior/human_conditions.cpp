/*
 * Holds the leaf tests of the human tree (elemental status, cooldown, range, the wait after a
 * cast) and the reach calculation that the range test uses. ActionReachFrom turns an action type
 * into a column count from the skill range or the unit's width, cut short by the first solid cell
 * on the unit's row. InRangeFrom compares that reach and a fixed row allowance with the offset to
 * the target's cell.
 */
#include "behavior/human_conditions.h"

#include <cmath>
#include <cstdlib>

#include "actors/item.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_orders.h"
#include "behavior/human_support.h"
#include "core/enum_types.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Item_C;
using ComponentManagers::Status_C;
using ComponentManagers::Tile;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;

namespace {

// Rows a target may lie above or below the unit.
constexpr int ROWS_IN_REACH = 6;
// Windy reaches a bridge this many rows away.
constexpr int ROWS_IN_REACH_OF_BRIDGE = 11;

}  // namespace

// Fails without a Status_C or Unit_C, or when the named element is absent.
NodeStatus IsElemStatus::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  auto* unit = PartOf<Unit_C>(context);
  if (effects == nullptr || unit == nullptr) return NodeStatus::Failure;
  if (!effects->HasElementStatus(status_name)) return NodeStatus::Failure;
  // A player unit keeps its walk through fire and electricity; only wind clears it. Units of every
  // other team lose the path and destination whatever the element.
  if (unit->GetTeam() != TEAM_PLAYER || status_name == "WIND") {
    unit->path.clear();
    unit->ClearDestination();
  }
  return NodeStatus::Success;
}

// A positive cooldownTimer counts only for a USE_SKILL final action; other orders are never held
// back by it.
NodeStatus IsInCooldown::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return NodeStatus::Failure;
  return unit->cooldownTimer > 0.0f && unit->GetFinalAction() == ACTION_TYPE_USE_SKILL ? NodeStatus::Success
                                                                                       : NodeStatus::Failure;
}

// The target must still be yielded by LiveObject, and the test runs from the cell the owner
// occupies now.
NodeStatus IsInRange::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr) return NodeStatus::Failure;
  GameObject* target = LiveObject(unit->finalAction.target);
  if (target == nullptr) return NodeStatus::Failure;
  return CarriedOutFrom(*owner, unit->GetFinalAction(), *target, CellOf(*owner)) ? NodeStatus::Success
                                                                                 : NodeStatus::Failure;
}

// Example: reach 3, target 2 columns left and 4 rows down: |-2| <= 3 and 4 <= 6, so it is in
// range. The same reach is compared on both sides, and the absolute value of reach is used. Windy
// aiming at an ITEM_TYPE_BRIDGE target gets 11 rows instead of 6.
bool InRangeFrom(GameObject& unitObject, const EnumValue& action, GameObject& target, const Tile* from) {
  auto* unit = unitObject.GetComponent<Unit_C>();
  auto* targetOccupant = target.GetComponent<TileOccupant_C>();
  if (unit == nullptr || from == nullptr || targetOccupant == nullptr) return false;
  const Tile* to = targetOccupant->GetTile();
  if (to == nullptr) return false;
  const int dx = to->x - from->x;
  const int dy = to->y - from->y;
  auto* targetItem = target.GetComponent<Item_C>();
  const bool bridge =
      targetItem != nullptr && targetItem->GetItemType() == ITEM_TYPE_BRIDGE && unit->GetType() == UNIT_TYPE_WINDY;
  const int reach = ActionReachFrom(unitObject, action, from);
  const int rows = bridge ? ROWS_IN_REACH_OF_BRIDGE : ROWS_IN_REACH;
  return std::abs(dx) <= std::abs(reach) && std::abs(dy) <= rows;
}

// The countdown starts from the unit's _beforeCast, or 0 without a Unit_C, in which case the first
// Tick already succeeds.
void AfterCastTimer::Enter(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  timer = unit == nullptr ? 0.0 : unit->_beforeCast;
}

NodeStatus AfterCastTimer::Tick(void*) {
  timer -= FrameSeconds();
  return timer > 0.0 ? NodeStatus::Running : NodeStatus::Success;
}

std::int32_t GetActionReach(GameObject& unitObject) {
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (unit == nullptr) return 0;
  return ActionReachFrom(unitObject, unit->GetFinalAction(), CellOf(unitObject));
}

// Example: a door order by a unit 3 wide gives (3 + 1) / 2 = 2, so the reach is 3. A unit 2 wide
// gives 3 / 2 = 1, so the reach is 2. An object of type "Sparky" adds nothing, so its reach is 1.
// A skill with _range 2.7 truncates to 2.
std::int32_t ActionReachFrom(GameObject& unitObject, const EnumValue& action, const Tile* from) {
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (unit == nullptr) return 0;
  double reach = action == ACTION_TYPE_USE_SKILL ? unit->_range : 1.0;
  if (action == ACTION_TYPE_OPEN_DOOR || action == ACTION_TYPE_CLOSE_DOOR) {
    int half = 0;
    auto* occupant = unitObject.GetComponent<TileOccupant_C>();
    if (unitObject.type != "Sparky" && occupant != nullptr) {
      half = (static_cast<int>(std::trunc(std::fabs(occupant->_size.x))) + 1) / 2;
    }
    reach = 1.0 + half;
  }
  const int whole = static_cast<int>(std::trunc(reach));
  ComponentManagers::Tilemap_C* map = LevelMap();
  if (from == nullptr || map == nullptr || map->grid == nullptr) return whole;
  // Walks the row from the unit's column to column + whole. The first solid cell returns its
  // column offset, so a wall two columns away cuts a reach of 3 to 2. Without a map or a start
  // cell, the uncut value is returned.
  for (const Tile* cell : map->grid->TilesOnLine(from->x, from->y, from->x + whole, from->y)) {
    if (IsSolidCell(cell)) return cell->x - from->x;
  }
  return whole;
}

}  // namespace L_BehaviorTree
