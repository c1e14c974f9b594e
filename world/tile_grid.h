#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/object_handle.h"
#include "core/vector2d.h"
#include "world/tile.h"
#include "world/tile_map_file.h"

namespace ComponentManagers {

class Tilemap_C;

// The cells of one tile map (index x + y * width, row 0 at the top), one occupant list per cell,
// the wires as lists of tile positions, and the properties of the file it was read from.
// Cells are reached by plain pointers everywhere, so the cell storage is only ever replaced by
// Rebuild, which tells the listener so that holders drop theirs.
class TileGrid {
 public:
  // Queues a cell for drawing again; layer is one of the TILE_LAYER codes.
  using ChangeListener = void (*)(Tilemap_C* owner, Tile* tile, int layer);
  // Every cell was replaced: pointers to the old ones must go.
  using RebuildListener = void (*)(Tilemap_C* owner);

  // An empty map of that size; a size beyond the limits gives 0 x 0 (and a printed line).
  TileGrid(std::uint32_t columns, std::uint32_t rows, std::string mapName);
  // Reads the tile-map file of that name from the folder "Tilemaps".
  explicit TileGrid(const std::string& mapName);
  // Every field, statuses and occupants included; the copy's cells point at the copy.
  TileGrid(const TileGrid& other);
  TileGrid& operator=(const TileGrid&) = delete;

  // Fresh default cells for the current width and height. The status list is emptied with the
  // old cells (they are gone), and the rebuild listener runs.
  void Rebuild();

  // Null off the grid. Every lookup of a cell by position goes through here.
  Tile* TileAt(std::int64_t column, std::int64_t row);
  const Tile* TileAt(std::int64_t column, std::int64_t row) const;
  // The cell's collision or event code changed: counted in changes, and the cell drawn again.
  void NotifyTileChanged(Tile* tile, int layer);
  // Only the cell's looks changed (its image under a status): drawn again, not counted.
  void RedrawTile(Tile* tile, int layer);
  // One frame of every cell with statuses.
  void UpdateStatuses(double dt);

  // The cells of the box column ± rx by row ± ry that lie on the grid, column by column.
  std::vector<Tile*> TilesAround(int column, int row, int rx, int ry);
  // The cells on a stepped straight line, start first, end last; positions off the grid give none.
  std::vector<Tile*> TilesOnLine(int x0, int y0, int x1, int y1);
  // The cells of wire i's points on the grid, in point order; empty for a bad index.
  std::vector<Tile*> WireTiles(int i);
  // Wire i (later ones move down), or every wire for -1; false for any other bad index.
  bool RemoveWire(int i);

  // A handle is listed once per cell, in the order added.
  std::vector<EngineManagers::ObjectHandle>& OccupantsOf(const Tile& tile);
  void AddOccupant(const Tile& tile, EngineManagers::ObjectHandle handle);
  void RemoveOccupant(const Tile& tile, EngineManagers::ObjectHandle handle);

  std::size_t CellCount() const { return tiles.size(); }

  // Cells that hold at least one status, each once, in the order of their first entry.
  std::vector<Tile*> statusTiles;
  std::vector<Tile*> allTiles;
  std::vector<Tile> tiles;
  std::vector<std::vector<EngineManagers::ObjectHandle>> occupants;
  // Each wire: the (column, row) positions it passes, in order.
  std::vector<std::vector<L_Math::IVector2D>> wires;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string name;
  // Empty for a grid made by size.
  std::string fileName;
  TileMapFile info;
  // Installed by the tile-map component; null until then.
  Tilemap_C* owner = nullptr;
  ChangeListener onTileChanged = nullptr;
  RebuildListener onRebuilt = nullptr;
  // Counts the changes told (NotifyTileChanged) and the rebuilds: a reader that keeps an answer
  // worked out from what walks and orders read of the cells knows when to work it out again.
  // Statuses are not read there, so their timers, starts and ends do not count.
  std::uint64_t changes = 0;

 private:
  void LinkAll();
};

// Whether a map of that many columns and rows fits the limits.
bool TileGridSizeAllowed(std::int64_t columns, std::int64_t rows);

}  // namespace ComponentManagers
