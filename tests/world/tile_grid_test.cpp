/*
 * Tests the tile grid: a width x height block of cells linked to their neighbours, each holding
 * timed statuses, occupant handles, and image, collision and event codes. Status changes go
 * through a cell and keep the grid's list of cells with statuses up to date. UpdateStatuses ticks
 * that list, chooses each cell's image from its first remaining status and tells the listener in
 * onTileChanged. A change counter moves only for what walks and orders read. Further cases cover
 * area and line queries, wires, occupant lists, deep copies, rebuilds and sizes over the limit.
 */
#include "world/tile_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/enum_types.h"
#include "tests/core/collected_lines.h"
#include "tests/world/tile_world_fixture.h"

namespace WorldTest {
namespace {

using ComponentManagers::Tile;
using ComponentManagers::TileGrid;
using ComponentManagers::TileStatusEntry;
using ComponentManagers::Tilemap_C;

// The status starts with time left equal to its duration.
TileStatusEntry Entry(const EnumValue& status, float seconds) { return {status, seconds, seconds}; }

// What the grid's listener heard, as (column, row, layer).
struct Heard {
  // calls is an inline static, so the plain function the grid stores as its listener can reach it.
  static void Listen(Tilemap_C*, Tile* tile, int layer) { calls.push_back({tile->x, tile->y, layer}); }
  static inline std::vector<std::vector<int>> calls;
};

class TileGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Heard::calls.clear();
    // The listener is installed after the grid is built, so building the grid is never heard.
    grid.onTileChanged = &Heard::Listen;
  }
  Tile& At(int x, int y) { return *grid.TileAt(x, y); }

  // 6 columns by 5 rows, 30 cells, built fresh for each test.
  TileGrid grid{6, 5, "Test"};
};

TEST_F(TileGridTest, CellsAreLinkedAndLookupsOffTheGridGiveNone) {
  EXPECT_EQ(grid.CellCount(), 30u);
  // allTiles is row-major: (1, 1) is at 1 x 6 + 1 = 7.
  EXPECT_EQ(grid.allTiles[7], &At(1, 1));
  EXPECT_EQ(At(1, 1).left, &At(0, 1));
  EXPECT_EQ(At(1, 1).right, &At(2, 1));
  EXPECT_EQ(At(1, 1).up, &At(1, 0));
  EXPECT_EQ(At(1, 1).down, &At(1, 2));
  EXPECT_EQ(At(0, 0).left, nullptr);
  EXPECT_EQ(At(0, 0).up, nullptr);
  EXPECT_EQ(At(5, 4).right, nullptr);
  EXPECT_EQ(At(5, 4).down, nullptr);
  // Each of these lies one step past an edge of the 6 x 5 grid.
  for (auto [x, y] : Cells{{-1, 0}, {0, -1}, {6, 0}, {0, 5}}) EXPECT_EQ(grid.TileAt(x, y), nullptr);
  // A fresh cell holds -1 in both the shown image and the base image.
  EXPECT_EQ(At(2, 3).ImageID, -1);
  EXPECT_EQ(At(2, 3).baseImageID, -1);
  EXPECT_EQ(At(2, 3).grid, &grid);
}

// One step on a cell that holds some statuses, and what the cell holds and shows afterwards.
struct StatusCase {
  const char* name;
  std::vector<TileStatusEntry> before;
  // The single operation applied after the before statuses are loaded.
  enum Step { ADD, ADD_OVERWRITE, REMOVE, CLEAR, TICK } step;
  TileStatusEntry argument;
  double seconds;
  std::vector<std::pair<EnumValue, float>> after;
  int image;
  // listed: the grid's status list holds the cell afterwards; notified: the listener heard exactly
  // (2, 2, layer 0).
  bool listed;
  bool notified;
};

TEST_F(TileGridTest, StatusTable) {
  const EnumValue& FIRE = TILE_STATUS_FIRE;
  const EnumValue& OIL = TILE_STATUS_OIL;
  const EnumValue& WATER = TILE_STATUS_WATER;
  const EnumValue& BROKEN = TILE_STATUS_BROKEN;
  // Without overwrite, an add keeps the longer time; with overwrite, it takes the new time. On a
  // tick, the first remaining status picks the image, as the case names say. For example, fire 2 s
  // and oil 10 s ticked for 2 s: the fire ends, the oil has 8 s left and comes first, and the
  // image becomes 4. Only ticks notify.
  const std::vector<StatusCase> cases = {
      {"a longer time replaces", {Entry(FIRE, 2)}, StatusCase::ADD, Entry(FIRE, 5), 0, {{FIRE, 5}}, 9, true, false},
      {"a shorter time is kept out", {Entry(FIRE, 5)}, StatusCase::ADD, Entry(FIRE, 2), 0, {{FIRE, 5}}, 9, true, false},
      {"overwrite takes the shorter time", {Entry(FIRE, 5)}, StatusCase::ADD_OVERWRITE, Entry(FIRE, 2), 0,
       {{FIRE, 2}}, 9, true, false},
      {"a new status goes last", {Entry(FIRE, 5)}, StatusCase::ADD, Entry(OIL, 1), 0, {{FIRE, 5}, {OIL, 1}}, 9, true,
       false},
      {"removing the middle keeps the order", {Entry(FIRE, 1), Entry(OIL, 2), Entry(WATER, 3)}, StatusCase::REMOVE,
       Entry(OIL, 0), 0, {{FIRE, 1}, {WATER, 3}}, 9, true, false},
      {"removing the last unlists", {Entry(OIL, 2)}, StatusCase::REMOVE, Entry(OIL, 0), 0, {}, 9, false, false},
      {"removing an absent status changes nothing", {Entry(OIL, 2)}, StatusCase::REMOVE, Entry(FIRE, 0), 0,
       {{OIL, 2}}, 9, true, false},
      {"clearing unlists", {Entry(OIL, 2), Entry(FIRE, 1)}, StatusCase::CLEAR, {}, 0, {}, 9, false, false},
      {"fire first shows the base image", {Entry(FIRE, 2), Entry(OIL, 10)}, StatusCase::TICK, {}, 1,
       {{FIRE, 1}, {OIL, 9}}, 9, true, true},
      {"oil shows image 4 once the fire ends", {Entry(FIRE, 2), Entry(OIL, 10)}, StatusCase::TICK, {}, 2,
       {{OIL, 8}}, 4, true, true},
      {"water first shows image 1", {Entry(WATER, 3), Entry(OIL, 10)}, StatusCase::TICK, {}, 1,
       {{WATER, 2}, {OIL, 9}}, 1, true, true},
      {"another status shows the base image", {Entry(BROKEN, 3)}, StatusCase::TICK, {}, 1, {{BROKEN, 2}}, 9, true,
       true},
      {"the last ending shows the base image", {Entry(OIL, 1)}, StatusCase::TICK, {}, 1.5, {}, 9, false, true},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tile& cell = At(2, 2);
    // Every case reuses one cell, so it is cleared and both images are reset to 9, the base image
    // each case compares against.
    cell.ClearStatuses();
    cell.ImageID = 9;
    cell.baseImageID = 9;
    // Loaded without overwrite; anything heard while loading is dropped on the next line.
    for (const TileStatusEntry& entry : c.before) cell.AddStatus(entry, false);
    Heard::calls.clear();
    switch (c.step) {
      case StatusCase::ADD: cell.AddStatus(c.argument, false); break;
      case StatusCase::ADD_OVERWRITE: cell.AddStatus(c.argument, true); break;
      case StatusCase::REMOVE: cell.RemoveStatus(c.argument.status); break;
      case StatusCase::CLEAR: cell.ClearStatuses(); break;
      case StatusCase::TICK: grid.UpdateStatuses(c.seconds); break;
    }
    ASSERT_EQ(cell.statuses.size(), c.after.size());
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(cell.statuses[i].status, c.after[i].first);
      EXPECT_FLOAT_EQ(cell.statuses[i].timeLeft, c.after[i].second);
    }
    EXPECT_EQ(cell.ImageID, c.image);
    // No other cell gets a status here, so the list is either this one cell or empty.
    EXPECT_EQ(grid.statusTiles, c.listed ? std::vector<Tile*>{&cell} : std::vector<Tile*>{});
    const std::vector<std::vector<int>> heard = c.notified ? std::vector<std::vector<int>>{{2, 2, 0}} : std::vector<std::vector<int>>{};
    EXPECT_EQ(Heard::calls, heard);
  }
}

TEST_F(TileGridTest, DurationIsNeverChangedByALaterAdd) {
  Tile& cell = At(1, 1);
  cell.AddStatus({TILE_STATUS_FIRE, 2, 2}, false);
  cell.AddStatus({TILE_STATUS_FIRE, 6, 6}, true);
  // The overwrite changed only the time left; the duration keeps the first add's 2.
  EXPECT_FLOAT_EQ(cell.FindStatus(TILE_STATUS_FIRE)->duration, 2);
  EXPECT_EQ(cell.FindStatus(TILE_STATUS_OIL), nullptr);
}

TEST_F(TileGridTest, HasStatusWithNoneMeansAnyStatus) {
  Tile& cell = At(1, 1);
  // TILE_STATUS_NONE matches any status, so it is false only on a cell with none.
  EXPECT_FALSE(cell.HasStatus(TILE_STATUS_NONE));
  cell.AddStatus(Entry(TILE_STATUS_WATER, 1), false);
  EXPECT_TRUE(cell.HasStatus(TILE_STATUS_NONE));
  EXPECT_TRUE(cell.HasStatus(TILE_STATUS_WATER));
  EXPECT_FALSE(cell.HasStatus(TILE_STATUS_FIRE));
}

TEST_F(TileGridTest, EachCellIsTickedOnceAndOnlyItsOwnEntryLeavesTheList) {
  Tile& first = At(0, 0);
  Tile& second = At(3, 1);
  first.AddStatus(Entry(TILE_STATUS_FIRE, 2), false);
  second.AddStatus(Entry(TILE_STATUS_OIL, 3), false);
  first.AddStatus(Entry(TILE_STATUS_OIL, 10), false);
  // A cell is listed once, at its first status: first's second add (oil) does not list it again,
  // and the order is first-listed first.
  EXPECT_EQ(grid.statusTiles, (std::vector<Tile*>{&first, &second}));
  // Two seconds end first's fire and leave its oil at 8 and second's oil at 1. first stays listed
  // because oil remains, and the order is kept.
  grid.UpdateStatuses(2.0);
  EXPECT_EQ(grid.statusTiles, (std::vector<Tile*>{&first, &second}));
  EXPECT_FLOAT_EQ(first.statuses[0].timeLeft, 8);
  EXPECT_FLOAT_EQ(second.statuses[0].timeLeft, 1);
  second.RemoveStatus(TILE_STATUS_OIL);
  // Removing second's last status unlists second and no other cell.
  EXPECT_EQ(grid.statusTiles, std::vector<Tile*>{&first});
}

TEST_F(TileGridTest, BlastedFloorKeepsItsImageSilentlyWhenStatusesEnd) {
  Tile& cell = At(4, 4);
  cell.baseImageID = 2;
  // The shown image (37) differs from the base (2). When the fire ends, the tick keeps 37, tells
  // no one, and still unlists the cell.
  cell.ImageID = 37;
  cell.AddStatus(Entry(TILE_STATUS_FIRE, 1), false);
  Heard::calls.clear();
  grid.UpdateStatuses(1.0);
  EXPECT_EQ(cell.ImageID, 37);
  EXPECT_TRUE(Heard::calls.empty());
  EXPECT_TRUE(grid.statusTiles.empty());
}

TEST_F(TileGridTest, SetEventIdNotifiesTilesThenPropsOnlyOnChange) {
  At(2, 1).SetEventID(21);
  EXPECT_EQ(At(2, 1).EventID, 21);
  // A new event code is heard twice for the cell, at layer 0 and then layer 1; setting the same
  // code again is not heard.
  EXPECT_EQ(Heard::calls, (std::vector<std::vector<int>>{{2, 1, 0}, {2, 1, 1}}));
  Heard::calls.clear();
  At(2, 1).SetEventID(21);
  EXPECT_TRUE(Heard::calls.empty());
}

// The change count moves for what a walk or an order reads of the cells (collision and event
// codes, the cells themselves), never for statuses, which neither reads: a cell under a status is
// drawn again each frame without its readers working their answers out again.
TEST_F(TileGridTest, OnlyWhatAWalkOrAnOrderReadsCountsAsAChange) {
  struct Case {
    const char* name;
    void (*step)(TileGrid& cells, Tile& cell);
    bool counted;
  };
  const Case cases[] = {
      {"a status's timers ticking for ten seconds",
       [](TileGrid& cells, Tile&) {
         // 600 frames of 1/60 s add up to ten seconds; the 2 s water ends along the way without
         // moving the count.
         for (int frame = 0; frame < 600; ++frame) cells.UpdateStatuses(1.0 / 60.0);
       },
       false},
      {"a status starting", [](TileGrid&, Tile& cell) { cell.AddStatus(Entry(TILE_STATUS_FIRE, 3), false); }, false},
      {"a status ending", [](TileGrid& cells, Tile&) { cells.UpdateStatuses(2.5); }, false},
      {"a status taken off", [](TileGrid&, Tile& cell) { cell.RemoveStatus(TILE_STATUS_OIL); }, false},
      {"every status cleared", [](TileGrid&, Tile& cell) { cell.ClearStatuses(); }, false},
      {"the cell drawn again", [](TileGrid& cells, Tile& cell) { cells.RedrawTile(&cell, 0); }, false},
      {"a new event code", [](TileGrid&, Tile& cell) { cell.SetEventID(21); }, true},
      {"the same event code", [](TileGrid&, Tile& cell) { cell.SetEventID(0); }, false},
      {"a collision change told",
       [](TileGrid& cells, Tile& cell) {
         cell.CollisionID = 1;
         cells.NotifyTileChanged(&cell, 0);
       },
       true},
      {"the cells rebuilt", [](TileGrid& cells, Tile&) { cells.Rebuild(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from freshly rebuilt cells, so the previous case's statuses are gone; the
    // count is read after this rebuild and the two adds.
    grid.Rebuild();
    Tile& cell = At(2, 2);
    cell.AddStatus(Entry(TILE_STATUS_OIL, 100), false);
    cell.AddStatus(Entry(TILE_STATUS_WATER, 2), false);
    const std::uint64_t before = grid.changes;
    c.step(grid, cell);
    EXPECT_EQ(grid.changes != before, c.counted);
  }
}

TEST_F(TileGridTest, TilesAroundWalksColumnByColumnAndClipsToTheGrid) {
  // Columns come first: every row of column 0, then column 1, and so on. Radius 2 around (0, 0)
  // clips to the 3 x 3 corner.
  EXPECT_EQ(Positions(grid.TilesAround(0, 0, 2, 2)),
            (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
  // Around (3, 2) the 5 x 5 box, columns 1..5 and rows 0..4, fits inside the grid.
  EXPECT_EQ(grid.TilesAround(3, 2, 2, 2).size(), 25u);
  // One column either side and no rows at the bottom-right corner: (6, 4) falls off the grid,
  // leaving two cells.
  EXPECT_EQ(Positions(grid.TilesAround(5, 4, 1, 0)), (Cells{{4, 4}, {5, 4}}));
  // Radii far beyond the grid clip without walking the whole box.
  EXPECT_EQ(grid.TilesAround(1, 1, 2000000000, 2000000000).size(), 30u);
}

TEST_F(TileGridTest, TilesOnLineTable) {
  struct Case {
    int x0, y0, x1, y1;
    Cells expected;
  };
  // A line includes both ends and is walked from the first point to the second, so swapping the
  // ends reverses the list. From (0, 0) to (4, 2) it steps one column at a time and moves down a
  // row at x 1 and x 3.
  const std::vector<Case> cases = {
      {2, 3, 2, 3, {{2, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {1, 4, 3, 0, {{1, 4}, {2, 3}, {2, 2}, {3, 1}, {3, 0}}},
      // Off the grid at both ends: only the cells on it.
      {-2, 1, 7, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) + "," +
                 std::to_string(c.y1));
    EXPECT_EQ(Positions(grid.TilesOnLine(c.x0, c.y0, c.x1, c.y1)), c.expected);
  }
}

TEST_F(TileGridTest, WireQueriesAndRemovalTable) {
  // Wire 0 has a point (9, 9) off the grid; WireTiles drops it and keeps the others in order.
  grid.wires = {{{0, 0}, {1, 0}, {9, 9}, {1, 1}}, {{5, 4}}, {{2, 2}, {3, 2}}};
  EXPECT_EQ(Positions(grid.WireTiles(0)), (Cells{{0, 0}, {1, 0}, {1, 1}}));
  // -1 gives no tiles here, though RemoveWire(-1) below empties every wire.
  for (int bad : {-1, -2, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(grid.WireTiles(bad).empty());
  }
  for (int bad : {-2, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(grid.RemoveWire(bad));
    EXPECT_EQ(grid.wires.size(), 3u);
  }
  EXPECT_TRUE(grid.RemoveWire(1));
  // Removing wire 1 moves the last wire down to index 1.
  EXPECT_EQ(Positions(grid.WireTiles(1)), (Cells{{2, 2}, {3, 2}}));
  EXPECT_TRUE(grid.RemoveWire(-1));
  EXPECT_TRUE(grid.wires.empty());
}

TEST_F(TileGridTest, OccupantListsHoldEachHandleOnce) {
  const EngineManagers::ObjectHandle a{3, 1};
  const EngineManagers::ObjectHandle b{4, 1};
  // aLater shares 3 with a but differs in its second value, so the list treats it as a different
  // occupant.
  const EngineManagers::ObjectHandle aLater{3, 2};
  Tile& cell = At(1, 2);
  grid.AddOccupant(cell, a);
  grid.AddOccupant(cell, b);
  // Adding a again changes nothing, and the list keeps the order of first adds.
  grid.AddOccupant(cell, a);
  grid.AddOccupant(cell, aLater);
  EXPECT_EQ(grid.OccupantsOf(cell), (std::vector<EngineManagers::ObjectHandle>{a, b, aLater}));
  // Only the exact handle a is removed; aLater stays in place.
  grid.RemoveOccupant(cell, a);
  EXPECT_EQ(grid.OccupantsOf(cell), (std::vector<EngineManagers::ObjectHandle>{b, aLater}));
  EXPECT_TRUE(grid.OccupantsOf(At(0, 0)).empty());
}

TEST_F(TileGridTest, DeepCopyOwnsItsCells) {
  At(1, 1).AddStatus(Entry(TILE_STATUS_OIL, 4), false);
  At(2, 3).ImageID = 5;
  grid.AddOccupant(At(2, 3), {7, 1});
  grid.wires = {{{1, 1}, {2, 1}}};
  grid.fileName = "Test";
  // The copy links its own cells, so every cell pointer in it, its status list included, refers to
  // the copy.
  TileGrid copy(grid);
  EXPECT_EQ(copy.width, 6u);
  EXPECT_EQ(copy.fileName, "Test");
  EXPECT_EQ(copy.wires, grid.wires);
  Tile* cell = copy.TileAt(1, 1);
  EXPECT_EQ(cell->grid, &copy);
  EXPECT_EQ(cell->left, copy.TileAt(0, 1));
  EXPECT_EQ(copy.allTiles[7], cell);
  EXPECT_EQ(copy.statusTiles, std::vector<Tile*>{cell});
  EXPECT_EQ(copy.TileAt(2, 3)->ImageID, 5);
  EXPECT_EQ(copy.OccupantsOf(*copy.TileAt(2, 3)), (std::vector<EngineManagers::ObjectHandle>{{7, 1}}));
  // Ticking the copy leaves the source alone.
  copy.UpdateStatuses(1.0);
  EXPECT_FLOAT_EQ(At(1, 1).statuses[0].timeLeft, 4);
  // 4 - 1 = 3 in the copy, while the source keeps 4.
  EXPECT_FLOAT_EQ(cell->statuses[0].timeLeft, 3);
  // The copy still tells the source's listener.
  Heard::calls.clear();
  copy.NotifyTileChanged(cell, 2);
  EXPECT_EQ(Heard::calls, (std::vector<std::vector<int>>{{1, 1, 2}}));
}

TEST_F(TileGridTest, RebuildReplacesEveryCellAndSaysSo) {
  // Static, because the captureless lambda given as the callback can reach only static storage.
  static int rebuilds = 0;
  rebuilds = 0;
  grid.onRebuilt = [](Tilemap_C*) { ++rebuilds; };
  At(1, 1).AddStatus(Entry(TILE_STATUS_OIL, 4), false);
  grid.AddOccupant(At(1, 1), {1, 1});
  grid.wires = {{{1, 1}}};
  // Width and height are set directly; Rebuild makes 3 x 2 = 6 new cells from them.
  grid.width = 3;
  grid.height = 2;
  grid.Rebuild();
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(grid.CellCount(), 6u);
  // The status list pointed at the old cells.
  EXPECT_TRUE(grid.statusTiles.empty());
  EXPECT_TRUE(At(1, 1).statuses.empty());
  EXPECT_TRUE(grid.OccupantsOf(At(1, 1)).empty());
  // The wire list survives a rebuild, while statuses, the status list and occupants do not.
  EXPECT_EQ(grid.wires.size(), 1u);
  EXPECT_EQ(At(2, 1).left, &At(1, 1));
}

TEST(TileGridSize, SizesBeyondTheLimitsMakeAnEmptyMapWithALine) {
  CollectLines();
  // 10^9 x 3 is over the limit: the grid prints one line and ends up 0 x 0 with no cells.
  TileGrid huge(1000000000u, 3u, "Huge");
  const std::string printed = CollectedLines();
  EXPECT_EQ(huge.width, 0u);
  EXPECT_EQ(huge.height, 0u);
  EXPECT_EQ(huge.CellCount(), 0u);
  EXPECT_NE(printed.find("Tile map: Huge: size 1000000000 x 3 exceeds the limit"), std::string::npos) << printed;
  CollectLines();
  // A 0 x 0 grid prints nothing, and a lookup on it gives null.
  TileGrid empty(0u, 0u, "Empty");
  EXPECT_EQ(CollectedLines(), "");
  EXPECT_EQ(empty.TileAt(0, 0), nullptr);
}

}  // namespace
}  // namespace WorldTest
