#pragma once

#include <cstddef>
#include <cstdint>

#include "core/file_limits.h"

namespace ComponentManagers {

// Bounds on what a tile-map file may ask for, so that a damaged or hostile file costs bounded
// memory. The game's maps are a few thousand cells and a few hundred wire points.
inline constexpr std::int64_t MAX_TILEMAP_SIDE = 2048;
inline constexpr std::int64_t MAX_TILEMAP_CELLS = 1 << 18;
// Points of all wires of one map together.
inline constexpr std::int64_t MAX_WIRE_POINTS = 1 << 16;

// The bytes of a line of the given text, ended as a map saved on Windows ends it (CR LF).
template <std::size_t N>
constexpr std::int64_t LineBytes(const char (&)[N]) {
  return static_cast<std::int64_t>(N - 1) + 2;
}
// The widest lines of a map in the form the game's maps are written in (scripts/levels): a cell's
// with the widest numbers the game keeps (a column and a row below MAX_TILEMAP_SIDE, image ids and
// codes up to 255); a row's group, opened and closed; a wire of one point at the widest numbers.
static_assert(MAX_TILEMAP_SIDE - 1 == 2047 && MAX_WIRE_POINTS == 65536, "the widest lines' numbers");
inline constexpr std::int64_t WIDEST_TILE_LINE_BYTES =
    LineBytes(R"(      <Tile X="2047" Y="2047" ImageID="255" BackID="255" CollisionID="255" EventID="255"/>)");
inline constexpr std::int64_t WIDEST_ROW_GROUP_BYTES = LineBytes("    <R2047>") + LineBytes("    </R2047>");
inline constexpr std::int64_t WIDEST_WIRE_POINT_BYTES =
    LineBytes(R"(    <W Size="65536"><Elem65535>(2047,2047)</Elem65535></W>)");
// A tile-map file holds the largest map the bounds above allow: a line per cell, a group per row,
// each wire point as a wire of its own, and 64 KB for the map's element, its properties and its
// comments (27 MB).
inline constexpr std::int64_t MAX_TILEMAP_FILE_BYTES =
    WholeMegabytes(MAX_TILEMAP_CELLS * WIDEST_TILE_LINE_BYTES + MAX_TILEMAP_SIDE * WIDEST_ROW_GROUP_BYTES +
                   MAX_WIRE_POINTS * WIDEST_WIRE_POINT_BYTES + (std::int64_t{64} << 10));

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
