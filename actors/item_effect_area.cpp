// Puddles of oil or water that a fallen barrel leaves: fire burns oil, electricity runs through
// water, fire dries water up.

#include <utility>

#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "presentation/timed_destruction.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

Item_EffectArea::Item_EffectArea(Item_C* ownerItem, EnumValue kind, EnumValue areaLiquid, std::string info)
    : I_Item(ownerItem, std::move(kind), std::move(info)), liquid(std::move(areaLiquid)) {}

// Until Spill sets ACTIVATED, OnInteraction ignores every message.
void Item_EffectArea::Setup() {
  if (owner != nullptr) owner->SetObjectState(ITEM_STATE_DEACTIVATED);
}

// Only solid occupied tiles take the liquid; the puddle's other tiles are left alone.
std::vector<Tile*> Item_EffectArea::FloorTiles() const {
  std::vector<Tile*> floor;
  GameObject* object = ItemObject(*this);
  const TileOccupant_C* occupant = object == nullptr ? nullptr : object->GetComponent<TileOccupant_C>();
  if (occupant == nullptr) return floor;
  for (Tile* tile : occupant->GetOccupiedTiles()) {
    if (IsSolid(tile)) floor.push_back(tile);
  }
  return floor;
}

// The tiles stay wet for what the puddle's TimedDestruction_C has left, zero seconds without one.
void Item_EffectArea::Spill() {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  const TimedDestruction_C* lifetime = object->GetComponent<TimedDestruction_C>();
  const float seconds = lifetime == nullptr ? 0.0f : lifetime->remaining;
  for (Tile* tile : FloorTiles()) tile->AddStatus({liquid, seconds, seconds}, true);
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
}

// Oil burns in fire; water carries electricity and dries up in fire. Oil under electricity, and
// any other type, does nothing. A BROKEN puddle, already discharged, takes nothing.
void Item_EffectArea::OnInteraction(const InteractionMessage* message) {
  if (message == nullptr || !IsActivated()) return;
  const bool oil = liquid == TILE_STATUS_OIL;
  if (oil && message->type == INTERACTION_TYPE_FIRE) {
    Ignite(message);
  } else if (!oil && message->type == INTERACTION_TYPE_ELECTRIC) {
    Electrify(message);
  } else if (!oil && message->type == INTERACTION_TYPE_FIRE) {
    // Dried up: its wet tiles run out on their own.
    Expire();
  }
}

void Item_EffectArea::Ignite(const InteractionMessage* message) {
  Discharge(message, TILE_STATUS_FIRE, INTERACTION_TYPE_FIRE, true);
}

void Item_EffectArea::Electrify(const InteractionMessage* message) {
  Discharge(message, TILE_STATUS_ELECTRIFIED, INTERACTION_TYPE_ELECTRIC, false);
}

// Each floor tile trades the liquid for the new status and, for fire, gets a Fire object one row
// up that lasts as long as the burning. Occupants of each tile and the row above are gathered, and
// SortUnique leaves one entry per object so none is hit twice.
void Item_EffectArea::Discharge(const InteractionMessage* message, const EnumValue& status, const EnumValue& element,
                                bool withFire) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr || message == nullptr) return;
  const ObjectHandle self = object->handle;
  const float seconds = withFire ? BURNING_SECONDS : ELECTRIFIED_SECONDS;
  const Tilemap_C* map = LevelTilemap();
  std::vector<ObjectHandle> hit;
  for (Tile* tile : FloorTiles()) {
    tile->RemoveStatus(liquid);
    tile->AddStatus({status, seconds, seconds}, true);
    if (withFire && map != nullptr) {
      if (GameObject* fire = CreateItemObject("Fire", "Fire", "")) {
        SetLifetime(*fire, BURNING_SECONDS);
        PlaceAt(*fire, map->TileToWorld(tile->x, tile->y - 1));
      }
    }
    CollectOccupants(*tile, hit);
    // A puddle in the top row has no row above to reach.
    if (tile->up != nullptr) CollectOccupants(*tile->up, hit);
  }
  SortUnique(hit);
  // From here on the puddle refuses what its burning neighbours send back.
  owner->SetObjectState(ITEM_STATE_BROKEN);
  // The linked objects get the message that reached the puddle, not the element hit, copied before
  // the hits run.
  const InteractionMessage received = *message;
  HitEach(hit, self, element, false);
  const std::vector<ObjectHandle> linked = owner->linkedObjects;
  for (const ObjectHandle handle : linked) {
    GameObject* other = LiveObject(handle);
    if (Interactable_C* interactable = other == nullptr ? nullptr : other->GetComponent<Interactable_C>()) {
      interactable->Interact(received);
    }
  }
  // Ends the puddle last; nothing of the behaviour is touched after this.
  Expire();
}

// With a TimedDestruction_C the end goes through it and returns, so the object is not destroyed a
// second time; otherwise it is destroyed directly.
void Item_EffectArea::Expire() {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  if (TimedDestruction_C* lifetime = object->GetComponent<TimedDestruction_C>()) {
    lifetime->remaining = 0.0f;
    // Ends the puddle as its time running out would, end callback first.
    lifetime->DestroyNow();
    return;
  }
  EngineManagers::DestroyObject(*object);
}

}  // namespace ComponentManagers
