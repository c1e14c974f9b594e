// Doors: ordinary doors opened by hand or wind, locked doors that only fire or power get rid of,
// and keypad doors that follow their generator.

#include <utility>

#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "render/renderer.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"
#include "world/tile_occupant.h"

namespace ComponentManagers {

using EngineManagers::GameObject;

namespace {

// Plain DOOR and any other kind become "Regular"; these strings decide every rule below.
const char* DoorKind(const EnumValue& kind) {
  if (kind == ITEM_TYPE_LOCKED_DOOR) return "Locked";
  if (kind == ITEM_TYPE_KEYPAD_DOOR) return "Keypad";
  return "Regular";
}

// Which kinds a message type opens (or, for the closing table, closes): Regular, Locked, Keypad.
struct DoorRule {
  const EnumValue* type;
  bool regular;
  bool locked;
  bool keypad;
};

const DoorRule OPEN_RULES[] = {
    {&INTERACTION_TYPE_REGULAR, true, false, false},
    {&INTERACTION_TYPE_WIND, true, false, false},
    {&INTERACTION_TYPE_FIRE, true, true, false},
    {&INTERACTION_TYPE_GENERATOR_ON, true, true, true},
    {&INTERACTION_TYPE_GENERATOR_OFF, false, false, true},
};

const DoorRule CLOSE_RULES[] = {
    {&INTERACTION_TYPE_REGULAR, true, false, false},
    {&INTERACTION_TYPE_WIND, true, false, false},
    {&INTERACTION_TYPE_FIRE, true, true, false},
    {&INTERACTION_TYPE_GENERATOR_OFF, true, true, true},
    {&INTERACTION_TYPE_GENERATOR_ON, false, false, true},
};

// ELECTRIC, MISC and anything else answer false.
template <std::size_t N>
bool RuleAllows(const DoorRule (&rules)[N], const EnumValue& type, const std::string& kind) {
  // Each type appears once per table and the first match decides; a kind string other than
  // "Locked" or "Keypad" reads the regular column.
  for (const DoorRule& rule : rules) {
    if (*rule.type != type) continue;
    if (kind == "Locked") return rule.locked;
    if (kind == "Keypad") return rule.keypad;
    return rule.regular;
  }
  return false;
}

}  // namespace

Item_Door::Item_Door(Item_C* ownerItem, EnumValue kind, std::string info)
    : I_Item(ownerItem, std::move(kind), std::move(info)), doorKind(DoorKind(itemType)) {}

// Keypad doors run inverted: open is DEACTIVATED and closed ACTIVATED, while for the others open
// is ACTIVATED. A broken door always counts as open.
bool Item_Door::CheckState() const {
  if (owner == nullptr) return false;
  if (IsBroken()) return true;
  return doorKind == "Keypad" ? owner->_objectState.NameEquals("DEACTIVATED") : IsActivated();
}

// A broken door ignores every message; otherwise an open door may only close and a closed one only
// open.
void Item_Door::OnInteraction(const InteractionMessage* message) {
  if (IsBroken()) return;
  if (CheckState()) {
    if (CanClose(message)) Close(message);
  } else if (CanOpen(message)) {
    Open(message);
  }
}

// A null message, the stored-state path, is always allowed, even on an open door, so ShowState can
// replay the look.
bool Item_Door::CanOpen(const InteractionMessage* message) const {
  if (message == nullptr) return true;
  if (CheckState()) return false;
  return RuleAllows(OPEN_RULES, message->type, doorKind);
}

bool Item_Door::CanClose(const InteractionMessage* message) const {
  if (message == nullptr) return true;
  if (!CheckState() || IsBroken()) return false;
  return RuleAllows(CLOSE_RULES, message->type, doorKind);
}

// Locked doors, and regular ones hit by fire, end BROKEN, which the last line leaves alone; the
// tiles are freed either way. Without an opener the door swings left, and a keypad door opens as
// DEACTIVATED.
bool Item_Door::Open(const InteractionMessage* message) {
  if (!CanOpen(message)) return false;
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return false;
  if (doorKind == "Locked") {
    // Whatever gets a locked door open destroys it.
    Destroy(message);
  } else if (doorKind == "Keypad") {
    PlayItemAnimation(*object, "Door_Open_Right");
  } else {
    const bool burnt = message != nullptr && message->type == INTERACTION_TYPE_FIRE;
    if (message != nullptr && !burnt) PlayItemSound(*object, "Door-Opened");
    if (burnt) {
      Destroy(message);
    } else {
      // The door swings away from the opener: right when the opener stands to its left.
      GameObject* opener = message == nullptr ? nullptr : LiveObject(message->source);
      const bool fromLeft = opener != nullptr && PositionOf(*object).x > PositionOf(*opener).x;
      PlayItemAnimation(*object, fromLeft ? "Door_Open_Right" : "Door_Open_Left");
    }
  }
  UnblockTiles();
  if (!IsBroken()) owner->SetObjectState(doorKind == "Keypad" ? ITEM_STATE_DEACTIVATED : ITEM_STATE_ACTIVATED);
  return true;
}

// Fire on an open regular door destroys it instead, leaving the column free. Keypad doors and null
// messages close silently.
bool Item_Door::Close(const InteractionMessage* message) {
  if (!CanClose(message)) return false;
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return false;
  if (doorKind == "Regular" && message != nullptr && message->type == INTERACTION_TYPE_FIRE) {
    Destroy(message);
    return true;
  }
  PlayItemAnimation(*object, "Door_Closed");
  if (doorKind != "Keypad" && message != nullptr) PlayItemSound(*object, "Door-Closed");
  BlockTiles();
  if (!IsBroken()) owner->SetObjectState(doorKind == "Keypad" ? ITEM_STATE_ACTIVATED : ITEM_STATE_DEACTIVATED);
  return true;
}

// A door already BROKEN is left alone, so the destroyed look and input stop happen once; the
// message is not used.
void Item_Door::Destroy(const InteractionMessage*) {
  if (IsBroken() || owner == nullptr) return;
  owner->SetObjectState(ITEM_STATE_BROKEN);
  ShowDestroyed();
}

void Item_Door::ShowDestroyed() {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  StopInput(*object);
  UnblockTiles();
  // The destroyed look needs both Animation_C and Renderer_C; without them the door is only freed
  // and stopped.
  if (object->GetComponent<Animation_C>() != nullptr && object->GetComponent<Renderer_C>() != nullptr) {
    PlayOrHide(*object, "Door_Destroyed");
  }
}

void Item_Door::UnblockTiles() { SetColumnSolid(false); }

void Item_Door::BlockTiles() { SetColumnSolid(true); }

// Only tiles in the current column at or above the current tile change: with the door on (3, 6),
// (3, 5) and (3, 4) count but (3, 7) and (4, 6) do not.
void Item_Door::SetColumnSolid(bool solid) {
  GameObject* object = ItemObject(*this);
  const TileOccupant_C* occupant = object == nullptr ? nullptr : object->GetComponent<TileOccupant_C>();
  const Tile* current = occupant == nullptr ? nullptr : occupant->GetTile();
  if (current == nullptr) return;
  for (Tile* tile : occupant->GetOccupiedTiles()) {
    if (tile == nullptr || tile->x != current->x || tile->y > current->y) continue;
    SetCollisionBit(*tile, SOLID_BIT, solid, TILE_LAYER_TILES, TILE_LAYER_PROPS);
  }
}

void Item_Door::Setup() {
  GameObject* object = ItemObject(*this);
  Tile* tile = object == nullptr ? nullptr : CurrentTile(*object);
  if (tile == nullptr) return;
  tile->SetEventID(DOOR_EVENT);
  ShowState(false);
}

// ACTIVATED opens a regular or locked door but closes a keypad one, and DEACTIVATED the reverse.
// Opening a stored locked door destroys it. Other states change nothing.
void Item_Door::ShowState(bool) {
  if (owner == nullptr) return;
  const bool keypad = doorKind == "Keypad";
  if (IsActivated()) {
    if (keypad) {
      Close(nullptr);
    } else {
      Open(nullptr);
    }
  } else if (owner->_objectState.NameEquals("DEACTIVATED")) {
    if (keypad) {
      Open(nullptr);
    } else {
      Close(nullptr);
    }
  } else if (IsBroken()) {
    // Destroy does nothing to a door that is BROKEN already, so a door placed destroyed would
    // stand closed-looking in its open doorway; it is shown destroyed instead.
    ShowDestroyed();
  }
}

}  // namespace ComponentManagers
