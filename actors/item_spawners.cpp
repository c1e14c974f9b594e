// Spawners put new units into a running level: a guard door sends out up to three guards while
// powered, a prison cell lets its prisoner out when its power is cut.

#include <algorithm>
#include <utility>
#include <vector>

#include "actors/guard.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "core/time_manager.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Puts a new unit on the spawner's current cell and marks how its patrol test treats it.
void PlaceSpawned(GameObject& unit, GameObject& spawner, std::int32_t spawnedMark) {
  const TileOccupant_C* home = spawner.GetComponent<TileOccupant_C>();
  if (TileOccupant_C* occupant = unit.GetComponent<TileOccupant_C>(); occupant != nullptr && home != nullptr) {
    occupant->MoveToTile(home->_curr.x, home->_curr.y);
  }
  if (Guard_C* guard = unit.GetComponent<Guard_C>()) guard->patrolState = spawnedMark;
}

// Columns a freed prisoner may walk along its row to get out of its cell.
constexpr int STEP_OUT_COLUMNS = 2;

// A cell a unit stands on with nothing else there: open, on a floor, and holding no item (another
// cell, a door, a laser) and no unit.
bool IsFreeFloor(const Tile& tile) {
  if (IsSolid(&tile) || !IsSolid(tile.down)) return false;
  std::vector<ObjectHandle> occupants;
  CollectOccupants(tile, occupants);
  for (const ObjectHandle handle : occupants) {
    GameObject* object = LiveObject(handle);
    if (object != nullptr && (object->HasComponent<Item_C>() || object->HasComponent<Unit_C>())) return false;
  }
  return true;
}

// The nearest free floor cell along the row on either side (the left first at equal distance),
// short of a wall; null when there is none.
Tile* StepOutCell(Tile& from) {
  Tile* left = &from;
  Tile* right = &from;
  for (int distance = 1; distance <= STEP_OUT_COLUMNS; ++distance) {
    left = left == nullptr || IsSolid(left->left) ? nullptr : left->left;
    right = right == nullptr || IsSolid(right->right) ? nullptr : right->right;
    for (Tile* side : {left, right}) {
      if (side != nullptr && IsFreeFloor(*side)) return side;
    }
  }
  return nullptr;
}

// The first guard spawn point of the map, in storage order.
const Tile* FirstSpawnPoint() {
  const Tilemap_C* map = LevelTilemap();
  if (map == nullptr) return nullptr;
  for (const Tile& tile : map->grid->tiles) {
    if (tile.EventID == GUARD_SPAWN_EVENT) return &tile;
  }
  return nullptr;
}

}  // namespace

// ---- Guard spawner

Item_GuardSpawner::Item_GuardSpawner(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_GUARD_SPAWNER, std::move(info)), melee(extraInfo == "Melee") {}

void Item_GuardSpawner::OnInteraction(const InteractionMessage* message) {
  if (message == nullptr) return;
  if (!IsActivated() && message->type == INTERACTION_TYPE_GENERATOR_ON) {
    Open(message->source);
  } else if (IsActivated() && message->type == INTERACTION_TYPE_GENERATOR_OFF) {
    Close();
  }
}

void Item_GuardSpawner::Open(ObjectHandle openedBy) {
  if (owner == nullptr) return;
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
  if (GameObject* object = ItemObject(*this)) PlayItemAnimation(*object, "Door_Opening");
  opener = openedBy;
  Spawn();
}

void Item_GuardSpawner::Close() {
  if (owner == nullptr) return;
  owner->SetObjectState(ITEM_STATE_DEACTIVATED);
  if (GameObject* object = ItemObject(*this)) PlayItemAnimation(*object, "Door_Closing");
}

void Item_GuardSpawner::Spawn() {
  GameObject* object = ItemObject(*this);
  if (object == nullptr || !IsActivated()) return;
  elapsed += EngineManagers::TimeManager::Instance().scaledFrameTime;
  if (elapsed < interval || spawned >= MAX_SPAWNED_GUARDS) return;
  GameObject* guard = CreateItemObject(melee ? "MeleeGuard" : "Enemy", "Enemy", "SpawnedEnemy");
  // A full object table: it tries again next frame.
  if (guard == nullptr) return;
  PlaceSpawned(*guard, *object, 1);

  // The guard heads for the tile above the spawn point; without one, above its opener or the door.
  const Tile* point = FirstSpawnPoint();
  if (point == nullptr) {
    GameObject* from = LiveObject(opener);
    if (from != nullptr) point = CurrentTile(*from);
    if (point == nullptr) point = CurrentTile(*object);
  }
  if (Guard_C* patrol = guard->GetComponent<Guard_C>(); patrol != nullptr && point != nullptr) {
    // A point in the top row has no row above: the guard goes to the point itself.
    patrol->_patrolPointVec.push_back({point->x, std::max(point->y - 1, 0)});
  }
  ++spawned;
  elapsed = 0.0;
}

void Item_GuardSpawner::ShowState(bool) {
  if (owner == nullptr) return;
  if (IsActivated()) {
    Open(EngineManagers::NONE_OBJECT);
  } else if (owner->_objectState.NameEquals("DEACTIVATED") || IsBroken()) {
    Close();
  }
}

// ---- Prisoner spawner

Item_PrisonerSpawner::Item_PrisonerSpawner(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_PRISONER_SPAWNER, std::move(info)) {}

void Item_PrisonerSpawner::OnInteraction(const InteractionMessage* message) {
  if (message == nullptr || owner == nullptr) return;
  // Power keeps the cell locked; cutting it opens the cell.
  if (owner->_objectState.NameEquals("DEACTIVATED") && message->type == INTERACTION_TYPE_GENERATOR_OFF) {
    Release();
  } else if (IsActivated() && message->type == INTERACTION_TYPE_GENERATOR_ON) {
    Lock();
  }
}

void Item_PrisonerSpawner::Release() {
  if (owner == nullptr) return;
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
  GameObject* object = ItemObject(*this);
  if (released || object == nullptr) return;
  PlayItemAnimation(*object, "Openable_Cell_Open");
  GameObject* prisoner = CreateItemObject("Prisoner", "Prisoner", "SpawnedPrisoner");
  if (prisoner != nullptr) {
    PlaceSpawned(*prisoner, *object, 0);
    // Prisoners watch for nobody on the team's side, so nothing else would take them out of the
    // open cell: they step out to the floor beside it.
    Tile* home = CurrentTile(*object);
    Tile* out = home == nullptr ? nullptr : StepOutCell(*home);
    if (auto* unit = prisoner->GetComponent<Unit_C>(); unit != nullptr && out != nullptr) {
      unit->currentAction.targetTile = out;
      unit->SetAction(ACTION_TYPE_IDLE);
    }
  }
  released = true;
}

void Item_PrisonerSpawner::Lock() {
  if (owner == nullptr) return;
  owner->SetObjectState(ITEM_STATE_DEACTIVATED);
  if (GameObject* object = ItemObject(*this)) PlayItemAnimation(*object, "Openable_Cell_Closed");
}

void Item_PrisonerSpawner::ShowState(bool) {
  if (owner == nullptr) return;
  // The stored state reads the other way round: ACTIVATED places a locked cell.
  if (IsActivated()) {
    Lock();
  } else if (owner->_objectState.NameEquals("DEACTIVATED") || IsBroken()) {
    Release();
  }
}

}  // namespace ComponentManagers
