#pragma once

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

// What a layout gives when it leaves the font out.
inline constexpr int DEFAULT_UI_FONT_SIZE = 30;
inline constexpr const char* DEFAULT_UI_FONT = "arial";

}  // namespace ComponentManagers
