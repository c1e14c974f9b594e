/*
 * Maps each (column, row) position to a tile and the grid it came from, and lists the grids in the
 * order they were entered. AddGrid lists a grid once and enters its cells without taking over
 * positions already held. RemoveGrid drops only that grid's entries. It then enters the remaining
 * grids again in list order, so each freed position passes to the earliest remaining grid that has
 * a cell there.
 */
#include "world/cell_registry.h"

#include <algorithm>

#include "world/tile_grid.h"

namespace ComponentManagers {

namespace {

void Enter(CellRegistry::Cells& cells, TileGrid& grid) {
  // try_emplace leaves an existing entry alone, so a shared position stays with whichever grid
  // entered it first, and entering a grid again changes nothing it already holds.
  for (Tile* tile : grid.allTiles) cells.try_emplace(CellRegistry::Key{tile->x, tile->y}, CellRegistry::Entry{tile, &grid});
}

}  // namespace

CellRegistry& CellRegistry::Instance() {
  // Never destroyed: maps still live when the component system shuts down at exit take their
  // cells out of it then.
  static CellRegistry& registry = *new CellRegistry;
  return registry;
}

void CellRegistry::AddGrid(TileGrid& grid) {
  if (std::find(grids.begin(), grids.end(), &grid) == grids.end()) grids.push_back(&grid);
  Enter(cells, grid);
}

void CellRegistry::RemoveGrid(const TileGrid* grid) {
  const auto listed = std::find(grids.begin(), grids.end(), grid);
  if (listed == grids.end()) return;
  grids.erase(listed);
  const std::size_t before = cells.size();
  std::erase_if(cells, [grid](const auto& cell) { return cell.second.grid == grid; });
  // Nothing was erased, so no position was freed and the other grids need not be walked again.
  if (cells.size() == before) return;
  for (TileGrid* other : grids) Enter(cells, *other);
}

Tile* CellRegistry::Find(std::int32_t column, std::int32_t row) const {
  const auto found = cells.find(Key{column, row});
  return found == cells.end() ? nullptr : found->second.tile;
}

}  // namespace ComponentManagers
