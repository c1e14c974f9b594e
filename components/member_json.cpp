/*
 * Forwards each reflected member type to the matching core JSON reader or writer, so components
 * and the reflection layer share one overloaded name. Two readers work here instead: the AABB
 * reader reads its two corners and recomputes the centre, and the double reader goes through
 * jsoncpp directly. The vector templates are defined only in this file, so other files can use
 * only the element types instantiated at its end.
 */
#include "components/member_json.h"

#include "core/json_io.h"

void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::Vector2D& value) {
  WriteJsonVector2D(json, key, value);
}
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::IVector2D& value) {
  WriteJsonIVector2D(json, key, value);
}
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::Rect& value) {
  WriteJsonRect(json, key, value);
}
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::AABB& value) {
  WriteJsonAABB(json, key, value);
}
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Collision::Trigger& value) {
  WriteJsonTrigger(json, key, value);
}
void WriteMemberJson(Json::Value& json, const std::string& key, const std::string& value) {
  WriteJsonString(json, key, value);
}
void WriteMemberJson(Json::Value& json, const std::string& key, float value) { WriteJsonFloat(json, key, value); }
// Assigned straight into jsoncpp as a real; no core helper is used for double.
void WriteMemberJson(Json::Value& json, const std::string& key, double value) { json[key] = value; }
void WriteMemberJson(Json::Value& json, const std::string& key, int value) { WriteJsonInt(json, key, value); }
void WriteMemberJson(Json::Value& json, const std::string& key, bool value) { WriteJsonBool(json, key, value); }
void WriteMemberJson(Json::Value& json, const std::string& key, unsigned value) { WriteJsonUInt(json, key, value); }
void WriteMemberJson(Json::Value& json, const std::string& key, const EnumValue& value) {
  WriteJsonEnum(json, key, value);
}
// Defined here, not in the header: callers in other files reach it only through the explicit
// instantiations below.
template <typename T>
void WriteMemberJson(Json::Value& json, const std::string& key, const std::vector<T>& value) {
  WriteJsonVector(json, key, value);
}

L_Math::Vector2D ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::Vector2D& defaultValue) {
  return ReadJsonVector2D(json, key, defaultValue);
}
L_Math::IVector2D ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::IVector2D& defaultValue) {
  return ReadJsonIVector2D(json, key, defaultValue);
}
L_Math::Rect ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::Rect& defaultValue) {
  return ReadJsonRect(json, key, defaultValue);
}
L_Math::AABB ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::AABB& defaultValue) {
  // Guards the non-const operator[] below, which on a null Value would turn the caller's json into
  // an object.
  if (json.isNull()) return defaultValue;
  Json::Value& member = json[key];
  // An absent key and an explicit null both give the whole default box.
  if (member.isNull()) return defaultValue;
  // Starting from a copy keeps any other field of the default box.
  L_Math::AABB box = defaultValue;
  box.minPos = ReadJsonVector2D(member, "MinPos", defaultValue.minPos);
  box.maxPos = ReadJsonVector2D(member, "MaxPos", defaultValue.maxPos);
  // The centre is recomputed even when both corners fell back: MinPos (0, 0) and MaxPos (4, 2)
  // give (2, 1).
  box.centre = {(box.minPos.x + box.maxPos.x) / 2.0f, (box.minPos.y + box.maxPos.y) / 2.0f};
  return box;
}
L_Collision::Trigger ReadMemberJson(Json::Value& json, const std::string& key,
                                    const L_Collision::Trigger& defaultValue) {
  return ReadJsonTrigger(json, key, defaultValue);
}
std::string ReadMemberJson(Json::Value& json, const std::string& key, const std::string& defaultValue) {
  return ReadJsonString(json, key, defaultValue);
}
float ReadMemberJson(Json::Value& json, const std::string& key, float defaultValue) {
  return ReadJsonFloat(json, key, defaultValue);
}
double ReadMemberJson(Json::Value& json, const std::string& key, double defaultValue) {
  if (json.isNull()) return defaultValue;
  // get gives the default only for an absent key; a present null converts to 0.0, and a member
  // asDouble cannot convert, such as a string, throws a Json exception.
  return json.get(key, Json::Value(defaultValue)).asDouble();
}
int ReadMemberJson(Json::Value& json, const std::string& key, int defaultValue) {
  return ReadJsonInt(json, key, defaultValue);
}
bool ReadMemberJson(Json::Value& json, const std::string& key, bool defaultValue) {
  return ReadJsonBool(json, key, defaultValue);
}
unsigned ReadMemberJson(Json::Value& json, const std::string& key, unsigned defaultValue) {
  return ReadJsonUInt(json, key, defaultValue);
}
EnumValue ReadMemberJson(Json::Value& json, const std::string& key, const EnumValue& defaultValue) {
  return ReadJsonEnumValue(json, key, defaultValue);
}
template <typename T>
std::vector<T> ReadMemberJson(Json::Value& json, const std::string& key, const std::vector<T>& defaultValue) {
  // The core reader empties a vector whose key is absent; a component keeps its default (or, in
  // Override, its current value) like every other member. An explicit null still empties it.
  if (json.isObject() && !json.isMember(key)) return defaultValue;
  // Also reached when json is not an object, for example null; then the core reader alone decides
  // the result.
  return ReadJsonVector(json, key, defaultValue);
}

// Instantiates both vector templates for one element type; each vector row of MemberTypes needs a
// line here, or the reflection bodies that visit that row fail to link.
#define QUORVANE_MEMBER_VECTOR(T)                                                            \
  template void WriteMemberJson<T>(Json::Value&, const std::string&, const std::vector<T>&); \
  template std::vector<T> ReadMemberJson<T>(Json::Value&, const std::string&, const std::vector<T>&);
QUORVANE_MEMBER_VECTOR(L_Math::Rect)
QUORVANE_MEMBER_VECTOR(L_Collision::Trigger)
QUORVANE_MEMBER_VECTOR(L_Math::IVector2D)
QUORVANE_MEMBER_VECTOR(L_Math::Vector2D)
QUORVANE_MEMBER_VECTOR(std::string)
#undef QUORVANE_MEMBER_VECTOR
