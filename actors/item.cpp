/*
 * Implements the item component: its type registration, the table of its four saved members,
 * copying and moving, and the steps that make, feed and step its behaviour. One table built by
 * ItemMembers serves Load, Override, Save and every copy. Init repairs an unknown state, makes the
 * behaviour for the kind and then links the item. HandleEvent passes interaction messages to that
 * behaviour, and Update runs the per-frame step of the kinds that have one.
 */
#include "actors/item.h"

#include <algorithm>
#include <utility>

#include "actors/interaction_message.h"
#include "actors/item_behaviours.h"
#include "actors/item_kinds.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"
#include "core/json_io.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type first: member registrations record the name it is registered under.
const std::int32_t ITEM_TYPE_ID = RegisterComponentType<Item_C>(std::string("Item") + "_C");

// The table is built on the first call and kept, so the registration below and every later Load,
// Save and copy share one instance.
const SavedMembers<Item_C>& ItemMembers() {
  // _objectStrings reads an absent entry as an empty list; the other three members have the
  // defaults shown.
  static const SavedMembers<Item_C> members = {
      Reflected<&Item_C::_itemType>("_itemType", ITEM_TYPE_NONE),
      Reflected<&Item_C::_extraInfo>("_extraInfo", std::string()),
      Reflected<&Item_C::_objectStrings>("_objectStrings", {}, nullptr, ReadAbsentAsEmpty<std::string>),
      Reflected<&Item_C::_objectState>("_objectState", ITEM_STATE_ACTIVATED),
  };
  return members;
}

// Runs at static initialisation, after ITEM_TYPE_ID above, so the members are recorded under the
// registered type name.
const bool ITEM_MEMBERS_REGISTERED = RegisterSavedMembers(ItemMembers());

// IsDoor matches these by name; any other kind is not a door.
const char* const DOOR_KINDS[] = {"DOOR", "LOCKED_DOOR", "KEYPAD_DOOR"};

}  // namespace

// A null object, or one without an Item_C, counts as not broken.
bool IsBrokenItem(GameObject* object) {
  if (object == nullptr) return false;
  const Item_C* item = object->GetComponent<Item_C>();
  return item != nullptr && item->GetObjectState().NameEquals("BROKEN");
}

Item_C::Item_C(const Json::Value& json) { Load(json); }

// behaviour is not in the initialiser list, so the copy starts without one.
Item_C::Item_C(const Item_C& other) : ReflectedComponent<Item_C>(other) { CopyMembers(other); }

Item_C& Item_C::operator=(const Item_C& other) {
  if (this == &other) return *this;
  ReflectedComponent<Item_C>::operator=(other);
  CopyMembers(other);
  // The target drops its own behaviour, because that one was made for the kind it held before the
  // assignment.
  behaviour.reset();
  return *this;
}

// The behaviour is repointed at this item; otherwise it would keep referring to the moved-from
// item.
Item_C::Item_C(Item_C&& other) noexcept : ReflectedComponent<Item_C>(other), behaviour(std::move(other.behaviour)) {
  CopyMembers(other);
  if (behaviour) behaviour->owner = this;
}

Item_C& Item_C::operator=(Item_C&& other) noexcept {
  if (this == &other) return *this;
  ReflectedComponent<Item_C>::operator=(other);
  CopyMembers(other);
  behaviour = std::move(other.behaviour);
  if (behaviour) behaviour->owner = this;
  return *this;
}

// linkedObjects is copied here because it is not in the saved-member table.
void Item_C::CopyMembers(const Item_C& other) {
  linkedObjects = other.linkedObjects;
  CopySavedMembers(ItemMembers(), *this, other);
}

void Item_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(ItemMembers(), *this, json, false);
}

void Item_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(ItemMembers(), *this, json, true);
}

void Item_C::Save(Json::Value& json) { WriteSavedMembers(ItemMembers(), *this, json); }

// The links are cleared first, so a repeated Init rebuilds them from scratch. An unknown state is
// reported and replaced. _itemType is then overwritten with the made behaviour's kind, so the
// saved type matches it.
void Item_C::Init(GameObject*) {
  linkedObjects.clear();
  if (_objectState != ITEM_STATE_ACTIVATED && _objectState != ITEM_STATE_DEACTIVATED && _objectState != ITEM_STATE_BROKEN) {
    Diagnostics::Error("Item_C") << "Item_C: _objectState of " << (owner == nullptr ? std::string() : owner->name)
                                 << " names no ITEM_STATE value; using ACTIVATED";
    _objectState = ITEM_STATE_ACTIVATED;
  }
  if (std::unique_ptr<I_Item> made = MakeItemBehaviour(*this, _itemType)) {
    behaviour = std::move(made);
    _itemType = behaviour->GetType();
    behaviour->Setup();
  }
  LinkItems();
}

void Item_C::Shutdown() {
  behaviour.reset();
  linkedObjects.clear();
}

// The value is read as the address of an InteractionMessage, which is valid only while the event
// is delivered. Without a behaviour, every event is ignored.
void Item_C::HandleEvent(std::string event, std::intptr_t value) {
  if (!behaviour) return;
  std::string sender;
  std::string eventName;
  SplitEventName(event, sender, eventName);
  if (sender == "Interactable_C" && eventName == "Interaction") {
    behaviour->OnInteraction(reinterpret_cast<const InteractionMessage*>(value));
  }
}

// Each branch tests the kind and then casts. A behaviour of another class under that kind does
// nothing. A barrel falls only once per pending flag, and with no message, so it falls to the
// right.
void Item_C::Update() {
  I_Item* current = behaviour.get();
  if (current == nullptr) return;
  if (_itemType == ITEM_TYPE_GUARD_SPAWNER) {
    if (auto* spawner = dynamic_cast<Item_GuardSpawner*>(current)) spawner->Spawn();
  } else if (_itemType == ITEM_TYPE_LASER_TRAP) {
    if (auto* trap = dynamic_cast<Item_LaserTrap*>(current)) trap->Update();
  } else if (_itemType == ITEM_TYPE_OILBARREL || _itemType == ITEM_TYPE_WATERBARREL) {
    auto* barrel = dynamic_cast<Item_Barrel*>(current);
    if (barrel != nullptr && barrel->fallPending) {
      barrel->Fall(nullptr);
      barrel->fallPending = false;
    }
  } else if (_itemType == ITEM_TYPE_TNT) {
    if (auto* tnt = dynamic_cast<Item_TNT*>(current)) tnt->Roll();
  }
}

EnumValue Item_C::GetItemType() const { return behaviour ? behaviour->GetType() : ITEM_TYPE_NONE; }

// A behaviour whose kind has index -1 or an empty type name is never a door.
bool Item_C::IsDoor() const {
  if (!behaviour) return false;
  const EnumValue kind = behaviour->GetType();
  if (kind.GetIndex() == -1 || kind.GetTypeName().empty()) return false;
  return std::any_of(std::begin(DOOR_KINDS), std::end(DOOR_KINDS), [&](const char* doorKind) { return kind.NameEquals(doorKind); });
}

ObjectHandle Item_C::OwnHandle() const { return owner == nullptr ? NONE_OBJECT : owner->handle; }

// The lookup is linear, so each handle is listed once at most, and the item never links to its own
// object.
void Item_C::AddLinkedObject(ObjectHandle handle) {
  if (handle == OwnHandle()) return;
  if (std::find(linkedObjects.begin(), linkedObjects.end(), handle) != linkedObjects.end()) return;
  linkedObjects.push_back(handle);
}

void Item_C::LinkBothWays(Item_C& other) {
  AddLinkedObject(other.OwnHandle());
  other.AddLinkedObject(OwnHandle());
}

ItemManager::ItemManager(std::string typeName)
    : ComponentManager_Base<Item_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

}  // namespace ComponentManagers
