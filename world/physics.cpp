/*
 * Moves an object by its velocity under a gravity read from the "GRAVITY" setting, with velocities
 * counted per 1/30 s and scaled by the frame time. A new component takes that gravity as both
 * _gravityForce and its vertical acceleration. Load and Override read _magnitude and _gravityForce
 * from descriptions. The manager's StepAll steps each active component, and each step adds its
 * displacement to the object's Transform_C.
 */
#include "world/physics.h"

#include <utility>

#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/number_setting.h"
#include "core/time_manager.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// Velocities count per 1/30 s.
constexpr float STEPS_PER_SECOND = 30.0f;

// 0 is passed as the fallback for when "GRAVITY" is not set.
float ConfiguredGravity() { return EngineManagers::ReadNumberSetting<float>("GRAVITY", 0.0f); }

const SavedMembers<Physics_C>& PhysicsMembers() {
  static const SavedMembers<Physics_C> members = {
      Reflected<&Physics_C::_magnitude>("_magnitude", 0.0f),
      Saved<&Physics_C::_gravityForce>("_gravityForce", ConfiguredGravity),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t PHYSICS_TYPE_ID = RegisterComponentType<Physics_C>("Physics_C");
const bool PHYSICS_MEMBERS_REGISTERED = RegisterSavedMembers(PhysicsMembers());

}  // namespace

// acceleration.y takes the gravity only here, so a _gravityForce read later by Load or Override
// leaves it unchanged.
Physics_C::Physics_C() : _gravityForce(ConfiguredGravity()) { acceleration.y = _gravityForce; }

Physics_C::Physics_C(const Json::Value& json) : Physics_C() { Load(json); }

void Physics_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(PhysicsMembers(), *this, json, false);
}

void Physics_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(PhysicsMembers(), *this, json, true);
}

void Physics_C::Save(Json::Value& json) { WriteSavedMembers(PhysicsMembers(), *this, json); }

void Physics_C::Step() {
  const float dt = static_cast<float>(TimeManager::Instance().scaledFrameTime);
  displacement.x = (velocity.x * STEPS_PER_SECOND) * dt;
  // With g = -20, velocity.y = 0 and dt = 0.016, this gives (-20 + 0) x 30 x 0.016 = -9.6.
  displacement.y = ((_gravityForce + velocity.y) * STEPS_PER_SECOND) * dt;
  if (!falling) {
    // An object that is not falling does not move vertically, and its velocity.y is reset to one
    // frame's pull, dt x g.
    displacement.y = 0.0f;
    velocity.y = dt * _gravityForce;
  } else {
    // Averaging with the new pull keeps the fall speed bounded (it settles at 2 x dt x g).
    velocity.y = (velocity.y + dt * acceleration.y) * 0.5f + (dt * _gravityForce) * 0.5f;
  }
  if (owner != nullptr) {
    if (Transform_C* transform = owner->GetComponent<Transform_C>()) {
      transform->_position.x += displacement.x;
      transform->_position.y += displacement.y;
    }
  }
  // Horizontal velocity changes after the move, so this frame's acceleration shows only in the
  // next frame's displacement.
  velocity.x += dt * acceleration.x;
}

PhysicsManager::PhysicsManager(std::string typeName)
    : ComponentManager_Base<Physics_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

void PhysicsManager::StepAll() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->Step();
  }
}

}  // namespace ComponentManagers
