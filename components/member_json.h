#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "core/collision_shapes.h"
#include "core/enum_registry.h"
#include "core/rect.h"
#include "core/trigger.h"
#include "core/vector2d.h"

// The JSON form of every reflected member type under one overloaded name, for the reflection
// layer and for the components' own Load, Override and Save. Writers set json[key]; readers give
// the default when the key is absent, and read a present key as the core JSON readers do (a null
// vector reads as empty).

void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::Vector2D& value);
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::IVector2D& value);
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::Rect& value);
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Math::AABB& value);
void WriteMemberJson(Json::Value& json, const std::string& key, const L_Collision::Trigger& value);
void WriteMemberJson(Json::Value& json, const std::string& key, const std::string& value);
void WriteMemberJson(Json::Value& json, const std::string& key, float value);
// Stored as a JSON real.
void WriteMemberJson(Json::Value& json, const std::string& key, double value);
void WriteMemberJson(Json::Value& json, const std::string& key, int value);
void WriteMemberJson(Json::Value& json, const std::string& key, bool value);
void WriteMemberJson(Json::Value& json, const std::string& key, unsigned value);
void WriteMemberJson(Json::Value& json, const std::string& key, const EnumValue& value);
template <typename T>
void WriteMemberJson(Json::Value& json, const std::string& key, const std::vector<T>& value);
// A text literal would otherwise pick the bool overload.
void WriteMemberJson(Json::Value& json, const std::string& key, const char* value) = delete;

L_Math::Vector2D ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::Vector2D& defaultValue);
L_Math::IVector2D ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::IVector2D& defaultValue);
L_Math::Rect ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::Rect& defaultValue);
// "MinPos" and "MaxPos"; the centre is their midpoint.
L_Math::AABB ReadMemberJson(Json::Value& json, const std::string& key, const L_Math::AABB& defaultValue);
L_Collision::Trigger ReadMemberJson(Json::Value& json, const std::string& key,
                                    const L_Collision::Trigger& defaultValue);
std::string ReadMemberJson(Json::Value& json, const std::string& key, const std::string& defaultValue);
float ReadMemberJson(Json::Value& json, const std::string& key, float defaultValue);
// A key present with the value null reads 0.
double ReadMemberJson(Json::Value& json, const std::string& key, double defaultValue);
int ReadMemberJson(Json::Value& json, const std::string& key, int defaultValue);
bool ReadMemberJson(Json::Value& json, const std::string& key, bool defaultValue);
unsigned ReadMemberJson(Json::Value& json, const std::string& key, unsigned defaultValue);
// Only "Value" is read, in the enum type of the default.
EnumValue ReadMemberJson(Json::Value& json, const std::string& key, const EnumValue& defaultValue);
template <typename T>
std::vector<T> ReadMemberJson(Json::Value& json, const std::string& key, const std::vector<T>& defaultValue);
std::string ReadMemberJson(Json::Value& json, const std::string& key, const char* defaultValue) = delete;
