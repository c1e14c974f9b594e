#pragma once

#include <array>
#include <string>

#include "core/vector2d.h"

// The bracketed forms that layouts and cutscenes write values in.

// Reads "(x,y)": one character, x, one character, y, one character. Coordinates that cannot be
// read are 0, as is every one after them; false when either coordinate could not be read.
bool ParseVector2D(const std::string& text, L_Math::Vector2D& out);

// Reads "(r,g,b,a)": drops the first and last character and cuts the rest at commas into four
// finite numbers (text after a number is ignored); when no comma is left, the last part stands
// for the remaining ones. A part that is not a finite number keeps out's value; false when any
// part was not read.
bool ParseColour(const std::string& text, std::array<float, 4>& out);
