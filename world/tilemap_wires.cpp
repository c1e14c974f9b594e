/*
 * Keeps a display count on each tile for the wire networks shown on a tile map, and answers which
 * networks pass under an object and which objects stand on a network. ShowWireNetwork and
 * HideWireNetwork add or subtract one on every tile in a network's point list. shownWires records
 * which networks are counted, so a network is counted at most once and can only be uncounted after
 * it was shown. FillWireTexels paints the tiles of the shown networks into the wire texture. An
 * index of -1 means all networks.
 */
#include <algorithm>

#include "components/component_system_manager.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"
#include "world/tilemap_texels.h"

// The wires of a tile map: which are on display, and who stands on them.

namespace ComponentManagers {

namespace {

// step is +1 or -1, and points outside the grid are skipped. Counts are used rather than flags, so
// a tile shared by two shown networks stays displayed until both are hidden.
void CountWire(TileGrid& grid, int wire, int step) {
  for (const L_Math::IVector2D& point : grid.wires[static_cast<std::size_t>(wire)]) {
    if (Tile* tile = grid.TileAt(point.x, point.y)) tile->wireDisplayCount += step;
  }
}

bool IsWire(const TileGrid& grid, int n) { return n >= 0 && static_cast<std::size_t>(n) < grid.wires.size(); }

}  // namespace

void Tilemap_C::ShowWireNetwork(int n) {
  if (!grid) return;
  // Hiding everything first means the loop below cannot count a network twice; afterwards every
  // network is listed exactly once.
  if (n == -1) {
    HideWireNetwork(-1);
    for (int i = 0; static_cast<std::size_t>(i) < grid->wires.size(); ++i) {
      shownWires.push_back(i);
      CountWire(*grid, i, 1);
    }
    return;
  }
  // Unknown indices and networks already shown are ignored, which keeps each network's
  // contribution to a tile's count at one.
  if (!IsWire(*grid, n) || std::find(shownWires.begin(), shownWires.end(), n) != shownWires.end()) return;
  shownWires.push_back(n);
  CountWire(*grid, n, 1);
}

void Tilemap_C::HideWireNetwork(int n) {
  if (!grid) return;
  if (n == -1) {
    // Listed indices that no longer name a network are dropped from the list without touching any
    // counts.
    for (int shown : shownWires) {
      if (IsWire(*grid, shown)) CountWire(*grid, shown, -1);
    }
    shownWires.clear();
    return;
  }
  const auto shown = std::find(shownWires.begin(), shownWires.end(), n);
  // Hiding a network that is not shown does nothing, so a count never goes below what showing
  // added.
  if (!IsWire(*grid, n) || shown == shownWires.end()) return;
  CountWire(*grid, n, -1);
  shownWires.erase(shown);
}

// Matches the occupant's tile coordinates against every point of every network. The result is
// empty when the object, its TileOccupant_C, its tile or the grid is missing.
std::vector<int> Tilemap_C::WireNetworksUnder(EngineManagers::ObjectHandle object) {
  std::vector<int> result;
  EngineManagers::GameObject* standing = EngineManagers::ComponentSystemManager::Instance().GetObject(object);
  TileOccupant_C* occupant = standing == nullptr ? nullptr : standing->GetComponent<TileOccupant_C>();
  const Tile* cell = occupant == nullptr ? nullptr : occupant->GetTile();
  if (cell == nullptr || !grid) return result;
  for (std::size_t i = 0; i < grid->wires.size(); ++i) {
    const std::vector<L_Math::IVector2D>& points = grid->wires[i];
    const bool through = std::any_of(points.begin(), points.end(), [&](const L_Math::IVector2D& point) {
      return point.x == cell->x && point.y == cell->y;
    });
    if (through) result.push_back(static_cast<int>(i));
  }
  return result;
}

std::vector<EngineManagers::ObjectHandle> Tilemap_C::ObjectsOnWireNetwork(int n) {
  std::vector<EngineManagers::ObjectHandle> result;
  if (!grid || !IsWire(*grid, n)) return result;
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  for (const L_Math::IVector2D& point : grid->wires[static_cast<std::size_t>(n)]) {
    Tile* tile = grid->TileAt(point.x, point.y);
    if (tile == nullptr) continue;
    for (const EngineManagers::ObjectHandle& handle : grid->OccupantsOf(*tile)) {
      // Lists keep the handles of destroyed objects.
      if (!system.IsValid(handle)) continue;
      TileOccupant_C* occupant = system.GetObject(handle)->GetComponent<TileOccupant_C>();
      // Occupants whose current cell is not this point are skipped. The find keeps each handle
      // once even when it turns up under several points.
      if (occupant == nullptr || occupant->_curr.x != point.x || occupant->_curr.y != point.y) continue;
      if (std::find(result.begin(), result.end(), handle) == result.end()) result.push_back(handle);
    }
  }
  return result;
}

// Every cell is zeroed first, so tiles off the shown networks stay all zero. A tile on two shown
// networks gets the same texel twice, since WireTexel depends only on the tile.
void Tilemap_C::FillWireTexels(std::vector<std::uint8_t>& buffer) const {
  const std::size_t count = grid ? grid->CellCount() : 0;
  buffer.assign(count * 4, 0);
  if (!grid) return;
  for (int shown : shownWires) {
    if (!IsWire(*grid, shown)) continue;
    for (const L_Math::IVector2D& point : grid->wires[static_cast<std::size_t>(shown)]) {
      if (const Tile* tile = grid->TileAt(point.x, point.y)) WriteTexel(buffer, CellIndex(*tile), WireTexel(*tile));
    }
  }
}

}  // namespace ComponentManagers
