#include "behavior/human_orders.h"

#include <algorithm>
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
#include "components/transform.h"
#include "core/enum_types.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Item_C;
using ComponentManagers::Tile;
using ComponentManagers::Transform_C;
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

// The unit's position were it standing on the cell as it stands on its own now.
L_Math::Vector2D PositionOn(GameObject& unitObject, const Tile& cell) {
  auto* transform = unitObject.GetComponent<Transform_C>();
  const L_Math::Vector2D now = transform == nullptr ? L_Math::Vector2D{} : transform->_position;
  const Tile* here = CellOf(unitObject);
  ComponentManagers::Tilemap_C* map = MapOf(unitObject);
  if (here == nullptr || map == nullptr || here == &cell) return now;
  const L_Math::Vector2D hereCentre = map->TileToWorld(here->x, here->y);
  const L_Math::Vector2D centre = map->TileToWorld(cell.x, cell.y);
  return {centre.x + now.x - hereCentre.x, centre.y + now.y - hereCentre.y};
}

// Whether the target's item takes the order's interaction from a unit there.
bool TargetTakesFrom(GameObject& unitObject, const EnumValue& action, GameObject& target, L_Math::Vector2D from) {
  auto* item = target.GetComponent<Item_C>();
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (item == nullptr || item->behaviour == nullptr || unit == nullptr) return true;
  const EnumValue type = action == ACTION_TYPE_USE_SKILL ? SkillElementOf(unit->GetType()) : INTERACTION_TYPE_REGULAR;
  return type.GetName().empty() || item->behaviour->AcceptsInteractionFrom(type, from);
}

}  // namespace

bool WouldCarryOut(GameObject& unitObject, const EnumValue& action, GameObject& target) {
  Tile* here = CellOf(unitObject);
  if (InRangeFrom(unitObject, action, target, here)) {
    return TargetTakesFrom(unitObject, action, target, PositionOn(unitObject, *here));
  }
  auto* targetOccupant = target.GetComponent<ComponentManagers::TileOccupant_C>();
  Tile* goal = targetOccupant == nullptr ? nullptr : targetOccupant->GetTile();
  if (goal == nullptr) return false;
  PathRequest request = WalkRequest(unitObject, goal);
  if (FindPath(request) != PATH_FOUND) return false;
  if (IsStairsRide(action, target, request.path, request.start)) return true;
  // The walk stops at the first cell from where the target is in range.
  for (const Tile* cell : WalkedCells(request)) {
    if (InRangeFrom(unitObject, action, target, cell)) {
      return TargetTakesFrom(unitObject, action, target, PositionOn(unitObject, *cell));
    }
  }
  return false;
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
