#pragma once

#include <cstdint>

namespace GameManagers {

// A level file larger than this is not read: no level needs more, and reading it would only
// hold the game up.
inline constexpr std::int64_t MAX_LEVEL_FILE_BYTES = std::int64_t{16} << 20;
// A tile of the level's map is this many world units square.
inline constexpr float TILE_WORLD_SIZE = 30.0f;
// The longest time limit a level may give, in seconds (99:59:59); longer ones, negative ones and
// ones that are no number are read as none.
inline constexpr float MAX_TIME_LIMIT_SECONDS = 359999.0f;
// Scores shown and saved lie in 0 up to this, whatever the level file and the configuration ask
// (nine digits fit the win screen and an int with room for the sums).
inline constexpr std::int64_t MAX_SCORE = 999999999;
// Level box coordinates beyond this many world units are content gone wrong.
inline constexpr float MAX_LEVEL_COORDINATE = 1.0e7f;

// Layers of the objects a level makes for itself.
inline constexpr std::int32_t TILEMAP_LAYER = 1;
inline constexpr std::int32_t CAMERA_LAYER = -100;
inline constexpr std::int32_t CURSOR_LAYER = -100;
// Z-orders: the background far behind everything, the overlay in front of everything.
inline constexpr std::int32_t BACKGROUND_Z_ORDER = 200;
inline constexpr std::int32_t OVERLAY_Z_ORDER = -99999;

// The fades step by the real frame time, at most this much per frame (seconds).
inline constexpr float MAX_FADE_STEP = 0.064f;

}  // namespace GameManagers
