/*
 * Reads the bracketed vector and colour forms with stream and string parsing.
 */
#include "core/text_forms.h"

#include <cmath>
#include <sstream>

#include "core/text_utils.h"

bool ParseVector2D(const std::string& text, L_Math::Vector2D& out) {
  out = L_Math::Vector2D{0.0f, 0.0f};
  std::istringstream in(text);
  char separator;
  float x = 0.0f;
  float y = 0.0f;
  // operator>> on a char skips white space, so "( 3, 4)" reads; "(3 4)" takes '4' as the separator
  // and fails on ")".
  if (!(in >> separator >> x)) return false;
  out.x = x;
  if (!(in >> separator >> y)) return false;
  out.y = y;
  return true;
}

bool ParseColour(const std::string& text, std::array<float, 4>& out) {
  // Text shorter than two characters leaves nothing, so every part fails.
  std::string rest = text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
  bool allRead = true;
  for (float& part : out) {
    const std::string::size_type comma = rest.find(',');
    float value = 0.0f;
    if (TryFromString(rest.substr(0, comma), value) && std::isfinite(value)) {
      part = value;
    } else {
      allRead = false;
    }
    // Without a comma the same text stands for the remaining parts: "(1,0,0)" has alpha 0.
    if (comma != std::string::npos) rest = rest.substr(comma + 1);
  }
  return allRead;
}
