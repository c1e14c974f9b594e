#pragma once

namespace ComponentManagers {

class Tilemap_C;

// Holders of cell pointers other than the map's own occupants (units' paths and destinations, dark
// areas) let go of them here: a placed tile map calls every listener after it replaced or freed its
// cells, once its occupants stand on the new ones. The old cells are gone by then, so a listener
// must not touch the pointers it drops.
using CellsReplacedListener = void (*)(Tilemap_C& map);

// Each listener is entered once, however often it is added.
void AddCellsReplacedListener(CellsReplacedListener listener);
void RemoveCellsReplacedListener(CellsReplacedListener listener);
void NotifyCellsReplaced(Tilemap_C& map);

}  // namespace ComponentManagers
