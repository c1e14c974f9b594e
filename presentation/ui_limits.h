#pragma once

#include <cstddef>

namespace ComponentManagers {

// Records of the element pool shared by every user interface; at most one less are live at once.
inline constexpr int UI_ELEMENT_POOL_CAPACITY = 4096;
// Levels of nesting below a layout's root that a layout may use; deeper elements are left out.
inline constexpr int MAX_UI_TREE_DEPTH = 32;
// Steps one script text may hold; the rest of a longer text is left out.
inline constexpr int MAX_UI_SCRIPT_STEPS = 256;
// Largest magnitude of a layout position or scale. Interfaces live in -1..1 across the screen, so
// anything this large is a broken file, not a design.
inline constexpr float MAX_UI_COORDINATE = 1000.0f;
// Largest font size (pixels) a layout may ask for.
inline constexpr int MAX_UI_FONT_SIZE = 256;
// Screen area the elements of one interface may blend in a frame, in whole screens: each quad drawn
// counts the part of the screen it covers, each text the area of its glyphs. Blending is what a
// frame of software drawing spends its time on, and a layout of 1 MB could stack thousands of
// full-screen panels. The shipped interfaces blend at most 2.2 screens (the ending's; a menu 1.2, the
// game's HUD 0.8). Elements from the first that would pass it on are not drawn that frame.
inline constexpr float MAX_UI_SCREENS = 8.0f;
// Quads one interface may draw in a frame: each element's and one for each byte of its texts. Each
// costs its set-up and its share of an upload however small it is, and a layout's text may hold a
// million glyphs. The shipped interfaces draw at most 297 (the ending's texts; the credits 228, a
// menu page 99). Elements from the first that would pass it on are not drawn that frame.
inline constexpr std::size_t MAX_UI_QUADS = 4096;

// What a layout gives when it leaves the font out.
inline constexpr int DEFAULT_UI_FONT_SIZE = 30;
inline constexpr const char* DEFAULT_UI_FONT = "arial";

}  // namespace ComponentManagers
