#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

// Text and number conversions shared by the attribute tables, content readers and menus.

bool StringToBool(const std::string& text);
std::string BoolToString(bool value);

// The number at the start of the text (after leading white space); what follows is ignored.
// Throws std::invalid_argument when the text does not begin with a number and
// std::out_of_range when the number does not fit. Content readers catch these (see TryFromString).
template <typename T>
T FromString(const std::string& text) {
  if constexpr (std::is_same_v<T, int>) {
    return std::stoi(text);
  } else if constexpr (std::is_same_v<T, unsigned>) {
    return static_cast<unsigned>(std::stoi(text));
  } else if constexpr (std::is_same_v<T, long>) {
    return std::stol(text);
  } else if constexpr (std::is_same_v<T, float>) {
    return std::stof(text);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::stod(text);
  } else {
    static_assert(sizeof(T) == 0, "FromString supports int, unsigned, long, float and double");
  }
}

// FromString that keeps `value` and returns false instead of throwing, for content readers.
template <typename T>
bool TryFromString(const std::string& text, T& value) {
  try {
    value = FromString<T>(text);
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

// General notation with 3 significant digits: 0.6 -> "0.6", 0.333333 -> "0.333".
std::string FloatToString(float value);
// Fixed notation: (3, 64) -> "64.000"; precision 0 gives no decimal point.
std::string FloatToStringFixed(int precision, float value);
std::string IntToString(int value);
// At least three digits of the magnitude, "-" in front when negative: 5 -> "005", -5 -> "-005".
std::string IntToString3(int value);
// Position of the first occurrence of pattern in text, or -1 (also for an empty pattern).
int FindSubstring(std::string text, std::string pattern);
