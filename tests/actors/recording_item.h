#pragma once

#include <memory>
#include <vector>

#include "actors/i_item.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "core/enum_types.h"

namespace ActorTest {

// A behaviour that keeps a copy of every interaction it receives, and its address.
class RecordingItem : public ComponentManagers::I_Item {
 public:
  explicit RecordingItem(ComponentManagers::Item_C* ownerItem) : I_Item(ownerItem, ITEM_TYPE_NONE, "") {}

  // Becomes the item's behaviour in place of any other.
  static RecordingItem& Install(ComponentManagers::Item_C& item) {
    auto recorder = std::make_unique<RecordingItem>(&item);
    RecordingItem& installed = *recorder;
    item.behaviour = std::move(recorder);
    return installed;
  }

  void OnInteraction(const ComponentManagers::InteractionMessage* message) override {
    addresses.push_back(message);
    messages.push_back(*message);
  }
  void ShowState(bool) override {}

  std::vector<ComponentManagers::InteractionMessage> messages;
  std::vector<const ComponentManagers::InteractionMessage*> addresses;
};

}  // namespace ActorTest
