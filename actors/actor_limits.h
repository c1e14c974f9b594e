#pragma once

#include <cstddef>

namespace ComponentManagers {

// Effect objects one accepted fire, electric or wind interaction creates.
inline constexpr int ELEMENT_EFFECT_OBJECTS = 5;
// Seconds of scaled time before an object shows the same element's effect objects again. A
// burning figure passes its fire on every frame; without a pause the effects would fill the
// object table.
inline constexpr float EFFECT_RESPAWN_INTERVAL = 0.5f;
// World units between the top of a figure and the middle of the sign it shows over its head.
inline constexpr float HEAD_SIGN_RAISE = 12.0f;
// Display names longer than this many bytes are cut; the floating menu sizes its back to the name.
inline constexpr std::size_t MAX_DISPLAY_NAME_BYTES = 64;

// Handles a burning or electrified figure's list of neighbours has room for before it grows.
inline constexpr std::size_t NEIGHBOUR_LIST_RESERVE = 128;

}  // namespace ComponentManagers
