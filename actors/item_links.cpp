// Linking items to the objects they work with: powered objects on a generator's wires, partner
// stairs, lifts and vents, and the power sources on a powered item's wires. Every link is made
// both ways, so an item linked early is completed by the partners that are initialised later.

#include <cstdlib>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "world/current_tilemap.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

bool AcceptsPower(GameObject& object) {
  const Interactable_C* interactable = object.GetComponent<Interactable_C>();
  return interactable != nullptr && (interactable->AllowsInteraction(INTERACTION_TYPE_GENERATOR_ON) ||
                                     interactable->AllowsInteraction(INTERACTION_TYPE_GENERATOR_OFF));
}

bool IsPowerSource(const EnumValue& itemType) {
  return itemType.NameEquals("GENERATOR") || itemType.NameEquals("LASER_TRAP");
}

// The occupied tile of an object; null without an occupant or off the grid.
const Tile* OccupiedTile(GameObject& object) {
  const TileOccupant_C* occupant = object.GetComponent<TileOccupant_C>();
  return occupant == nullptr ? nullptr : occupant->GetTile();
}

// Calls visit with each object on each wire under the object, in the order the map gives them.
template <typename Visit>
void ForEachObjectOnWiresUnder(ObjectHandle object, Visit visit) {
  Tilemap_C* map = CurrentTilemap();
  if (map == nullptr) return;
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  for (const int wire : map->WireNetworksUnder(object)) {
    for (const ObjectHandle handle : map->ObjectsOnWireNetwork(wire)) {
      if (handle == object) continue;
      if (GameObject* other = system.GetObject(handle)) visit(handle, *other);
    }
  }
}

}  // namespace

void Item_C::LinkItems() {
  if (owner == nullptr) return;
  if (IsPowerSource(_itemType)) {
    LinkPoweredObjects();
  } else if (_itemType.NameEquals("STAIRS") || _itemType.NameEquals("ELEVATOR") ||
             _itemType.NameEquals("VENTILATION_SHAFT")) {
    LinkPartners();
  }
  LinkPowerSources();
}

void Item_C::LinkPoweredObjects() {
  const ObjectHandle self = OwnHandle();
  ForEachObjectOnWiresUnder(self, [&](ObjectHandle handle, GameObject& other) {
    if (!AcceptsPower(other)) return;
    AddLinkedObject(handle);
    if (Item_C* item = other.GetComponent<Item_C>()) item->AddLinkedObject(self);
  });
}

void Item_C::LinkPartners() {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  const ObjectHandle self = OwnHandle();
  const EnumValue kind = GetItemType();
  bool named = false;
  for (const std::string& partnerName : _objectStrings) {
    const ObjectHandle handle = FindLevelObjectByName(partnerName);
    if (!system.IsValid(handle) || handle == self) continue;
    Item_C* partner = system.GetObject(handle)->GetComponent<Item_C>();
    if (partner == nullptr || partner->GetItemType() != kind) continue;
    LinkBothWays(*partner);
    named = true;
  }
  if (named) return;

  const Tile* own = OccupiedTile(*owner);
  if (own == nullptr) return;
  const bool vent = kind.NameEquals("VENTILATION_SHAFT");
  Item_C* nearest = nullptr;
  int nearestDistance = 0;
  for (const ObjectHandle handle : system.GetComponentManager<ItemManager>()->GetOwners()) {
    if (handle == self) continue;
    GameObject* object = system.GetObject(handle);
    if (object == nullptr) continue;
    Item_C* candidate = object->GetComponent<Item_C>();
    if (candidate == nullptr || candidate->GetItemType() != kind) continue;
    const Tile* tile = OccupiedTile(*object);
    if (tile == nullptr) continue;
    if (!vent) {
      if (tile->x == own->x) LinkBothWays(*candidate);
      continue;
    }
    if (tile->y != own->y) continue;
    const int distance = std::abs(tile->x - own->x);
    // On equal distance the first in pool order stays.
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = candidate;
      nearestDistance = distance;
    }
  }
  if (nearest != nullptr) LinkBothWays(*nearest);
}

void Item_C::LinkPowerSources() {
  if (!AcceptsPower(*owner)) return;
  ForEachObjectOnWiresUnder(OwnHandle(), [&](ObjectHandle, GameObject& other) {
    Item_C* item = other.GetComponent<Item_C>();
    if (item != nullptr && IsPowerSource(item->GetItemType())) LinkBothWays(*item);
  });
}

}  // namespace ComponentManagers
