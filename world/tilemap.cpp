/*
 * Holds a level's tile grid, built either from a tilemap file named in the description or by size
 * from its keys, and ties it to the engine. Load and Override build a fresh grid and hand it to
 * ReplaceGrid, which swaps it in the cell registry (only once Init has set indexed) and, through
 * RenewCellHolders, clears the draw queues and moves every live occupant of this map onto the new
 * cells. Cell and world coordinates come from the owner's transform: its scale spans the whole map
 * and its position is the map's centre, with row 0 at the top. Copies re-encode everything from a
 * copied grid; moves carry the grid pointer over. The manager advances each grid's statuses once
 * per frame.
 */
#include "world/tilemap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/saved_members.h"
#include "components/transform.h"
#include "core/constants.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "core/time_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "world/cell_holders.h"
#include "world/cell_registry.h"
#include "world/tile_occupant.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ReadByOwner;
using EngineManagers::Reflected;
using EngineManagers::SavedMembers;

// The sheets are divided by the tile size when drawn.
std::uint32_t UsableTileSize(const std::string& key, std::uint32_t size, std::uint32_t) {
  // Any nonzero size passes unchanged; the third argument is not consulted, so a zero always
  // becomes DEFAULT_TILE_PIXELS rather than some earlier value.
  if (size > 0) return size;
  Diagnostics::Error("Tilemap_C") << "Tilemap_C: " << key << " 0 is not above 0; using " << DEFAULT_TILE_PIXELS;
  return DEFAULT_TILE_PIXELS;
}

// The tile sizes are read from the description only for a map by size; a map from a file takes
// them from the file, which the component reads itself.
const SavedMembers<Tilemap_C>& TilemapMembers() {
  // Built once on first call; registration, reading, copying and writing all use this same list,
  // so adding a member here covers all four.
  static const SavedMembers<Tilemap_C> members = {
      Reflected<&Tilemap_C::_tileSizeX>("_tileSizeX", DEFAULT_TILE_PIXELS, UsableTileSize),
      Reflected<&Tilemap_C::_tileSizeY>("_tileSizeY", DEFAULT_TILE_PIXELS, UsableTileSize),
      ReadByOwner<&Tilemap_C::_tilemapFile>("_tilemapFile"),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t TILEMAP_TYPE_ID = EngineManagers::RegisterComponentType<Tilemap_C>("Tilemap_C");
const bool TILEMAP_MEMBERS_REGISTERED = EngineManagers::RegisterSavedMembers(TilemapMembers());

const std::string DEFAULT_LAYER = "Default";
const std::string EVENT_SHEET = "EventIDSheet";
const std::string WIRE_SHEET = "wires";
const std::string IMAGE_EXTENSION = "png";

// A non-object description, such as the null value the default constructor passes, counts as
// having no keys, so it takes the by-size route.
bool HasKey(const Json::Value& description, const char* key) {
  return description.isObject() && description.isMember(key);
}

std::uint32_t RequestedCount(const Json::Value& description, const char* key, std::uint32_t fallback) {
  return ReadJsonUInt(description, key, fallback);
}

}  // namespace

// Without the basic program in the graphics wrapper, no image lookup is attempted and default
// sprite info is returned, so a map can be built before rendering is set up.
SpriteInfo TilemapImage(const std::string& name) {
  if (EngineManagers::GraphicsWrapper_OpenGL::Instance().GetProgram(EngineManagers::PROGRAM_BASIC) == nullptr) {
    return DefaultSpriteInfo();
  }
  return RendererManager::Get().GetImageInfo(false, name, IMAGE_EXTENSION);
}

Tilemap_C::Tilemap_C() : Tilemap_C(Json::Value()) {}

// Load builds the grid and encodes the texels, after the event and wire images are in place.
Tilemap_C::Tilemap_C(const Json::Value& json) {
  LoadImages();
  Load(json);
}

Tilemap_C::Tilemap_C(const Tilemap_C& other) : ReflectedComponent(other) { CopyFrom(other); }

Tilemap_C& Tilemap_C::operator=(const Tilemap_C& other) {
  if (this == &other) return *this;
  // The old grid leaves the registry before CopyFrom replaces it; the registry never learns of the
  // copy's grid until its Init.
  if (indexed && grid) CellRegistry::Instance().RemoveGrid(grid.get());
  ReflectedComponent::operator=(other);
  CopyFrom(other);
  return *this;
}

Tilemap_C::Tilemap_C(Tilemap_C&& other) noexcept : ReflectedComponent(other) { MoveFrom(other); }

Tilemap_C& Tilemap_C::operator=(Tilemap_C&& other) noexcept {
  if (this == &other) return *this;
  if (indexed && grid) CellRegistry::Instance().RemoveGrid(grid.get());
  ReflectedComponent::operator=(other);
  MoveFrom(other);
  return *this;
}

// Only a grid this map registered is removed; an unindexed or gridless map leaves the registry
// alone.
Tilemap_C::~Tilemap_C() {
  if (indexed && grid) CellRegistry::Instance().RemoveGrid(grid.get());
}

void Tilemap_C::CopyFrom(const Tilemap_C& other) {
  showCollision = other.showCollision;
  showEvents = other.showEvents;
  // A deep copy, so the two maps never share cells; a null source grid stays null.
  grid = other.grid ? std::make_unique<TileGrid>(*other.grid) : nullptr;
  EngineManagers::CopySavedMembers(TilemapMembers(), *this, other);
  info = other.info;
  eventImage = other.eventImage;
  wireImage = other.wireImage;
  shownWires = other.shownWires;
  // The copied grid is new to the registry, so the copy counts as unregistered until Init adds it.
  indexed = false;
  // Points the new grid's owner and callbacks at this map, not at the source.
  InstallListeners();
  // The queues point into the source's grid: everything is encoded afresh instead.
  FillTexels();
}

void Tilemap_C::MoveFrom(Tilemap_C& other) {
  showCollision = other.showCollision;
  showEvents = other.showEvents;
  // The grid itself does not move, so every pointer to its cells stays good.
  grid = std::move(other.grid);
  EngineManagers::CopySavedMembers(TilemapMembers(), *this, other);
  info = std::move(other.info);
  tileTexels = std::move(other.tileTexels);
  propTexels = std::move(other.propTexels);
  tintTexels = std::move(other.tintTexels);
  tileQueue = std::move(other.tileQueue);
  propQueue = std::move(other.propQueue);
  tintQueue = std::move(other.tintQueue);
  queuedLayers = std::move(other.queuedLayers);
  eventImage = std::move(other.eventImage);
  wireImage = std::move(other.wireImage);
  shownWires = std::move(other.shownWires);
  // std::exchange leaves the source with zero marks and versions and empty shown-cell sets,
  // matching its now empty texels and queues.
  tileMark = std::exchange(other.tileMark, 0);
  propMark = std::exchange(other.propMark, 0);
  tintMark = std::exchange(other.tintMark, 0);
  tilesVersion = std::exchange(other.tilesVersion, 0);
  propsVersion = std::exchange(other.propsVersion, 0);
  shownTiles = std::exchange(other.shownTiles, ShownCells());
  shownProps = std::exchange(other.shownProps, ShownCells());
  // Registration travels with the grid; the source, left without grid and unindexed, removes
  // nothing from the registry when destroyed.
  indexed = std::exchange(other.indexed, false);
  // Until this runs, the moved grid's owner still points at the source.
  if (grid) InstallListeners();
}

void Tilemap_C::LoadImages() {
  eventImage = TilemapImage(EVENT_SHEET);
  wireImage = TilemapImage(WIRE_SHEET);
}

// The grid reports cell changes and rebuilds through these; it must run again whenever the grid or
// this map's address changes, as every constructor, assignment and grid swap here does.
void Tilemap_C::InstallListeners() {
  if (!grid) return;
  grid->owner = this;
  grid->onTileChanged = &Tilemap_C::OnTileChanged;
  grid->onRebuilt = &Tilemap_C::OnGridRebuilt;
}

const Transform_C* Tilemap_C::Placement() const {
  return owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
}

// TileGrid reads the file in its constructor; the tile sizes then come from the file's properties,
// replacing any sizes in the description.
std::unique_ptr<TileGrid> Tilemap_C::GridFromFile(const Json::Value& json) {
  const std::string file = ReadJsonString(json, "_tilemapFile", "");
  std::unique_ptr<TileGrid> fresh = std::make_unique<TileGrid>(file);
  _tilemapFile = file;
  info = fresh->info;
  _tileSizeX = static_cast<std::uint32_t>(info.XTileSize);
  _tileSizeY = static_cast<std::uint32_t>(info.YTileSize);
  return fresh;
}

void Tilemap_C::Load(const Json::Value& json) {
  description = json;
  std::unique_ptr<TileGrid> fresh;
  if (HasKey(json, "_tilemapFile")) {
    fresh = GridFromFile(json);
  } else {
    // Sheet names are read only for a map by size; a file-based grid's info already carries them.
    info.ImageSheet = ReadJsonString(json, "_imageSheet", DEFAULT_TILE_SHEET);
    info.BackgroundSheet = ReadJsonString(json, "_propsSheet", DEFAULT_PROPS_SHEET);
    EngineManagers::ReadSavedMembers(TilemapMembers(), *this, json, false);
    info.XTileSize = static_cast<std::int32_t>(_tileSizeX);
    info.YTileSize = static_cast<std::int32_t>(_tileSizeY);
    // Missing TileNumX or TileNumY give 0, so a description without them yields a 0 x 0 grid.
    fresh = std::make_unique<TileGrid>(RequestedCount(json, "TileNumX", 0), RequestedCount(json, "TileNumY", 0),
                                       ReadJsonString(json, "TilemapName", ""));
  }
  ReplaceGrid(std::move(fresh));
  FillTexels();
}

// Unlike Load, every missing key keeps the current value: for example, an override naming only
// TileNumX keeps the present row count, name and sheets.
void Tilemap_C::Override(const Json::Value& json) {
  overrides = json;
  std::unique_ptr<TileGrid> fresh;
  if (HasKey(json, "_tilemapFile")) {
    fresh = GridFromFile(json);
  } else {
    // The keys of the sheets and the grid are read before anything changes, the tile sizes last:
    // a member of the wrong type throws.
    const std::string imageSheet = ReadJsonString(json, "_imageSheet", info.ImageSheet);
    const std::string propsSheet = ReadJsonString(json, "_propsSheet", info.BackgroundSheet);
    const std::uint32_t columns = RequestedCount(json, "TileNumX", grid ? grid->width : 0);
    const std::uint32_t rows = RequestedCount(json, "TileNumY", grid ? grid->height : 0);
    const std::string mapName = ReadJsonString(json, "TilemapName", grid ? grid->name : "");
    EngineManagers::ReadSavedMembers(TilemapMembers(), *this, json, true);
    info.ImageSheet = imageSheet;
    info.BackgroundSheet = propsSheet;
    info.XTileSize = static_cast<std::int32_t>(_tileSizeX);
    info.YTileSize = static_cast<std::int32_t>(_tileSizeY);
    fresh = std::make_unique<TileGrid>(columns, rows, mapName);
  }
  ReplaceGrid(std::move(fresh));
  // Only an object in use refreshes its layers; depths apply only to layers added here, since
  // existing layers just take the new image.
  if (inUse) SetUpLayers(0, -2, -300);
  shownWires.clear();
  FillTexels();
}

// A file-based map saves only its file name: sheets, tile sizes and dimensions come back from the
// file on load.
void Tilemap_C::Save(Json::Value& json) {
  if (!_tilemapFile.empty()) {
    WriteJsonString(json, "_tilemapFile", _tilemapFile);
    return;
  }
  WriteJsonString(json, "_imageSheet", info.ImageSheet);
  WriteJsonString(json, "_propsSheet", info.BackgroundSheet);
  EngineManagers::WriteSavedMembers(TilemapMembers(), *this, json);
  WriteJsonUInt(json, "TileNumX", grid ? grid->width : 0);
  WriteJsonUInt(json, "TileNumY", grid ? grid->height : 0);
  WriteJsonString(json, "TilemapName", grid ? grid->name : "");
}

void Tilemap_C::OnCreate() {
  showCollision = false;
  showEvents = false;
  LoadImages();
}

void Tilemap_C::Init(EngineManagers::GameObject*) {
  // indexed records whether the registry holds this grid; every later removal and ReplaceGrid's
  // re-add follow it, and the check avoids adding the same grid twice.
  if (grid && !indexed) CellRegistry::Instance().AddGrid(*grid);
  indexed = grid != nullptr;
  // Tiles draw in front of wires, which draw in front of props, by these depths.
  SetUpLayers(10, -2, -5);
  AttachDrawCallbacks();
  FillTexels();
  InstallListeners();
}

void Tilemap_C::Shutdown() {
  if (indexed && grid) CellRegistry::Instance().RemoveGrid(grid.get());
  indexed = false;
  // Occupants let go of the cells before they are freed.
  std::unique_ptr<TileGrid> old = std::move(grid);
  // With grid now null, each occupant of this map finds no map, leaves its cells and takes no new
  // ones, before the cells are freed on the next line.
  RenewCellHolders();
  old.reset();
  // A renderer that outlives the map must not call into its released slot.
  if (Renderer_C* renderer = owner == nullptr ? nullptr : owner->GetComponent<Renderer_C>()) {
    for (const std::string& layerName : {TILES_LAYER, WIRES_LAYER, PROPS_LAYER}) {
      if (!renderer->HasLayer(layerName)) continue;
      renderer->SetLayerDrawCallback(DEFAULT_LAYER_PROGRAM, nullptr, {}, layerName);
      renderer->HideLayer(layerName);
    }
  }
  // The texels are released; the now gridless map has nothing left to draw.
  tileTexels.clear();
  propTexels.clear();
  tintTexels.clear();
}

void Tilemap_C::ReplaceGrid(std::unique_ptr<TileGrid> fresh) {
  CellRegistry& registry = CellRegistry::Instance();
  // The registry holds the old grid's address, so it must be removed before the unique_ptr frees
  // it.
  if (indexed && grid) registry.RemoveGrid(grid.get());
  grid = std::move(fresh);
  InstallListeners();
  // A map not yet initialised gets its new grid registered later by Init, not here.
  if (indexed && grid) registry.AddGrid(*grid);
  RenewCellHolders();
}

// Called by the grid itself after it rebuilt its cells in place: the grid object is the same, so
// its registry entry is refreshed by removing and re-adding it.
void Tilemap_C::OnGridRebuilt(Tilemap_C* map) {
  if (map == nullptr || !map->grid) return;
  if (map->indexed) {
    CellRegistry::Instance().RemoveGrid(map->grid.get());
    CellRegistry::Instance().AddGrid(*map->grid);
  }
  map->RenewCellHolders();
  map->FillTexels();
}

void Tilemap_C::RenewCellHolders() {
  tileQueue.clear();
  propQueue.clear();
  tintQueue.clear();
  // One zero per cell: no cell is queued on any layer; a gridless map gets an empty vector.
  queuedLayers.assign(grid ? grid->CellCount() : 0, 0);
  // The new cells show no wire yet.
  shownWires.clear();
  // Outside play nothing holds these cells, so only an object in use moves its occupants and
  // announces the replacement.
  if (owner == nullptr || !owner->inUse) return;
  TileOccupantManager* occupants =
      EngineManagers::ComponentSystemManager::Instance().GetComponentManager<TileOccupantManager>();
  if (occupants != nullptr) {
    for (int i = 0; i < occupants->components.Used(); ++i) {
      TileOccupant_C& occupant = occupants->components.At(i);
      // Only occupants bound to this map's object; occupants of other maps keep their cells.
      if (occupant.IsLive() && occupant.tileMap == owner->handle) occupant.PlaceOnNewCells();
    }
  }
  NotifyCellsReplaced(*this);
}

void Tilemap_C::SetUpLayers(std::int32_t tileDepth, std::int32_t wireDepth, std::int32_t propDepth) {
  Renderer_C* renderer = owner == nullptr ? nullptr : owner->GetComponent<Renderer_C>();
  if (renderer == nullptr) return;
  // The tiles and wires layers both draw from the image sheet, the props layer from the background
  // sheet.
  const std::pair<const std::string*, std::pair<const std::string*, std::int32_t>> layers[] = {
      {&TILES_LAYER, {&info.ImageSheet, tileDepth}},
      {&WIRES_LAYER, {&info.ImageSheet, wireDepth}},
      {&PROPS_LAYER, {&info.BackgroundSheet, propDepth}}};
  for (const auto& [layerName, setting] : layers) {
    const SpriteInfo image = TilemapImage(*setting.first);
    if (renderer->HasLayer(*layerName)) {
      renderer->SetLayerImage(image, *layerName);
    } else {
      renderer->AddLayer(*layerName, image, setting.second);
    }
  }
  // A renderer without "Default" would hide its first layer instead.
  if (renderer->HasLayer(DEFAULT_LAYER)) renderer->HideLayer(DEFAULT_LAYER);
}

// The lambda captures nothing, so it passes as a plain function; this map is its context and the
// callback stays tied to this address until Shutdown clears it.
void Tilemap_C::AttachDrawCallbacks() {
  Renderer_C* renderer = owner == nullptr ? nullptr : owner->GetComponent<Renderer_C>();
  if (renderer == nullptr) return;
  for (const std::string& layerName : {TILES_LAYER, WIRES_LAYER, PROPS_LAYER}) {
    // A missing name would address the renderer's first layer.
    if (!renderer->HasLayer(layerName)) continue;
    renderer->SetLayerDrawCallback(
        EngineManagers::PROGRAM_TILEMAP, this,
        [](void* context, RenderLayer& layer) { static_cast<Tilemap_C*>(context)->DrawLayer(layer); }, layerName);
  }
}

// The transform's x scale is the map's full width, spread over its columns: scale 640 over 20
// columns gives 32. Without a transform the width is 0; with no columns the division is by zero.
float Tilemap_C::TileWidth() const {
  const Transform_C* transform = Placement();
  const float scale = transform == nullptr ? 0.0f : transform->_scale.x;
  return scale / static_cast<float>(grid ? grid->width : 0);
}

float Tilemap_C::TileHeight() const {
  const Transform_C* transform = Placement();
  const float scale = transform == nullptr ? 0.0f : transform->_scale.y;
  return scale / static_cast<float>(grid ? grid->height : 0);
}

// Example: position (0, 0), scale (640, 480), a 20 x 15 grid of 32 x 32 cells. Cell (0, 0) gives x
// = 16 - 320 = -304 and y = 14 * 32 + 16 - 240 = 224: the top-left cell, since row 0 is the
// highest.
L_Math::Vector2D Tilemap_C::TileToWorld(int column, int row) const {
  const Transform_C* transform = Placement();
  const L_Math::Vector2D position = transform == nullptr ? L_Math::Vector2D{} : transform->_position;
  const L_Math::Vector2D scale = transform == nullptr ? L_Math::Vector2D{} : transform->_scale;
  const float rows = static_cast<float>(grid ? grid->height : 0);
  const float tileW = TileWidth();
  const float tileH = TileHeight();
  return {(tileW * 0.5f + tileW * static_cast<float>(column)) - scale.x * 0.5f + position.x,
          ((rows - 1.0f - static_cast<float>(row)) * tileH + tileH * 0.5f) - scale.y * 0.5f + position.y};
}

namespace {

// The cell index along one axis: -1 unless the point lies strictly inside the map. NaN fails
// every comparison and lands on -1 too.
int AxisCell(float offset, float extent, float cellSize, float count) {
  // A negative extent, as on a mirrored map, fails this test for every offset, so every point gets
  // -1.
  if (!(extent * 0.5f > offset && offset > extent * -0.5f)) return -1;
  // Example: offset -304, cell size 32, 20 cells gives v = -9.5 + 10 = 0.5, which floors to cell
  // 0.
  const float v = offset / cellSize + count * 0.5f;
  // Catches float rounding that pushes a point just inside the edge onto index count.
  if (!(v >= 0.0f && v < count)) return -1;
  return static_cast<int>(std::floor(v));
}

}  // namespace

int Tilemap_C::WorldToTileX(float x) const {
  const Transform_C* transform = Placement();
  if (transform == nullptr || !grid) return -1;
  return AxisCell(x - transform->_position.x, transform->_scale.x, TileWidth(), static_cast<float>(grid->width));
}

int Tilemap_C::WorldToTileY(float y) const {
  const Transform_C* transform = Placement();
  if (transform == nullptr || !grid) return -1;
  const int cell = AxisCell(y - transform->_position.y, transform->_scale.y, TileHeight(),
                            static_cast<float>(grid->height));
  // AxisCell counts from the bottom; rows count from the top, so in 15 rows bottom index 0 becomes
  // row 14.
  return cell == -1 ? -1 : static_cast<int>(grid->height) - cell - 1;
}

Tile* Tilemap_C::GetTileAt(float x, float y) const {
  const int column = WorldToTileX(x);
  if (column == -1) return nullptr;
  const int row = WorldToTileY(y);
  if (row == -1) return nullptr;
  return grid->TileAt(column, row);
}

// Off the map an axis stays at -1 and returns -0.5. On the map a point at a cell's centre returns
// column + 0.5; y is subtracted because world y grows upward while rows grow downward.
L_Math::Vector2D Tilemap_C::WorldToTileFrac(float x, float y) const {
  const int column = WorldToTileX(x);
  const int row = WorldToTileY(y);
  float fx = static_cast<float>(column);
  float fy = static_cast<float>(row);
  const L_Math::Vector2D centre = TileToWorld(column, row);
  if (fx >= 0.0f) fx += (x - centre.x) / TileWidth();
  if (fy >= 0.0f) fy -= (y - centre.y) / TileHeight();
  return {fx + 0.5f, fy + 0.5f};
}

// The block spans columns column to column + w - 1 and rows row - h + 1 up to row, so row is its
// bottom row. 64-bit sums keep a huge w or h from overflowing; a negative w or h spans the other
// way after the swaps.
void Tilemap_C::TilesInRect(std::vector<Tile*>& list, int column, int row, int w, int h) const {
  list.clear();
  if (!grid || grid->width == 0 || grid->height == 0) return;
  const std::int64_t lastColumn = std::int64_t{grid->width} - 1;
  const std::int64_t lastRow = std::int64_t{grid->height} - 1;
  std::int64_t c1 = column;
  std::int64_t c2 = std::clamp<std::int64_t>(std::int64_t{column} + w - 1, 0, lastColumn);
  std::int64_t rLow = row;
  std::int64_t rHigh = std::clamp<std::int64_t>(std::int64_t{row} - h + 1, 0, lastRow);
  if (c1 > c2) std::swap(c1, c2);
  if (rHigh > rLow) std::swap(rHigh, rLow);
  // Only the part of the block on the grid can add cells.
  for (std::int64_t r = std::max<std::int64_t>(rHigh, 0); r <= std::min(rLow, lastRow); ++r) {
    for (std::int64_t c = std::max<std::int64_t>(c1, 0); c <= std::min(c2, lastColumn); ++c) {
      list.push_back(grid->TileAt(c, r));
    }
  }
}

// The margins move each edge inward before it is turned into a cell.
std::vector<Tile*> Tilemap_C::TilesInWorldRect(float left, float lowY, float right, float highY, float marginX,
                                               float marginY) const {
  std::vector<Tile*> result;
  if (!grid || grid->width == 0 || grid->height == 0) return result;
  const int lastColumn = static_cast<int>(grid->width) - 1;
  const int lastRow = static_cast<int>(grid->height) - 1;
  // An edge that falls off the map or on its border becomes the map's first or last column or row.
  int c1 = WorldToTileX(left + marginX);
  if (c1 == -1) c1 = 0;
  int c2 = WorldToTileX(right - marginX);
  if (c2 == -1) c2 = lastColumn;
  int rBottom = WorldToTileY(lowY + marginY);
  if (rBottom == -1) rBottom = lastRow;
  int rTop = WorldToTileY(highY - marginY);
  if (rTop == -1) rTop = 0;
  for (int r = rTop; r <= rBottom; ++r) {
    for (int c = c1; c <= c2; ++c) {
      if (Tile* tile = grid->TileAt(c, r)) result.push_back(tile);
    }
  }
  return result;
}

TilemapManager::TilemapManager(std::string typeName)
    : ComponentManager_Base<Tilemap_C>(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}

void TilemapManager::OnUpdate() {
  // Scaled frame time, so status timers follow the game's time scale.
  const double dt = EngineManagers::TimeManager::Instance().scaledFrameTime;
  for (int i = 0; i < components.Used(); ++i) {
    Tilemap_C& map = components.At(i);
    // Only live maps that have a grid are advanced, in pool order.
    if (map.IsLive() && map.grid) map.grid->UpdateStatuses(dt);
  }
}

}  // namespace ComponentManagers
