#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/diagnostics.h"
#include "core/vector2d.h"
#include "world/tile_limits.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ComponentManagers {

class TileGrid;

// The properties of one tile-map file.
struct TileMapFile {
  std::string name;
  // Pixel size of one tile in the sheets.
  std::int32_t XTileSize = DEFAULT_TILE_PIXELS;
  std::int32_t YTileSize = DEFAULT_TILE_PIXELS;
  // Tile sheet (tiles and wires layers) and props sheet (props layer).
  std::string ImageSheet = DEFAULT_TILE_SHEET;
  std::string BackgroundSheet = DEFAULT_PROPS_SHEET;
  // The objects file that goes with the map; the map's name when the file names none.
  std::string ObjectsFile;
};

// Reads the "tilemap" file of that name (searched within the folder, or the whole tree when the
// folder is empty) into the grid: size, cells and wires. The document's first element is the
// root, whatever comes before it. A file that cannot be found, read or parsed leaves the grid as
// it was (a new grid: empty) with one problem naming the file; sizes beyond the limits give a
// 0 x 0 map, and cells off the grid and image ids the texels cannot tell apart a problem each.
// The problems come back with the properties, in the order met, for the caller to pass on.
ReadResult<TileMapFile> ReadTileMapFile(TileGrid& grid, const std::string& folder, const std::string& name);

// One wire element: its "Size" points from the children "Elem0", "Elem1", ...; a missing point
// reads (0, 0). At most `budget` points are read; the result says whether the wire fitted.
bool ReadWireElement(const tinyxml2::XMLElement& element, std::vector<L_Math::IVector2D>& points,
                     std::int64_t budget = MAX_WIRE_POINTS);
// "(x,y)" from the element's text; (0, 0) without an element or text, 0 for a part not read.
L_Math::IVector2D ReadWirePoint(const tinyxml2::XMLElement* element);

}  // namespace ComponentManagers
