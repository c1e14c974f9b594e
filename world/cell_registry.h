#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ComponentManagers {

struct Tile;
class TileGrid;

// Every cell of the tile maps in play by (column, row), ordered by column, then row: the path
// search resets its scratch fields through it and sizes its lists by its count. A tile map enters
// its cells when it is initialised and takes out only its own when it shuts down or replaces them;
// where two maps share a position, the one entered first holds it.
class CellRegistry {
 public:
  using Key = std::pair<std::int32_t, std::int32_t>;
  struct Entry {
    Tile* tile;
    // Kept beside the cell, so that a grid's entries can be found without touching its cells,
    // which may already be gone.
    const TileGrid* grid;
  };
  using Cells = std::map<Key, Entry>;

  static CellRegistry& Instance();

  // Every cell of the grid; a position already present keeps its cell.
  void AddGrid(TileGrid& grid);
  // The entries of that grid only; positions it held go to the other grids that have them. The
  // grid's cells are not touched, so they may already be gone.
  void RemoveGrid(const TileGrid* grid);
  void Clear() {
    cells.clear();
    grids.clear();
  }

  // Null when no cell has that position.
  Tile* Find(std::int32_t column, std::int32_t row) const;
  std::size_t Count() const { return cells.size(); }
  Cells::const_iterator begin() const { return cells.begin(); }
  Cells::const_iterator end() const { return cells.end(); }

 private:
  CellRegistry() = default;

  Cells cells;
  // The grids entered, in order; each is alive until it is removed.
  std::vector<TileGrid*> grids;
};

}  // namespace ComponentManagers
