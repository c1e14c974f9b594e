/*
 * Registers each content enum type during static initialisation and keeps, per type, a copy of the
 * registered EnumType and one EnumValue constant per name. Each RegisterEnumType call builds the
 * type from its table and enters it in EnumRegistry. The constants are then looked up by name in
 * that copy, so a value's index is its position in the table. Appending a name keeps every
 * existing index, while inserting or reordering shifts all later indexes of that type. Constants
 * of different types never compare equal, even with the same name or index, because equality also
 * compares type names.
 */
#pragma once

#include "core/enum_registry.h"

// The enum types used in content, registered in this order. Every name here is an inline
// variable: whichever translation unit initialises first registers the table, and each file that
// includes this header sees the types and value constants ready before its own static objects,
// so component defaults built during static initialisation can use them.
//
// For each type: its name table (closed by a null pointer), a copy of the registered type named
// after it (for FindEnumValue), and one constant per value named type + "_" + value.

// TILEX_ALIGN
inline constexpr const char* TILEX_ALIGN_NAMES[] = {"LEFT", "CENTRE", "RIGHT", nullptr};
// As an inline variable this runs once for the whole program, and since EnumRegistry is a
// function-local static, the map exists however early the call comes. The constants below search
// this copy, so a miss there changes only the copy.
inline EnumType TILEX_ALIGN = RegisterEnumType(TILEX_ALIGN_NAMES, "TILEX_ALIGN");
// Indexes follow the table: LEFT 0, CENTRE 1, RIGHT 2. A name spelt another way, such as "Left",
// finds nothing and silently gives index -1 with empty names, because the comparison is exact and
// case-sensitive.
inline const EnumValue TILEX_ALIGN_LEFT = FindEnumValue(TILEX_ALIGN, "LEFT");
inline const EnumValue TILEX_ALIGN_CENTRE = FindEnumValue(TILEX_ALIGN, "CENTRE");
// RIGHT is 2 here, in FONT_ALIGN_H and in WIND_DIRECTION, yet none of these constants equals
// another, because their type names differ.
inline const EnumValue TILEX_ALIGN_RIGHT = FindEnumValue(TILEX_ALIGN, "RIGHT");

// TILEY_ALIGN
inline constexpr const char* TILEY_ALIGN_NAMES[] = {"TOP", "CENTRE", "BOTTOM", nullptr};
// Same names in the same order as FONT_ALIGN_V (TOP 0, CENTRE 1, BOTTOM 2), but registered under
// its own name, so the two types' values never compare equal.
inline EnumType TILEY_ALIGN = RegisterEnumType(TILEY_ALIGN_NAMES, "TILEY_ALIGN");
inline const EnumValue TILEY_ALIGN_TOP = FindEnumValue(TILEY_ALIGN, "TOP");
inline const EnumValue TILEY_ALIGN_CENTRE = FindEnumValue(TILEY_ALIGN, "CENTRE");
inline const EnumValue TILEY_ALIGN_BOTTOM = FindEnumValue(TILEY_ALIGN, "BOTTOM");

// CHARACTER_TYPE
inline constexpr const char* CHARACTER_TYPE_NAMES[] = {"MISC", "FIREY", "WINDY", "SPARKY", nullptr};
// Shares FIREY, WINDY and SPARKY with UNIT_TYPE at other indexes: FIREY is 1 here and 0 there, so
// an index taken from one type does not name the same value in the other.
inline EnumType CHARACTER_TYPE = RegisterEnumType(CHARACTER_TYPE_NAMES, "CHARACTER_TYPE");
// MISC takes index 0, which puts FIREY, WINDY and SPARKY at 1, 2 and 3.
inline const EnumValue CHARACTER_TYPE_MISC = FindEnumValue(CHARACTER_TYPE, "MISC");
inline const EnumValue CHARACTER_TYPE_FIREY = FindEnumValue(CHARACTER_TYPE, "FIREY");
inline const EnumValue CHARACTER_TYPE_WINDY = FindEnumValue(CHARACTER_TYPE, "WINDY");
inline const EnumValue CHARACTER_TYPE_SPARKY = FindEnumValue(CHARACTER_TYPE, "SPARKY");

// ENEMY_TYPE
inline constexpr const char* ENEMY_TYPE_NAMES[] = {"STUPIDGUARD", "SMARTGUARD", nullptr};
// STUPIDGUARD is 0 and SMARTGUARD 1 here; in UNIT_TYPE the same names are 3 and 4.
inline EnumType ENEMY_TYPE = RegisterEnumType(ENEMY_TYPE_NAMES, "ENEMY_TYPE");
inline const EnumValue ENEMY_TYPE_STUPIDGUARD = FindEnumValue(ENEMY_TYPE, "STUPIDGUARD");
inline const EnumValue ENEMY_TYPE_SMARTGUARD = FindEnumValue(ENEMY_TYPE, "SMARTGUARD");

// ENEMY_WEAPON_TYPE
inline constexpr const char* ENEMY_WEAPON_TYPE_NAMES[] = {"NONE", "GUN", nullptr};
// NONE 0 and GUN 1. A lookup of a third name would stop at key 2, the count of names, and leave an
// empty entry there in this copy only.
inline EnumType ENEMY_WEAPON_TYPE = RegisterEnumType(ENEMY_WEAPON_TYPE_NAMES, "ENEMY_WEAPON_TYPE");
inline const EnumValue ENEMY_WEAPON_TYPE_NONE = FindEnumValue(ENEMY_WEAPON_TYPE, "NONE");
inline const EnumValue ENEMY_WEAPON_TYPE_GUN = FindEnumValue(ENEMY_WEAPON_TYPE, "GUN");

// UNIT_TYPE
inline constexpr const char* UNIT_TYPE_NAMES[] = {
    "FIREY", "WINDY", "SPARKY", "STUPIDGUARD", "SMARTGUARD", "SEGWAYGUARD", nullptr
};
// Six names, indexes 0 to 5; SEGWAYGUARD, the last at 5, appears in no other table here.
inline EnumType UNIT_TYPE = RegisterEnumType(UNIT_TYPE_NAMES, "UNIT_TYPE");
inline const EnumValue UNIT_TYPE_FIREY = FindEnumValue(UNIT_TYPE, "FIREY");
inline const EnumValue UNIT_TYPE_WINDY = FindEnumValue(UNIT_TYPE, "WINDY");
inline const EnumValue UNIT_TYPE_SPARKY = FindEnumValue(UNIT_TYPE, "SPARKY");
inline const EnumValue UNIT_TYPE_STUPIDGUARD = FindEnumValue(UNIT_TYPE, "STUPIDGUARD");
inline const EnumValue UNIT_TYPE_SMARTGUARD = FindEnumValue(UNIT_TYPE, "SMARTGUARD");
inline const EnumValue UNIT_TYPE_SEGWAYGUARD = FindEnumValue(UNIT_TYPE, "SEGWAYGUARD");

// COLLISION_TYPE
inline constexpr const char* COLLISION_TYPE_NAMES[] = {"AABB", "CIRCLE", "LINE", nullptr};
inline EnumType COLLISION_TYPE = RegisterEnumType(COLLISION_TYPE_NAMES, "COLLISION_TYPE");
inline const EnumValue COLLISION_TYPE_AABB = FindEnumValue(COLLISION_TYPE, "AABB");
inline const EnumValue COLLISION_TYPE_CIRCLE = FindEnumValue(COLLISION_TYPE, "CIRCLE");
inline const EnumValue COLLISION_TYPE_LINE = FindEnumValue(COLLISION_TYPE, "LINE");

// INTERACTABLE_TYPE
inline constexpr const char* INTERACTABLE_TYPE_NAMES[] = {
    "NONE", "CHARACTER", "OILBARREL", "ENEMY", "DOOR", "SAFE", nullptr
};
// ENEMY is index 3 here but 1 in TEAM, and OILBARREL is 2 here but 1 in ITEM_TYPE.
inline EnumType INTERACTABLE_TYPE = RegisterEnumType(INTERACTABLE_TYPE_NAMES, "INTERACTABLE_TYPE");
inline const EnumValue INTERACTABLE_TYPE_NONE = FindEnumValue(INTERACTABLE_TYPE, "NONE");
inline const EnumValue INTERACTABLE_TYPE_CHARACTER = FindEnumValue(INTERACTABLE_TYPE, "CHARACTER");
inline const EnumValue INTERACTABLE_TYPE_OILBARREL = FindEnumValue(INTERACTABLE_TYPE, "OILBARREL");
inline const EnumValue INTERACTABLE_TYPE_ENEMY = FindEnumValue(INTERACTABLE_TYPE, "ENEMY");
inline const EnumValue INTERACTABLE_TYPE_DOOR = FindEnumValue(INTERACTABLE_TYPE, "DOOR");
inline const EnumValue INTERACTABLE_TYPE_SAFE = FindEnumValue(INTERACTABLE_TYPE, "SAFE");

// TILE_EFFECT_TYPE
inline constexpr const char* TILE_EFFECT_TYPE_NAMES[] = {"NONE", "WATER", "OIL", nullptr};
// WATER 1 and OIL 2 here, while TILE_STATUS lists OIL before WATER at 2 and 3, so
// TILE_EFFECT_TYPE_OIL and TILE_STATUS_OIL share index 2 yet differ by type name.
inline EnumType TILE_EFFECT_TYPE = RegisterEnumType(TILE_EFFECT_TYPE_NAMES, "TILE_EFFECT_TYPE");
inline const EnumValue TILE_EFFECT_TYPE_NONE = FindEnumValue(TILE_EFFECT_TYPE, "NONE");
inline const EnumValue TILE_EFFECT_TYPE_WATER = FindEnumValue(TILE_EFFECT_TYPE, "WATER");
inline const EnumValue TILE_EFFECT_TYPE_OIL = FindEnumValue(TILE_EFFECT_TYPE, "OIL");

// ITEM_TYPE
inline constexpr const char* ITEM_TYPE_NAMES[] = {
    "NONE", "OILBARREL", "WATERBARREL", "DOOR", "LOCKED_DOOR", "KEYPAD_DOOR", "TARGET",
    "GENERATOR", "LASER_TRAP", "VENTILATION_SHAFT", "ELEVATOR", "BRIDGE", "GUARD_SPAWNER",
    "PRISONER_SPAWNER", "STAIRS", "WATER_AREA", "OIL_AREA", "TNT", nullptr
};
// Eighteen names, so indexes run from 0 to 17, and a missed lookup in this copy lands under key
// 18.
inline EnumType ITEM_TYPE = RegisterEnumType(ITEM_TYPE_NAMES, "ITEM_TYPE");
// Each later name's index is its place in the table: DOOR 3, KEYPAD_DOOR 5, GENERATOR 7,
// LASER_TRAP 8.
inline const EnumValue ITEM_TYPE_NONE = FindEnumValue(ITEM_TYPE, "NONE");
inline const EnumValue ITEM_TYPE_OILBARREL = FindEnumValue(ITEM_TYPE, "OILBARREL");
inline const EnumValue ITEM_TYPE_WATERBARREL = FindEnumValue(ITEM_TYPE, "WATERBARREL");
inline const EnumValue ITEM_TYPE_DOOR = FindEnumValue(ITEM_TYPE, "DOOR");
// Names match only whole, so a lookup of "DOOR" finds index 3 and never LOCKED_DOOR or
// KEYPAD_DOOR.
inline const EnumValue ITEM_TYPE_LOCKED_DOOR = FindEnumValue(ITEM_TYPE, "LOCKED_DOOR");
inline const EnumValue ITEM_TYPE_KEYPAD_DOOR = FindEnumValue(ITEM_TYPE, "KEYPAD_DOOR");
inline const EnumValue ITEM_TYPE_TARGET = FindEnumValue(ITEM_TYPE, "TARGET");
inline const EnumValue ITEM_TYPE_GENERATOR = FindEnumValue(ITEM_TYPE, "GENERATOR");
inline const EnumValue ITEM_TYPE_LASER_TRAP = FindEnumValue(ITEM_TYPE, "LASER_TRAP");
inline const EnumValue ITEM_TYPE_VENTILATION_SHAFT = FindEnumValue(ITEM_TYPE, "VENTILATION_SHAFT");
inline const EnumValue ITEM_TYPE_ELEVATOR = FindEnumValue(ITEM_TYPE, "ELEVATOR");
inline const EnumValue ITEM_TYPE_BRIDGE = FindEnumValue(ITEM_TYPE, "BRIDGE");
inline const EnumValue ITEM_TYPE_GUARD_SPAWNER = FindEnumValue(ITEM_TYPE, "GUARD_SPAWNER");
inline const EnumValue ITEM_TYPE_PRISONER_SPAWNER = FindEnumValue(ITEM_TYPE, "PRISONER_SPAWNER");
inline const EnumValue ITEM_TYPE_STAIRS = FindEnumValue(ITEM_TYPE, "STAIRS");
inline const EnumValue ITEM_TYPE_WATER_AREA = FindEnumValue(ITEM_TYPE, "WATER_AREA");
inline const EnumValue ITEM_TYPE_OIL_AREA = FindEnumValue(ITEM_TYPE, "OIL_AREA");
// TNT is last at 17. A name appended after it would take 18 and leave every constant above
// unchanged, while one inserted earlier would shift TNT and all names after it.
inline const EnumValue ITEM_TYPE_TNT = FindEnumValue(ITEM_TYPE, "TNT");

// ITEM_STATE
inline constexpr const char* ITEM_STATE_NAMES[] = {"ACTIVATED", "DEACTIVATED", "BROKEN", nullptr};
// ACTIVATED 0, DEACTIVATED 1, BROKEN 2; ITEM_STATE_BROKEN is not equal to TILE_STATUS_BROKEN,
// which is index 5 of another type.
inline EnumType ITEM_STATE = RegisterEnumType(ITEM_STATE_NAMES, "ITEM_STATE");
inline const EnumValue ITEM_STATE_ACTIVATED = FindEnumValue(ITEM_STATE, "ACTIVATED");
inline const EnumValue ITEM_STATE_DEACTIVATED = FindEnumValue(ITEM_STATE, "DEACTIVATED");
inline const EnumValue ITEM_STATE_BROKEN = FindEnumValue(ITEM_STATE, "BROKEN");

// ACTION_TYPE
inline constexpr const char* ACTION_TYPE_NAMES[] = {
    "IDLE", "USED_SKILL", "USE_SKILL", "OPEN_DOOR", "CLOSE_DOOR", "USE_LIFT", "USE_SHAFT",
    "USE_OBJECT", "MOVING", nullptr
};
// USED_SKILL at 1 and USE_SKILL at 2 differ by one letter; only the exact name comparison keeps
// them apart.
inline EnumType ACTION_TYPE = RegisterEnumType(ACTION_TYPE_NAMES, "ACTION_TYPE");
inline const EnumValue ACTION_TYPE_IDLE = FindEnumValue(ACTION_TYPE, "IDLE");
inline const EnumValue ACTION_TYPE_USED_SKILL = FindEnumValue(ACTION_TYPE, "USED_SKILL");
inline const EnumValue ACTION_TYPE_USE_SKILL = FindEnumValue(ACTION_TYPE, "USE_SKILL");
inline const EnumValue ACTION_TYPE_OPEN_DOOR = FindEnumValue(ACTION_TYPE, "OPEN_DOOR");
inline const EnumValue ACTION_TYPE_CLOSE_DOOR = FindEnumValue(ACTION_TYPE, "CLOSE_DOOR");
inline const EnumValue ACTION_TYPE_USE_LIFT = FindEnumValue(ACTION_TYPE, "USE_LIFT");
inline const EnumValue ACTION_TYPE_USE_SHAFT = FindEnumValue(ACTION_TYPE, "USE_SHAFT");
inline const EnumValue ACTION_TYPE_USE_OBJECT = FindEnumValue(ACTION_TYPE, "USE_OBJECT");
// MOVING is last, index 8 of nine names.
inline const EnumValue ACTION_TYPE_MOVING = FindEnumValue(ACTION_TYPE, "MOVING");

// EFFECT_TYPE
inline constexpr const char* EFFECT_TYPE_NAMES[] = {"BURNING", "SHOCK", "BLOWN", nullptr};
// Unlike EFFECT_SIZE, this table has no NONE, so BURNING takes index 0, then SHOCK 1 and BLOWN 2.
inline EnumType EFFECT_TYPE = RegisterEnumType(EFFECT_TYPE_NAMES, "EFFECT_TYPE");
inline const EnumValue EFFECT_TYPE_BURNING = FindEnumValue(EFFECT_TYPE, "BURNING");
inline const EnumValue EFFECT_TYPE_SHOCK = FindEnumValue(EFFECT_TYPE, "SHOCK");
inline const EnumValue EFFECT_TYPE_BLOWN = FindEnumValue(EFFECT_TYPE, "BLOWN");

// EFFECT_SIZE
inline constexpr const char* EFFECT_SIZE_NAMES[] = {"NONE", "SMALL", "LARGE", nullptr};
// NONE 0, SMALL 1, LARGE 2.
inline EnumType EFFECT_SIZE = RegisterEnumType(EFFECT_SIZE_NAMES, "EFFECT_SIZE");
inline const EnumValue EFFECT_SIZE_NONE = FindEnumValue(EFFECT_SIZE, "NONE");
inline const EnumValue EFFECT_SIZE_SMALL = FindEnumValue(EFFECT_SIZE, "SMALL");
inline const EnumValue EFFECT_SIZE_LARGE = FindEnumValue(EFFECT_SIZE, "LARGE");

// STATUS_TYPE
inline constexpr const char* STATUS_TYPE_NAMES[] = {
    "NORMAL", "IS_CAPTURED", "CARRYING", "IS_CARRIED", "IS_NOT_IN_PLAY", "IS_DESTROYED",
    "IS_BROKEN", "IS_ON", "IS_OFF", "IS_USED", "FILLED_UPRIGHT", "EMPTY_UPRIGHT", "FALLEN",
    nullptr
};
// Thirteen names, indexes 0 to 12; a missed lookup in this copy would land under key 13.
inline EnumType STATUS_TYPE = RegisterEnumType(STATUS_TYPE_NAMES, "STATUS_TYPE");
inline const EnumValue STATUS_TYPE_NORMAL = FindEnumValue(STATUS_TYPE, "NORMAL");
inline const EnumValue STATUS_TYPE_IS_CAPTURED = FindEnumValue(STATUS_TYPE, "IS_CAPTURED");
inline const EnumValue STATUS_TYPE_CARRYING = FindEnumValue(STATUS_TYPE, "CARRYING");
inline const EnumValue STATUS_TYPE_IS_CARRIED = FindEnumValue(STATUS_TYPE, "IS_CARRIED");
inline const EnumValue STATUS_TYPE_IS_NOT_IN_PLAY = FindEnumValue(STATUS_TYPE, "IS_NOT_IN_PLAY");
inline const EnumValue STATUS_TYPE_IS_DESTROYED = FindEnumValue(STATUS_TYPE, "IS_DESTROYED");
inline const EnumValue STATUS_TYPE_IS_BROKEN = FindEnumValue(STATUS_TYPE, "IS_BROKEN");
inline const EnumValue STATUS_TYPE_IS_ON = FindEnumValue(STATUS_TYPE, "IS_ON");
inline const EnumValue STATUS_TYPE_IS_OFF = FindEnumValue(STATUS_TYPE, "IS_OFF");
inline const EnumValue STATUS_TYPE_IS_USED = FindEnumValue(STATUS_TYPE, "IS_USED");
inline const EnumValue STATUS_TYPE_FILLED_UPRIGHT = FindEnumValue(STATUS_TYPE, "FILLED_UPRIGHT");
inline const EnumValue STATUS_TYPE_EMPTY_UPRIGHT = FindEnumValue(STATUS_TYPE, "EMPTY_UPRIGHT");
// FALLEN is last at 12, after FILLED_UPRIGHT 10 and EMPTY_UPRIGHT 11.
inline const EnumValue STATUS_TYPE_FALLEN = FindEnumValue(STATUS_TYPE, "FALLEN");

// WIND_DIRECTION
inline constexpr const char* WIND_DIRECTION_NAMES[] = {"NONE", "LEFT", "RIGHT", nullptr};
// NONE comes first, so LEFT is 1 here, while TILEX_ALIGN_LEFT and FONT_ALIGN_H_LEFT are 0.
inline EnumType WIND_DIRECTION = RegisterEnumType(WIND_DIRECTION_NAMES, "WIND_DIRECTION");
inline const EnumValue WIND_DIRECTION_NONE = FindEnumValue(WIND_DIRECTION, "NONE");
inline const EnumValue WIND_DIRECTION_LEFT = FindEnumValue(WIND_DIRECTION, "LEFT");
inline const EnumValue WIND_DIRECTION_RIGHT = FindEnumValue(WIND_DIRECTION, "RIGHT");

// BEHAVIOR_TREE
inline constexpr const char* BEHAVIOR_TREE_NAMES[] = {
    "HUMAN", "DOOR", "SPAWNER", "TELEPORTER", "GENERATOR", "LASER_TRAP", "OBJECTIVE", "BARREL",
    "CAMERA", "LEVEL", nullptr
};
// Ten names: GENERATOR is 4 here and 7 in ITEM_TYPE, DOOR is 1 here and 3 there, LASER_TRAP is 5
// here and 8 there.
inline EnumType BEHAVIOR_TREE = RegisterEnumType(BEHAVIOR_TREE_NAMES, "BEHAVIOR_TREE");
inline const EnumValue BEHAVIOR_TREE_HUMAN = FindEnumValue(BEHAVIOR_TREE, "HUMAN");
inline const EnumValue BEHAVIOR_TREE_DOOR = FindEnumValue(BEHAVIOR_TREE, "DOOR");
inline const EnumValue BEHAVIOR_TREE_SPAWNER = FindEnumValue(BEHAVIOR_TREE, "SPAWNER");
inline const EnumValue BEHAVIOR_TREE_TELEPORTER = FindEnumValue(BEHAVIOR_TREE, "TELEPORTER");
inline const EnumValue BEHAVIOR_TREE_GENERATOR = FindEnumValue(BEHAVIOR_TREE, "GENERATOR");
inline const EnumValue BEHAVIOR_TREE_LASER_TRAP = FindEnumValue(BEHAVIOR_TREE, "LASER_TRAP");
inline const EnumValue BEHAVIOR_TREE_OBJECTIVE = FindEnumValue(BEHAVIOR_TREE, "OBJECTIVE");
inline const EnumValue BEHAVIOR_TREE_BARREL = FindEnumValue(BEHAVIOR_TREE, "BARREL");
inline const EnumValue BEHAVIOR_TREE_CAMERA = FindEnumValue(BEHAVIOR_TREE, "CAMERA");
inline const EnumValue BEHAVIOR_TREE_LEVEL = FindEnumValue(BEHAVIOR_TREE, "LEVEL");

// INTERACTION_TYPE
inline constexpr const char* INTERACTION_TYPE_NAMES[] = {
    "REGULAR", "GENERATOR_ON", "GENERATOR_OFF", "FIRE", "WIND", "ELECTRIC", "MISC", nullptr
};
// GENERATOR_ON (1) and GENERATOR_OFF (2) are whole names of their own, so a lookup of "GENERATOR"
// in this type finds neither.
inline EnumType INTERACTION_TYPE = RegisterEnumType(INTERACTION_TYPE_NAMES, "INTERACTION_TYPE");
inline const EnumValue INTERACTION_TYPE_REGULAR = FindEnumValue(INTERACTION_TYPE, "REGULAR");
inline const EnumValue INTERACTION_TYPE_GENERATOR_ON = FindEnumValue(INTERACTION_TYPE, "GENERATOR_ON");
inline const EnumValue INTERACTION_TYPE_GENERATOR_OFF = FindEnumValue(INTERACTION_TYPE, "GENERATOR_OFF");
// FIRE is 3 here, 2 in CURSOR and 1 in TILE_STATUS.
inline const EnumValue INTERACTION_TYPE_FIRE = FindEnumValue(INTERACTION_TYPE, "FIRE");
inline const EnumValue INTERACTION_TYPE_WIND = FindEnumValue(INTERACTION_TYPE, "WIND");
inline const EnumValue INTERACTION_TYPE_ELECTRIC = FindEnumValue(INTERACTION_TYPE, "ELECTRIC");
inline const EnumValue INTERACTION_TYPE_MISC = FindEnumValue(INTERACTION_TYPE, "MISC");

// FONT_ALIGN_H
inline constexpr const char* FONT_ALIGN_H_NAMES[] = {"LEFT", "MIDDLE", "RIGHT", nullptr};
// MIDDLE stands where the vertical types have CENTRE, so a lookup of "CENTRE" in this type misses.
inline EnumType FONT_ALIGN_H = RegisterEnumType(FONT_ALIGN_H_NAMES, "FONT_ALIGN_H");
inline const EnumValue FONT_ALIGN_H_LEFT = FindEnumValue(FONT_ALIGN_H, "LEFT");
inline const EnumValue FONT_ALIGN_H_MIDDLE = FindEnumValue(FONT_ALIGN_H, "MIDDLE");
inline const EnumValue FONT_ALIGN_H_RIGHT = FindEnumValue(FONT_ALIGN_H, "RIGHT");

// FONT_ALIGN_V
inline constexpr const char* FONT_ALIGN_V_NAMES[] = {"TOP", "CENTRE", "BOTTOM", nullptr};
// TOP 0, CENTRE 1, BOTTOM 2, as in TILEY_ALIGN, but kept as a separate type under its own name.
inline EnumType FONT_ALIGN_V = RegisterEnumType(FONT_ALIGN_V_NAMES, "FONT_ALIGN_V");
inline const EnumValue FONT_ALIGN_V_TOP = FindEnumValue(FONT_ALIGN_V, "TOP");
inline const EnumValue FONT_ALIGN_V_CENTRE = FindEnumValue(FONT_ALIGN_V, "CENTRE");
inline const EnumValue FONT_ALIGN_V_BOTTOM = FindEnumValue(FONT_ALIGN_V, "BOTTOM");

// MENU_STATE
inline constexpr const char* MENU_STATE_NAMES[] = {
    "FADE_TO_MARROWBY", "FADE_TO_TEAM_LOGO", "FADE_TO_MENU", "MENU", "LOADING", "HELP", "OPTIONS",
    nullptr
};
// Seven states, from FADE_TO_MARROWBY at 0 to OPTIONS at 6; MENU is 3 and LOADING 4.
inline EnumType MENU_STATE = RegisterEnumType(MENU_STATE_NAMES, "MENU_STATE");
inline const EnumValue MENU_STATE_FADE_TO_MARROWBY = FindEnumValue(MENU_STATE, "FADE_TO_MARROWBY");
inline const EnumValue MENU_STATE_FADE_TO_TEAM_LOGO = FindEnumValue(MENU_STATE, "FADE_TO_TEAM_LOGO");
inline const EnumValue MENU_STATE_FADE_TO_MENU = FindEnumValue(MENU_STATE, "FADE_TO_MENU");
inline const EnumValue MENU_STATE_MENU = FindEnumValue(MENU_STATE, "MENU");
inline const EnumValue MENU_STATE_LOADING = FindEnumValue(MENU_STATE, "LOADING");
inline const EnumValue MENU_STATE_HELP = FindEnumValue(MENU_STATE, "HELP");
inline const EnumValue MENU_STATE_OPTIONS = FindEnumValue(MENU_STATE, "OPTIONS");

// TEAM
inline constexpr const char* TEAM_NAMES[] = {"PLAYER", "ENEMY", "PRISONER", nullptr};
// PLAYER 0, ENEMY 1, PRISONER 2.
inline EnumType TEAM = RegisterEnumType(TEAM_NAMES, "TEAM");
inline const EnumValue TEAM_PLAYER = FindEnumValue(TEAM, "PLAYER");
inline const EnumValue TEAM_ENEMY = FindEnumValue(TEAM, "ENEMY");
inline const EnumValue TEAM_PRISONER = FindEnumValue(TEAM, "PRISONER");

// HOSTILITY
inline constexpr const char* HOSTILITY_NAMES[] = {"HOSTILE", "NON_HOSTILE", nullptr};
// HOSTILE 0 and NON_HOSTILE 1; the whole-name comparison keeps "HOSTILE" from matching
// NON_HOSTILE.
inline EnumType HOSTILITY = RegisterEnumType(HOSTILITY_NAMES, "HOSTILITY");
inline const EnumValue HOSTILITY_HOSTILE = FindEnumValue(HOSTILITY, "HOSTILE");
inline const EnumValue HOSTILITY_NON_HOSTILE = FindEnumValue(HOSTILITY, "NON_HOSTILE");

// CURSOR
inline constexpr const char* CURSOR_NAMES[] = {
    "NONE", "REGULAR", "FIRE", "SPARK", "WIND", "CAMERA", "INTERACT", nullptr
};
// NONE 0 through INTERACT 6. WIND is index 4 here and in INTERACTION_TYPE, yet the two constants
// differ by type name.
inline EnumType CURSOR = RegisterEnumType(CURSOR_NAMES, "CURSOR");
inline const EnumValue CURSOR_NONE = FindEnumValue(CURSOR, "NONE");
inline const EnumValue CURSOR_REGULAR = FindEnumValue(CURSOR, "REGULAR");
inline const EnumValue CURSOR_FIRE = FindEnumValue(CURSOR, "FIRE");
inline const EnumValue CURSOR_SPARK = FindEnumValue(CURSOR, "SPARK");
inline const EnumValue CURSOR_WIND = FindEnumValue(CURSOR, "WIND");
inline const EnumValue CURSOR_CAMERA = FindEnumValue(CURSOR, "CAMERA");
inline const EnumValue CURSOR_INTERACT = FindEnumValue(CURSOR, "INTERACT");

// CURSOR_STATUS
inline constexpr const char* CURSOR_STATUS_NAMES[] = {
    "INACTIVE", "ACTIVE", "CAM_MOVE_RIGHT", "CAM_MOVE_UP", "CAM_MOVE_LEFT", "CAM_MOVE_DOWN",
    nullptr
};
// INACTIVE 0 and ACTIVE 1, then the four CAM_MOVE values at 2 to 5 in the order right, up, left,
// down.
inline EnumType CURSOR_STATUS = RegisterEnumType(CURSOR_STATUS_NAMES, "CURSOR_STATUS");
inline const EnumValue CURSOR_STATUS_INACTIVE = FindEnumValue(CURSOR_STATUS, "INACTIVE");
inline const EnumValue CURSOR_STATUS_ACTIVE = FindEnumValue(CURSOR_STATUS, "ACTIVE");
inline const EnumValue CURSOR_STATUS_CAM_MOVE_RIGHT = FindEnumValue(CURSOR_STATUS, "CAM_MOVE_RIGHT");
inline const EnumValue CURSOR_STATUS_CAM_MOVE_UP = FindEnumValue(CURSOR_STATUS, "CAM_MOVE_UP");
inline const EnumValue CURSOR_STATUS_CAM_MOVE_LEFT = FindEnumValue(CURSOR_STATUS, "CAM_MOVE_LEFT");
inline const EnumValue CURSOR_STATUS_CAM_MOVE_DOWN = FindEnumValue(CURSOR_STATUS, "CAM_MOVE_DOWN");

// TILE_STATUS
inline constexpr const char* TILE_STATUS_NAMES[] = {
    "NONE", "FIRE", "OIL", "WATER", "ELECTRIFIED", "BROKEN", nullptr
};
// NONE 0 through BROKEN 5; ELECTRIFIED is 4, and a missed lookup in this copy would land under key
// 6.
inline EnumType TILE_STATUS = RegisterEnumType(TILE_STATUS_NAMES, "TILE_STATUS");
inline const EnumValue TILE_STATUS_NONE = FindEnumValue(TILE_STATUS, "NONE");
inline const EnumValue TILE_STATUS_FIRE = FindEnumValue(TILE_STATUS, "FIRE");
inline const EnumValue TILE_STATUS_OIL = FindEnumValue(TILE_STATUS, "OIL");
inline const EnumValue TILE_STATUS_WATER = FindEnumValue(TILE_STATUS, "WATER");
inline const EnumValue TILE_STATUS_ELECTRIFIED = FindEnumValue(TILE_STATUS, "ELECTRIFIED");
inline const EnumValue TILE_STATUS_BROKEN = FindEnumValue(TILE_STATUS, "BROKEN");
