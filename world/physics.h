#pragma once

#include <json/json.h>

#include <string>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class PhysicsManager;

// Moves its object's transform by a velocity once per frame. There is no collision response:
// whether the object falls is a flag the behaviour trees set and clear, and while it is clear the
// vertical motion is suppressed.
class Physics_C : public EngineManagers::ReflectedComponent<Physics_C> {
 public:
  using Manager = PhysicsManager;

  // The pull comes from the configuration value GRAVITY, read now; later changes of the
  // configuration do not reach existing components.
  Physics_C();
  explicit Physics_C(const Json::Value& description);

  void Init(EngineManagers::GameObject*) override {}
  void Shutdown() override {}
  void Load(const Json::Value& description) override;
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;

  // One integration step with the scaled frame time.
  void Step();

  // Serialised; nothing reads it.
  float _magnitude = 0.0f;
  // Vertical pull, units per 1/30 s added every step.
  float _gravityForce = 0.0f;
  // Units per 1/30 s; written directly by the behaviour trees.
  L_Math::Vector2D velocity;
  // The move made by the last step, in world units.
  L_Math::Vector2D displacement;
  // x is added to velocity.x after each step; y enters the falling update.
  L_Math::Vector2D acceleration;
  bool falling = false;
};

class PhysicsManager : public EngineManagers::ComponentManager_Base<Physics_C> {
 public:
  explicit PhysicsManager(std::string typeName);

  // Physics_C::Step of every live component, in pool order.
  void StepAll();

  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override { StepAll(); }
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
