#include "components/transform.h"

#include <utility>

#include "components/limits.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

const L_Math::Vector2D DESCRIBED_SCALE{1.0f, 1.0f};

// The type first: member registrations record the name it is registered under.
const std::int32_t TRANSFORM_TYPE_ID = RegisterComponentType<Transform_C>("Transform_C");
const bool POSITION_REGISTERED = RegisterMember<Transform_C, L_Math::Vector2D>(
    "_position", &MEMBER_GETTER<&Transform_C::_position>, &MEMBER_SETTER<&Transform_C::_position>);
const bool ROTATION_REGISTERED = RegisterMember<Transform_C, float>(
    "_rotation", &MEMBER_GETTER<&Transform_C::_rotation>, &MEMBER_SETTER<&Transform_C::_rotation>);
const bool SCALE_REGISTERED = RegisterMember<Transform_C, L_Math::Vector2D>(
    "_scale", &MEMBER_GETTER<&Transform_C::_scale>, &MEMBER_SETTER<&Transform_C::_scale>);

}  // namespace

Transform_C::Transform_C(const Json::Value& json) : _scale(DESCRIBED_SCALE) { Load(json); }

void Transform_C::Load(const Json::Value& json) {
  description = json;
  // The readers may add the keys they look up; they work on a copy.
  Json::Value source = json;
  _position = ReadMemberJson(source, "_position", L_Math::Vector2D{});
  _rotation = ReadMemberJson(source, "_rotation", 0.0f);
  _scale = ReadMemberJson(source, "_scale", DESCRIBED_SCALE);
}

void Transform_C::Override(const Json::Value& json) {
  overrides = json;
  Json::Value source = json;
  _position = ReadMemberJson(source, "_position", _position);
  _rotation = ReadMemberJson(source, "_rotation", _rotation);
  _scale = ReadMemberJson(source, "_scale", _scale);
}

void Transform_C::Save(Json::Value& json) {
  WriteMemberJson(json, "_position", _position);
  WriteMemberJson(json, "_rotation", _rotation);
  WriteMemberJson(json, "_scale", _scale);
}

void Transform_C::OnMemberChanged(std::string member) {
  if (member == "_position") SendEvent(0, "PositionChanged");
  if (member == "_rotation") SendEvent(0, "RotationChanged");
  if (member == "_scale") SendEvent(0, "ScaleChanged");
}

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
