#include "actors/item_behaviours.h"

#include <utility>

#include "core/enum_types.h"

namespace ComponentManagers {

// The target's reactions come with the play stage, which wins the level through it.
Item_Target::Item_Target(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_TARGET, std::move(info)) {}
void Item_Target::OnInteraction(const InteractionMessage*) {}
void Item_Target::ShowState(bool) {}

}  // namespace ComponentManagers
