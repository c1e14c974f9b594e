/*
 * Implements the enum registry. BuildEnumType turns a table of names closed by a null pointer into
 * an EnumType holding the same values as a list, an index-to-name map and an index-to-value map.
 * RegisterEnumType stores the type in a function-local static map under its name. Lookups search a
 * type's names in order and return the entry under the index they stop at. Copies and moves of
 * EnumType go through RebuildValues, so their values carry the destination's type name.
 */
#include "core/enum_registry.h"

#include <utility>

EnumValue::EnumValue(std::string typeName, std::int32_t index, std::string valueName)
    : _index(index), _valueName(std::move(valueName)), _typeName(std::move(typeName)) {}

bool EnumValue::operator==(const EnumValue& other) const {
  // _valueName is left out, so two values of one type with the same index are equal even when
  // their names differ.
  return _index == other._index && _typeName == other._typeName;
}

EnumType::EnumType(const EnumType& other)
    : valueNames(other.valueNames), indexToName(other.indexToName), typeName(other.typeName) {
  // typeName is already set by the initialiser list, so the rebuilt values take the copied name.
  RebuildValues(other.indexToValue);
}

EnumType::EnumType(EnumType&& other) noexcept
    : valueNames(std::move(other.valueNames)),
      indexToName(std::move(other.indexToName)),
      typeName(std::move(other.typeName)) {
  // The source's value map is read entry by entry, not moved, so the source keeps it.
  RebuildValues(other.indexToValue);
}

EnumType& EnumType::operator=(const EnumType& other) {
  if (this == &other) return *this;
  valueNames = other.valueNames;
  indexToName = other.indexToName;
  typeName = other.typeName;
  RebuildValues(other.indexToValue);
  return *this;
}

EnumType& EnumType::operator=(EnumType&& other) noexcept {
  if (this == &other) return *this;
  valueNames = std::move(other.valueNames);
  indexToName = std::move(other.indexToName);
  typeName = std::move(other.typeName);
  RebuildValues(other.indexToValue);
  return *this;
}

// Each entry keeps its key, index and value name but takes this type's name, so the empty entry
// left by a failed lookup comes back as {-1, "", typeName}.
void EnumType::RebuildValues(const std::map<std::int32_t, EnumValue>& source) {
  indexToValue.clear();
  for (const auto& [key, value] : source) {
    indexToValue.emplace(key, EnumValue(typeName, value.GetIndex(), value.GetName()));
  }
}

EnumValue& EnumType::FindEnumEntry(const std::string& valueName) {
  std::int32_t index = 0;
  while (index < static_cast<std::int32_t>(valueNames.size()) && valueNames[index] != valueName) ++index;
  return indexToValue[index];
}

std::map<std::string, EnumType>& EnumRegistry() {
  // Built on first use, so static initialisers in any file can register types before main without
  // depending on file order.
  static std::map<std::string, EnumType> registry;
  return registry;
}

EnumType BuildEnumType(const char* const* table, const std::string& typeName) {
  EnumType type;
  type.typeName = typeName;
  // Reads names until the null pointer, which the table must have.
  for (const char* const* name = table; *name != nullptr; ++name) type.valueNames.emplace_back(*name);
  for (std::size_t i = 0; i < type.valueNames.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    type.indexToName[index] = type.valueNames[i];
    type.indexToValue[index] = EnumValue(typeName, index, type.valueNames[i]);
  }
  return type;
}

EnumType RegisterEnumType(const char* const* table, const std::string& typeName) {
  // BuildEnumType runs even when the name is taken, being the argument; try_emplace then drops the
  // result.
  EnumRegistry().try_emplace(typeName, BuildEnumType(table, typeName));
  return GetEnumType(typeName);
}

EnumType& GetEnumType(const std::string& typeName) { return EnumRegistry()[typeName]; }

EnumValue FindEnumValue(EnumType& type, std::string valueName) { return type.FindEnumEntry(valueName); }

EnumValue FindEnumValue(const std::string& typeName, const std::string& valueName) {
  return GetEnumType(typeName).FindEnumEntry(valueName);
}
