#include "behavior/human_orders.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "actors/character.h"
#include "actors/i_item.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/unit.h"
#include "behavior/human_casting.h"
#include "behavior/human_conditions.h"
#include "behavior/human_movement.h"
#include "behavior/human_support.h"
#include "behavior/path_limits.h"
#include "core/enum_types.h"
#include "world/tile.h"
#include "world/tile_occupant.h"

namespace L_BehaviorTree {

using ComponentManagers::Item_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;

namespace {

const char* const REFUSAL_SOUND = "Refused";

// The cells the walk of the found path passes, from its start to its goal.
std::vector<const Tile*> WalkedCells(const PathRequest& request) {
  std::vector<const Tile*> cells;
  if (request.path.empty()) return cells;
  // The search found the path by these parents, so they lead back to the start within the walk
  // the step builder allows.
  const std::size_t most = static_cast<std::size_t>(MAX_PATH_WALK);
  for (const Tile* cell = request.path.front().cell; cell != nullptr && cells.size() <= most; cell = cell->pathPrevious) {
    cells.push_back(cell);
    if (cell == request.start) break;
  }
  std::reverse(cells.begin(), cells.end());
  return cells;
}

// Whether the target's item takes the order's interaction from a unit on the cell.
bool TargetTakesFrom(GameObject& unitObject, const EnumValue& action, GameObject& target, const Tile* from) {
  auto* item = target.GetComponent<Item_C>();
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (item == nullptr || item->behaviour == nullptr || unit == nullptr) return true;
  const EnumValue type = action == ACTION_TYPE_USE_SKILL ? SkillElementOf(unit->GetType()) : INTERACTION_TYPE_REGULAR;
  return type.GetName().empty() || item->behaviour->AcceptsInteractionFrom(type, from);
}

// Whether the unit, walking the found path, comes to a cell from which the order is carried out
// before a door it cannot walk through or stairs up it refuses: the walk's first such cell counts.
bool WalkCarriesOut(GameObject& unitObject, const EnumValue& action, GameObject& target, const PathRequest& request) {
  std::set<const Tile*> doors;
  std::map<const Tile*, const Tile*> stairsExits;
  for (std::size_t i = 0; i < request.path.size(); ++i) {
    const PathStep& step = request.path[i];
    if (step.kind == PathStepKind::Door) doors.insert(step.cell);
    // The step before a StairsEntry is the Stop at the stairs' other end.
    if (step.kind == PathStepKind::StairsEntry && i > 0) stairsExits[step.cell] = request.path[i - 1].cell;
  }
  const bool noClimbing = RefusesStairsUp(unitObject);
  for (const Tile* cell : WalkedCells(request)) {
    // The walk stops on the cell before such a door, and the order is dropped there.
    if (doors.contains(cell) && ShutDoorOn(unitObject, *cell)) return false;
    if (CarriedOutFrom(unitObject, action, target, cell)) return true;
    const auto exit = stairsExits.find(cell);
    if (noClimbing && exit != stairsExits.end() && exit->second->y < cell->y) return false;
  }
  return false;
}

}  // namespace

bool CarriedOutFrom(GameObject& unitObject, const EnumValue& action, GameObject& target, const Tile* from) {
  return InRangeFrom(unitObject, action, target, from) && TargetTakesFrom(unitObject, action, target, from);
}

OrderWalk FindOrderWalk(GameObject& unitObject, const EnumValue& action, GameObject& target) {
  OrderWalk walk;
  auto* targetOccupant = target.GetComponent<ComponentManagers::TileOccupant_C>();
  Tile* targetCell = targetOccupant == nullptr ? nullptr : targetOccupant->GetTile();
  if (targetCell == nullptr) return walk;
  walk.request = WalkRequest(unitObject, targetCell);
  if (FindPath(walk.request) == PATH_FOUND) {
    walk.destination = targetCell;
    walk.found = true;
    return walk;
  }
  // No walk onto the target's cell (a bridge over a gap, a puddle in a floor): the nearest cell
  // from which the order is carried out, by the moves this unit makes with the doors as they are.
  // Only the player's characters look for one; other units give such an order up as they always did.
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (unit == nullptr || unit->GetTeam() != TEAM_PLAYER) return walk;
  const bool noClimbing = RefusesStairsUp(unitObject);
  const PathRequest flood = WalkRequest(unitObject, targetCell);
  Tile* nearest = FindNearestCell(
      flood,
      [&unitObject, noClimbing](const Tile& from, const Tile& to) {
        return !(noClimbing && to.y < from.y) && !ShutDoorOn(unitObject, to);
      },
      [&unitObject, &action, &target](const Tile& cell) { return CarriedOutFrom(unitObject, action, target, &cell); });
  if (nearest == nullptr) return walk;
  walk.request = WalkRequest(unitObject, nearest);
  // The walk ends on that very cell: no clearance kept before whatever lies beyond it.
  walk.request.standOff = 0;
  walk.destination = nearest;
  walk.found = FindPath(walk.request) == PATH_FOUND;
  return walk;
}

bool WouldCarryOut(GameObject& unitObject, const EnumValue& action, GameObject& target) {
  if (CarriedOutFrom(unitObject, action, target, CellOf(unitObject))) return true;
  const OrderWalk walk = FindOrderWalk(unitObject, action, target);
  if (!walk.found) return false;
  if (IsStairsRide(action, target, walk.request.path, walk.request.start)) return true;
  return WalkCarriesOut(unitObject, action, target, walk.request);
}

void ShowDroppedOrder(GameObject& unitObject) {
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (unit == nullptr || unit->GetTeam() != TEAM_PLAYER) return;
  const EngineManagers::ObjectHandle sign = ComponentManagers::Interactable_C::SpawnRefusal(unitObject.handle);
  // The character's button shows it too, for a player who cannot see the character.
  if (auto* character = unitObject.GetComponent<ComponentManagers::Character_C>()) character->droppedOrderSign = sign;
  PlayTreeSound(unitObject, REFUSAL_SOUND);
}

}  // namespace L_BehaviorTree
