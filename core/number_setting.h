#pragma once

#include <string>

namespace EngineManagers {

// The number of a "Config" setting, for every setting the game reads as a number. A missing key
// prints the attribute tables' line and gives `fallback`. A text that is not a finite number
// (the per-user file is the player's to edit) must not stop the game: one line names the key and
// its text, and the shipped default file's value (or `fallback` when that is no number either)
// is used and stored, so that the next save writes a number back.
// Every "Config" key the game reads as a number.
inline constexpr const char* NUMBER_SETTINGS[] = {
    "BGM_VOLUME",    "DEFAULT_FPS",        "ELECTRIC_TIME",  "ELECTRIC_TIME_CHAR", "FADEOUT_TIME", "FADETOLEVEL_TIME",
    "FIRE_TIME",     "FIRE_TIME_CHAR",     "GRAVITY",        "MINLOADTIME",        "PAN_BORDER",   "PAN_SPEED",
    "SFX_VOLUME",    "SURVIVOR_BONUS",     "TIME_BONUS",     "WIND_SPEED",         "WIN_SIZE_HEIGHT", "WIN_SIZE_WIDTH"};

template <typename T>
T ReadNumberSetting(const std::string& key, T fallback);

// Reads every key of NUMBER_SETTINGS that the tables hold, so that all that are no number are
// printed, and replaced for the next save, at once: at start-up rather than in the middle of a
// level, and also the ones read only now and then.
void ReadEveryNumberSetting();

extern template int ReadNumberSetting<int>(const std::string& key, int fallback);
extern template float ReadNumberSetting<float>(const std::string& key, float fallback);

}  // namespace EngineManagers
