/*
 * Writes engine values into jsoncpp objects, reads them back with defaults, and parses JSON text.
 * Scalars are stored as plain members; compound values become objects holding their fields, most
 * with a "Type" text, and vectors become a "Size" plus an "Elements" object keyed by each index in
 * decimal. Each reader returns its default when the object or member is null, and falls back field
 * by field when a member lacks a field; ReadJsonVector also reports forms whose "Size" and
 * elements disagree. Parsing retries text whose numbers overflow a double with those numbers
 * bounded, and turns jsoncpp's nesting exception into a plain failure.
 */
#include "core/json_io.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <numeric>

#include "core/diagnostics.h"
#include "core/text_utils.h"
#include "platform/content_file.h"

namespace {

// A compound form replaces whatever the member held, so no key of an earlier form (elements of
// a longer vector) survives and a member of another JSON type does not make the write fail.
Json::Value& FreshMember(Json::Value& object, const std::string& name) {
  // The non-const lookup makes the member when it is missing, so writing to a new name needs no
  // check.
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
  // jsoncpp holds reals as double; widening a float is exact and ReadJsonFloat narrows it back
  // with asFloat, so a float comes back unchanged.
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

// The trigger form carries no "Type" text, unlike the other compound forms; its area is a nested
// Rect form.
void WriteJsonTrigger(Json::Value& object, const std::string& name, const L_Collision::Trigger& value) {
  Json::Value& member = FreshMember(object, name);
  WriteJsonInt(member, "Layer", value.layer);
  WriteJsonRect(member, "Area", value.area);
  WriteJsonBool(member, "Active", value.active);
}

// Holds the enum's type name, index and entry name; ReadJsonEnumValue reads back only the entry
// name.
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

// Overloads by element type, through which the vector templates pick each element's form.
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

// The third argument is the fallback for the fields the element lacks.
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
  // Starting from a fresh member matters here: the "Elements" of an earlier, longer vector would
  // otherwise keep its extra indices.
  Json::Value& member = FreshMember(object, name);
  member["Type"] = VectorTypeText<T>::TEXT;
  WriteJsonUInt(member, "Size", static_cast<unsigned>(values.size()));
  // An empty vector writes only "Type" and "Size" 0, which ReadJsonVector reads as empty.
  if (values.empty()) return;
  Json::Value& elements = member["Elements"];
  for (std::size_t i = 0; i < values.size(); ++i) WriteElement(elements, std::to_string(i), values[i]);
}

// A null object gives the default outright; otherwise get gives it only when name is absent.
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
  // The lookup goes through the non-const object, so a missing name is added as a null member,
  // which then reads as the default.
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
  // Each field falls back on its own: a form holding only "Left": 1 gives left 1 and the other
  // three sides from the default.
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
  // The entry name is looked up in the default's enum type, so the form's "Enum" and "Index" are
  // not consulted.
  return GetEnumType(defaultValue.GetTypeName()).FindEnumEntry(valueName);
}

namespace {

// The element indices a vector form holds below its size, ascending. Only keys written the way
// the writer writes them count ("7", not "07" or "+7"), so no index is read twice.
std::vector<unsigned> ElementIndices(const Json::Value& elements, unsigned size, unsigned& otherKeys) {
  std::vector<unsigned> indices;
  otherKeys = 0;
  if (!elements.isObject()) return indices;
  // Example with size 3: keys "0", "2", "02", "x" and "9" give indices 0 and 2 and three other
  // keys; a value that is not an object gives no indices and no other keys.
  for (auto element = elements.begin(); element != elements.end(); ++element) {
    const std::string key = element.name();
    long index = -1;
    if (TryFromString(key, index) && index >= 0 && index < long(size) && std::to_string(index) == key) {
      indices.push_back(static_cast<unsigned>(index));
    } else {
      ++otherKeys;
    }
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

}  // namespace

template <typename T>
std::vector<T> ReadJsonVector(Json::Value& object, const std::string& name,
                              const std::vector<T>& defaultValue) {
  if (object.isNull()) return defaultValue;
  Json::Value& member = object[name];
  // A null object gives the default, but a missing member gives an empty vector, not the default.
  if (member.isNull()) return {};
  // A form without "Size" reads as empty.
  const unsigned size = ReadJsonUInt(member, "Size", 0);
  // Returns before "Elements" is looked up, so its keys are neither read nor reported.
  if (size == 0) return {};
  Json::Value& elements = member["Elements"];
  unsigned otherKeys = 0;
  const std::vector<unsigned> present = ElementIndices(elements, size, otherKeys);
  const unsigned held = static_cast<unsigned>(present.size());
  const unsigned defaulted = std::min(size, static_cast<unsigned>(defaultValue.size()));
  // Indices that neither the form nor the default holds. Filling them with zeroed elements is
  // believed only while the form holds at least as many elements as it lacks: the result then
  // never grows from "Size" alone ("Size" 4e9 with one element must not build 4e9 of them).
  unsigned missing = size - defaulted;
  // Example: Size 5, a default of two elements and indices 0 and 3 present: defaulted is 2,
  // missing starts at 3 and index 3 brings it to 2, which held (2) covers, so all five are built:
  // 0 and 3 from the form, 1 from the default, 2 and 4 value-initialized.
  for (unsigned index : present) {
    if (index >= defaulted) --missing;
  }
  // With fillGaps the length is size, which is defaulted plus the present indices past it plus
  // missing, so at most defaulted plus twice held; the reserve below is bounded the same way.
  const bool fillGaps = missing <= held;

  // The indices of the result, ascending.
  std::vector<unsigned> indices(fillGaps ? size : defaulted);
  std::iota(indices.begin(), indices.end(), 0u);
  // Otherwise only the defaulted indices and the present ones are built; "Size" 4e9 with no
  // default and only index 0 gives one element.
  if (!fillGaps) {
    indices.insert(indices.end(), present.begin(), present.end());
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  }
  std::vector<T> values;
  values.reserve(indices.size());
  for (unsigned index : indices) {
    // The default's element, else a value-initialized T, is both the value of an absent index and
    // the per-field fallback of a present one.
    const T fallback = index < defaultValue.size() ? defaultValue[index] : T{};
    // Only keys that are there are looked up: the creating lookup would add the missing ones.
    if (std::binary_search(present.begin(), present.end(), index)) {
      values.push_back(ReadElement(elements, std::to_string(index), fallback));
    } else {
      values.push_back(fallback);
    }
  }

  // One line for each form that holds fewer indices than its Size or has extra keys; a form that
  // matches reports nothing.
  if (held != size || otherKeys > 0) {
    Diagnostics::Line line = Diagnostics::Error("JSON");
    line << "JSON: \"" << name << "\" gives Size " << size << " but \"Elements\" holds " << held
         << " of the indices 0 to " << size - 1;
    if (otherKeys > 0) line << " and " << otherKeys << " other keys, which are skipped";
    if (held != size) {
      line << (fillGaps ? "; the missing elements take their defaults"
                        : "; only the elements there and the defaults are read");
    }
    line << " (" << values.size() << " read)";
  }
  return values;
}

// The templates are defined only in this file, so these five element types are the only ones that
// link.
#define QUORVANE_JSON_VECTOR(T)                                                              \
  template void WriteJsonVector<T>(Json::Value&, const std::string&, const std::vector<T>&); \
  template std::vector<T> ReadJsonVector<T>(Json::Value&, const std::string&, const std::vector<T>&);
QUORVANE_JSON_VECTOR(L_Math::Rect)
QUORVANE_JSON_VECTOR(L_Collision::Trigger)
QUORVANE_JSON_VECTOR(L_Math::IVector2D)
QUORVANE_JSON_VECTOR(L_Math::Vector2D)
QUORVANE_JSON_VECTOR(std::string)
#undef QUORVANE_JSON_VECTOR

namespace {

// The end of the number that starts at `from`, read as jsoncpp reads one: a sign, digits, a
// fraction and an exponent, each optional.
std::size_t NumberEnd(const std::string& text, std::size_t from) {
  auto digits = [&](std::size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at;
  };
  // from points at a '-' or a digit, as WithHugeNumbersBounded calls it; in "-12.5e+3," the number
  // ends before the comma.
  std::size_t at = digits(text[from] == '-' ? from + 1 : from);
  if (at < text.size() && text[at] == '.') at = digits(at + 1);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    at = digits(at);
  }
  return at;
}

// jsoncpp refuses a number past the range of a double, and with it the whole text. The text with
// each such number written as the largest double of its sign (infinite as a float, as a number
// past a float's range is); false when it holds none. Strings and comments are copied as they are.
bool WithHugeNumbersBounded(const std::string& text, std::string& bounded) {
  constexpr const char* LARGEST = "1.7976931348623157e308";
  bool changed = false;
  bounded.clear();
  bounded.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    std::size_t end = at + 1;
    if (c == '"') {
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
    } else if (c == '/' && end < text.size() && (text[end] == '/' || text[end] == '*')) {
      const bool line = text[end] == '/';
      end = text.find(line ? "\n" : "*/", end + 1);
      end = end == std::string::npos ? text.size() : end + (line ? 1 : 2);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      end = NumberEnd(text, at);
      // Only numbers that strtod reads as infinite are replaced: "1e400" becomes the largest
      // double and "-1e400" its negative, while "1e308" is copied as it stands.
      if (std::isinf(std::strtod(text.substr(at, end - at).c_str(), nullptr))) {
        bounded += c == '-' ? "-" : "";
        bounded += LARGEST;
        changed = true;
        at = end;
        continue;
      }
    }
    // Every other character, and a number kept as it is, is copied unchanged.
    bounded.append(text, at, end - at);
    at = end;
  }
  return changed;
}

// jsoncpp throws, rather than failing the parse, on text nested deeper than its limit (1,000
// levels); such text is as unusable as any other that does not parse.
bool ParseText(const std::string& text, Json::Value& root) {
  try {
    Json::Reader reader;
    // The rewrite is tried only after a failed parse, and the second parse only when the rewrite
    // changed something, since the same text would fail again.
    if (reader.parse(text, root)) return true;
    std::string bounded;
    return WithHugeNumbersBounded(text, bounded) && reader.parse(bounded, root);
  } catch (const Json::Exception&) {
    root = Json::Value();
    return false;
  }
}

}  // namespace

Json::Value ParseJson(const std::string& text) {
  Json::Value root;
  // A failure gives the integer value 0, not the null value ParseJsonFile gives on failure.
  if (!ParseText(text, root)) return Json::Value(0);
  return root;
}

std::string ToStyledJson(const Json::Value& value) { return Json::StyledWriter().write(value); }

Json::Value ParseJsonFile(const std::string& path, std::int64_t maxBytes, std::string& error) {
  std::string text;
  error.clear();
  // error is cleared first and only the file read fills it, so a text that does not parse gives
  // the null value with an empty error.
  if (!Platform::ReadContentFile(path, maxBytes, text, error)) return Json::Value();
  Json::Value root;
  if (!ParseText(text, root)) return Json::Value();
  return root;
}
