#pragma once

// Where the layouts in Holbrax/Resources/UI put the menus' buttons in the 1280 x 720 window, and
// the colours that tell their state, for tests that click through the game program's menus.

#include <array>

namespace menu_spots {

using Colour = std::array<int, 3>;

struct Spot {
  int x;
  int y;
};

constexpr Spot START = {640, 641};
// Inside the main menu's start button, yellow once the menu is in and takes input.
constexpr Spot START_FILL = {560, 650};
// The first level button of the tutorial page, and the start button of its hover panel.
constexpr Spot FIRST_LEVEL = {384, 250};
constexpr Spot PANEL_START = {539, 390};
// Low inside the first level button, clear of the pointer.
constexpr Spot FIRST_LEVEL_FILL = {384, 280};
constexpr Colour LIT = {242, 193, 75};
// The first level button: teal while it is the next to play, another colour once played.
constexpr Colour NEXT_TO_PLAY = {35, 161, 147};

}  // namespace menu_spots
