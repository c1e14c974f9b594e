#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class GuardManager;

// The tuning and patrol data of a guard (or of a prisoner a cell releases) for its behaviour
// trees; it does nothing itself. The trees and the spawners read and write the members directly.
class Guard_C : public EngineManagers::ReflectedComponent<Guard_C> {
 public:
  using Manager = GuardManager;

  Guard_C() = default;
  explicit Guard_C(const Json::Value& description);

  // Finds the level's tile-map object for the trees.
  void Init(EngineManagers::GameObject* object) override;
  void Shutdown() override {}
  void Load(const Json::Value& description) override;
  // A description without "_patrolPointVec" empties the patrol points.
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;

  // Tiles the guard sees.
  float _view = 5.0f;
  // Seconds.
  float _timeOnTarget = 5.0f;
  // Seconds at each patrol point.
  float _timeIdleOnPoints = 5.0f;
  // Tile coordinates (column, row).
  std::vector<L_Math::IVector2D> _patrolPointVec;
  // An ENEMY_WEAPON_TYPE value.
  EnumValue _weaponType = ENEMY_WEAPON_TYPE_NONE;
  // Tiles over which the guard alerts the others; negative: none.
  float _broadCastRange = -1.0f;
  // The level's tile-map object; none when there is none.
  EngineManagers::ObjectHandle tileMap;
  // 1 for a guard a spawner made, 0 for a released prisoner; the patrol tree tests it.
  std::int32_t patrolState = 0;
};

class GuardManager : public EngineManagers::ComponentManager_Base<Guard_C> {
 public:
  explicit GuardManager(std::string typeName);
  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override {}
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
