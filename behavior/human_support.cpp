/*
 * Gives the human and TNT tree nodes what they share of the engine. The hooks are one static
 * instance. The tick context is read as an object handle and turned into its live owner. Frame
 * time, the current map and cell lookups are read from engine singletons, and trees play sounds
 * through the item sound call.
 */
#include "behavior/human_support.h"

#include "actors/item_support.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "core/time_manager.h"
#include "world/current_tilemap.h"
#include "world/tile.h"
#include "world/tile_occupant.h"

namespace L_BehaviorTree {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

HumanTreeHooks& GetHumanTreeHooks() {
  // A function-local static: built on the first call, and the same instance is returned to every
  // caller after that.
  static HumanTreeHooks hooks;
  return hooks;
}

GameObject* OwnerOf(void* context) {
  if (context == nullptr) return nullptr;
  // The context must point at an ObjectHandle; a stale handle gives null through LiveObject, as a
  // missing context does.
  return LiveObject(*static_cast<const ObjectHandle*>(context));
}

GameObject* LiveObject(ObjectHandle handle) {
  return EngineManagers::ComponentSystemManager::Instance().GetLiveObject(handle);
}

double FrameSeconds() { return EngineManagers::TimeManager::Instance().scaledFrameTime; }

ComponentManagers::Tilemap_C* LevelMap() { return ComponentManagers::CurrentTilemap(); }

ComponentManagers::Tilemap_C* MapOf(GameObject& object) {
  // The level's map wins even when the occupant stands on another map; the occupant's own map is
  // consulted only while no level map exists.
  if (ComponentManagers::Tilemap_C* map = LevelMap()) return map;
  auto* occupant = object.GetComponent<ComponentManagers::TileOccupant_C>();
  return occupant == nullptr ? nullptr : ComponentManagers::TilemapOf(occupant->tileMap);
}

ComponentManagers::Tile* CellOf(GameObject& object) {
  auto* occupant = object.GetComponent<ComponentManagers::TileOccupant_C>();
  return occupant == nullptr ? nullptr : occupant->GetTile();
}

// Other bits of CollisionID are ignored: a code of 3 is solid, a code of 2 is not.
bool IsSolidCell(const ComponentManagers::Tile* cell) { return cell != nullptr && (cell->CollisionID & 1) != 0; }

void PlayTreeSound(GameObject& object, const std::string& name) { ComponentManagers::PlayItemSound(object, name); }

bool IsCharacterObjectType(const std::string& type) {
  // Exact, case-sensitive comparison: "firey" does not match.
  return type == "Firey" || type == "Sparky" || type == "Windy";
}

void ForgetOrders(ComponentManagers::Unit_C& unit) {
  unit.SetAllActionsIdle();
  unit.ClearDestination();
  unit.ClearTargets();
}

}  // namespace L_BehaviorTree
