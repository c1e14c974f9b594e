#pragma once

#include <string>

#include "actors/i_item.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"

// The behaviours of the item kinds with the data each kind is made with. Their reactions,
// set-ups, looks and per-frame steps do nothing yet: every kind takes its interactions and lets
// them pass.

namespace ComponentManagers {

// DOOR, LOCKED_DOOR and KEYPAD_DOOR.
class Item_Door : public I_Item {
 public:
  Item_Door(Item_C* ownerItem, EnumValue kind, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void Setup() override;
  void ShowState(bool flag) override;

  // "Locked", "Keypad" or "Regular".
  std::string doorKind;
};

// OILBARREL and WATERBARREL.
class Item_Barrel : public I_Item {
 public:
  Item_Barrel(Item_C* ownerItem, EnumValue kind, EnumValue liquid, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  // The fall; message is null when a fall pending since set-up is carried out.
  void Fall(const InteractionMessage* message);

  // A TILE_STATUS value: OIL or WATER.
  EnumValue tileStatus;
  // Set by ShowState; Item_C::Update carries the fall out once and clears it.
  bool pendingFall = false;
};

class Item_TNT : public I_Item {
 public:
  Item_TNT(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  // The per-frame step.
  void Roll();
};

class Item_Generator : public I_Item {
 public:
  Item_Generator(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
};

class Item_Target : public I_Item {
 public:
  Item_Target(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  // The objective marker over the target; none until there is one.
  EngineManagers::ObjectHandle objective;
};

class Item_LaserTrap : public I_Item {
 public:
  Item_LaserTrap(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  // The per-frame step while the trap is ACTIVATED.
  void Update();

  bool tripped = false;
};

class Item_VentilationShaft : public I_Item {
 public:
  Item_VentilationShaft(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void Setup() override;
  void ShowState(bool) override {}
};

class Item_Elevator : public I_Item {
 public:
  Item_Elevator(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void Setup() override;
  void ShowState(bool flag) override;

  // The lift at the other end; found by Setup.
  EngineManagers::ObjectHandle partner;
};

class Item_Bridge : public I_Item {
 public:
  Item_Bridge(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  // Only the exact extra info "Right".
  bool facesRight = false;
};

// Seconds between two guards of a guard spawner, and guards it makes at most.
inline constexpr double GUARD_SPAWN_INTERVAL = 3.0;
inline constexpr int MAX_SPAWNED_GUARDS = 3;

class Item_GuardSpawner : public I_Item {
 public:
  Item_GuardSpawner(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  // The per-frame step.
  void Spawn();

  // Seconds.
  double spawnInterval = GUARD_SPAWN_INTERVAL;
  // Seconds; starts full, so the first guard comes on the first active step.
  double sinceLastSpawn = GUARD_SPAWN_INTERVAL;
  // Only the exact extra info "Melee".
  bool melee = false;
  int guardsSpawned = 0;
  EngineManagers::ObjectHandle activator;
};

class Item_PrisonerSpawner : public I_Item {
 public:
  Item_PrisonerSpawner(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  bool released = false;
};

class Item_Stairs : public I_Item {
 public:
  Item_Stairs(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void Setup() override;
  void ShowState(bool) override {}

  bool passageOpen = false;
};

// OIL_AREA and WATER_AREA.
class Item_EffectArea : public I_Item {
 public:
  Item_EffectArea(Item_C* ownerItem, EnumValue kind, EnumValue liquid, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void Setup() override;
  void ShowState(bool) override {}

  // A TILE_STATUS value: OIL or WATER.
  EnumValue tileStatus;
};

}  // namespace ComponentManagers
