#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "world/cell_registry.h"
#include "world/tile.h"
#include "world/tile_grid.h"

namespace BehaviorTest {

// A tile grid drawn as text, one string per row, row 0 at the top:
//   '.'  open            '#'  solid
//   'H'  ladder (climbable, open)        '='  climbable floor (solid)
//   'T'  stairs end under the upper end: climbable floor marked 21
//   '_'  stairs end under the lower end: solid floor marked 21
//   'D'  closed door cell (solid, marked 11)   'd'  open door cell (marked 11)
// Any other letter is an open cell that the test names (e.g. 'S' start, 'G' goal).
struct TileCode {
  std::uint8_t collision = 0;
  std::uint8_t event = 0;
};

inline TileCode CodeOf(char symbol) {
  switch (symbol) {
    case '#': return {1, 0};
    case 'H': return {2, 0};
    case '=': return {3, 0};
    case 'T': return {3, 21};
    case '_': return {1, 21};
    case 'D': return {1, 11};
    case 'd': return {0, 11};
    default: return {0, 0};
  }
}

// Writes the picture's codes into the grid's cells; the picture must have the grid's size.
inline void PaintTiles(ComponentManagers::TileGrid& grid, const std::vector<std::string>& picture) {
  for (std::uint32_t y = 0; y < grid.height && y < picture.size(); ++y) {
    for (std::uint32_t x = 0; x < grid.width && x < picture[y].size(); ++x) {
      ComponentManagers::Tile* tile = grid.TileAt(x, y);
      const TileCode code = CodeOf(picture[y][x]);
      tile->CollisionID = code.collision;
      tile->EventID = code.event;
    }
  }
}

// A grid drawn from a picture whose cells are in the cell registry while it lives.
class PictureGrid {
 public:
  explicit PictureGrid(std::vector<std::string> rows)
      : picture(std::move(rows)),
        grid(static_cast<std::uint32_t>(picture.empty() ? 0 : picture[0].size()),
             static_cast<std::uint32_t>(picture.size()), "Picture") {
    PaintTiles(grid, picture);
    ComponentManagers::CellRegistry::Instance().AddGrid(grid);
  }
  ~PictureGrid() { ComponentManagers::CellRegistry::Instance().RemoveGrid(&grid); }
  PictureGrid(const PictureGrid&) = delete;
  PictureGrid& operator=(const PictureGrid&) = delete;

  ComponentManagers::Tile* At(int x, int y) { return grid.TileAt(x, y); }
  // The first cell, row by row, drawn with that letter; null when there is none.
  ComponentManagers::Tile* Marked(char letter) {
    for (std::size_t y = 0; y < picture.size(); ++y) {
      const std::size_t x = picture[y].find(letter);
      if (x != std::string::npos) return At(static_cast<int>(x), static_cast<int>(y));
    }
    return nullptr;
  }

  std::vector<std::string> picture;
  ComponentManagers::TileGrid grid;
};

}  // namespace BehaviorTest
