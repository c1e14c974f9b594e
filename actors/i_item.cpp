/*
 * Provides the parts every item behaviour shares: it stores owner, kind and extra text, accepts
 * interactions from any cell, and reads broken or activated from the owner's _objectState name.
 */
#include "actors/i_item.h"

#include <utility>

#include "actors/item.h"

namespace ComponentManagers {

I_Item::I_Item(Item_C* ownerItem, EnumValue kind, std::string info)
    : owner(ownerItem), itemType(std::move(kind)), extraInfo(std::move(info)) {}

bool I_Item::AcceptsInteractionFrom(EnumValue, const Tile*) const { return true; }

bool I_Item::IsBroken() const { return owner != nullptr && owner->_objectState.NameEquals("BROKEN"); }

bool I_Item::IsActivated() const { return owner != nullptr && owner->_objectState.NameEquals("ACTIVATED"); }

}  // namespace ComponentManagers
