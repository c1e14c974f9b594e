/*
 * Drives Transform_C's loading, overriding, saving and reflection from one list of saved members,
 * and builds its model matrix. Load and Override both walk that list in order, differing only in
 * whether absent keys fall back to the listed defaults or to the current values. Save writes the
 * same names back, so what Save writes Load reads.
 */
#include "components/transform.h"

#include <utility>

#include "components/limits.h"
#include "components/saved_members.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// Used both as the constructor's starting scale and as the listed default, so a transform made
// from a description starts at (1, 1) whether or not "_scale" is present.
const L_Math::Vector2D DESCRIBED_SCALE{1.0f, 1.0f};

const SavedMembers<Transform_C>& TransformMembers() {
  // Built on first call, so the registration below and any constructor run from another file's
  // static initialiser both see a complete list.
  static const SavedMembers<Transform_C> members = {
      Reflected<&Transform_C::_position>("_position", L_Math::Vector2D{}),
      Reflected<&Transform_C::_rotation>("_rotation", 0.0f),
      Reflected<&Transform_C::_scale>("_scale", DESCRIBED_SCALE),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t TRANSFORM_TYPE_ID = RegisterComponentType<Transform_C>("Transform_C");
const bool TRANSFORM_MEMBERS_REGISTERED = RegisterSavedMembers(TransformMembers());

}  // namespace

Transform_C::Transform_C(const Json::Value& json) : _scale(DESCRIBED_SCALE) { Load(json); }

void Transform_C::Load(const Json::Value& json) {
  description = json;
  // For {"_rotation": 90} this gives position (0, 0), rotation 90 and scale (1, 1).
  ReadSavedMembers(TransformMembers(), *this, json, false);
}

void Transform_C::Override(const Json::Value& json) {
  overrides = json;
  // On a transform at (3, 4) with scale (2, 2), {"_rotation": 90} keeps both and sets only the
  // rotation.
  ReadSavedMembers(TransformMembers(), *this, json, true);
}

void Transform_C::Save(Json::Value& json) { WriteSavedMembers(TransformMembers(), *this, json); }

void Transform_C::OnMemberChanged(std::string member) {
  // Only these exact names send an event; any other member name sends nothing.
  if (member == "_position") SendEvent(0, "PositionChanged");
  if (member == "_rotation") SendEvent(0, "RotationChanged");
  if (member == "_scale") SendEvent(0, "ScaleChanged");
}

// With rotation 0, scale (2, 3) and position (5, 1), the local point (1, 1) becomes (2, 3) and
// then (7, 4).
L_Math::Matrix4 Transform_C::GetMatrix() const {
  L_Math::Matrix4 translation;
  L_Math::Matrix4Identity(translation);
  translation(0, 3) = _position.x;
  translation(1, 3) = _position.y;
  L_Math::Matrix4 rotation;
  L_Math::Matrix4RotationDegrees(rotation, {0.0f, 0.0f, 1.0f}, _rotation);
  L_Math::Matrix4 scale;
  L_Math::Matrix4Identity(scale);
  scale(0, 0) = _scale.x;
  scale(1, 1) = _scale.y;
  L_Math::Matrix4 model;
  L_Math::Matrix4Product(model, translation, rotation);
  L_Math::Matrix4Multiply(model, scale);
  return model;
}

TransformManager::TransformManager(std::string typeName)
    : ComponentManager_Base<Transform_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

}  // namespace ComponentManagers
