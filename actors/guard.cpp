#include "actors/guard.h"

#include <cmath>
#include <utility>

#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "world/current_tilemap.h"
#include "world/tile_limits.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type first: member registrations record the name it is registered under.
const std::int32_t GUARD_TYPE_ID = RegisterComponentType<Guard_C>(std::string("Guard") + "_C");

// A reach of more cells than any map has would make every look walk that many cells, and beyond
// the range of int its conversion to a cell count is undefined.
float BoundedReach(const char* key, float value) {
  const auto bound = static_cast<float>(MAX_TILEMAP_SIDE);
  if (std::fabs(value) <= bound) return value;
  const float used = value < 0.0f ? -bound : bound;
  Diagnostics::Error("Guard_C") << "Guard_C: " << key << " " << value << " reaches beyond any map; using " << used;
  return used;
}

float ReachCheck(const std::string& name, float read, float) { return BoundedReach(name.c_str(), read); }

const SavedMembers<Guard_C>& GuardMembers() {
  static const SavedMembers<Guard_C> members = {
      Reflected<&Guard_C::_timeOnTarget>("_timeOnTarget", 5.0f),
      Reflected<&Guard_C::_timeIdleOnPoints>("_timeIdleOnPoints", 5.0f),
      Reflected<&Guard_C::_view>("_view", 5.0f, ReachCheck),
      Reflected<&Guard_C::_broadCastRange>("_broadCastRange", -1.0f, ReachCheck),
      Reflected<&Guard_C::_weaponType>("_weaponType", ENEMY_WEAPON_TYPE_NONE),
      Reflected<&Guard_C::_patrolPointVec>("_patrolPointVec", {}, nullptr, ReadAbsentAsEmpty<L_Math::IVector2D>),
  };
  return members;
}

const bool GUARD_MEMBERS_REGISTERED = RegisterSavedMembers(GuardMembers());

// Without a level, the map object is found by its object file's name.
const char* const TILEMAP_OBJECT_NAME = "Tilemap";

}  // namespace

Guard_C::Guard_C(const Json::Value& json) { Load(json); }

void Guard_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(GuardMembers(), *this, json, false);
}

void Guard_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(GuardMembers(), *this, json, true);
}

void Guard_C::Save(Json::Value& json) { WriteSavedMembers(GuardMembers(), *this, json); }

void Guard_C::Init(GameObject*) {
  tileMap = IsLevelCurrent() ? CurrentTilemapObject()
                             : ComponentSystemManager::Instance().FindObject(TILEMAP_OBJECT_NAME);
}

GuardManager::GuardManager(std::string typeName)
    : ComponentManager_Base<Guard_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

}  // namespace ComponentManagers
