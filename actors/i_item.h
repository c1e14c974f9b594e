#pragma once

#include <string>

#include "core/enum_registry.h"

namespace ComponentManagers {

class Item_C;
struct InteractionMessage;
struct Tile;

// The behaviour of one item kind, owned by the item's Item_C and chosen by its _itemType. The
// behaviour keeps the item's state in its owner's _objectState.
class I_Item {
 public:
  I_Item(Item_C* ownerItem, EnumValue kind, std::string info);
  I_Item(const I_Item&) = delete;
  I_Item& operator=(const I_Item&) = delete;
  virtual ~I_Item() = default;

  // One interaction the owner's object accepted; the message lives only for the call.
  virtual void OnInteraction(const InteractionMessage* message) = 0;
  // Whether an interaction of that INTERACTION_TYPE from a source standing on the cell would do
  // anything to the item now. Most items take one from anywhere.
  virtual bool AcceptsInteractionFrom(EnumValue type, const Tile* from) const;
  // Once, right after the behaviour is made (before the item is linked): shows the stored state.
  virtual void Setup() { ShowState(false); }
  // Presents the owner's _objectState on the object. Every caller passes false.
  virtual void ShowState(bool flag) = 0;

  EnumValue GetType() const { return itemType; }
  std::string GetExtraInfo() const { return extraInfo; }
  bool IsBroken() const;
  bool IsActivated() const;

  // Not owned; the Item_C points it at itself again when it moves.
  Item_C* owner;

 protected:
  // The ITEM_TYPE the behaviour stands for.
  EnumValue itemType;
  // The owner's _extraInfo when the behaviour was made.
  std::string extraInfo;
};

}  // namespace ComponentManagers
