#pragma once

#include <string>
#include <vector>

#include "actors/i_item.h"
#include "actors/item_tuning.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"

// The behaviours of the item kinds with the data each kind is made with. A "message or null"
// argument is the interaction that caused the call; null when the item is only being brought into
// its stored state, which plays no sound.

namespace ComponentManagers {

class TileGrid;
struct Tile;

// DOOR, LOCKED_DOOR and KEYPAD_DOOR: blocks its column of tiles while closed.
class Item_Door : public I_Item {
 public:
  Item_Door(Item_C* ownerItem, EnumValue kind, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  // Marks the door's tile as a door tile, then shows the stored state; nothing off the grid.
  void Setup() override;
  void ShowState(bool flag) override;

  // Whether the door can be walked through: open or destroyed.
  bool CheckState() const;
  bool CanOpen(const InteractionMessage* message) const;
  bool CanClose(const InteractionMessage* message) const;
  bool Open(const InteractionMessage* message);
  bool Close(const InteractionMessage* message);
  void Destroy(const InteractionMessage* message);
  void UnblockTiles();
  void BlockTiles();

  // "Locked", "Keypad" or "Regular".
  std::string doorKind;

 private:
  void SetColumnSolid(bool solid);
  // Input off, tiles free, the destroyed look.
  void ShowDestroyed();
};

// OILBARREL and WATERBARREL.
class Item_Barrel : public I_Item {
 public:
  Item_Barrel(Item_C* ownerItem, EnumValue kind, EnumValue barrelLiquid, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  // Only an oil barrel explodes.
  void Explode(const InteractionMessage* message);
  // Tips the barrel over and spills its liquid along the floor.
  void Fall(const InteractionMessage* message);
  void Electrify(const InteractionMessage* message);

  // A TILE_STATUS value: OIL or WATER.
  EnumValue liquid;
  // Set by ShowState; Item_C::Update carries the fall out once and clears it.
  bool fallPending = false;

 private:
  // One puddle over the floor tiles from first to last of one row.
  void PlacePuddle(const Tile& first, const Tile& last);
};

// The wet region around a cell: cells with water (or flag bit 0) or standing on such a cell,
// reached from (column, row) through their four neighbours, in the order they were found. Empty
// off the grid.
std::vector<Tile*> CollectWetTiles(TileGrid& grid, int column, int row);

class Item_TNT : public I_Item {
 public:
  Item_TNT(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  // Sets the blow direction away from the source of the wind.
  void Blow(const InteractionMessage* message);
  // Blasts the tiles around it and sets what stands there on fire, then destroys its own object:
  // nothing of the behaviour may be touched after it returns.
  void Explode(const InteractionMessage* message);
  // The per-frame step: the rolling or idle look.
  void Roll();
};

// GENERATOR (and the mains box, an object of type "Mains"): powers its linked objects.
class Item_Generator : public I_Item {
 public:
  Item_Generator(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  void Switch(const InteractionMessage* message);
  void TurnOn(const InteractionMessage* message);
  void TurnOff(const InteractionMessage* message);
  void Destroy(const InteractionMessage* message);
  // A short-lived spark on every tile of every wire under the generator.
  void SparkWires();

 private:
  // GENERATOR_ON or GENERATOR_OFF to every linked object, in list order.
  void PowerLinked(const EnumValue& type, const InteractionMessage* cause);
  void RemoveWires();
};

class Item_Target : public I_Item {
 public:
  Item_Target(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;

  // Makes the objective marker "TargetImage" above the target (once the play stage starts) and
  // shows the state; nothing without a current level.
  void SetupObjective();

  // The objective marker over the target; none until there is one.
  EngineManagers::ObjectHandle objective;

 private:
  void ShowObjectiveActive();
  void ShowObjectiveInactive();
};

// LASER_TRAP: a player character in its beam switches its linked objects on.
class Item_LaserTrap : public I_Item {
 public:
  Item_LaserTrap(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  // The per-frame beam test.
  void Update();
  void TurnOn();
  void TurnOff();
  void Trip();
  void Release();

  // The trap has fired and switched its linked objects on.
  bool tripped = false;

 private:
  void SendToLinked(const EnumValue& type);
};

// VENTILATION_SHAFT: Sparky crawls to the floor under the partner shaft.
class Item_VentilationShaft : public I_Item {
 public:
  Item_VentilationShaft(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  // Finds the partner.
  void Setup() override;
  void ShowState(bool) override {}

  // The shaft at the other end; none until one is found.
  EngineManagers::ObjectHandle partner;
};

// ELEVATOR: a powered lift takes a unit to the floor under its partner.
class Item_Elevator : public I_Item {
 public:
  Item_Elevator(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  // Shows the state, then finds the partner.
  void Setup() override;
  void ShowState(bool flag) override;
  // Searches again; whether there is a valid partner afterwards.
  bool FindPartner();

  // The lift at the other end of the shaft; none until one is found.
  EngineManagers::ObjectHandle partner;
};

// STAIRS: a unit goes to the other end of the flight.
class Item_Stairs : public I_Item {
 public:
  Item_Stairs(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  // Pairs with the stairs of its column and marks both ends' tiles.
  void Setup() override;
  void ShowState(bool) override {}
  // Stores the flag and marks the tiles of this end for the path search.
  void SetEnd(bool lower);

  // This is the lower end of its flight.
  bool lowerEnd = false;
};

// BRIDGE: a drawbridge whose pivot is its current tile.
class Item_Bridge : public I_Item {
 public:
  Item_Bridge(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  // Wind moves the bridge only from where it lowers or raises it (WindFrom).
  bool AcceptsInteractionFrom(EnumValue type, const Tile* from) const override;
  void ShowState(bool flag) override;

  void Lower();
  void Raise();
  // The wind's blow-off for one of the bridge's tiles: the units and TNT standing on it, when it
  // lies on the deck row, are blown over the pivot to its left (right bridge) or right (left one).
  void BlowOffLeft(Tile& tile);
  void BlowOffRight(Tile& tile);

  // Only the exact extra info "Right": the deck runs from the pivot to the right.
  bool right = false;

 private:
  // The tile steps; false when the pivot is off the grid. Raised in play, the deck's TNT is blown
  // off too and everything lands by its width; raised at set-up only units go, beside the pivot.
  bool LowerTiles();
  bool RaiseTiles(bool inPlay);
  void BlowOff(Tile& tile, bool byWind, bool toLeft);
  // What wind from a source standing on the cell does, judged by cells so that a cell gives one
  // answer wherever in it the source stands: from above the pivot's row and from the side away
  // from the deck (for a right bridge left of its middle column, for a left one on it or right of
  // it) it lowers a raised bridge; from the pivot's row or below it raises a lowered one; from
  // anywhere else nothing.
  enum class WindEffect { None, Lower, Raise };
  WindEffect WindFrom(const Tile* from) const;
};

class Item_GuardSpawner : public I_Item {
 public:
  Item_GuardSpawner(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  // The per-frame step: gathers time while open and sends out a guard when it is due.
  void Spawn();
  void Open(EngineManagers::ObjectHandle openedBy);
  void Close();

  // Seconds between guards.
  double interval = GUARD_SPAWN_INTERVAL;
  // Seconds gathered since the last guard; starts full, so the first guard comes at once.
  double elapsed = GUARD_SPAWN_INTERVAL;
  // Only the exact extra info "Melee".
  bool melee = false;
  // Guards made so far; never reset.
  int spawned = 0;
  // The source of the GENERATOR_ON that last opened the door.
  EngineManagers::ObjectHandle opener;
};

class Item_PrisonerSpawner : public I_Item {
 public:
  Item_PrisonerSpawner(Item_C* ownerItem, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  void ShowState(bool flag) override;
  void Release();
  void Lock();

  // The cell's prisoner has been made.
  bool released = false;
};

// OIL_AREA and WATER_AREA: a puddle on the floor, inert until a barrel spills it.
class Item_EffectArea : public I_Item {
 public:
  Item_EffectArea(Item_C* ownerItem, EnumValue kind, EnumValue areaLiquid, std::string info);
  void OnInteraction(const InteractionMessage* message) override;
  // DEACTIVATED until spilled.
  void Setup() override;
  void ShowState(bool) override {}

  // Puts the liquid on the floor tiles under the puddle for its lifetime.
  void Spill();
  void Ignite(const InteractionMessage* message);
  void Electrify(const InteractionMessage* message);
  // Ends the puddle as its lifetime would: nothing of the behaviour may be touched afterwards.
  void Expire();

  // A TILE_STATUS value: OIL or WATER.
  EnumValue liquid;

 private:
  // The solid tiles the puddle covers, in the occupant's order.
  std::vector<Tile*> FloorTiles() const;
  // Swaps the liquid for the status on every floor tile, optionally with a fire object above
  // each, and hits everything on and above them with the element; then the links, then the end.
  void Discharge(const InteractionMessage* message, const EnumValue& status, const EnumValue& element, bool withFire);
};

}  // namespace ComponentManagers
