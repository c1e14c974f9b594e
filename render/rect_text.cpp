/*
 * Writes a rectangle as labelled text with three decimals and reads one back by position.
 */
#include "render/rect_text.h"

#include "core/text_utils.h"

std::string RectToText(const L_Math::Rect& rect) {
  return "(L:" + FloatToStringFixed(3, rect.left) + ",T:" + FloatToStringFixed(3, rect.top) +
         ",R:" + FloatToStringFixed(3, rect.right) + ",B:" + FloatToStringFixed(3, rect.bottom) +
         ")";
}

bool RectFromText(const std::string& text, L_Math::Rect& out) {
  float* parts[] = {&out.left, &out.top, &out.right, &out.bottom};
  std::string remaining = text;
  bool allRead = true;
  for (float* part : parts) {
    // Each pass looks after the first colon and then drops text through the first comma, so in
    // "(L:1,T:2,R:3,B:4)" the four passes start at 1, 2, 3 and 4.
    const std::string::size_type colon = remaining.find(':');
    if (colon == std::string::npos || !TryFromString(remaining.substr(colon + 1), *part)) {
      allRead = false;
    }
    const std::string::size_type comma = remaining.find(',');
    // With no comma left the rest is empty, so every later part fails and keeps out's value.
    remaining = comma == std::string::npos ? std::string() : remaining.substr(comma + 1);
  }
  return allRead;
}
