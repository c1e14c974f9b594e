#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/collision_shapes.h"
#include "core/enum_registry.h"
#include "core/rect.h"
#include "core/trigger.h"
#include "core/vector2d.h"

// JSON forms of the member types that components serialise. Writers set object[name] (creating
// the member; a null object becomes an object). Readers return the default when the object is
// null. jsoncpp raises its own errors on a member of the wrong type or a non-object container;
// nothing here catches them.

void WriteJsonInt(Json::Value& object, const std::string& name, int value);
void WriteJsonUInt(Json::Value& object, const std::string& name, unsigned value);
void WriteJsonFloat(Json::Value& object, const std::string& name, float value);
void WriteJsonBool(Json::Value& object, const std::string& name, bool value);
void WriteJsonString(Json::Value& object, const std::string& name, const std::string& value);
void WriteJsonVector2D(Json::Value& object, const std::string& name, const L_Math::Vector2D& value);
void WriteJsonIVector2D(Json::Value& object, const std::string& name, const L_Math::IVector2D& value);
// The centre is not written, and there is no reader.
void WriteJsonAABB(Json::Value& object, const std::string& name, const L_Math::AABB& value);
void WriteJsonRect(Json::Value& object, const std::string& name, const L_Math::Rect& value);
void WriteJsonTrigger(Json::Value& object, const std::string& name, const L_Collision::Trigger& value);
void WriteJsonEnum(Json::Value& object, const std::string& name, const EnumValue& value);

// {"Type", "Size", "Elements": {"0": ..., "1": ...}}; an empty vector has no "Elements".
// Defined for Rect, Trigger, IVector2D, Vector2D and std::string.
template <typename T>
void WriteJsonVector(Json::Value& object, const std::string& name, const std::vector<T>& values);

// An absent member reads as the default; a member present with the value null converts to 0,
// false or "", as jsoncpp converts it.
int ReadJsonInt(const Json::Value& object, const std::string& name, int defaultValue);
unsigned ReadJsonUInt(const Json::Value& object, const std::string& name, unsigned defaultValue);
float ReadJsonFloat(const Json::Value& object, const std::string& name, float defaultValue);
bool ReadJsonBool(const Json::Value& object, const std::string& name, bool defaultValue);
std::string ReadJsonString(const Json::Value& object, const std::string& name,
                           const std::string& defaultValue);

// The compound readers look the member up with jsoncpp's creating lookup, so an absent member is
// left in the object as null; absent or null gives the default, an absent field the default's.
L_Math::Vector2D ReadJsonVector2D(Json::Value& object, const std::string& name,
                                  const L_Math::Vector2D& defaultValue);
L_Math::IVector2D ReadJsonIVector2D(Json::Value& object, const std::string& name,
                                    const L_Math::IVector2D& defaultValue);
L_Math::Rect ReadJsonRect(Json::Value& object, const std::string& name, const L_Math::Rect& defaultValue);
L_Collision::Trigger ReadJsonTrigger(Json::Value& object, const std::string& name,
                                     const L_Collision::Trigger& defaultValue);
// Only "Value" is read; it is looked up in the registered type named by the default's type.
EnumValue ReadJsonEnumValue(Json::Value& object, const std::string& name, const EnumValue& defaultValue);

// An absent or null member gives an empty vector, not the default. Element i defaults to the
// default's element i, or a zeroed element beyond it. "Size" elements are read when the form
// holds at least as many of the indices below it as it lacks beyond the default, the missing ones
// taking their defaults; otherwise only the elements held and the default's are read, so "Size"
// alone never makes a large vector. Keys other than the indices below "Size" are skipped. Any
// disagreement between "Size" and the keys prints one line.
template <typename T>
std::vector<T> ReadJsonVector(Json::Value& object, const std::string& name,
                              const std::vector<T>& defaultValue);

// The parsers never throw: text nested deeper than jsoncpp's limit (1,000 levels) does not parse
// either. A number past the range of a double, which jsoncpp refuses, is read as the largest
// double of its sign (as a float, infinite). They print nothing; their callers, which know what
// the text was for, print the line.

// The parsed document, or the integer 0 when the text does not parse.
Json::Value ParseJson(const std::string& text);
// Indented by 3 spaces, as jsoncpp's StyledWriter writes.
std::string ToStyledJson(const Json::Value& value);
// The parsed file, or null when it does not parse, or when it is not read (missing, no regular
// file, more than `maxBytes`: then `error` says why; it is empty otherwise).
Json::Value ParseJsonFile(const std::string& path, std::int64_t maxBytes, std::string& error);
