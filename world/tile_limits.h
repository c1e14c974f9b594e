#pragma once

#include <cstdint>

namespace ComponentManagers {

// Bounds on what a tile-map file may ask for, so that a damaged or hostile file costs bounded
// memory. The game's maps are a few thousand cells and a few hundred wire points.
inline constexpr std::int64_t MAX_TILEMAP_SIDE = 2048;
inline constexpr std::int64_t MAX_TILEMAP_CELLS = 1 << 18;
inline constexpr std::int64_t MAX_TILEMAP_FILE_BYTES = std::int64_t{8} << 20;
// Points of all wires of one map together.
inline constexpr std::int64_t MAX_WIRE_POINTS = 1 << 16;

// Image indices the grid itself sets: the tile-sheet images of a floor under water and under oil,
// and the destroyed-floor image that blasts leave, which outlives the statuses of its cell.
inline constexpr std::int32_t WATER_IMAGE_ID = 1;
inline constexpr std::int32_t OIL_IMAGE_ID = 4;
inline constexpr std::int32_t BLAST_IMAGE_ID = 37;
inline constexpr std::int32_t NO_IMAGE_ID = -1;

// Default pixel size of a tile in the image sheets.
inline constexpr std::int32_t DEFAULT_TILE_PIXELS = 32;

// The layer codes the grid's change listener receives.
inline constexpr int TILE_LAYER_TILES = 0;
inline constexpr int TILE_LAYER_PROPS = 1;
inline constexpr int TILE_LAYER_TINT = 2;

}  // namespace ComponentManagers
