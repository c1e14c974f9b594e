#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/unit_action.h"
#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"
#include "world/path_step.h"

namespace ComponentManagers {

class UnitManager;
class Tilemap_C;

// The numbers, kind, team, path and order slots of a figure that acts in a level: a player
// character, a guard or a prisoner. The behaviour trees and the play stage read and write the
// members directly. The unit itself turns the element interactions that reach its object into
// status effects, counts its cooldown down and keeps its hover health bar.
class Unit_C : public EngineManagers::ReflectedComponent<Unit_C> {
 public:
  using Manager = UnitManager;

  Unit_C() = default;
  explicit Unit_C(const Json::Value& json) { Load(json); }

  void Init(EngineManagers::GameObject*) override {}
  void Shutdown() override {}
  // "Interactable_C:Interaction": FIRE and ELECTRIC start the status timers, WIND sets the blow
  // direction.
  void HandleEvent(std::string event, std::intptr_t value) override { OnEvent(event, value); }
  // Absurd numbers (not finite, or negative where only a size or a time makes sense) and unknown
  // enum names are printed and take the default.
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;

  void OnEvent(const std::string& event, std::intptr_t value);
  // One frame: the cooldown and, while the object is hovered, its health bar.
  void Update(float dt);

  void SetAction(EnumValue action) { currentAction.action = std::move(action); }
  // The previous target loses its highlight, even when it is the same object.
  void SetTarget(EngineManagers::ObjectHandle handle);
  EnumValue GetType() const { return _type; }
  EnumValue GetTeam() const { return _team; }
  void SetType(EnumValue value) { _type = std::move(value); }
  void SetTeam(EnumValue value) { _team = std::move(value); }
  void SetHostility(EnumValue value) { _hostility = std::move(value); }
  // Seconds an element lasts on this unit: the characters' own times for the PLAYER team. A
  // configured time that is not a finite number is printed and taken as 0.
  float GetFireTime() const;
  float GetElectricTime() const;

  EnumValue GetFinalAction() const { return finalAction.action; }
  EnumValue GetActionState() const { return actionState.action; }
  // The action the figure shows (read by the animation branch).
  void SetActionState(EnumValue action) { actionState.action = std::move(action); }
  // The order being carried out becomes the order to carry out on arrival.
  void CopyCurrentToFinal() { finalAction = currentAction; }
  // No destination in any slot.
  void ClearDestination();
  // IDLE in every slot: action state, final action, current action.
  void SetAllActionsIdle();
  // No target in any slot; the current target loses its highlight.
  void ClearTargets();
  // The current order becomes nothing: no target, no destination, IDLE.
  void SetIdle();
  // The map replaced its cells: the path and the destinations pointed into the old ones.
  void DropCells();

  // Found by the path search, goal first; the next step is the last entry.
  std::vector<PathStep> path;
  // The order being carried out now: destination, target object, action.
  UnitAction currentAction;
  // The order to carry out on arrival.
  UnitAction finalAction;
  // The action the figure shows.
  UnitAction actionState;
  // A UNIT_TYPE value.
  EnumValue _type = UNIT_TYPE_FIREY;
  // Seconds before and after the effect of a cast.
  double _beforeCast = 3.0;
  double _afterCast = 2.0;
  // Tiles per second.
  float _moveSpeed = 5.0f;
  // 0 or less is dead.
  float _health = 1.0f;
  float _maxHealth = 1.0f;
  float _damage = 1.0f;
  // Seconds the trees put into cooldownTimer after the unit acts.
  float _cooldown = 5.0f;
  // Seconds left of the cooldown; never below 0.
  float cooldownTimer = 0.0f;
  float _range = 5.0f;
  // Tiles.
  float _damageRange = 99.0f;
  // A TEAM value.
  EnumValue _team = TEAM_PRISONER;
  // A HOSTILITY value.
  EnumValue _hostility = HOSTILITY_NON_HOSTILE;

 private:
  void ShowHealthBar();
};

class UnitManager : public EngineManagers::ComponentManager_Base<Unit_C> {
 public:
  // Enters the manager's listener for maps that replace their cells.
  explicit UnitManager(std::string typeName);

  // The registered manager.
  static UnitManager& Get();

  void OnLoad() override {}
  void OnInit() override {}
  // Unit_C::Update of every live unit with the scaled frame time, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}

  // The objects of the live units of that team, in pool order.
  std::vector<EngineManagers::ObjectHandle> GetUnitsOfTeam(const EnumValue& team);

  // Every unit drops the cells it kept.
  static void OnCellsReplaced(Tilemap_C& map);
};

// Gives the named unit a destination: the cell of the current map under the world point, with the
// action IDLE. Nothing off the map, without a map, or for a name no unit bears.
void SetUnitTargetTile(const std::string& objectName, float x, float y);

// Whether units of the two teams fight: the players and the prisoners are on one side, the guards
// on the other.
bool AreFoes(const EnumValue& team, const EnumValue& other);

}  // namespace ComponentManagers
