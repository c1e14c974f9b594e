#include "actors/item_behaviours.h"

#include <utility>

#include "core/enum_types.h"

namespace ComponentManagers {

namespace {

const char* DoorKind(const EnumValue& kind) {
  if (kind == ITEM_TYPE_LOCKED_DOOR) return "Locked";
  if (kind == ITEM_TYPE_KEYPAD_DOOR) return "Keypad";
  return "Regular";
}

}  // namespace

Item_Door::Item_Door(Item_C* ownerItem, EnumValue kind, std::string info)
    : I_Item(ownerItem, std::move(kind), std::move(info)), doorKind(DoorKind(itemType)) {}
void Item_Door::OnInteraction(const InteractionMessage*) {}
void Item_Door::Setup() {}
void Item_Door::ShowState(bool) {}

Item_Barrel::Item_Barrel(Item_C* ownerItem, EnumValue kind, EnumValue liquid, std::string info)
    : I_Item(ownerItem, std::move(kind), std::move(info)), tileStatus(std::move(liquid)) {}
void Item_Barrel::OnInteraction(const InteractionMessage*) {}
void Item_Barrel::ShowState(bool) {}
void Item_Barrel::Fall(const InteractionMessage*) {}

Item_TNT::Item_TNT(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_TNT, std::move(info)) {}
void Item_TNT::OnInteraction(const InteractionMessage*) {}
void Item_TNT::ShowState(bool) {}
void Item_TNT::Roll() {}

Item_Generator::Item_Generator(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_GENERATOR, std::move(info)) {}
void Item_Generator::OnInteraction(const InteractionMessage*) {}
void Item_Generator::ShowState(bool) {}

Item_Target::Item_Target(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_TARGET, std::move(info)) {}
void Item_Target::OnInteraction(const InteractionMessage*) {}
void Item_Target::ShowState(bool) {}

Item_LaserTrap::Item_LaserTrap(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_LASER_TRAP, std::move(info)) {}
void Item_LaserTrap::OnInteraction(const InteractionMessage*) {}
void Item_LaserTrap::ShowState(bool) {}
void Item_LaserTrap::Update() {}

Item_VentilationShaft::Item_VentilationShaft(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_VENTILATION_SHAFT, std::move(info)) {}
void Item_VentilationShaft::OnInteraction(const InteractionMessage*) {}
void Item_VentilationShaft::Setup() {}

Item_Elevator::Item_Elevator(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_ELEVATOR, std::move(info)) {}
void Item_Elevator::OnInteraction(const InteractionMessage*) {}
void Item_Elevator::Setup() {}
void Item_Elevator::ShowState(bool) {}

Item_Bridge::Item_Bridge(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_BRIDGE, std::move(info)), facesRight(extraInfo == "Right") {}
void Item_Bridge::OnInteraction(const InteractionMessage*) {}
void Item_Bridge::ShowState(bool) {}

Item_GuardSpawner::Item_GuardSpawner(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_GUARD_SPAWNER, std::move(info)), melee(extraInfo == "Melee") {}
void Item_GuardSpawner::OnInteraction(const InteractionMessage*) {}
void Item_GuardSpawner::ShowState(bool) {}
void Item_GuardSpawner::Spawn() {}

Item_PrisonerSpawner::Item_PrisonerSpawner(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_PRISONER_SPAWNER, std::move(info)) {}
void Item_PrisonerSpawner::OnInteraction(const InteractionMessage*) {}
void Item_PrisonerSpawner::ShowState(bool) {}

Item_Stairs::Item_Stairs(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_STAIRS, std::move(info)) {}
void Item_Stairs::OnInteraction(const InteractionMessage*) {}
void Item_Stairs::Setup() {}

Item_EffectArea::Item_EffectArea(Item_C* ownerItem, EnumValue kind, EnumValue liquid, std::string info)
    : I_Item(ownerItem, std::move(kind), std::move(info)), tileStatus(std::move(liquid)) {}
void Item_EffectArea::OnInteraction(const InteractionMessage*) {}
void Item_EffectArea::Setup() {}

}  // namespace ComponentManagers
