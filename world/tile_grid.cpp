/*
 * Builds and owns the cell storage of one tile map and answers position queries over it. Rebuild
 * makes the cells; it is called by the size constructor, or by the file reader once it meets
 * Properties. allTiles and occupants stay parallel to tiles, index by index. The copy constructor
 * points every copied cell at the copy. Changes reach the tile-map component through two
 * function-pointer listeners, and changes counts the notified edits and the rebuilds.
 */
#include "world/tile_grid.h"

#include "core/diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ComponentManagers {

// The product is formed only after both sides pass, so it is at most 2048 × 2048 and cannot
// overflow. Such a map is still refused against the 262144-cell limit.
bool TileGridSizeAllowed(std::int64_t columns, std::int64_t rows) {
  return columns >= 0 && rows >= 0 && columns <= MAX_TILEMAP_SIDE && rows <= MAX_TILEMAP_SIDE &&
         columns * rows <= MAX_TILEMAP_CELLS;
}

TileGrid::TileGrid(std::uint32_t columns, std::uint32_t rows, std::string mapName)
    : width(columns), height(rows), name(std::move(mapName)) {
  if (!TileGridSizeAllowed(columns, rows)) {
    Diagnostics::Error("Tile map") << "Tile map: " << name << ": size " << columns << " x " << rows
                                   << " exceeds the limit of " << MAX_TILEMAP_SIDE << " per side and "
                                   << MAX_TILEMAP_CELLS << " cells; the map is 0 x 0";
    width = 0;
    height = 0;
  }
  Rebuild();
}

// This constructor does not call Rebuild, because the reader rebuilds the grid when it meets
// Properties. A file without Properties leaves the grid at 0 × 0 with no cells.
TileGrid::TileGrid(const std::string& mapName) : name(mapName), fileName(mapName) {
  ReadResult<TileMapFile> read = ReadTileMapFile(*this, "Tilemaps", mapName);
  Diagnostics::Report(read.problems);
  info = std::move(read.value);
}

TileGrid::TileGrid(const TileGrid& other)
    : tiles(other.tiles),
      wires(other.wires),
      width(other.width),
      height(other.height),
      name(other.name),
      fileName(other.fileName),
      info(other.info),
      owner(other.owner),
      onTileChanged(other.onTileChanged),
      onRebuilt(other.onRebuilt) {
  // allTiles and occupants are rebuilt in step with tiles, so index i of each refers to the same
  // cell. Cells past the end of the source's occupants start empty.
  allTiles.reserve(tiles.size());
  occupants.reserve(tiles.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Tile& tile = tiles[i];
    tile.grid = this;
    if (!tile.statuses.empty()) statusTiles.push_back(&tile);
    allTiles.push_back(&tile);
    occupants.push_back(i < other.occupants.size() ? other.occupants[i] : std::vector<EngineManagers::ObjectHandle>());
  }
  // The search scratch pointed into the source.
  for (Tile& tile : tiles) tile.pathPrevious = nullptr;
  // The copied neighbour pointers point into the source, so the cells are linked again.
  LinkAll();
}

void TileGrid::Rebuild() {
  // This counts even when the size stays the same.
  ++changes;
  // The size is checked where it comes from; this only keeps a bad one from allocating.
  if (!TileGridSizeAllowed(width, height)) {
    width = 0;
    height = 0;
  }
  const std::size_t count = static_cast<std::size_t>(width) * height;
  statusTiles.clear();
  tiles.clear();
  occupants.clear();
  allTiles.clear();
  tiles.reserve(count);
  occupants.reserve(count);
  allTiles.reserve(count);
  // Cells are built row by row, which gives the index column + row * width used by TileAt and
  // OccupantsOf. On a 10-wide map, cell (3, 2) is at index 23.
  for (std::uint32_t row = 0; row < height; ++row) {
    for (std::uint32_t column = 0; column < width; ++column) {
      tiles.emplace_back(this, static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
    }
  }
  // The pointers are taken after the last emplace, so later growth cannot move the cells they
  // point to.
  for (Tile& tile : tiles) {
    allTiles.push_back(&tile);
    occupants.emplace_back();
  }
  LinkAll();
  if (onRebuilt != nullptr) onRebuilt(owner);
}

void TileGrid::LinkAll() {
  for (Tile& tile : tiles) tile.LinkNeighbours();
}

Tile* TileGrid::TileAt(std::int64_t column, std::int64_t row) {
  // The test is done in 64 bits against the unsigned size, so (-1, 0) gives null instead of
  // wrapping to a large index.
  if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
  return &tiles[static_cast<std::size_t>(column + row * width)];
}

const Tile* TileGrid::TileAt(std::int64_t column, std::int64_t row) const {
  return const_cast<TileGrid*>(this)->TileAt(column, row);
}

void TileGrid::NotifyTileChanged(Tile* tile, int layer) {
  ++changes;
  RedrawTile(tile, layer);
}

void TileGrid::RedrawTile(Tile* tile, int layer) {
  // With no listener installed, the redraw is dropped, but NotifyTileChanged has already counted
  // it.
  if (onTileChanged != nullptr) onTileChanged(owner, tile, layer);
}

void TileGrid::UpdateStatuses(double dt) {
  // Tile::UpdateStatuses does not touch this list, so the loop runs undisturbed. Cells it emptied
  // are then removed in one pass.
  for (Tile* tile : statusTiles) tile->UpdateStatuses(dt);
  std::erase_if(statusTiles, [](const Tile* tile) { return tile->statuses.empty(); });
}

std::vector<Tile*> TileGrid::TilesAround(int column, int row, int rx, int ry) {
  std::vector<Tile*> result;
  // Only the part of the box on the grid can add cells, so only that part is walked.
  const std::int64_t firstColumn = std::max<std::int64_t>(std::int64_t{column} - rx, 0);
  const std::int64_t lastColumn = std::min<std::int64_t>(std::int64_t{column} + rx, std::int64_t{width} - 1);
  const std::int64_t firstRow = std::max<std::int64_t>(std::int64_t{row} - ry, 0);
  const std::int64_t lastRow = std::min<std::int64_t>(std::int64_t{row} + ry, std::int64_t{height} - 1);
  // On a 10 × 10 grid, column 1, row 0, rx 3, ry 1 walks columns 0 to 4 and rows 0 to 1, which is
  // ten cells. A box lying wholly off the grid leaves first past last and returns nothing.
  for (std::int64_t c = firstColumn; c <= lastColumn; ++c) {
    for (std::int64_t r = firstRow; r <= lastRow; ++r) result.push_back(TileAt(c, r));
  }
  return result;
}

std::vector<Tile*> TileGrid::TilesOnLine(int x0, int y0, int x1, int y1) {
  std::vector<Tile*> result;
  const float dx = static_cast<float>(x1 - x0);
  const float dy = static_cast<float>(y1 - y0);
  const bool alongX = std::fabs(dx) >= std::fabs(dy);
  // Walk along the longer axis; the other coordinate advances by the slope, from the cell centre.
  const float startMain = static_cast<float>(alongX ? x0 : y0) + 0.5f;
  const float endMain = static_cast<float>(alongX ? x1 : y1) + 0.5f;
  const float delta = alongX ? dx : dy;
  const float across = alongX ? dy : dx;
  // Truncating the value started at +0.5 gives the start cell. For (0,0) to (4,2) the walk runs
  // along x with 4 steps and an increment of 0.5. minor takes the values 0.5, 1, 1.5, 2, 2.5,
  // which gives rows 0, 1, 1, 2, 2.
  std::int64_t along = static_cast<std::int64_t>(startMain);
  const std::int64_t steps = static_cast<std::int64_t>(endMain) - along;
  const std::int64_t direction = steps >= 0 ? 1 : -1;
  float increment = delta == 0.0f ? 0.0f : across / delta;
  // Walking backwards, the increment is negated so that minor still heads for the end. For (4,2)
  // to (0,0), minor runs from 2.5 down to 0.5.
  if (steps < 0) increment = -increment;
  float minor = static_cast<float>(alongX ? y0 : x0) + 0.5f;
  auto append = [&] {
    const auto other = static_cast<std::int64_t>(minor);
    if (Tile* tile = alongX ? TileAt(along, other) : TileAt(other, along)) result.push_back(tile);
  };
  append();
  for (std::int64_t i = 0; i < std::abs(steps); ++i) {
    along += direction;
    minor += increment;
    append();
  }
  return result;
}

std::vector<Tile*> TileGrid::WireTiles(int i) {
  std::vector<Tile*> result;
  if (i < 0 || static_cast<std::size_t>(i) >= wires.size()) return result;
  for (const L_Math::IVector2D& point : wires[static_cast<std::size_t>(i)]) {
    if (Tile* tile = TileAt(point.x, point.y)) result.push_back(tile);
  }
  return result;
}

bool TileGrid::RemoveWire(int i) {
  // -1 clears all wires and returns true even when there were none.
  if (i == -1) {
    wires.clear();
    return true;
  }
  if (i < 0 || static_cast<std::size_t>(i) >= wires.size()) return false;
  wires.erase(wires.begin() + i);
  return true;
}

std::vector<EngineManagers::ObjectHandle>& TileGrid::OccupantsOf(const Tile& tile) {
  // The index comes from the cell's position, so the tile must belong to this grid.
  return occupants[static_cast<std::size_t>(tile.x) + static_cast<std::size_t>(tile.y) * width];
}

void TileGrid::AddOccupant(const Tile& tile, EngineManagers::ObjectHandle handle) {
  std::vector<EngineManagers::ObjectHandle>& list = OccupantsOf(tile);
  if (std::find(list.begin(), list.end(), handle) == list.end()) list.push_back(handle);
}

void TileGrid::RemoveOccupant(const Tile& tile, EngineManagers::ObjectHandle handle) {
  // Every copy of the handle goes; a handle that is not listed changes nothing.
  std::erase(OccupantsOf(tile), handle);
}

}  // namespace ComponentManagers
