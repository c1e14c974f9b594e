// The items that carry a unit elsewhere: ventilation shafts (Sparky only), lifts (while powered)
// and stairs (Firey only goes down).

#include <utility>

#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "actors/level_hooks.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "render/renderer.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"
#include "world/tile_occupant.h"

namespace ComponentManagers {

using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Puts the unit on the floor cell under the partner; false when either cannot be placed.
bool PlaceUnderPartner(GameObject& unit, ObjectHandle partner) {
  // The partner's own tile is the start; the unit goes to the floor cell found by walking down
  // from it.
  GameObject* other = LiveObject(partner);
  Tile* start = other == nullptr ? nullptr : CurrentTile(*other);
  TileOccupant_C* occupant = unit.GetComponent<TileOccupant_C>();
  if (start == nullptr || occupant == nullptr) return false;
  const Tile* floor = FloorCellUnder(*start);
  occupant->MoveToTile(floor->x, floor->y);
  return true;
}

void HideUnit(GameObject& unit) {
  // Nothing here shows the unit again after it is hidden.
  if (Renderer_C* renderer = unit.GetComponent<Renderer_C>()) renderer->HideAllLayers();
}

}  // namespace

// ---- Ventilation shaft

Item_VentilationShaft::Item_VentilationShaft(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_VENTILATION_SHAFT, std::move(info)) {}

// Takes the first other Vent in the level's order; with no other, partner keeps its earlier value.
void Item_VentilationShaft::Setup() {
  const ObjectHandle self = ItemHandle(*this);
  for (const ObjectHandle handle : LevelObjectsOfType("Vent")) {
    if (handle == self) continue;
    partner = handle;
    return;
  }
}

void Item_VentilationShaft::OnInteraction(const InteractionMessage* message) {
  if (message == nullptr || !IsActivated()) return;
  // A partner that is missing or gone is searched for once more before giving up.
  if (!ComponentSystemManager::Instance().IsValid(partner)) Setup();
  if (!ComponentSystemManager::Instance().IsValid(partner)) return;
  // Looked up again on each message, so the shaft works for whichever object the component system
  // now finds as Sparky.
  const ObjectHandle sparky = ComponentSystemManager::Instance().FindObjectByType("Sparky");
  if (message->source != sparky || message->type != INTERACTION_TYPE_REGULAR) return;
  GameObject* unit = LiveObject(sparky);
  GameObject* object = ItemObject(*this);
  if (unit == nullptr || object == nullptr) return;
  // Sparky is taken out of play and hidden before being moved; the sound plays even when placing
  // fails.
  if (Status_C* status = unit->GetComponent<Status_C>()) status->SetNotInPlay();
  HideUnit(*unit);
  PlaceUnderPartner(*unit, partner);
  PlayItemSound(*object, "Vents");
}

// ---- Lift

Item_Elevator::Item_Elevator(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_ELEVATOR, std::move(info)) {}

// Activated shows idle; deactivated, matched by state name, or broken shows off; any other state
// leaves the animation as it is.
void Item_Elevator::ShowState(bool) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  if (IsActivated()) {
    PlayItemAnimation(*object, "Elevator_Idle");
  } else if (owner->_objectState.NameEquals("DEACTIVATED") || IsBroken()) {
    PlayItemAnimation(*object, "Elevator_Off");
  }
}

void Item_Elevator::Setup() {
  ShowState(false);
  FindPartner();
}

// Takes the first other live Elevator whose tile is in the same column; when none is found the
// earlier partner stays, so the result reports whether any valid partner is held.
bool Item_Elevator::FindPartner() {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  GameObject* object = ItemObject(*this);
  const Tile* own = object == nullptr ? nullptr : CurrentTile(*object);
  if (own != nullptr) {
    for (const ObjectHandle handle : LevelObjectsOfType("Elevator")) {
      GameObject* other = LiveObject(handle);
      // object is not null here, since own is only set when it exists.
      if (other == nullptr || handle == object->handle) continue;
      const Tile* tile = CurrentTile(*other);
      if (tile == nullptr || tile->x != own->x) continue;
      partner = handle;
      break;
    }
  }
  return system.IsValid(partner);
}

void Item_Elevator::OnInteraction(const InteractionMessage* message) {
  GameObject* object = ItemObject(*this);
  if (message == nullptr || object == nullptr) return;
  // Generator messages switch the lift whatever its state; a ride needs the activated state.
  if (message->type == INTERACTION_TYPE_GENERATOR_ON) {
    owner->SetObjectState(ITEM_STATE_ACTIVATED);
    PlayItemAnimation(*object, "Elevator_Active");
    PlayItemSound(*object, "ElevatorActivate");
  } else if (message->type == INTERACTION_TYPE_GENERATOR_OFF) {
    owner->SetObjectState(ITEM_STATE_DEACTIVATED);
    PlayItemAnimation(*object, "Elevator_Off");
  } else if (message->type == INTERACTION_TYPE_REGULAR && IsActivated()) {
    GameObject* unit = LiveObject(message->source);
    // Only objects with a Unit_C ride; items and other sources are turned away.
    if (unit == nullptr || unit->GetComponent<Unit_C>() == nullptr) return;
    // FindPartner is tried only when the held partner is no longer valid.
    if (!ComponentSystemManager::Instance().IsValid(partner) && !FindPartner()) return;
    HideUnit(*unit);
    PlaceUnderPartner(*unit, partner);
    // The arriving lift shows the ride while the sound comes from the lift that was used.
    if (GameObject* other = LiveObject(partner)) PlayItemAnimation(*other, "Elevator_Using");
    PlayItemSound(*object, "ElevatorActivate");
  }
}

// ---- Stairs

Item_Stairs::Item_Stairs(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_STAIRS, std::move(info)) {}

// lowerEnd is stored first, so it is kept even when the stairs have no tile or no tile below and
// nothing else changes.
void Item_Stairs::SetEnd(bool lower) {
  lowerEnd = lower;
  GameObject* object = ItemObject(*this);
  Tile* own = object == nullptr ? nullptr : CurrentTile(*object);
  Tile* below = own == nullptr ? nullptr : own->down;
  if (below == nullptr) return;
  below->SetEventID(STAIRS_END_EVENT);
  // The passage bit lies on the lower end's own tile and on the tile under the upper end.
  SetCollisionBit(*own, STAIRS_BIT, lower, TILE_LAYER_PROPS, TILE_LAYER_TINT);
  // Example: the lower end sets the bit on its own tile and clears it below; the upper end clears
  // its own and sets the one below.
  SetCollisionBit(*below, STAIRS_BIT, !lower, TILE_LAYER_PROPS, TILE_LAYER_TINT);
}

// Each other stairs object of the same type in the same column is linked both ways and told the
// opposite end; with none this end counts as lower.
void Item_Stairs::Setup() {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  const TileOccupant_C* own = object->GetComponent<TileOccupant_C>();
  bool lower = true;
  for (const ObjectHandle handle : LevelObjectsOfType(object->type)) {
    GameObject* other = LiveObject(handle);
    if (other == nullptr || handle == object->handle) continue;
    Item_C* item = other->GetComponent<Item_C>();
    auto* stairs = item == nullptr ? nullptr : dynamic_cast<Item_Stairs*>(item->behaviour.get());
    const TileOccupant_C* occupant = other->GetComponent<TileOccupant_C>();
    if (stairs == nullptr || own == nullptr || occupant == nullptr || occupant->_curr.x != own->_curr.x) continue;
    owner->AddLinkedObject(handle);
    item->AddLinkedObject(object->handle);
    // Row 0 is the top: a partner with a greater row lies lower.
    lower = occupant->_curr.y <= own->_curr.y;
    // With several partners in the column, the last one met decides this end.
    stairs->SetEnd(!lower);
  }
  SetEnd(lower);
}

void Item_Stairs::OnInteraction(const InteractionMessage* message) {
  // The stairs need a linked partner; only the first linked object is used as the destination.
  if (message == nullptr || owner == nullptr || owner->linkedObjects.empty()) return;
  if (message->type != INTERACTION_TYPE_REGULAR) return;
  GameObject* other = LiveObject(owner->linkedObjects.front());
  const Tile* destination = other == nullptr ? nullptr : CurrentTile(*other);
  GameObject* unit = LiveObject(message->source);
  if (destination == nullptr || unit == nullptr) return;
  // Firey never climbs.
  if (unit->type == "Firey" && lowerEnd) return;
  TileOccupant_C* occupant = unit->GetComponent<TileOccupant_C>();
  // A unit without a TileOccupant_C is not moved.
  if (occupant != nullptr) occupant->MoveToTile(destination->x, destination->y);
}

}  // namespace ComponentManagers
