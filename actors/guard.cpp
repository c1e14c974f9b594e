#include "actors/guard.h"

#include <cmath>
#include <utility>

#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/limits.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "world/current_tilemap.h"
#include "world/tile_limits.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type first: member registrations record the name it is registered under.
const std::int32_t GUARD_TYPE_ID = RegisterComponentType<Guard_C>(std::string("Guard") + "_C");

template <float Guard_C::*MEMBER>
bool RegisterFloat(const char* name) {
  return RegisterMember<Guard_C, float>(name, &MEMBER_GETTER<MEMBER>, &MEMBER_SETTER<MEMBER>);
}

const bool VIEW_REGISTERED = RegisterFloat<&Guard_C::_view>("_view");
const bool TIME_ON_TARGET_REGISTERED = RegisterFloat<&Guard_C::_timeOnTarget>("_timeOnTarget");
const bool TIME_IDLE_REGISTERED = RegisterFloat<&Guard_C::_timeIdleOnPoints>("_timeIdleOnPoints");
const bool PATROL_REGISTERED = RegisterMember<Guard_C, std::vector<L_Math::IVector2D>>(
    "_patrolPointVec", &MEMBER_GETTER<&Guard_C::_patrolPointVec>, &MEMBER_SETTER<&Guard_C::_patrolPointVec>);
const bool WEAPON_REGISTERED = RegisterEnumMember<Guard_C>(
    "_weaponType", "enum_ENEMY_WEAPON_TYPE", &MEMBER_GETTER<&Guard_C::_weaponType>, &MEMBER_SETTER<&Guard_C::_weaponType>);
const bool BROADCAST_RANGE_REGISTERED = RegisterFloat<&Guard_C::_broadCastRange>("_broadCastRange");

// A reach of more cells than any map has would make every look walk that many cells, and beyond
// the range of int its conversion to a cell count is undefined.
float BoundedReach(const char* key, float value) {
  const auto bound = static_cast<float>(MAX_TILEMAP_SIDE);
  if (std::fabs(value) <= bound) return value;
  const float used = value < 0.0f ? -bound : bound;
  Diagnostics::Error("Guard_C") << "Guard_C: " << key << " " << value << " reaches beyond any map; using " << used;
  return used;
}

// Without a level, the map object is found by its object file's name.
const char* const TILEMAP_OBJECT_NAME = "Tilemap";

}  // namespace

Guard_C::Guard_C(const Json::Value& json) { Load(json); }

void Guard_C::Load(const Json::Value& json) {
  description = json;
  // The compound readers may add the keys they look up; they work on a copy.
  Json::Value source = json;
  _timeOnTarget = ReadJsonFloat(source, "_timeOnTarget", 5.0f);
  _timeIdleOnPoints = ReadJsonFloat(source, "_timeIdleOnPoints", 5.0f);
  _view = BoundedReach("_view", ReadJsonFloat(source, "_view", 5.0f));
  _broadCastRange = BoundedReach("_broadCastRange", ReadJsonFloat(source, "_broadCastRange", -1.0f));
  _weaponType = ReadJsonEnumValue(source, "_weaponType", ENEMY_WEAPON_TYPE_NONE);
  _patrolPointVec = ReadJsonVector<L_Math::IVector2D>(source, "_patrolPointVec", {});
}

void Guard_C::Override(const Json::Value& json) {
  overrides = json;
  Json::Value source = json;
  _timeOnTarget = ReadJsonFloat(source, "_timeOnTarget", _timeOnTarget);
  _timeIdleOnPoints = ReadJsonFloat(source, "_timeIdleOnPoints", _timeIdleOnPoints);
  _view = BoundedReach("_view", ReadJsonFloat(source, "_view", _view));
  _broadCastRange = BoundedReach("_broadCastRange", ReadJsonFloat(source, "_broadCastRange", _broadCastRange));
  _weaponType = ReadJsonEnumValue(source, "_weaponType", _weaponType);
  _patrolPointVec = ReadJsonVector<L_Math::IVector2D>(source, "_patrolPointVec", _patrolPointVec);
}

void Guard_C::Save(Json::Value& json) {
  WriteJsonFloat(json, "_timeOnTarget", _timeOnTarget);
  WriteJsonFloat(json, "_timeIdleOnPoints", _timeIdleOnPoints);
  WriteJsonFloat(json, "_view", _view);
  WriteJsonFloat(json, "_broadCastRange", _broadCastRange);
  WriteJsonEnum(json, "_weaponType", _weaponType);
  WriteJsonVector(json, "_patrolPointVec", _patrolPointVec);
}

void Guard_C::Init(GameObject*) {
  tileMap = IsLevelCurrent() ? CurrentTilemapObject()
                             : ComponentSystemManager::Instance().FindObject(TILEMAP_OBJECT_NAME);
}

GuardManager::GuardManager(std::string typeName)
    : ComponentManager_Base<Guard_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

}  // namespace ComponentManagers
