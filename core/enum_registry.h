#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One value of a named enum type. Two values are equal when their indexes and type names are
// equal; the value names are not compared.
class EnumValue {
 public:
  // Index -1 with empty names: also what a lookup of an unknown name gives.
  EnumValue() = default;
  EnumValue(std::string typeName, std::int32_t index, std::string valueName);

  bool operator==(const EnumValue& other) const;
  bool operator!=(const EnumValue& other) const { return !(*this == other); }
  // Exact, case-sensitive comparison of the value name.
  bool NameEquals(const std::string& text) const { return _valueName == text; }

  std::int32_t GetIndex() const { return _index; }
  std::string GetName() const { return _valueName; }
  std::string GetTypeName() const { return _typeName; }

 private:
  std::int32_t _index = -1;
  std::string _valueName;
  std::string _typeName;
};

// A named, ordered list of value names; the value at position i has index i.
struct EnumType {
  EnumType() = default;
  // Copies and moves rebuild indexToValue with the new type's name.
  EnumType(const EnumType& other);
  EnumType(EnumType&& other) noexcept;
  EnumType& operator=(const EnumType& other);
  EnumType& operator=(EnumType&& other) noexcept;
  ~EnumType() = default;

  // The entry of that value name. An unknown name gives index -1 with empty names, and leaves
  // that empty entry under the key equal to the number of names, for every later miss as well.
  EnumValue& FindEnumEntry(const std::string& valueName);

  std::vector<std::string> valueNames;
  std::map<std::int32_t, std::string> indexToName;
  std::map<std::int32_t, EnumValue> indexToValue;
  std::string typeName;

 private:
  void RebuildValues(const std::map<std::int32_t, EnumValue>& source);
};

// The process-wide registry from type name to type, filled before main by static initialisers.
std::map<std::string, EnumType>& EnumRegistry();

// Builds a type from a table of names closed by a null pointer.
EnumType BuildEnumType(const char* const* table, const std::string& typeName);

// Enters the table under its type name unless that name is already registered (the first
// registration stays), and returns a copy of the registered type.
EnumType RegisterEnumType(const char* const* table, const std::string& typeName);

// The registered type of that name; an unknown name enters and returns an empty type.
EnumType& GetEnumType(const std::string& typeName);

EnumValue FindEnumValue(EnumType& type, std::string valueName);
// The same lookup in the registered type of that name.
EnumValue FindEnumValue(const std::string& typeName, const std::string& valueName);
