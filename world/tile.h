#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/enum_registry.h"

namespace ComponentManagers {

class TileGrid;

// One timed status of a cell (a TILE_STATUS value).
struct TileStatusEntry {
  EnumValue status;
  // Seconds; the entry ends when this reaches 0 or below.
  float timeLeft = 0.0f;
  // Seconds the entry was created with; kept for its creators, never read by the grid.
  float duration = 0.0f;
};

// One cell of a tile grid. Cells live in their grid's storage and never move while the grid keeps
// them; every other holder keeps a plain pointer.
struct Tile {
  Tile(TileGrid* owner, std::int32_t column, std::int32_t row) : grid(owner), x(column), y(row) {}

  // Stores a different code and tells the grid's listener (tiles layer, then props layer).
  void SetEventID(std::uint8_t code);
  // For TILE_STATUS NONE: whether the cell has any status.
  bool HasStatus(const EnumValue& status) const;
  TileStatusEntry* FindStatus(const EnumValue& status);
  // An existing entry of that status only takes a longer time, or any time with overwrite; a new
  // one is appended and, being the cell's first, puts the cell on the grid's status list.
  void AddStatus(const TileStatusEntry& entry, bool overwrite);
  // The others keep their order; the last one leaving takes the cell off the status list.
  void RemoveStatus(const EnumValue& status);
  void ClearStatuses();
  // One frame: counts the entries down, drops the ended ones and shows the first one left.
  void UpdateStatuses(double dt);
  void LinkNeighbours();

  TileGrid* grid;
  std::int32_t x;
  // Row 0 is the top row.
  std::int32_t y;
  Tile* left = nullptr;
  Tile* right = nullptr;
  // Row y - 1 and row y + 1.
  Tile* up = nullptr;
  Tile* down = nullptr;
  // At most one entry per status, in the order they were added.
  std::vector<TileStatusEntry> statuses;
  // Bit 3 marks a cell that lights a dark area.
  std::uint32_t flags = 0;
  // Index in the tile sheet; -1 for none.
  std::int32_t ImageID = -1;
  // Index in the props sheet; -1 for none.
  std::int32_t BackID = -1;
  // Bit 0: solid floor; bit 1: stairs passage.
  std::uint8_t CollisionID = 0;
  // Markers read by items: 11 door, 21 under a stairs end, 60 guard spawn.
  std::uint8_t EventID = 0;
  // How many shown wires pass through the cell (one per shown point).
  std::int32_t wireDisplayCount = 0;
  // The image the map gave the cell, shown again when its statuses end.
  std::int32_t baseImageID = -1;
  // R, G, B, A laid over the cell; drawn while A > 0.
  std::array<float, 4> tint{};
  // Scratch of the path search: where it came from, cost so far (10 per step), estimate.
  Tile* pathPrevious = nullptr;
  std::int32_t pathCost = 0;
  std::int32_t pathEstimate = 0;
};

}  // namespace ComponentManagers
