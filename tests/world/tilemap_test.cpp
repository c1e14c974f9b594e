/*
 * Checks the tilemap component in a fixture-built world. It covers conversions between cell
 * indices and world points, block and rectangle queries, and loading from inline descriptions or a
 * map file. It also covers the reflected members, the render layers set up on Init or Override,
 * the manager's per-frame status tick and the shared cell registry. Later cases rebuild, replace,
 * copy or destroy a live map and check that the registry, draw queues, texel buffers and tile
 * occupants point only at the current grid's cells. MakeMap's last four arguments act as the
 * object's position and size, so a 5 by 4 map over 10 by 8 units has 2-unit cells.
 */
#include "world/tilemap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/member_reflection.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "core/time_manager.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/world/round_trip.h"
#include "tests/world/tile_world_fixture.h"
#include "world/cell_registry.h"
#include "world/tile_occupant.h"

namespace WorldTest {
namespace {

using ComponentManagers::CellRegistry;
using ComponentManagers::Renderer_C;
using ComponentManagers::Tile;
using ComponentManagers::Tilemap_C;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Transform_C;

// A 5 by 4 grid. With MakeMap's 10 by 8 size each cell is 2 units square, so the map spans x from
// −5 to 5 and y from 4 down to −4.
const char* FIVE_BY_FOUR = R"({"TileNumX": 5, "TileNumY": 4, "TilemapName": "Small"})";

class TilemapTest : public TileWorldFixture {
 protected:
  // Dereferences the component directly, so the object must carry a Tilemap_C.
  Tilemap_C& Map(EngineManagers::GameObject& object) { return *object.GetComponent<Tilemap_C>(); }
};

TEST_F(TilemapTest, FiveByFourConversionTable) {
  Tilemap_C& map = Map(MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8));
  // Cell centres: column 0 sits at −5 + 1 = −4 and row 0 at 4 − 1 = 3, with rows counting downward
  // in world y. Column −1 still converts, to −6.
  EXPECT_EQ(map.TileToWorld(0, 0), (L_Math::Vector2D{-4, 3}));
  EXPECT_EQ(map.TileToWorld(4, 3), (L_Math::Vector2D{4, -3}));
  EXPECT_EQ(map.TileToWorld(-1, 0), (L_Math::Vector2D{-6, 3}));
  struct Case {
    float value;
    int column;
    int row;
  };
  // World x gives the column, world y the row, for the same value.
  const std::vector<Case> cases = {
      {-5.0f, -1, -1}, {-4.9f, 0, -1}, {-4.0f, 0, -1}, {-3.0f, 1, 3},  {-2.99f, 1, 3}, {-0.5f, 2, 2}, {0.0f, 2, 1},
      {3.5f, 4, 0},    {3.99f, 4, 0},  {4.0f, 4, -1},  {4.99f, 4, -1}, {5.0f, -1, -1}, {-3.5f, 0, 3}, {2.5f, 3, 0},
  };
  // Both outer edges of each axis (x = ±5, y = ±4) give −1. An inner border such as x = −3 or y =
  // 0 goes to the cell on its higher-coordinate side, here column 1 and row 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(map.WorldToTileX(c.value), c.column);
    EXPECT_EQ(map.WorldToTileY(c.value), c.row);
  }
  // GetTileAt combines both lookups and gives null when either falls off the map, as at x = 5 or y
  // = 4.
  EXPECT_EQ(map.GetTileAt(-4.5f, 3.5f), map.grid->TileAt(0, 0));
  EXPECT_EQ(map.GetTileAt(4.5f, -3.5f), map.grid->TileAt(4, 3));
  EXPECT_EQ(map.GetTileAt(5.0f, 0.0f), nullptr);
  EXPECT_EQ(map.GetTileAt(0.0f, 4.0f), nullptr);
  EXPECT_EQ(map.GetTileAt(0.0f, 40.0f), nullptr);
  // Fractions count cells from the map's top-left corner: (−4.5 + 5) / 2 = 0.25 across and (4 −
  // 3.5) / 2 = 0.25 down. For y = −1.5 it is (4 + 1.5) / 2 = 2.75, and a point left of the map
  // gives a negative fraction rather than a clamped one.
  EXPECT_EQ(map.WorldToTileFrac(-4.5f, 3.5f), (L_Math::Vector2D{0.25f, 0.25f}));
  const L_Math::Vector2D left = map.WorldToTileFrac(-7.0f, -1.5f);
  EXPECT_FLOAT_EQ(left.x, -0.5f);
  EXPECT_FLOAT_EQ(left.y, 2.75f);
}

TEST_F(TilemapTest, AMovedAndOddSizedMapConvertsAboutItsCentre) {
  Tilemap_C& map = Map(MakeMap(R"({"TileNumX": 3, "TileNumY": 3})", 100, -50, 30, 30));
  // Three 10-unit cells over 30 units centred at (100, −50). The middle cell's centre is the
  // object's position, and cell (0, 0) is one cell left and one cell up.
  EXPECT_EQ(map.TileToWorld(1, 1), (L_Math::Vector2D{100, -50}));
  EXPECT_EQ(map.TileToWorld(0, 0), (L_Math::Vector2D{90, -40}));
  // Columns start at x = 85, 95 and 105, and rows start at y = −35, −45 and −55 going down, so
  // 94.9 and 95.1 sit either side of the first column border.
  EXPECT_EQ(map.WorldToTileX(94.9f), 0);
  EXPECT_EQ(map.WorldToTileX(95.1f), 1);
  EXPECT_EQ(map.WorldToTileY(-35.1f), 0);
  EXPECT_EQ(map.WorldToTileY(-64.9f), 2);
}

TEST_F(TilemapTest, TilesInRectTable) {
  Tilemap_C& map = Map(MakeMap(R"({"TileNumX": 10, "TileNumY": 10})", 0, 0, 10, 10));
  struct Case {
    int column, row, w, h;
    Cells expected;
  };
  // Each block spans w columns rightward from the start column and h rows upward from the start
  // row, listed row by row. For example 3, 5, 2 by 3 covers columns 3–4 and rows 5 − 3 + 1 = 3 to
  // 5.
  const std::vector<Case> cases = {
      {3, 5, 2, 3, {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5}}},
      {0, 0, 1, 1, {{0, 0}}},
      // The far ends are clamped to the map; the block stays where it is on the map.
      {8, 1, 4, 3, {{8, 0}, {9, 0}, {8, 1}, {9, 1}}},
      // The start cell off the map adds nothing of its own.
      {-2, 9, 3, 1, {{0, 9}}},
      // Sizes of 0 exchange the bounds and cover two columns and two rows.
      {5, 5, 0, 0, {{4, 5}, {5, 5}, {4, 6}, {5, 6}}},
      // Far off the map: the block reaches back to the last column.
      {2000000000, 5, 1, 1, {{9, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row) + " " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    // The list starts with a null entry that none of the expected position lists contain.
    std::vector<Tile*> list{nullptr};
    map.TilesInRect(list, c.column, c.row, c.w, c.h);
    EXPECT_EQ(Positions(list), c.expected);
  }
}

TEST_F(TilemapTest, TilesInWorldRectTakesEdgesOffTheMapAsTheMapsEdges) {
  Tilemap_C& map = Map(MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8));
  // On 2-unit cells, the rectangle from (−3, −2) to (1, 2), given with 0.01 margins, covers
  // columns 1–2 and rows 1–2.
  EXPECT_EQ(Positions(map.TilesInWorldRect(-3.0f, -2.0f, 1.0f, 2.0f, 0.01f, 0.01f)),
            (Cells{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  // A rectangle well past every edge clamps to the whole map, 5 × 4 = 20 cells.
  EXPECT_EQ(map.TilesInWorldRect(-50, -50, 50, 50, 0, 0).size(), 20u);
  // Lower edge below the map: the last row; upper edge off it too: the first row.
  EXPECT_EQ(Positions(map.TilesInWorldRect(3.5f, -60, 60, 60, 0, 0)), (Cells{{4, 0}, {4, 1}, {4, 2}, {4, 3}}));
  // With the right edge −1 lying left of the left edge 1, the rectangle covers nothing; unlike
  // TilesInRect, the bounds are not exchanged.
  EXPECT_TRUE(map.TilesInWorldRect(1.0f, 0, -1.0f, 1, 0, 0).empty());
}

TEST_F(TilemapTest, DescriptionTable) {
  WriteMap("Room", MapText(R"(<Properties XTiles="3" YTiles="2" XTileSize="16" YTileSize="24" ImageSheet="Tiles" BackgroundSheet="Props"/>)"));
  ListResources();
  struct Case {
    const char* json;
    unsigned width, height;
    std::string name, imageSheet, propsSheet;
    unsigned tileX, tileY;
    const char* saved;
  };
  // The Room file gives 3 × 2 cells of 16 by 24 and the two sheet names. When _tilemapFile is set
  // the file wins over inline sizes such as TileNumX 9, and only the file name is saved. A missing
  // _tileSizeY falls back to 32. An empty object or JSON null gives an empty grid with the Office
  // sheets and 32-unit tiles.
  const std::vector<Case> cases = {
      {R"({"_tilemapFile": "Room", "TileNumX": 9})", 3, 2, "Room", "Tiles", "Props", 16, 24,
       R"({"_tilemapFile":"Room"})"},
      {R"({"TileNumX": 4, "TileNumY": 2, "TilemapName": "Made", "_imageSheet": "A", "_propsSheet": "B", "_tileSizeX": 8})",
       4, 2, "Made", "A", "B", 8, 32,
       R"({"TileNumX":4,"TileNumY":2,"TilemapName":"Made","_imageSheet":"A","_propsSheet":"B","_tileSizeX":8,"_tileSizeY":32})"},
      {"{}", 0, 0, "", "Office", "Office", 32, 32,
       R"({"TileNumX":0,"TileNumY":0,"TilemapName":"","_imageSheet":"Office","_propsSheet":"Office","_tileSizeX":32,"_tileSizeY":32})"},
      {"null", 0, 0, "", "Office", "Office", 32, 32, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Built straight from JSON with no object, yet the grid must still exist and point back at
    // this component.
    const Tilemap_C map(ParseJson(c.json));
    ASSERT_NE(map.grid, nullptr);
    EXPECT_EQ(map.grid->width, c.width);
    EXPECT_EQ(map.grid->height, c.height);
    EXPECT_EQ(map.grid->name, c.name);
    EXPECT_EQ(map.info.ImageSheet, c.imageSheet);
    EXPECT_EQ(map.info.BackgroundSheet, c.propsSheet);
    EXPECT_EQ(map._tileSizeX, c.tileX);
    EXPECT_EQ(map._tileSizeY, c.tileY);
    EXPECT_EQ(map.grid->owner, &map);
    // Four texel bytes per cell, so 3 × 2 × 4 = 24 for the file case.
    EXPECT_EQ(map.tileTexels.size(), std::size_t{c.width} * c.height * 4);
    // The null case has no saved form to compare.
    if (c.saved == nullptr) continue;
    Json::Value saved;
    Tilemap_C(map).Save(saved);
    // The expected text is parsed before styling, so its spacing does not matter.
    EXPECT_EQ(ToStyledJson(saved), ToStyledJson(ParseJson(c.saved)));
  }
}

TEST_F(TilemapTest, OnlyTheTileSizesAndTheFileAreReflected) {
  std::vector<std::string> names;
  for (const auto& [name, member] : EngineManagers::MembersOf<Tilemap_C>()) names.push_back(name);
  // The grid's sizes, name and sheets are absent from this list even though Save writes them.
  EXPECT_EQ(names, (std::vector<std::string>{"_tileSizeX", "_tileSizeY", "_tilemapFile"}));
}

TEST_F(TilemapTest, TileSizeOfZeroIsReplacedWithALine) {
  CollectLines();
  const Tilemap_C map(ParseJson(R"({"_tileSizeX": 0})"));
  // A zero tile size is logged once and replaced by the 32 default.
  EXPECT_EQ(CollectedLines(), "Tilemap_C: _tileSizeX 0 is not above 0; using 32\n");
  EXPECT_EQ(map._tileSizeX, 32u);
}

TEST_F(TilemapTest, InitSetsUpTheThreeLayersOverTheDefault) {
  EngineManagers::GameObject& object = MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8);
  const Renderer_C& renderer = *object.GetComponent<Renderer_C>();
  std::vector<std::pair<std::string, std::int32_t>> layers;
  for (const ComponentManagers::RenderLayer& layer : renderer.GetLayers()) {
    layers.emplace_back(layer.name, layer.zOrder);
    // The renderer's Default layer is hidden. Each tilemap layer is visible, drawn with program
    // index 3, and calls back into this map.
    if (layer.name == "Default") {
      EXPECT_FALSE(layer.visible);
      continue;
    }
    EXPECT_TRUE(layer.visible);
    EXPECT_EQ(layer.programIndex, 3);
    EXPECT_TRUE(layer.drawCallback);
    EXPECT_EQ(layer.callbackContext, &Map(object));
  }
  // After MakeMap the Tilemap layer sits at depth 10, Wires at −2 and Props at −5, listed after
  // Default in that order.
  EXPECT_EQ(layers, (std::vector<std::pair<std::string, std::int32_t>>{
                        {"Default", 0}, {"Tilemap", 10}, {"Wires", -2}, {"Props", -5}}));
}

TEST_F(TilemapTest, OverrideAddsTheLayersAtItsOwnDepths) {
  // Made without initialising, so only Override adds the layers, and it places them at 0, −2 and
  // −300 instead of the depths seen after Init.
  EngineManagers::GameObject& object = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Tilemap_C", "{}"}},
                                                  false);
  Json::Value override = ParseJson(R"({"TileNumX": 2})");
  object.GetComponent<Tilemap_C>()->Override(override);
  std::vector<std::pair<std::string, std::int32_t>> layers;
  for (const ComponentManagers::RenderLayer& layer : object.GetComponent<Renderer_C>()->GetLayers()) {
    layers.emplace_back(layer.name, layer.zOrder);
  }
  EXPECT_EQ(layers, (std::vector<std::pair<std::string, std::int32_t>>{
                        {"Default", 0}, {"Tilemap", 0}, {"Wires", -2}, {"Props", -300}}));
  // The size override keeps the height and name it does not name.
  EXPECT_EQ(object.GetComponent<Tilemap_C>()->grid->width, 2u);
  EXPECT_EQ(object.GetComponent<Tilemap_C>()->grid->height, 0u);
}

TEST_F(TilemapTest, TheManagerTicksEveryMapByTheScaledFrameTime) {
  Tilemap_C& map = Map(MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8));
  Tile& cell = *map.grid->TileAt(1, 1);
  // A fire status with 1.0 left. One tick with a scaled frame time of 0.25 leaves 1.0 − 0.25 =
  // 0.75.
  cell.AddStatus({TILE_STATUS_FIRE, 1.0f, 1.0f}, false);
  auto& time = EngineManagers::TimeManager::Instance();
  const double saved = time.scaledFrameTime;
  // The shared clock is put back before any check, so later tests see the old frame time.
  time.scaledFrameTime = 0.25;
  system.GetComponentManager<ComponentManagers::TilemapManager>()->Update();
  time.scaledFrameTime = saved;
  EXPECT_FLOAT_EQ(cell.statuses[0].timeLeft, 0.75f);
  // The tick queued the cell for drawing, once.
  system.GetComponentManager<ComponentManagers::TilemapManager>()->Update();
  EXPECT_EQ(map.tileQueue, std::vector<Tile*>{&cell});
}

TEST_F(TilemapTest, TheRegistryHoldsTheCellsOfInitialisedMapsOnly) {
  CellRegistry& registry = CellRegistry::Instance();
  // Made uninitialised: a map enters the registry only when Initialise runs, and then with all 5 ×
  // 4 = 20 cells.
  EngineManagers::GameObject& unplaced = MakeObject({{"Tilemap_C", FIVE_BY_FOUR}}, false);
  EXPECT_EQ(registry.Count(), 0u);
  unplaced.Initialise();
  EXPECT_EQ(registry.Count(), 20u);
  Tilemap_C& first = Map(unplaced);
  EXPECT_EQ(registry.Find(4, 3), first.grid->TileAt(4, 3));
  // Column 5 lies past the last column, 4.
  EXPECT_EQ(registry.Find(5, 0), nullptr);
  // Ordered by column, then row.
  EXPECT_EQ(registry.begin()->second.tile, first.grid->TileAt(0, 0));
  EXPECT_EQ(std::next(registry.begin())->second.tile, first.grid->TileAt(0, 1));

  // A second map: positions already held keep their cells.
  EngineManagers::GameObject& wide = MakeObject({{"Tilemap_C", R"({"TileNumX": 7, "TileNumY": 1})"}});
  Tilemap_C& second = Map(wide);
  // The 7 × 1 map adds only the unheld positions (5, 0) and (6, 0), giving 20 + 2 = 22.
  EXPECT_EQ(registry.Count(), 22u);
  EXPECT_EQ(registry.Find(0, 0), first.grid->TileAt(0, 0));
  EXPECT_EQ(registry.Find(6, 0), second.grid->TileAt(6, 0));

  // The first map going takes only its own cells; the second map's take their places.
  EngineManagers::DestroyObject(unplaced);
  // Only the second map's 7 cells remain, and (0, 1) belonged to the first map alone.
  EXPECT_EQ(registry.Count(), 7u);
  EXPECT_EQ(registry.Find(0, 0), second.grid->TileAt(0, 0));
  EXPECT_EQ(registry.Find(0, 1), nullptr);
  EngineManagers::DestroyObject(wide);
  EXPECT_EQ(registry.Count(), 0u);
}

TEST_F(TilemapTest, RebuildAndOverrideOfALiveMapLeaveNoPointerToOldCells) {
  EngineManagers::GameObject& object = MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8);
  Tilemap_C& map = Map(object);
  // The crate's _start places it on cell (2, 3), which survives the shrink to 3 × 4.
  EngineManagers::GameObject& crate = MakeObject({{"Transform_C", "{}"}, {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": 2, "Y": 3}})"}});
  TileOccupant_C& occupant = *crate.GetComponent<TileOccupant_C>();
  ASSERT_EQ(Positions(occupant.occupied), (Cells{{2, 3}}));
  // An oil status, plus a queued change at (3, 3) on layer 2, give the rebuild a status list and a
  // tint queue to clear.
  map.grid->TileAt(1, 1)->AddStatus({TILE_STATUS_OIL, 5, 5}, false);
  map.grid->NotifyTileChanged(map.grid->TileAt(3, 3), 2);

  // Rebuilt in place to another size: the registry, the queues and the occupant move over.
  map.grid->width = 3;
  map.grid->height = 4;
  map.grid->Rebuild();
  CellRegistry& registry = CellRegistry::Instance();
  // The new grid has 3 × 4 = 12 cells and so needs 12 × 4 texel bytes.
  EXPECT_EQ(registry.Count(), 12u);
  EXPECT_EQ(registry.Find(2, 3), map.grid->TileAt(2, 3));
  EXPECT_TRUE(map.tintQueue.empty());
  EXPECT_TRUE(map.grid->statusTiles.empty());
  EXPECT_EQ(occupant.occupied, std::vector<Tile*>{map.grid->TileAt(2, 3)});
  EXPECT_EQ(map.grid->OccupantsOf(*map.grid->TileAt(2, 3)), std::vector<EngineManagers::ObjectHandle>{crate.handle});
  EXPECT_EQ(map.tileTexels.size(), 12u * 4);

  // Replaced by an override: the same for the new grid.
  map.ShowWireNetwork(-1);
  map.Override(ParseJson(R"({"TileNumX": 6, "TileNumY": 6})"));
  EXPECT_EQ(registry.Count(), 36u);
  EXPECT_EQ(registry.Find(5, 5), map.grid->TileAt(5, 5));
  EXPECT_EQ(occupant.occupied, std::vector<Tile*>{map.grid->TileAt(2, 3)});
  // Moving the crate on the new grid also drops it from its old cell's occupant list.
  occupant.MoveToTile(4, 4);
  EXPECT_EQ(occupant.occupied, std::vector<Tile*>{map.grid->TileAt(4, 4)});
  EXPECT_TRUE(map.grid->OccupantsOf(*map.grid->TileAt(2, 3)).empty());
  // The frame's passes run over the new cells only.
  system.GetComponentManager<ComponentManagers::TilemapManager>()->Update();
  system.GetComponentManager<ComponentManagers::TileOccupantManager>()->Update();
}

TEST_F(TilemapTest, AMapThatGoesTakesItsCellsFromItsOccupants) {
  EngineManagers::GameObject& object = MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8);
  EngineManagers::GameObject& crate = MakeObject({{"Transform_C", "{}"}, {"TileOccupant_C", "{}"}});
  TileOccupant_C& occupant = *crate.GetComponent<TileOccupant_C>();
  // A TileOccupant_C with no _start still occupies one cell of the live map.
  ASSERT_EQ(occupant.occupied.size(), 1u);
  EngineManagers::DestroyObject(object);
  EXPECT_TRUE(occupant.occupied.empty());
  EXPECT_EQ(occupant.GetTile(), nullptr);
  // Nothing to follow any more, and nothing touched.
  system.GetComponentManager<ComponentManagers::TileOccupantManager>()->Update();
  // With no map left, a move finds no cell and the occupant stays off the grid.
  occupant.MoveToTile(1, 1);
  EXPECT_TRUE(occupant.occupied.empty());
}

TEST_F(TilemapTest, ACopiedMapOwnsADeepCopyAndListensToIt) {
  Tilemap_C& map = Map(MakeMap(FIVE_BY_FOUR, 0, 0, 10, 8));
  // Image 7 is set and its change is queued on layer 0, the tile layer, before copying.
  map.grid->TileAt(2, 2)->ImageID = 7;
  map.grid->NotifyTileChanged(map.grid->TileAt(2, 2), 0);
  const Tilemap_C copy(map);
  EXPECT_NE(copy.grid.get(), map.grid.get());
  EXPECT_EQ(copy.grid->owner, &copy);
  EXPECT_EQ(copy.grid->TileAt(2, 2)->ImageID, 7);
  // Cell (2, 2) in a 5-wide grid starts at byte (2 + 2 · 5) · 4 = 48. Its G byte, 255, marks a
  // cell with an image, so the copy's texels already reflect the change.
  EXPECT_EQ(copy.tileTexels[(2 + 2 * 5) * 4 + 1], 255);
  // Not in the registry twice, nor in the source's queue.
  EXPECT_EQ(CellRegistry::Instance().Find(2, 2), map.grid->TileAt(2, 2));
  EXPECT_TRUE(copy.tileQueue.empty());
  EXPECT_EQ(map.tileQueue.size(), 1u);
}

TEST_F(TilemapTest, SavedMembersRoundTrip) {
  WriteMap("Room", MapText(R"(<Properties XTiles="3" YTiles="2" XTileSize="16" YTileSize="24" ImageSheet="Tiles" BackgroundSheet="Props"/>)"));
  ListResources();
  // Each pair is a description and the save expected from it. With a map file, the inline
  // _tileSizeX 5 is dropped from the save.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", R"({"TileNumX": 0, "TileNumY": 0, "TilemapName": "", "_imageSheet": "Office", "_propsSheet": "Office",
          "_tileSizeX": 32, "_tileSizeY": 32})"},
      {R"({"TileNumX": 4, "TileNumY": 2, "TilemapName": "Made", "_imageSheet": "A", "_propsSheet": "B",
          "_tileSizeX": 8, "_tileSizeY": 12})",
       R"({"TileNumX": 4, "TileNumY": 2, "TilemapName": "Made", "_imageSheet": "A", "_propsSheet": "B",
          "_tileSizeX": 8, "_tileSizeY": 12})"},
      {R"({"_tilemapFile": "Room", "_tileSizeX": 5})", R"({"_tilemapFile": "Room"})"},
  };
  for (const auto& [description, saved] : cases) {
    SCOPED_TRACE(description);
    // Each map is placed at the origin with size 8 by 4 before the round trip.
    ExpectRoundTrip<Tilemap_C>(MakeMap(description, 0, 0, 8, 4), saved);
  }
}

}  // namespace
}  // namespace WorldTest
