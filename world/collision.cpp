/*
 * Keeps a collision shape, a box or a circle, built from saved members and moved onto its object's
 * transform. Load, and an Override that names the kind, build the shape at the origin. Init, and
 * each manager update while _moving is set, rewrite it from the transform position plus _offset
 * and from _shapeSize or the transform scale. Copies clone the shape through its concrete type.
 * The type is registered before its saved members during static initialisation.
 */
#include "world/collision.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/enum_types.h"

namespace ComponentManagers {

using namespace EngineManagers;
using L_Math::AABB;
using L_Math::BC;
using L_Math::Vector2D;

namespace {

// In the order an override reads them: the kind last, as only an override naming it builds a new
// shape.
const SavedMembers<Collision_C>& CollisionMembers() {
  static const SavedMembers<Collision_C> members = {
      Reflected<&Collision_C::_offset>("_offset", Vector2D{}),
      Reflected<&Collision_C::_shapeSize>("_shapeSize", Vector2D{}),
      Reflected<&Collision_C::_ownSize>("_ownSize", false),
      Reflected<&Collision_C::_moving>("_moving", true),
      Reflected<&Collision_C::_curShape>("_curShape", COLLISION_TYPE_AABB),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t COLLISION_TYPE_ID = RegisterComponentType<Collision_C>("Collision_C");
const bool COLLISION_MEMBERS_REGISTERED = RegisterSavedMembers(CollisionMembers());

// Only the two concrete kinds are cloned; any other shape, or none, gives null, and the copy then
// has no shape.
std::unique_ptr<L_Math::Col_Shape> CopyShape(const L_Math::Col_Shape* source) {
  if (const auto* box = dynamic_cast<const AABB*>(source)) return std::make_unique<AABB>(*box);
  if (const auto* circle = dynamic_cast<const BC*>(source)) return std::make_unique<BC>(*circle);
  return nullptr;
}

}  // namespace

Collision_C::Collision_C() : _curShape(COLLISION_TYPE_AABB) { BuildAtOrigin(); }

Collision_C::Collision_C(const Json::Value& json) : Collision_C() { Load(json); }

Collision_C::Collision_C(const Collision_C& other) : ReflectedComponent(other), shape(CopyShape(other.shape.get())) {
  CopySavedMembers(CollisionMembers(), *this, other);
}

Collision_C& Collision_C::operator=(const Collision_C& other) {
  if (this == &other) return *this;
  ReflectedComponent::operator=(other);
  shape = CopyShape(other.shape.get());
  CopySavedMembers(CollisionMembers(), *this, other);
  return *this;
}

void Collision_C::Init(GameObject*) { PlaceOnObject(); }

void Collision_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(CollisionMembers(), *this, json, false);
  BuildAtOrigin();
}

void Collision_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(CollisionMembers(), *this, json, true);
  // Without "_curShape" the current shape keeps its kind, and newly read sizes or offsets take
  // effect only at the next placement on the object.
  if (json.isObject() && json.isMember("_curShape")) BuildAtOrigin();
}

void Collision_C::Save(Json::Value& json) { WriteSavedMembers(CollisionMembers(), *this, json); }

void Collision_C::OnMemberChanged(std::string member) {
  if (member != "_curShape") return;
  shape.reset();
  Vector2D centre;
  Vector2D size;
  Measure(centre, size);
  // A shape made by a change of kind takes the whole size as its half extents, and a circle
  // hands its radius back as the size; the next per-frame placement sizes it as Init does.
  if (_curShape == COLLISION_TYPE_AABB) {
    shape = std::make_unique<AABB>(centre, size);
  } else if (_curShape == COLLISION_TYPE_CIRCLE) {
    // For a measured size of 3 by 5 the circle gets radius 5, and _shapeSize becomes (5, 5).
    const float radius = std::max(size.x, size.y);
    shape = std::make_unique<BC>(centre, radius);
    _shapeSize = {radius, radius};
  }
}

void Collision_C::UpdateShape() {
  if (_moving) PlaceOnObject();
}

L_Math::Rect Collision_C::GetRect() const {
  if (const auto* box = dynamic_cast<const AABB*>(shape.get())) {
    // Given as min x, max y, max x, min y, so a box from (1, 2) to (3, 6) gives {1, 6, 3, 2}.
    return {box->minPos.x, box->maxPos.y, box->maxPos.x, box->minPos.y};
  }
  if (const auto* circle = dynamic_cast<const BC*>(shape.get())) {
    return {circle->centre.x - circle->radius, circle->centre.y + circle->radius, circle->centre.x + circle->radius,
            circle->centre.y - circle->radius};
  }
  // No shape, as after Shutdown or for a kind other than box or circle.
  return {};
}

void Collision_C::BuildAtOrigin() {
  shape.reset();
  if (_curShape == COLLISION_TYPE_AABB) {
    // Here _shapeSize serves as the half extents as it stands, whereas PlaceOnObject halves the
    // measured size.
    shape = std::make_unique<AABB>(Vector2D{}, _shapeSize);
  } else if (_curShape == COLLISION_TYPE_CIRCLE) {
    shape = std::make_unique<BC>(Vector2D{}, std::max(_shapeSize.x, _shapeSize.y));
  }
}

void Collision_C::Measure(Vector2D& centre, Vector2D& size) const {
  Vector2D position;
  Vector2D scale;
  // Without an owner or a Transform_C, position and scale keep their default values.
  if (owner != nullptr) {
    if (const Transform_C* transform = owner->GetComponent<Transform_C>()) {
      position = transform->_position;
      scale = transform->_scale;
    }
  }
  centre = position + _offset;
  const Vector2D chosen = _ownSize ? _shapeSize : scale;
  // Absolute values, so a mirrored object with scale (-2, 3) measures 2 by 3.
  size = {std::fabs(chosen.x), std::fabs(chosen.y)};
}

void Collision_C::PlaceOnObject() {
  Vector2D centre;
  Vector2D size;
  Measure(centre, size);
  // A measured size of 4 by 2 gives a box with half extents (2, 1) around the centre.
  if (auto* box = dynamic_cast<AABB*>(shape.get())) {
    *box = AABB(centre, {size.x * 0.5f, size.y * 0.5f});
  } else if (auto* circle = dynamic_cast<BC*>(shape.get())) {
    // The whole larger side, not half of it.
    circle->centre = centre;
    circle->radius = std::max(size.x, size.y);
  }
}

CollisionManager::CollisionManager(std::string typeName)
    : ComponentManager_Base<Collision_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

void CollisionManager::OnUpdate() {
  // Walks the pool's slots up to Used() and skips inactive wrappers.
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->UpdateShape();
  }
}

}  // namespace ComponentManagers
