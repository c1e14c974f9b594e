#pragma once

#include <array>

// Values shared by every module of the engine and the game.

// Default image sheets of the tile map and its file record.
inline constexpr const char* DEFAULT_TILE_SHEET = "Office";
inline constexpr const char* DEFAULT_PROPS_SHEET = "Office";
// Appended to the executable's folder when no resource root is configured.
inline constexpr const char* DEFAULT_RESOURCE_FOLDER = "/../Holbrax/Resources/";
inline constexpr const char* DEFAULT_FONT_NAME = "arial";
// Red, green, blue, alpha of user-interface elements.
inline constexpr std::array<float, 4> DEFAULT_COLOR = {1.0f, 1.0f, 1.0f, 1.0f};
// The level started when the configuration names no usable starting level.
inline constexpr const char* FIRST_STAGE = "Stage_MainMenu";
// A level's background image when its file names none.
inline constexpr const char* DEFAULT_BACKGROUND = "Background";
// The overlay that shows a unit's status effect.
inline constexpr const char* STATUS_EFFECT_IMAGE = "Effect_Statuses";
inline constexpr const char* STATUS_EFFECT_SPRITE_SHEET = "SS_Effect_Statuses";
inline constexpr const char* STATUS_EFFECT_ANIMATION_SET = "Anim_Effect_Statuses";
