/*
 * Tests for the enum registry. BuildEnumType turns a null-terminated name table into an EnumType
 * whose values are numbered from 0 in table order. RegisterEnumType enters a type under its name,
 * and the first registration of a name stays. GetEnumType and FindEnumValue look types and values
 * up. A lookup of an unknown value name leaves one shared entry of index -1 in the type. Copies
 * and moves of an EnumType rebuild their values with the new type name, and EnumValue equality
 * looks at index and type name only.
 */
#include "core/enum_registry.h"

#include <gtest/gtest.h>

#include "core/enum_types.h"

namespace {

// The null pointer ends the table, so BuildEnumType numbers three values, LEFT 0, CENTRE 1 and
// RIGHT 2, and reads no further.
const char* const ALIGN_TABLE[] = {"LEFT", "CENTRE", "RIGHT", nullptr};

}  // namespace

TEST(EnumRegistry, BuildEnumTypeNumbersTheNamesInTableOrder) {
  const EnumType type = BuildEnumType(ALIGN_TABLE, "TILEX_ALIGN");
  EXPECT_EQ(type.typeName, "TILEX_ALIGN");
  ASSERT_EQ(type.valueNames.size(), 3u);
  EXPECT_EQ(type.indexToName.at(2), "RIGHT");
  const EnumValue& centre = type.indexToValue.at(1);
  EXPECT_EQ(centre.GetIndex(), 1);
  EXPECT_EQ(centre.GetName(), "CENTRE");
  EXPECT_EQ(centre.GetTypeName(), "TILEX_ALIGN");
}

TEST(EnumRegistry, HoldsAllTypesWithTheirValuesAndConstants) {
  EXPECT_EQ(EnumRegistry().count("TILEX_ALIGN"), 1u);
  EXPECT_EQ(GetEnumType("ITEM_TYPE").valueNames.size(), 18u);
  EXPECT_EQ(GetEnumType("STATUS_TYPE").valueNames.back(), "FALLEN");
  // Equality ignores the value name, so the name is checked separately on the next line.
  EXPECT_EQ(TILEX_ALIGN_CENTRE, EnumValue("TILEX_ALIGN", 1, "CENTRE"));
  EXPECT_TRUE(TILEX_ALIGN_CENTRE.NameEquals("CENTRE"));
  // Each type numbers its own table, so LEFT is 1 in WIND_DIRECTION but 0 in FONT_ALIGN_H.
  EXPECT_EQ(WIND_DIRECTION_LEFT.GetIndex(), 1);
  EXPECT_EQ(FONT_ALIGN_H_LEFT.GetIndex(), 0);
  // Both values have index 0, but their type names differ, so they are unequal.
  EXPECT_NE(FONT_ALIGN_H_LEFT, TILEX_ALIGN_LEFT);
  // FindEnumValue takes either the registered type or its name.
  EXPECT_EQ(FindEnumValue(ACTION_TYPE, "IDLE"), ACTION_TYPE_IDLE);
  EXPECT_EQ(FindEnumValue("TEAM", "ENEMY"), TEAM_ENEMY);
}

TEST(EnumRegistry, FirstRegistrationOfANameStays) {
  const char* const other[] = {"A", "B", nullptr};
  // The name is taken, so the call returns the type already registered, with its three values, and
  // the table {"A", "B"} is dropped.
  const EnumType copy = RegisterEnumType(other, "TILEX_ALIGN");
  EXPECT_EQ(copy.valueNames, (std::vector<std::string>{"LEFT", "CENTRE", "RIGHT"}));
  EXPECT_EQ(GetEnumType("TILEX_ALIGN").valueNames.size(), 3u);
}

TEST(EnumRegistry, UnknownNameGivesOneSharedEmptyEntry) {
  EnumType type = BuildEnumType(ALIGN_TABLE, "TILEX_ALIGN");
  // Names match case-sensitively, so "centre" misses "CENTRE".
  const EnumValue miss = type.FindEnumEntry("centre");
  EXPECT_EQ(miss.GetIndex(), -1);
  EXPECT_EQ(miss.GetName(), "");
  EXPECT_EQ(miss.GetTypeName(), "");
  // The miss is stored in indexToValue at key 3, one past the last real index, while valueNames
  // and indexToName keep their three entries.
  ASSERT_EQ(type.indexToValue.size(), 4u);
  EXPECT_EQ(type.indexToValue.count(3), 1u);
  // A second miss under another name returns that same stored object, not a new one.
  EXPECT_EQ(&type.FindEnumEntry("MIDDLE"), &type.indexToValue.at(3));
  EXPECT_EQ(type.valueNames.size(), 3u);
  EXPECT_EQ(type.indexToName.size(), 3u);

  // A copy rebuilds the extra entry with its own type name.
  const EnumType copy = type;
  ASSERT_EQ(copy.indexToValue.size(), 4u);
  EXPECT_EQ(copy.indexToValue.at(3).GetIndex(), -1);
  EXPECT_EQ(copy.indexToValue.at(3).GetName(), "");
  EXPECT_EQ(copy.indexToValue.at(3).GetTypeName(), "TILEX_ALIGN");
}

TEST(EnumRegistry, CopyAndMoveRebuildValuesWithTheNewTypeName) {
  EnumType source = BuildEnumType(ALIGN_TABLE, "TILEX_ALIGN");
  EnumType moved = std::move(source);
  EXPECT_EQ(moved.indexToValue.at(2), EnumValue("TILEX_ALIGN", 2, "RIGHT"));
  EnumType assigned;
  assigned = moved;
  EXPECT_EQ(assigned.indexToValue.at(0).GetName(), "LEFT");
  EXPECT_EQ(assigned.indexToValue.at(0).GetTypeName(), "TILEX_ALIGN");
}

TEST(EnumRegistry, UnknownTypeNameEntersAnEmptyType) {
  // An unknown type name makes GetEnumType enter an empty, unnamed type under that name and return
  // a reference to it.
  EnumType& type = GetEnumType("WEAPON_TYPE");
  EXPECT_TRUE(type.valueNames.empty());
  EXPECT_EQ(type.typeName, "");
  EXPECT_EQ(EnumRegistry().count("WEAPON_TYPE"), 1u);
  for (const char* name : {"NONE", "GUN", ""}) {
    SCOPED_TRACE(name);
    // A type with no values misses every name, the empty one included.
    EXPECT_EQ(FindEnumValue(type, name).GetIndex(), -1);
  }
}

TEST(EnumValue, EqualityComparesIndexAndTypeNameOnly) {
  struct Case { EnumValue a; EnumValue b; bool equal; };
  // The second case differs only in the value name and is still equal.
  const Case cases[] = {
      {{"ITEM_TYPE", 0, "NONE"}, {"TILE_STATUS", 0, "NONE"}, false},
      {{"ITEM_TYPE", 0, "NONE"}, {"ITEM_TYPE", 0, "X"}, true},
      {{"ITEM_TYPE", 0, "NONE"}, {"ITEM_TYPE", 1, "NONE"}, false},
      {{}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.GetTypeName() + "/" + c.b.GetTypeName() + "/" + c.b.GetName());
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
  EXPECT_TRUE(ITEM_TYPE_NONE.NameEquals("NONE"));
  EXPECT_TRUE(TILE_STATUS_NONE.NameEquals("NONE"));
  // NameEquals is case-sensitive.
  EXPECT_FALSE(TILE_STATUS_NONE.NameEquals("none"));
  const EnumValue empty;
  // A default-constructed value has index -1, like a lookup miss.
  EXPECT_EQ(empty.GetIndex(), -1);
}
