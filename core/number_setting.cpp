/*
 * Reads numeric "Config" settings from the global attribute tables and repairs any text that is
 * not a finite number or lies out of range. ReadNumberSetting parses the stored text, falls back
 * to the default file's text and then to the caller's fallback, and clamps the result to the key's
 * SETTING_RANGES entry. When a repair is made, it prints a line and writes the value it used back
 * to the tables.
 */
#include "core/number_setting.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/attribute_file.h"
#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"
#include "core/text_utils.h"

namespace EngineManagers {

namespace {

const std::string CONFIG_TABLE = "Config";

template <typename T>
bool ReadNumber(const std::string& text, T& value) {
  // The number is parsed into a local first, so value keeps its previous content whenever false is
  // returned.
  T number{};
  if (!TryFromString<T>(text, number)) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // A parse that yields infinity or NaN counts as not a number.
    if (!std::isfinite(number)) return false;
  }
  value = number;
  return true;
}

// The default file's text for the key when it is a number; empty otherwise.
std::string DefaultNumberText(const std::string& key, const std::string& defaultFilePath) {
  // Each call reads and parses the whole default file again and reports that file's own problems.
  ReadResult<std::optional<AttributeTables>> defaults = ReadAttributeFile(defaultFilePath);
  Diagnostics::Report(defaults.problems);
  if (!defaults.value) return {};
  const auto table = defaults.value->find(CONFIG_TABLE);
  if (table == defaults.value->end()) return {};
  const auto entry = table->second.find(key);
  return entry == table->second.end() ? std::string() : entry->second;
}

const SettingRange* RangeOf(const std::string& key) {
  for (const SettingRange& range : SETTING_RANGES) {
    if (key == range.key) return &range;
  }
  return nullptr;
}

template <typename T>
std::string NumberText(T value) {
  if constexpr (std::is_floating_point_v<T>) return FloatToString(static_cast<float>(value));
  return IntToString(static_cast<int>(value));
}

}  // namespace

template <typename T>
T ReadNumberSetting(const std::string& key, T fallback) {
  GlobalAttribManager& attributes = GlobalAttribManager::Instance();
  if (!attributes.HasAttribute(key)) {
    // The tables' own line for a missing key.
    attributes.GetAttribute<std::string>(key, CONFIG_TABLE);
    return fallback;
  }
  const std::string text = attributes.GetAttribute<std::string>(key, CONFIG_TABLE);
  T value = fallback;
  std::string used;
  std::string problem;
  if (!ReadNumber(text, value)) {
    problem = "not a number";
    used = DefaultNumberText(key, attributes.GetDefaultFilePath());
    // An empty default text, or one that does not parse, gives the caller's fallback.
    if (used.empty() || !ReadNumber(used, value)) {
      value = fallback;
      used = NumberText(value);
    }
  }
  if (const SettingRange* range = RangeOf(key)) {
    const double number = static_cast<double>(value);
    // The clamp is done in double, so int and float values are checked against the float bounds in
    // the same way. For example, PAN_SPEED "2" gives 1.5 with the problem "above " followed by
    // 1.5's text.
    const double bound = std::clamp(number, static_cast<double>(range->min), static_cast<double>(range->max));
    if (number != bound) {
      // A "not a number" message is kept even when the replacement is clamped afterwards.
      if (problem.empty()) {
        problem = (number < bound ? "below " : "above ") + FloatToString(static_cast<float>(bound));
      }
      // For int, the bound is truncated: WIN_SIZE_WIDTH "100" becomes 320.
      value = static_cast<T>(bound);
      used = NumberText(value);
    }
  }
  if (problem.empty()) return value;
  Diagnostics::Error("Config.xml") << "ERROR: setting " << key << " is \"" << text << "\", " << problem << "; using "
                                   << used;
  attributes.SetAttribute<std::string>(key, used, CONFIG_TABLE);
  return value;
}

void ReadEveryNumberSetting() {
  const GlobalAttribManager& attributes = GlobalAttribManager::Instance();
  for (const char* key : NUMBER_SETTINGS) {
    // Every key is read as float and the result is discarded; only the printed lines and the
    // stored repairs matter here.
    if (attributes.HasAttribute(key)) ReadNumberSetting<float>(key, 0.0f);
  }
}

template int ReadNumberSetting<int>(const std::string& key, int fallback);
template float ReadNumberSetting<float>(const std::string& key, float fallback);

}  // namespace EngineManagers
