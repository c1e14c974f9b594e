#pragma once

#include <limits>
#include <string>

namespace EngineManagers {

// Every "Config" key the game reads as a number.
inline constexpr const char* NUMBER_SETTINGS[] = {
    "BGM_VOLUME",    "DEFAULT_FPS",        "ELECTRIC_TIME",  "ELECTRIC_TIME_CHAR", "FADEOUT_TIME", "FADETOLEVEL_TIME",
    "FIRE_TIME",     "FIRE_TIME_CHAR",     "GRAVITY",        "MINLOADTIME",        "PAN_BORDER",   "PAN_SPEED",
    "SFX_VOLUME",    "SURVIVOR_BONUS",     "TIME_BONUS",     "WIND_SPEED",         "WIN_SIZE_HEIGHT", "WIN_SIZE_WIDTH"};

// The bounds of a number setting that has them; a value outside is taken as the nearer bound.
struct SettingRange {
  const char* key;
  float min;
  float max;
};
inline constexpr float VOLUME_MIN = 0.0f;
inline constexpr float VOLUME_MAX = 1.0f;
inline constexpr float PAN_SPEED_MIN = 0.6f;
inline constexpr float PAN_SPEED_MAX = 1.5f;
inline constexpr float NO_UPPER_BOUND = std::numeric_limits<float>::max();
// The smallest window the game's screens still fit in, in pixels. There is no fixed largest: each
// start fits the window to its display without changing the setting (FitWindowToDisplay).
inline constexpr float WINDOW_WIDTH_MIN = 320.0f;
inline constexpr float WINDOW_HEIGHT_MIN = 240.0f;
inline constexpr SettingRange SETTING_RANGES[] = {
    {"BGM_VOLUME", VOLUME_MIN, VOLUME_MAX},
    {"SFX_VOLUME", VOLUME_MIN, VOLUME_MAX},
    {"PAN_SPEED", PAN_SPEED_MIN, PAN_SPEED_MAX},
    // A fraction of the half view.
    {"PAN_BORDER", 0.0f, 1.0f},
    // Seconds.
    {"MINLOADTIME", 0.0f, NO_UPPER_BOUND},
    {"FADETOLEVEL_TIME", 0.0f, NO_UPPER_BOUND},
    {"FADEOUT_TIME", 0.0f, NO_UPPER_BOUND},
    {"FIRE_TIME", 0.0f, NO_UPPER_BOUND},
    {"FIRE_TIME_CHAR", 0.0f, NO_UPPER_BOUND},
    {"ELECTRIC_TIME", 0.0f, NO_UPPER_BOUND},
    {"ELECTRIC_TIME_CHAR", 0.0f, NO_UPPER_BOUND},
    // Pixels.
    {"WIN_SIZE_WIDTH", WINDOW_WIDTH_MIN, NO_UPPER_BOUND},
    {"WIN_SIZE_HEIGHT", WINDOW_HEIGHT_MIN, NO_UPPER_BOUND}};

// The number of a "Config" setting, for every setting the game reads as a number. A missing key
// prints the attribute tables' line and gives `fallback`. The per-user file is the player's to
// edit, so what it holds must not stop the game nor reach the game out of bounds:
// - a text that is not a finite number gives the shipped default file's value (or `fallback`
//   when that is no number either);
// - a value outside the key's SETTING_RANGES entry gives the nearer bound.
// Either way one line names the key, its text and the value used, and that value is stored, so
// that the next save writes it back and the next read prints nothing.
template <typename T>
T ReadNumberSetting(const std::string& key, T fallback);

// Reads every key of NUMBER_SETTINGS that the tables hold, so that all that are no number are
// printed, and replaced for the next save, at once: at start-up rather than in the middle of a
// level, and also the ones read only now and then.
void ReadEveryNumberSetting();

extern template int ReadNumberSetting<int>(const std::string& key, int fallback);
extern template float ReadNumberSetting<float>(const std::string& key, float fallback);

}  // namespace EngineManagers
