#include "core/json_io.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "core/text_utils.h"

namespace {

// A compound form replaces whatever the member held, so no key of an earlier form (elements of
// a longer vector) survives and a member of another JSON type does not make the write fail.
Json::Value& FreshMember(Json::Value& object, const std::string& name) {
  Json::Value& member = object[name];
  member = Json::Value(Json::objectValue);
  return member;
}

}  // namespace

void WriteJsonInt(Json::Value& object, const std::string& name, int value) { object[name] = value; }

void WriteJsonUInt(Json::Value& object, const std::string& name, unsigned value) {
  object[name] = Json::UInt(value);
}

void WriteJsonFloat(Json::Value& object, const std::string& name, float value) {
  object[name] = static_cast<double>(value);
}

void WriteJsonBool(Json::Value& object, const std::string& name, bool value) { object[name] = value; }

void WriteJsonString(Json::Value& object, const std::string& name, const std::string& value) {
  object[name] = value;
}

void WriteJsonVector2D(Json::Value& object, const std::string& name, const L_Math::Vector2D& value) {
  Json::Value& member = FreshMember(object, name);
  member["Type"] = "Vector2D";
  WriteJsonFloat(member, "X", value.x);
  WriteJsonFloat(member, "Y", value.y);
}

void WriteJsonIVector2D(Json::Value& object, const std::string& name, const L_Math::IVector2D& value) {
  Json::Value& member = FreshMember(object, name);
  member["Type"] = "IVector2D";
  WriteJsonInt(member, "X", value.x);
  WriteJsonInt(member, "Y", value.y);
}

void WriteJsonAABB(Json::Value& object, const std::string& name, const L_Math::AABB& value) {
  Json::Value& member = FreshMember(object, name);
  member["Type"] = "AABB";
  WriteJsonVector2D(member, "MinPos", value.minPos);
  WriteJsonVector2D(member, "MaxPos", value.maxPos);
}

void WriteJsonRect(Json::Value& object, const std::string& name, const L_Math::Rect& value) {
  Json::Value& member = FreshMember(object, name);
  member["Type"] = "Rect";
  WriteJsonFloat(member, "Left", value.left);
  WriteJsonFloat(member, "Right", value.right);
  WriteJsonFloat(member, "Top", value.top);
  WriteJsonFloat(member, "Bottom", value.bottom);
}

void WriteJsonTrigger(Json::Value& object, const std::string& name, const L_Collision::Trigger& value) {
  Json::Value& member = FreshMember(object, name);
  WriteJsonInt(member, "Layer", value.layer);
  WriteJsonRect(member, "Area", value.area);
  WriteJsonBool(member, "Active", value.active);
}

void WriteJsonEnum(Json::Value& object, const std::string& name, const EnumValue& value) {
  Json::Value& member = FreshMember(object, name);
  member["Enum"] = value.GetTypeName();
  member["Index"] = value.GetIndex();
  member["Value"] = value.GetName();
}

namespace {

// The "Type" texts of the vector forms are fixed: files written by earlier builds carry them.
template <typename T>
struct VectorTypeText;
template <>
struct VectorTypeText<L_Math::Rect> {
  static constexpr const char* TEXT = "Vector::struct L_Math::Rect";
};
template <>
struct VectorTypeText<L_Collision::Trigger> {
  static constexpr const char* TEXT = "Vector::struct L_Collision::Trigger";
};
template <>
struct VectorTypeText<L_Math::IVector2D> {
  static constexpr const char* TEXT = "Vector::union L_Math::IVector2D";
};
template <>
struct VectorTypeText<L_Math::Vector2D> {
  static constexpr const char* TEXT = "Vector::union L_Math::Vector2D";
};
template <>
struct VectorTypeText<std::string> {
  static constexpr const char* TEXT =
      "Vector::class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >";
};

void WriteElement(Json::Value& object, const std::string& key, const L_Math::Rect& value) {
  WriteJsonRect(object, key, value);
}
void WriteElement(Json::Value& object, const std::string& key, const L_Collision::Trigger& value) {
  WriteJsonTrigger(object, key, value);
}
void WriteElement(Json::Value& object, const std::string& key, const L_Math::IVector2D& value) {
  WriteJsonIVector2D(object, key, value);
}
void WriteElement(Json::Value& object, const std::string& key, const L_Math::Vector2D& value) {
  WriteJsonVector2D(object, key, value);
}
void WriteElement(Json::Value& object, const std::string& key, const std::string& value) {
  WriteJsonString(object, key, value);
}

L_Math::Rect ReadElement(Json::Value& object, const std::string& key, const L_Math::Rect& value) {
  return ReadJsonRect(object, key, value);
}
L_Collision::Trigger ReadElement(Json::Value& object, const std::string& key,
                                 const L_Collision::Trigger& value) {
  return ReadJsonTrigger(object, key, value);
}
L_Math::IVector2D ReadElement(Json::Value& object, const std::string& key, const L_Math::IVector2D& value) {
  return ReadJsonIVector2D(object, key, value);
}
L_Math::Vector2D ReadElement(Json::Value& object, const std::string& key, const L_Math::Vector2D& value) {
  return ReadJsonVector2D(object, key, value);
}
std::string ReadElement(Json::Value& object, const std::string& key, const std::string& value) {
  return ReadJsonString(object, key, value);
}

}  // namespace

template <typename T>
void WriteJsonVector(Json::Value& object, const std::string& name, const std::vector<T>& values) {
  Json::Value& member = FreshMember(object, name);
  member["Type"] = VectorTypeText<T>::TEXT;
  WriteJsonUInt(member, "Size", static_cast<unsigned>(values.size()));
  if (values.empty()) return;
  Json::Value& elements = member["Elements"];
  for (std::size_t i = 0; i < values.size(); ++i) WriteElement(elements, std::to_string(i), values[i]);
}

int ReadJsonInt(const Json::Value& object, const std::string& name, int defaultValue) {
  if (object.isNull()) return defaultValue;
  return object.get(name, Json::Value(defaultValue)).asInt();
}

unsigned ReadJsonUInt(const Json::Value& object, const std::string& name, unsigned defaultValue) {
  if (object.isNull()) return defaultValue;
  return object.get(name, Json::Value(Json::UInt(defaultValue))).asUInt();
}

float ReadJsonFloat(const Json::Value& object, const std::string& name, float defaultValue) {
  if (object.isNull()) return defaultValue;
  return object.get(name, Json::Value(static_cast<double>(defaultValue))).asFloat();
}

bool ReadJsonBool(const Json::Value& object, const std::string& name, bool defaultValue) {
  if (object.isNull()) return defaultValue;
  return object.get(name, Json::Value(defaultValue)).asBool();
}

std::string ReadJsonString(const Json::Value& object, const std::string& name,
                           const std::string& defaultValue) {
  if (object.isNull()) return defaultValue;
  return object.get(name, Json::Value(defaultValue)).asString();
}

L_Math::Vector2D ReadJsonVector2D(Json::Value& object, const std::string& name,
                                  const L_Math::Vector2D& defaultValue) {
  if (object.isNull()) return defaultValue;
  const Json::Value& member = object[name];
  if (member.isNull()) return defaultValue;
  return {ReadJsonFloat(member, "X", defaultValue.x), ReadJsonFloat(member, "Y", defaultValue.y)};
}

L_Math::IVector2D ReadJsonIVector2D(Json::Value& object, const std::string& name,
                                    const L_Math::IVector2D& defaultValue) {
  if (object.isNull()) return defaultValue;
  const Json::Value& member = object[name];
  if (member.isNull()) return defaultValue;
  return {ReadJsonInt(member, "X", defaultValue.x), ReadJsonInt(member, "Y", defaultValue.y)};
}

L_Math::Rect ReadJsonRect(Json::Value& object, const std::string& name, const L_Math::Rect& defaultValue) {
  if (object.isNull()) return defaultValue;
  const Json::Value& member = object[name];
  if (member.isNull()) return defaultValue;
  L_Math::Rect rect;
  rect.left = ReadJsonFloat(member, "Left", defaultValue.left);
  rect.right = ReadJsonFloat(member, "Right", defaultValue.right);
  rect.top = ReadJsonFloat(member, "Top", defaultValue.top);
  rect.bottom = ReadJsonFloat(member, "Bottom", defaultValue.bottom);
  return rect;
}

L_Collision::Trigger ReadJsonTrigger(Json::Value& object, const std::string& name,
                                     const L_Collision::Trigger& defaultValue) {
  if (object.isNull()) return defaultValue;
  Json::Value& member = object[name];
  if (member.isNull()) return defaultValue;
  L_Collision::Trigger trigger;
  trigger.layer = ReadJsonInt(member, "Layer", defaultValue.layer);
  trigger.area = ReadJsonRect(member, "Area", defaultValue.area);
  trigger.active = ReadJsonBool(member, "Active", defaultValue.active);
  return trigger;
}

EnumValue ReadJsonEnumValue(Json::Value& object, const std::string& name, const EnumValue& defaultValue) {
  if (object.isNull()) return defaultValue;
  std::string valueName = defaultValue.GetName();
  const Json::Value& member = object[name];
  if (!member.isNull()) valueName = ReadJsonString(member, "Value", valueName);
  return GetEnumType(defaultValue.GetTypeName()).FindEnumEntry(valueName);
}

template <typename T>
std::vector<T> ReadJsonVector(Json::Value& object, const std::string& name,
                              const std::vector<T>& defaultValue) {
  if (object.isNull()) return defaultValue;
  Json::Value& member = object[name];
  if (member.isNull()) return {};
  // A form without "Size" reads as empty.
  unsigned size = ReadJsonUInt(member, "Size", 0);
  std::vector<T> values;
  if (size == 0) return values;
  Json::Value& elements = member["Elements"];
  // A "Size" beyond what the form holds would make us build that many elements (4e9 of them
  // exhausts memory): read only what is there.
  unsigned present = 0;  // one past the highest element key
  if (elements.isObject()) {
    for (const std::string& key : elements.getMemberNames()) {
      long index = 0;
      if (TryFromString(key, index) && index >= 0 && index < long(size)) {
        present = std::max(present, static_cast<unsigned>(index + 1));
      }
    }
  }
  const unsigned limit = std::max(present, static_cast<unsigned>(defaultValue.size()));
  if (size > limit) {
    std::cout << "JSON: \"" << name << "\" gives Size " << size << " but holds elements up to "
              << present << "; reading " << limit << "\n";
    size = limit;
  }
  values.reserve(size);
  for (unsigned i = 0; i < size; ++i) {
    const T fallback = i < defaultValue.size() ? defaultValue[i] : T{};
    values.push_back(ReadElement(elements, std::to_string(i), fallback));
  }
  return values;
}

#define QUORVANE_JSON_VECTOR(T)                                                              \
  template void WriteJsonVector<T>(Json::Value&, const std::string&, const std::vector<T>&); \
  template std::vector<T> ReadJsonVector<T>(Json::Value&, const std::string&, const std::vector<T>&);
QUORVANE_JSON_VECTOR(L_Math::Rect)
QUORVANE_JSON_VECTOR(L_Collision::Trigger)
QUORVANE_JSON_VECTOR(L_Math::IVector2D)
QUORVANE_JSON_VECTOR(L_Math::Vector2D)
QUORVANE_JSON_VECTOR(std::string)
#undef QUORVANE_JSON_VECTOR

Json::Value ParseJson(const std::string& text) {
  Json::Reader reader;
  Json::Value root;
  try {
    if (!reader.parse(text, root)) return Json::Value(0);
  } catch (const Json::Exception& error) {
    // The reader throws instead of failing on text nested deeper than its stack limit.
    std::cout << "JSON: a text could not be read (" << error.what() << "); nothing is used\n";
    return Json::Value(0);
  }
  return root;
}

std::string ToStyledJson(const Json::Value& value) { return Json::StyledWriter().write(value); }

Json::Value ParseJsonFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Json::Value();
  Json::Reader reader;
  Json::Value root;
  try {
    if (!reader.parse(file, root)) return Json::Value();
  } catch (const Json::Exception& error) {
    std::cout << "JSON: " << path << " could not be read (" << error.what() << "); nothing is used\n";
    return Json::Value();
  }
  return root;
}
