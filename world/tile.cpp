/*
 * Keeps a cell's timed statuses and its place on the grid's statusTiles list. A cell joins the
 * list with its first status and leaves it when its last status is removed, so the grid's
 * per-frame update visits only cells that have statuses. A changed code goes through the grid's
 * NotifyTileChanged, while a status-driven image only triggers RedrawTile.
 */
#include "world/tile.h"

#include <algorithm>

#include "core/enum_types.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"

namespace ComponentManagers {

namespace {

// Every copy of the cell's pointer is removed, and the other listed cells keep their order.
void TakeOffStatusList(Tile& tile) {
  std::vector<Tile*>& listed = tile.grid->statusTiles;
  listed.erase(std::remove(listed.begin(), listed.end(), &tile), listed.end());
}

}  // namespace

void Tile::SetEventID(std::uint8_t code) {
  // An unchanged code neither counts a change nor notifies.
  if (code == EventID) return;
  EventID = code;
  grid->NotifyTileChanged(this, TILE_LAYER_TILES);
  grid->NotifyTileChanged(this, TILE_LAYER_PROPS);
}

bool Tile::HasStatus(const EnumValue& status) const {
  if (status == TILE_STATUS_NONE) return !statuses.empty();
  return std::any_of(statuses.begin(), statuses.end(),
                     [&](const TileStatusEntry& entry) { return entry.status == status; });
}

TileStatusEntry* Tile::FindStatus(const EnumValue& status) {
  for (TileStatusEntry& entry : statuses) {
    if (entry.status == status) return &entry;
  }
  return nullptr;
}

void Tile::AddStatus(const TileStatusEntry& entry, bool overwrite) {
  if (TileStatusEntry* existing = FindStatus(entry.status)) {
    // If the existing entry has 3 s left, a new entry with 5 s sets it to 5, and one with 2 s
    // keeps 3 unless overwrite is set. The existing duration is never changed.
    if (entry.timeLeft > existing->timeLeft || overwrite) existing->timeLeft = entry.timeLeft;
    return;
  }
  const bool first = statuses.empty();
  statuses.push_back(entry);
  if (first) grid->statusTiles.push_back(this);
}

void Tile::RemoveStatus(const EnumValue& status) {
  const auto removed = std::remove_if(statuses.begin(), statuses.end(),
                                      [&](const TileStatusEntry& entry) { return entry.status == status; });
  if (removed == statuses.end()) return;
  statuses.erase(removed, statuses.end());
  if (statuses.empty()) TakeOffStatusList(*this);
}

void Tile::ClearStatuses() {
  statuses.clear();
  TakeOffStatusList(*this);
}

void Tile::UpdateStatuses(double dt) {
  const float step = static_cast<float>(dt);
  for (TileStatusEntry& entry : statuses) entry.timeLeft -= step;
  // This drops entries at 0 or below. An emptied cell stays on the grid's list until
  // TileGrid::UpdateStatuses drops it after this call.
  std::erase_if(statuses, [](const TileStatusEntry& entry) { return entry.timeLeft <= 0.0f; });
  if (statuses.empty()) {
    // A blasted floor keeps its image for good.
    if (ImageID == BLAST_IMAGE_ID) return;
    ImageID = baseImageID;
  } else {
    // Only the first remaining entry picks the image: water added before oil shows water.
    const EnumValue& shown = statuses.front().status;
    if (shown == TILE_STATUS_OIL) {
      ImageID = OIL_IMAGE_ID;
    } else if (shown == TILE_STATUS_WATER) {
      ImageID = WATER_IMAGE_ID;
    } else {
      ImageID = baseImageID;
    }
  }
  // This redraws on every update, even when the image did not change.
  grid->RedrawTile(this, TILE_LAYER_TILES);
}

void Tile::LinkNeighbours() {
  left = grid->TileAt(x - 1, y);
  right = grid->TileAt(x + 1, y);
  up = grid->TileAt(x, y - 1);
  down = grid->TileAt(x, y + 1);
}

}  // namespace ComponentManagers
