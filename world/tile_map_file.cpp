/*
 * Reads a .tilemap XML file into a TileGrid and returns the file's properties. ReadMap finds the
 * file through the resource manager, reads it within MAX_TILEMAP_FILE_BYTES and parses it with
 * tinyxml2. It then walks the root's children in document order: Properties sizes and rebuilds the
 * grid, Tiles fills its cells, and Wires appends point lists within one shared point budget. Every
 * problem goes to Diagnostics, and the read either carries on or returns what it has so far.
 * ReadTileMapFile returns those reports together with the properties.
 */
#include "world/tile_map_file.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "platform/content_file.h"
#include "render/content_reading.h"
#include "world/tile_grid.h"

namespace ComponentManagers {

namespace {

const std::string WIRE_POINT_PREFIX = "Elem";

// Numbers read as the C library's "%d" and "%u" read them: leading blanks skipped, digits up to
// the first other character; text that does not begin with a number leaves the value alone.
// "%d" saturates at the ends of its range; "%u" takes a negative number modulo 2^32.
bool ScanInt(const char* text, std::int32_t& value) {
  // strtoll covers the long long range and the clamp then saturates to 32 bits, so "3000000000"
  // gives 2147483647.
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  if (end == text) return false;
  value = static_cast<std::int32_t>(std::clamp<long long>(number, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max()));
  return true;
}

bool ScanUnsigned(const char* text, std::uint32_t& value) {
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  if (end == text) return false;
  // "-1" becomes 4294967295, which the Size check in ReadWireElement then refuses against the
  // budget.
  value = static_cast<std::uint32_t>(number);
  return true;
}

template <typename T>
void ScanAttribute(const tinyxml2::XMLElement& element, const char* name, T& value) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return;
  // The target type picks the parser, so only std::uint32_t and std::int32_t targets compile.
  if constexpr (std::is_same_v<T, std::uint32_t>) {
    ScanUnsigned(text, value);
  } else {
    ScanInt(text, value);
  }
}

// The index of a point element's name: "Elem" followed by the decimal digits of the index as
// written for it (no sign, no leading zeros); -1 for any other name.
std::int64_t PointIndex(const char* elementName) {
  const std::string text = elementName;
  if (text.compare(0, WIRE_POINT_PREFIX.size(), WIRE_POINT_PREFIX) != 0) return -1;
  const std::string digits = text.substr(WIRE_POINT_PREFIX.size());
  // Ten digits is the limit, so stoll cannot overflow. "Elem007", "Elem" and "Elem-1" all give -1.
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::stoll(digits);
}

// Cells the reader met that the drawing cannot show faithfully, reported once per file.
struct ReadReport {
  // The count of off-grid Tile elements and the first position, so that one line reports them all.
  std::int64_t offGrid = 0;
  L_Math::IVector2D firstOffGrid;
};

void ReadProperties(const tinyxml2::XMLElement& element, TileGrid& grid, TileMapFile& result,
                    std::int32_t& columns, std::int32_t& rows, const std::string& path) {
  // A missing XTiles or YTiles keeps the caller's 0, which gives an empty map.
  ScanAttribute(element, "XTiles", columns);
  ScanAttribute(element, "YTiles", rows);
  if (!TileGridSizeAllowed(columns, rows)) {
    Diagnostics::Error("Tile map") << "Tile map: " << path << ": Properties XTiles " << columns << " x YTiles " << rows
                                   << " exceeds the limit of " << MAX_TILEMAP_SIDE << " per side and "
                                   << MAX_TILEMAP_CELLS << " cells; the map is 0 x 0";
    columns = 0;
    rows = 0;
  }
  // Every Properties element rebuilds the grid, which drops the cells and statuses read before it
  // and runs the rebuild listener.
  grid.width = static_cast<std::uint32_t>(columns);
  grid.height = static_cast<std::uint32_t>(rows);
  grid.Rebuild();
  // A missing attribute keeps the value result already holds, and that value is checked like one
  // that was read.
  for (auto [key, size] : {std::pair{"XTileSize", &result.XTileSize}, std::pair{"YTileSize", &result.YTileSize}}) {
    ScanAttribute(element, key, *size);
    // The drawing divides the sheets by the tile size.
    if (*size < 1) {
      Diagnostics::Error("Tile map") << "Tile map: " << path << ": Properties " << key << " " << *size
                                     << " is not above 0; using " << DEFAULT_TILE_PIXELS;
      *size = DEFAULT_TILE_PIXELS;
    }
  }
  for (auto [key, sheet] :
       {std::pair{"ImageSheet", &result.ImageSheet}, std::pair{"BackgroundSheet", &result.BackgroundSheet}}) {
    if (const char* text = element.Attribute(key)) {
      *sheet = text;
    } else {
      // A missing sheet keeps the name already in result, and the message says which name is used.
      Diagnostics::Error("Tile map") << "Tile map: " << path << ": Properties has no " << key << "; using " << *sheet;
    }
  }
  const char* objects = element.Attribute("ObjectsFile");
  // An absent or empty ObjectsFile falls back to the map's name.
  result.ObjectsFile = objects != nullptr && objects[0] != '\0' ? objects : result.name;
}

// Only the low 8 bits are kept, so 257 stores 1. A changed code counts twice in changes, once for
// each layer.
void StoreCode(TileGrid& grid, Tile& cell, std::uint8_t& field, std::uint32_t value) {
  const auto code = static_cast<std::uint8_t>(value);
  if (code == field) return;
  field = code;
  grid.NotifyTileChanged(&cell, TILE_LAYER_TILES);
  grid.NotifyTileChanged(&cell, TILE_LAYER_PROPS);
}

void ReadTile(const tinyxml2::XMLElement& element, TileGrid& grid, ReadReport& report) {
  // The -1 defaults put a Tile without X or Y off the grid, where it is counted instead of landing
  // on cell (0, 0).
  std::int32_t x = -1;
  std::int32_t y = -1;
  ScanAttribute(element, "X", x);
  ScanAttribute(element, "Y", y);
  Tile* cell = grid.TileAt(x, y);
  if (cell == nullptr) {
    if (report.offGrid++ == 0) report.firstOffGrid = {x, y};
    return;
  }
  // Image ids keep their full int range; ReportAliasedIds flags any outside -1..255 after the
  // whole read.
  ScanAttribute(element, "ImageID", cell->ImageID);
  ScanAttribute(element, "BackID", cell->BackID);
  std::uint32_t collision = 0;
  std::uint32_t event = 0;
  ScanAttribute(element, "CollisionID", collision);
  ScanAttribute(element, "EventID", event);
  StoreCode(grid, *cell, cell->CollisionID, collision);
  StoreCode(grid, *cell, cell->EventID, event);
  // The file's image becomes the one that statuses restore. A later Tile element for the same cell
  // overwrites both.
  cell->baseImageID = cell->ImageID;
}

void ReadTiles(const tinyxml2::XMLElement& element, TileGrid& grid, ReadReport& report) {
  // Without cells, every Tile would be counted as off-grid, so the element is passed over instead.
  if (grid.CellCount() == 0) return;
  // Every child counts as a row group whatever its name, and only its Tile children are read.
  for (const tinyxml2::XMLElement* group = element.FirstChildElement(); group != nullptr;
       group = group->NextSiblingElement()) {
    for (const tinyxml2::XMLElement* tile = group->FirstChildElement("Tile"); tile != nullptr;
         tile = tile->NextSiblingElement("Tile")) {
      ReadTile(*tile, grid, report);
    }
  }
}

void ReadWires(const tinyxml2::XMLElement& element, TileGrid& grid, const std::string& path) {
  // used counts the points kept so far, and each wire gets what is left. After 60000 points, a
  // wire of Size 6000 is refused with 5536 left.
  std::int64_t used = 0;
  for (const tinyxml2::XMLElement* wire = element.FirstChildElement(); wire != nullptr;
       wire = wire->NextSiblingElement()) {
    std::vector<L_Math::IVector2D> points;
    if (!ReadWireElement(*wire, points, MAX_WIRE_POINTS - used)) {
      Diagnostics::Error("Tile map") << "Tile map: " << path << ": wire " << grid.wires.size()
                                     << " would take the map past " << MAX_WIRE_POINTS
                                     << " wire points; it and the wires after it are passed over";
      return;
    }
    used += static_cast<std::int64_t>(points.size());
    grid.wires.push_back(std::move(points));
  }
}

// The texel keeps an image id modulo 256, so larger ids show another image.
void ReportAliasedIds(const TileGrid& grid, const std::string& path) {
  std::int64_t count = 0;
  const Tile* first = nullptr;
  for (const Tile& tile : grid.tiles) {
    // -1 is the "none" id, so it passes.
    const bool outside = tile.ImageID < -1 || tile.ImageID > 255 || tile.BackID < -1 || tile.BackID > 255;
    if (!outside) continue;
    if (count++ == 0) first = &tile;
  }
  if (first == nullptr) return;
  Diagnostics::Error("Tile map") << "Tile map: " << path << ": " << count
                                 << " cells have image ids outside -1..255 (first at (" << first->x << ", " << first->y
                                 << "): ImageID " << first->ImageID << ", BackID " << first->BackID
                                 << "); they are drawn as their id modulo 256";
}

TileMapFile ReadMap(TileGrid& grid, const std::string& folder, const std::string& name) {
  TileMapFile result;
  result.name = name;
  const ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(name, "tilemap", folder);
  // An id of 0 is treated as no such file.
  if (file.id == 0) {
    Diagnostics::Error("Tile map") << "Tile map: no file " << name << ".tilemap in "
                                   << (folder.empty() ? "the resources" : folder) << "; the map is empty";
    return result;
  }
  const std::string path = std::filesystem::path(ResourceFileFullPath(file)).lexically_normal().string();
  std::string text;
  std::string error;
  // The limit is the largest file the map bounds allow, so a larger file is refused before
  // parsing.
  if (!Platform::ReadContentFile(path, MAX_TILEMAP_FILE_BYTES, text, error)) {
    Diagnostics::Error("Tile map") << "Tile map: " << path << ": " << error << "; the map is empty";
    return result;
  }
  tinyxml2::XMLDocument document;
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    Diagnostics::Error("Tile map") << "Tile map: " << path << ": " << document.ErrorStr() << "; the map is empty";
    return result;
  }
  // Editors may write a declaration or a comment before the map's own element.
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  if (root == nullptr) {
    Diagnostics::Error("Tile map") << "Tile map: " << path << ": no element; the map is empty";
    return result;
  }
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  ReadReport report;
  // Elements are handled in document order, so Tiles only fill cells if a Properties came before
  // them. Other names are ignored.
  for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
       element = element->NextSiblingElement()) {
    const std::string elementName = element->Name();
    if (elementName == "Properties") {
      ReadProperties(*element, grid, result, columns, rows, path);
    } else if (elementName == "Tiles") {
      ReadTiles(*element, grid, report);
    } else if (elementName == "Wires") {
      ReadWires(*element, grid, path);
    }
  }
  if (report.offGrid > 0) {
    Diagnostics::Error("Tile map") << "Tile map: " << path << ": " << report.offGrid << " Tile elements lie off the "
                                   << grid.width << " x " << grid.height << " grid (first at (" << report.firstOffGrid.x
                                   << ", " << report.firstOffGrid.y << ")); skipped";
  }
  ReportAliasedIds(grid, path);
  return result;
}

}  // namespace

ReadResult<TileMapFile> ReadTileMapFile(TileGrid& grid, const std::string& folder, const std::string& name) {
  // The errors ReadMap raises come back as the result's problems, next to the TileMapFile in
  // value.
  return Diagnostics::Gathered([&] { return ReadMap(grid, folder, name); });
}

bool ReadWireElement(const tinyxml2::XMLElement& element, std::vector<L_Math::IVector2D>& points,
                     std::int64_t budget) {
  points.clear();
  std::uint32_t size = 0;
  ScanAttribute(element, "Size", size);
  // A Size over the remaining budget fails the wire before anything is allocated. A missing Size
  // gives an empty wire.
  if (static_cast<std::int64_t>(size) > budget) return false;
  // The first child named for each index, found in one pass over the children.
  std::vector<const tinyxml2::XMLElement*> found(size, nullptr);
  for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const std::int64_t index = PointIndex(child->Name());
    if (index >= 0 && index < static_cast<std::int64_t>(size) && found[static_cast<std::size_t>(index)] == nullptr) {
      found[static_cast<std::size_t>(index)] = child;
    }
  }
  points.reserve(size);
  // Points follow index order, not document order, so with children Elem1 then Elem0, point 0
  // comes from Elem0.
  for (const tinyxml2::XMLElement* point : found) points.push_back(ReadWirePoint(point));
  return true;
}

L_Math::IVector2D ReadWirePoint(const tinyxml2::XMLElement* element) {
  L_Math::IVector2D point;
  if (element == nullptr) return point;
  const char* text = ElementText(*element);
  if (text == nullptr) return point;
  // The text is read as a character, x, a character, y and a character, so "(12,7)" gives (12, 7).
  // The three characters are not checked.
  std::istringstream in(text);
  char open = 0;
  char comma = 0;
  char close = 0;
  in >> open >> point.x >> comma >> point.y >> close;
  return point;
}

}  // namespace ComponentManagers
