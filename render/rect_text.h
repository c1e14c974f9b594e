#pragma once

#include <string>

#include "core/rect.h"

// "(L:left,T:top,R:right,B:bottom)" with three decimals.
std::string RectToText(const L_Math::Rect& rect);

// Reads left, top, right and bottom by position (the number after each part's ":"; labels are
// ignored). Parts without a number keep out's values; false when any part had none.
bool RectFromText(const std::string& text, L_Math::Rect& out);
