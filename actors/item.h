#pragma once

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/i_item.h"
#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"

namespace ComponentManagers {

class ItemManager;

// Makes an object an item (door, barrel, generator, stairs ...): its kind, its state, a free text
// for the behaviour and the names of partner objects. It owns the behaviour its kind calls for,
// hands it the object's interactions, runs its per-frame step when the object's Interactable_C
// asks, and links the item to the objects it works with.
class Item_C : public EngineManagers::ReflectedComponent<Item_C> {
 public:
  using Manager = ItemManager;

  Item_C() = default;
  explicit Item_C(const Json::Value& description);
  // A copy has every member but the behaviour, which it makes when it is initialised.
  Item_C(const Item_C& other);
  Item_C& operator=(const Item_C& other);
  // The behaviour moves along and is told its new owner; the source is left without one.
  Item_C(Item_C&& other) noexcept;
  Item_C& operator=(Item_C&& other) noexcept;
  ~Item_C() override = default;

  // Makes the behaviour of the kind (replacing one made before), sets it up, then links the item.
  void Init(EngineManagers::GameObject* object) override;
  // No behaviour, no links.
  void Shutdown() override;
  // "Interactable_C:Interaction" reaches the behaviour; the value is the message's address.
  void HandleEvent(std::string event, std::intptr_t value) override;
  void Load(const Json::Value& description) override;
  // A description without "_objectStrings" empties the partner names.
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;

  // The per-frame step of the kinds that have one; the object's Interactable_C calls it.
  void Update();
  // The behaviour's kind; NONE without a behaviour (so before Init, whatever _itemType says).
  EnumValue GetItemType() const;
  EnumValue GetObjectState() const { return _objectState; }
  void SetObjectState(const EnumValue& state) { _objectState = state; }
  bool IsDoor() const;
  // Appends unless it is this item's own object or already listed.
  void AddLinkedObject(EngineManagers::ObjectHandle handle);
  // Finds the powered objects, partners and power sources of the item and links them both ways.
  void LinkItems();

  std::unique_ptr<I_Item> behaviour;
  // In the order first linked; never pruned, so readers test each handle.
  std::vector<EngineManagers::ObjectHandle> linkedObjects;
  // Names of partner objects (stairs, lifts, vents).
  std::vector<std::string> _objectStrings;
  EnumValue _objectState = ITEM_STATE_ACTIVATED;
  EnumValue _itemType = ITEM_TYPE_NONE;
  // Handed to the behaviour: "Right" for a bridge, "Melee" for a guard spawner ...
  std::string _extraInfo;

 private:
  void CopyMembers(const Item_C& other);
  EngineManagers::ObjectHandle OwnHandle() const;
  void LinkBothWays(Item_C& other);
  void LinkPoweredObjects();
  void LinkPartners();
  void LinkPowerSources();
};

// Whether the object has an Item_C whose state is BROKEN.
bool IsBrokenItem(EngineManagers::GameObject* object);

class ItemManager : public EngineManagers::ComponentManager_Base<Item_C> {
 public:
  explicit ItemManager(std::string typeName);
  void OnLoad() override {}
  void OnInit() override {}
  // Items step through their Interactable_C, not here.
  void OnUpdate() override {}
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
