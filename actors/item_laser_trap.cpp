// Laser traps: a player character in the beam of a switched-on trap switches the trap's linked
// objects on until the trap is switched off; fire from an item breaks it.

#include <algorithm>
#include <utility>

#include "actors/character.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "core/rect.h"
#include "world/tile_occupant.h"
#include "world/trigger.h"

namespace ComponentManagers {

using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

struct Span {
  float low;
  float high;
};

Span Horizontal(const L_Math::Rect& r) { return {std::min(r.left, r.right), std::max(r.left, r.right)}; }
Span Vertical(const L_Math::Rect& r) { return {std::min(r.top, r.bottom), std::max(r.top, r.bottom)}; }

// Rectangles that only touch along an edge do not overlap.
bool Overlap(const L_Math::Rect& a, const L_Math::Rect& b) {
  const Span ax = Horizontal(a);
  const Span ay = Vertical(a);
  const Span bx = Horizontal(b);
  const Span by = Vertical(b);
  return ax.high > bx.low && ay.high > by.low && bx.high > ax.low && by.high > ay.low;
}

void SetReceivesEvents(GameObject& object, bool receives) {
  if (EventHandler_C* events = object.GetComponent<EventHandler_C>()) events->_receiveEvents = receives;
}

}  // namespace

Item_LaserTrap::Item_LaserTrap(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_LASER_TRAP, std::move(info)) {}

void Item_LaserTrap::OnInteraction(const InteractionMessage* message) {
  if (message == nullptr || IsBroken()) return;
  if (message->type == INTERACTION_TYPE_GENERATOR_OFF) {
    TurnOff();
  } else if (message->type == INTERACTION_TYPE_GENERATOR_ON) {
    TurnOn();
  } else if (message->type == INTERACTION_TYPE_FIRE) {
    // Only an item's fire (a blast, a burning puddle) breaks it; a skill or a burning unit does not.
    GameObject* source = LiveObject(message->source);
    if (source == nullptr || source->GetComponent<Item_C>() == nullptr) return;
    TurnOff();
    owner->SetObjectState(ITEM_STATE_BROKEN);
    if (GameObject* object = ItemObject(*this)) StopInput(*object);
  }
}

void Item_LaserTrap::TurnOn() {
  if (owner == nullptr || IsActivated()) return;
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
  if (GameObject* object = ItemObject(*this)) {
    SetReceivesEvents(*object, true);
    PlayItemAnimation(*object, "Laser_Activated");
  }
}

void Item_LaserTrap::TurnOff() {
  if (owner == nullptr) return;
  if (tripped) Release();
  if (!owner->_objectState.NameEquals("DEACTIVATED")) owner->SetObjectState(ITEM_STATE_DEACTIVATED);
  // Also for a trap placed off: its sprite starts on the armed beam, and an off trap must look off.
  if (GameObject* object = ItemObject(*this)) {
    SetReceivesEvents(*object, false);
    PlayItemAnimation(*object, "Laser_Deactivated");
  }
}

void Item_LaserTrap::Update() {
  if (!IsActivated() || tripped) return;
  GameObject* object = ItemObject(*this);
  const TileOccupant_C* beamOccupant = object == nullptr ? nullptr : object->GetComponent<TileOccupant_C>();
  if (beamOccupant == nullptr) return;
  const L_Math::Rect beam = beamOccupant->GetWorldRect();
  auto* characters = ComponentSystemManager::Instance().GetComponentManager<CharacterManager>();
  if (characters == nullptr) return;
  for (const ObjectHandle handle : characters->GetOwners()) {
    GameObject* character = LiveObject(handle);
    const TileOccupant_C* occupant = character == nullptr ? nullptr : character->GetComponent<TileOccupant_C>();
    if (occupant == nullptr || occupant->GetTile() == nullptr) continue;
    if (Overlap(beam, occupant->GetWorldRect())) {
      Trip();
      return;
    }
  }
}

void Item_LaserTrap::SendToLinked(const EnumValue& type) {
  const std::vector<ObjectHandle> linked = owner->linkedObjects;
  SendToEach(linked, ItemHandle(*this), type, 0);
}

void Item_LaserTrap::Trip() {
  if (owner == nullptr) return;
  SendToLinked(INTERACTION_TYPE_GENERATOR_ON);
  if (GameObject* object = ItemObject(*this)) PlayItemSound(*object, "FireSprinkler");
  tripped = true;
}

void Item_LaserTrap::Release() {
  if (owner == nullptr) return;
  SendToLinked(INTERACTION_TYPE_GENERATOR_OFF);
  tripped = false;
}

void Item_LaserTrap::ShowState(bool) {
  if (owner == nullptr) return;
  if (IsActivated()) {
    TurnOn();
  } else if (owner->_objectState.NameEquals("DEACTIVATED") || IsBroken()) {
    // A trap placed broken starts switched off, and can be switched on again.
    TurnOff();
  }
}

}  // namespace ComponentManagers
