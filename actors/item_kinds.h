#pragma once

#include <memory>

#include "core/enum_registry.h"

namespace ComponentManagers {

class I_Item;
class Item_C;

// The behaviour the kinds table gives an item type, made for that item with its _extraInfo;
// null for NONE and every type in no row. Types compare as enum values (index and type name).
std::unique_ptr<I_Item> MakeItemBehaviour(Item_C& item, const EnumValue& itemType);

}  // namespace ComponentManagers
