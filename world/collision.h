#pragma once

#include <json/json.h>

#include <memory>
#include <string>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "core/collision_shapes.h"
#include "core/enum_registry.h"
#include "core/rect.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class CollisionManager;

// One collision shape, a box or a circle, that follows the object's transform and answers with its
// bounding rectangle. A measurement only: nothing tests shapes against each other.
class Collision_C : public EngineManagers::ReflectedComponent<Collision_C> {
 public:
  using Manager = CollisionManager;

  Collision_C();
  explicit Collision_C(const Json::Value& description);
  // The shape is copied deeply; a moved component hands its shape over.
  Collision_C(const Collision_C& other);
  Collision_C& operator=(const Collision_C& other);
  Collision_C(Collision_C&&) noexcept = default;
  Collision_C& operator=(Collision_C&&) noexcept = default;
  ~Collision_C() override = default;

  // Places the shape on the object whatever _moving says.
  void Init(EngineManagers::GameObject* object) override;
  void Shutdown() override { shape.reset(); }
  // Builds the shape at the origin.
  void Load(const Json::Value& description) override;
  // A new shape only when the description names "_curShape".
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  // "_curShape": a new shape placed on the object.
  void OnMemberChanged(std::string member) override;

  // Places the shape on the object when _moving.
  void UpdateShape();
  // World rectangle, top above bottom; all zero without a shape.
  L_Math::Rect GetRect() const;

  // Of the kind _curShape names; none for LINE.
  std::unique_ptr<L_Math::Col_Shape> shape;
  EnumValue _curShape;
  // Centre of the shape relative to the transform position.
  L_Math::Vector2D _offset;
  // Used instead of the transform scale when _ownSize is set.
  L_Math::Vector2D _shapeSize;
  bool _ownSize = false;
  bool _moving = true;

 private:
  // The shape of _curShape at the origin, sized from _shapeSize.
  void BuildAtOrigin();
  // The centre and size the object gives: the transform position + _offset, and _shapeSize or
  // the transform scale (absolute values).
  void Measure(L_Math::Vector2D& centre, L_Math::Vector2D& size) const;
  // Rewrites the current shape's values on the object.
  void PlaceOnObject();
};

class CollisionManager : public EngineManagers::ComponentManager_Base<Collision_C> {
 public:
  explicit CollisionManager(std::string typeName);

  void OnLoad() override {}
  void OnInit() override {}
  // Collision_C::UpdateShape of every live component, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
