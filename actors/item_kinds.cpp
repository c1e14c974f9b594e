/*
 * Picks the behaviour object for an item from a fixed table of item types, each row holding a
 * maker function. MakeItemBehaviour scans the rows in order and returns the first match's product,
 * or null when no row matches. Doors, barrels and effect areas share makers that take the item
 * type and pass it on, while the other behaviours get only the item and its _extraInfo. Barrels
 * and effect areas also choose their liquid from the type.
 */
#include "actors/item_kinds.h"

#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "core/enum_types.h"

namespace ComponentManagers {

namespace {

using Maker = std::unique_ptr<I_Item> (*)(Item_C& item, const EnumValue& itemType);

// One table row: a pointer to the item type enum it answers for, and the function that builds that
// type's behaviour.
struct ItemKind {
  const EnumValue* itemType;
  Maker make;
};

// The type argument is dropped: these classes set their own type, as Item_Generator's constructor
// passes ITEM_TYPE_GENERATOR.
template <typename T>
std::unique_ptr<I_Item> MakeOwn(Item_C& item, const EnumValue&) {
  return std::make_unique<T>(&item, item._extraInfo);
}

std::unique_ptr<I_Item> MakeDoor(Item_C& item, const EnumValue& itemType) {
  return std::make_unique<Item_Door>(&item, itemType, item._extraInfo);
}

std::unique_ptr<I_Item> MakeBarrel(Item_C& item, const EnumValue& itemType) {
  // Only ITEM_TYPE_OILBARREL gets oil; every other type that reaches this maker gets water.
  const EnumValue& liquid = itemType == ITEM_TYPE_OILBARREL ? TILE_STATUS_OIL : TILE_STATUS_WATER;
  return std::make_unique<Item_Barrel>(&item, itemType, liquid, item._extraInfo);
}

std::unique_ptr<I_Item> MakeEffectArea(Item_C& item, const EnumValue& itemType) {
  // Unlike barrels, the choice goes by the type's name, so only a type named "OIL_AREA" gets oil
  // and any other gets water.
  const EnumValue& liquid = itemType.NameEquals("OIL_AREA") ? TILE_STATUS_OIL : TILE_STATUS_WATER;
  return std::make_unique<Item_EffectArea>(&item, itemType, liquid, item._extraInfo);
}

// Every ITEM_TYPE but NONE has a row.
const ItemKind ITEM_KINDS[] = {
    {&ITEM_TYPE_DOOR, MakeDoor},
    {&ITEM_TYPE_LOCKED_DOOR, MakeDoor},
    {&ITEM_TYPE_KEYPAD_DOOR, MakeDoor},
    {&ITEM_TYPE_OILBARREL, MakeBarrel},
    {&ITEM_TYPE_WATERBARREL, MakeBarrel},
    {&ITEM_TYPE_TNT, MakeOwn<Item_TNT>},
    {&ITEM_TYPE_GENERATOR, MakeOwn<Item_Generator>},
    {&ITEM_TYPE_TARGET, MakeOwn<Item_Target>},
    {&ITEM_TYPE_LASER_TRAP, MakeOwn<Item_LaserTrap>},
    {&ITEM_TYPE_VENTILATION_SHAFT, MakeOwn<Item_VentilationShaft>},
    {&ITEM_TYPE_ELEVATOR, MakeOwn<Item_Elevator>},
    {&ITEM_TYPE_BRIDGE, MakeOwn<Item_Bridge>},
    {&ITEM_TYPE_GUARD_SPAWNER, MakeOwn<Item_GuardSpawner>},
    {&ITEM_TYPE_PRISONER_SPAWNER, MakeOwn<Item_PrisonerSpawner>},
    {&ITEM_TYPE_STAIRS, MakeOwn<Item_Stairs>},
    {&ITEM_TYPE_OIL_AREA, MakeEffectArea},
    {&ITEM_TYPE_WATER_AREA, MakeEffectArea},
};

}  // namespace

// A linear scan over the table, so the first row whose type compares equal wins; a type in no row
// falls through to null.
std::unique_ptr<I_Item> MakeItemBehaviour(Item_C& item, const EnumValue& itemType) {
  for (const ItemKind& kind : ITEM_KINDS) {
    if (*kind.itemType == itemType) return kind.make(item, itemType);
  }
  return nullptr;
}

}  // namespace ComponentManagers
