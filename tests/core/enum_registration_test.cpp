// This program's only source does not include the enum type header, and nothing in it registers
// anything, so the types it finds were entered by the linked libraries' static initialisers,
// before main.
#include "core/enum_registry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

TEST(EnumRegistration, AllTypesAreRegisteredBeforeMain) {
  struct Case { const char* type; std::size_t count; const char* last; };
  const Case cases[] = {
      {"TILEX_ALIGN", 3, "RIGHT"}, {"TILEY_ALIGN", 3, "BOTTOM"}, {"CHARACTER_TYPE", 4, "SPARKY"},
      {"ENEMY_TYPE", 2, "SMARTGUARD"}, {"ENEMY_WEAPON_TYPE", 2, "GUN"}, {"UNIT_TYPE", 6, "SEGWAYGUARD"},
      {"COLLISION_TYPE", 3, "LINE"}, {"INTERACTABLE_TYPE", 6, "SAFE"}, {"TILE_EFFECT_TYPE", 3, "OIL"},
      {"ITEM_TYPE", 18, "TNT"}, {"ITEM_STATE", 3, "BROKEN"}, {"ACTION_TYPE", 9, "MOVING"},
      {"EFFECT_TYPE", 3, "BLOWN"}, {"EFFECT_SIZE", 3, "LARGE"}, {"STATUS_TYPE", 13, "FALLEN"},
      {"WIND_DIRECTION", 3, "RIGHT"}, {"BEHAVIOR_TREE", 10, "LEVEL"}, {"INTERACTION_TYPE", 7, "MISC"},
      {"FONT_ALIGN_H", 3, "RIGHT"}, {"FONT_ALIGN_V", 3, "BOTTOM"}, {"MENU_STATE", 7, "OPTIONS"},
      {"TEAM", 3, "PRISONER"}, {"HOSTILITY", 2, "NON_HOSTILE"}, {"CURSOR", 7, "INTERACT"},
      {"CURSOR_STATUS", 6, "CAM_MOVE_DOWN"}, {"TILE_STATUS", 6, "BROKEN"},
  };
  static_assert(std::size(cases) == 26);
  ASSERT_EQ(EnumRegistry().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto found = EnumRegistry().find(c.type);
    ASSERT_NE(found, EnumRegistry().end());
    const EnumType& type = found->second;
    EXPECT_EQ(type.typeName, c.type);
    ASSERT_EQ(type.valueNames.size(), c.count);
    EXPECT_EQ(type.valueNames.back(), c.last);
    EXPECT_EQ(type.indexToValue.at(0).GetTypeName(), c.type);
  }
}
