#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/vector2d.h"
#include "render/render_layer.h"
#include "render/sprite_info.h"
#include "world/tile_grid.h"
#include "world/tile_map_file.h"

namespace ComponentManagers {

class TilemapManager;
class Transform_C;

// Puts a tile map into a level: owns its grid (from a tile-map file or empty by size), draws it
// in the owner's render layers "Tilemap", "Wires" and "Props", ticks the cells' statuses and
// converts between tile and world positions. The map covers its object's transform: the
// position is the map's centre and the scale its size in world units.
// The render layers of a tile map: the cells, the wires over them and the props behind them.
inline const std::string TILES_LAYER = "Tilemap";
inline const std::string WIRES_LAYER = "Wires";
inline const std::string PROPS_LAYER = "Props";

class Tilemap_C : public EngineManagers::ReflectedComponent<Tilemap_C> {
 public:
  using Manager = TilemapManager;

  // A 0 x 0 map with the default sheets.
  Tilemap_C();
  explicit Tilemap_C(const Json::Value& description);
  // A deep copy of the grid; the copy listens to its own grid and is not yet in the cell registry.
  Tilemap_C(const Tilemap_C& other);
  Tilemap_C& operator=(const Tilemap_C& other);
  // Takes the grid over (with its place in the registry); the source is left without one.
  Tilemap_C(Tilemap_C&& other) noexcept;
  Tilemap_C& operator=(Tilemap_C&& other) noexcept;
  ~Tilemap_C() override;

  // Enters the cells in the registry and sets up the three layers of the owner's renderer.
  void Init(EngineManagers::GameObject* object) override;
  void OnCreate() override;
  // Takes this map's cells out of the registry and frees the grid.
  void Shutdown() override;
  // "_tilemapFile" present: the map of that file, nothing else read; otherwise a map by size
  // from "TileNumX", "TileNumY" and "TilemapName" with "_imageSheet", "_propsSheet",
  // "_tileSizeX" and "_tileSizeY".
  void Load(const Json::Value& description) override;
  // The same keys with the current values as defaults; replaces the grid. Holders of its cells
  // (registry, occupants, queues) are moved over to the new one.
  void Override(const Json::Value& description) override;
  // Only "_tilemapFile" for a map from a file.
  void Save(Json::Value& description) override;

  // World centre of a cell; positions off the map give points outside it.
  L_Math::Vector2D TileToWorld(int column, int row) const;
  // Column or row under a world coordinate; -1 on the map's edge and beyond.
  int WorldToTileX(float x) const;
  int WorldToTileY(float y) const;
  Tile* GetTileAt(float x, float y) const;
  // Cells from the map's left and top edges, fractions included; an axis off the map gives -0.5.
  L_Math::Vector2D WorldToTileFrac(float x, float y) const;
  // The cells of the w x h block whose bottom-left cell is (column, row), row by row from the top.
  void TilesInRect(std::vector<Tile*>& list, int column, int row, int w, int h) const;
  // The cells under a world rectangle shrunk by the margins; an edge off the map is taken as the
  // map's first or last column or row.
  std::vector<Tile*> TilesInWorldRect(float left, float lowY, float right, float highY, float marginX,
                                      float marginY) const;

  // The grid's change listener: queues the cell for its layer's texels.
  static void OnTileChanged(Tilemap_C* owner, Tile* tile, int layer);
  // The grid's rebuild listener: every cell pointer this map handed out is renewed.
  static void OnGridRebuilt(Tilemap_C* owner);
  // Encodes every cell into the three buffers.
  void FillTexels();
  // The draw callback of the three layers.
  void DrawLayer(RenderLayer& layer);

  // Shows wire n (each of its points raises its cell's display count), or every wire once for -1.
  void ShowWireNetwork(int n);
  // Undoes the show of wire n, or of every shown wire for -1.
  void HideWireNetwork(int n);
  // Ascending indices of the wires through the object's current cell.
  std::vector<int> WireNetworksUnder(EngineManagers::ObjectHandle object);
  // The live objects whose current cell is a point of wire n, each once, in point order.
  std::vector<EngineManagers::ObjectHandle> ObjectsOnWireNetwork(int n);
  // The shown wires' texels into a width x height buffer of RGBA texels.
  void FillWireTexels(std::vector<std::uint8_t>& buffer) const;

  // The cell size in world units: map scale over the cell count.
  float TileWidth() const;
  float TileHeight() const;

  // Display switches: the texels carry the collision and event codes.
  bool showCollision = false;
  bool showEvents = false;
  std::unique_ptr<TileGrid> grid;
  // Pixel size of a tile in the sheets.
  std::uint32_t _tileSizeX = 0;
  std::uint32_t _tileSizeY = 0;
  std::string _tilemapFile;
  // The sheets and tile size in use.
  TileMapFile info;
  // One RGBA texel per cell, index x + y * width.
  std::vector<std::uint8_t> tileTexels;
  std::vector<std::uint8_t> propTexels;
  std::vector<std::uint8_t> tintTexels;
  // Cells changed since their layer was last drawn; each is queued once until then.
  std::vector<Tile*> tileQueue;
  std::vector<Tile*> propQueue;
  std::vector<Tile*> tintQueue;
  SpriteInfo eventImage;
  SpriteInfo wireImage;
  // Wires on display, in the order shown.
  std::vector<int> shownWires;

 private:
  const Transform_C* Placement() const;
  // The grid of the file the description names; the sheets and the tile sizes are the file's.
  std::unique_ptr<TileGrid> GridFromFile(const Json::Value& description);
  void LoadImages();
  void InstallListeners();
  // Frees the old grid after taking its cells out of every holder, then enters the new one's.
  void ReplaceGrid(std::unique_ptr<TileGrid> fresh);
  // Holders of cell pointers let go of them: queues emptied, occupants placed again.
  void RenewCellHolders();
  // Adds the three layers at these depths when the renderer lacks "Tilemap", else gives the
  // existing ones their sheets; hides "Default".
  void SetUpLayers(std::int32_t tileDepth, std::int32_t wireDepth, std::int32_t propDepth);
  void AttachDrawCallbacks();
  void Enqueue(std::vector<Tile*>& queue, Tile* tile, int layer);
  // Re-encodes the queued cells into their layer's buffer; the queue keeps them for the upload.
  void EncodeQueued(const std::vector<Tile*>& queue, int layer);
  // Sends a layer's buffer to the program: only the queued cells while the texture still holds
  // this map's texels, else the whole buffer. Empties the queue.
  void UploadCells(std::vector<Tile*>& queue, const std::vector<std::uint8_t>& texels, std::uint64_t& mark,
                   int layer);
  std::size_t CellIndex(const Tile& tile) const;
  void CopyFrom(const Tilemap_C& other);
  void MoveFrom(Tilemap_C& other);

  // The cells' queued layers as bits (1 << layer), so a cell waits in a queue once.
  std::vector<std::uint8_t> queuedLayers;
  // Marks of what the tile-map program's textures hold, so unchanged texels are not uploaded again.
  std::uint64_t tileMark = 0;
  std::uint64_t propMark = 0;
  std::uint64_t tintMark = 0;
  // The wires layer's texels, rebuilt on every draw.
  std::vector<std::uint8_t> wireTexels;
  // Marks of the last change to what the tiles and the props layer show (their cells, the tints,
  // a refill), unique in the run, so that a layer's kept picture is drawn again only after one.
  std::uint64_t tilesVersion = 0;
  std::uint64_t propsVersion = 0;
  // Where each layer shows anything: triangles over its non-empty cells and their neighbours, in
  // the map's model space, and the version they were made for.
  struct ShownCells {
    std::vector<float> triangles;
    std::uint64_t version = 0;
    bool made = false;
  };
  ShownCells shownTiles;
  ShownCells shownProps;
  const std::vector<float>& ShownTriangles(ShownCells& shown, const std::vector<std::uint8_t>& texels,
                                          std::uint64_t version);
  // Sets the program's uniforms and textures for the layer and draws it.
  void DrawLayerDirectly(RenderLayer& layer, bool tiles, bool wires);
  // In the cell registry (initialised and not shut down).
  bool indexed = false;
};

// The image of that name from its own file, as the tile-map layers use it; the renderer's empty
// image while the graphics device has not started (nothing can make textures then).
SpriteInfo TilemapImage(const std::string& name);

class TilemapManager : public EngineManagers::ComponentManager_Base<Tilemap_C> {
 public:
  explicit TilemapManager(std::string typeName);
  void OnLoad() override {}
  void OnInit() override {}
  // Ticks every live map's statuses by the scaled frame time.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
