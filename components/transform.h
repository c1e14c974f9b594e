#pragma once

#include <json/json.h>

#include <string>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "core/matrix.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class TransformManager;

// Places an object in the world. Other components read and write the members directly; a member
// set by name through reflection tells the object's components with an object event.
class Transform_C : public EngineManagers::ReflectedComponent<Transform_C> {
 public:
  using Manager = TransformManager;

  // All zero: a transform added without a description has no size until someone sets it.
  Transform_C() = default;
  // Position (0, 0), rotation 0 and scale (1, 1) unless the description says otherwise.
  explicit Transform_C(const Json::Value& json);

  void Init(EngineManagers::GameObject*) override {}
  void Shutdown() override {}
  // Keeps the description; absent keys take the defaults of a description.
  void Load(const Json::Value& json) override;
  // Keeps the json as overrides; absent keys keep their current values.
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;
  // Sends "PositionChanged", "RotationChanged" or "ScaleChanged" (value 0) for those names.
  void OnMemberChanged(std::string member) override;

  // Translation x rotation x scale: a local point is scaled, rotated about the object's centre,
  // then moved to the position. Built anew on every call.
  L_Math::Matrix4 GetMatrix() const;

  L_Math::Vector2D _position;
  // Degrees, about the axis out of the screen.
  float _rotation = 0.0f;
  // The object's size in world units.
  L_Math::Vector2D _scale;
};

class TransformManager : public EngineManagers::ComponentManager_Base<Transform_C> {
 public:
  explicit TransformManager(std::string typeName);
  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override {}
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
