/*
 * Formats and tests plain values with string streams and std::to_string.
 */
#include "core/text_utils.h"

#include <sstream>

// Only the exact text "true" counts; "True" or "1" read as false.
bool StringToBool(const std::string& text) { return text == "true"; }

std::string BoolToString(bool value) { return value ? "true" : "false"; }

std::string FloatToString(float value) {
  std::ostringstream out;
  // Without fixed the stream uses general notation, so 1234.5 gives "1.23e+03".
  out.precision(3);
  out << value;
  return out.str();
}

std::string FloatToStringFixed(int precision, float value) {
  std::ostringstream out;
  out.setf(std::ios::fixed, std::ios::floatfield);
  out.precision(precision);
  out << value;
  return out.str();
}

std::string IntToString(int value) { return std::to_string(value); }

std::string IntToString3(int value) {
  // Through unsigned so that the most negative int keeps its full magnitude.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

int FindSubstring(std::string text, std::string pattern) {
  // Turned away first, since find would report an empty pattern at position 0.
  if (pattern.empty()) return -1;
  std::string::size_type found = text.find(pattern);
  return found == std::string::npos ? -1 : static_cast<int>(found);
}
