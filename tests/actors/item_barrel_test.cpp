// Barrels: which way they fall, the puddles their liquid leaves on the floor, and the electricity
// that runs through them into everything wet.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/actors/item_world.h"
#include "tests/actors/recording_item.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;
using Cells = std::vector<std::pair<int, int>>;

// Turns puddle objects and tile statuses into plain lists of (x, y) cells, so each expectation is
// a single EXPECT_EQ against a cell list.
class BarrelTest : public ItemWorld {
 protected:
  // The cells each puddle of the type covers, puddles in the order they were made.
  std::vector<Cells> Puddles(const std::string& type) {
    // One entry per object of the type, with each puddle's cells in the order GetOccupiedTiles
    // gives them.
    std::vector<Cells> puddles;
    for (GameObject* puddle : OfType(type)) {
      Cells cells;
      for (const Tile* tile : puddle->GetComponent<TileOccupant_C>()->GetOccupiedTiles()) {
        cells.emplace_back(tile->x, tile->y);
      }
      puddles.push_back(cells);
    }
    return puddles;
  }
  // Follows the storage order of grid->tiles; the spill test sorts its expected cells by row, then
  // by column, to match that order.
  Cells WithStatus(const EnumValue& status) {
    Cells cells;
    for (const Tile& tile : map->grid->tiles) {
      if (tile.HasStatus(status)) cells.emplace_back(tile.x, tile.y);
    }
    return cells;
  }
  // Inclusive at both ends and in either order, so Row(5, 3, y) and Row(3, 5, y) both give columns
  // 3, 4 and 5, and Row(3, 3, y) gives a single cell.
  static Cells Row(int from, int to, int y) {
    Cells cells;
    for (int x = std::min(from, to); x <= std::max(from, to); ++x) cells.emplace_back(x, y);
    return cells;
  }
};

// The barrel always stands on row 2, just above a floor on row 3, so each case's puddles are lists
// of row-3 cells unless a gap drops the spill to a lower floor; for example, on the flat floor a
// barrel at column 2 falling right leaves one puddle over columns 3 to 13.
TEST_F(BarrelTest, TheSpillRunsAlongTheFloorIntoPuddlesClosedByGapsAndWalls) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    // The barrel's cell and whether the wind comes from its right.
    int x;
    bool fromRight;
    std::vector<Cells> puddles;
  };
  const std::vector<Case> cases = {
      {"a flat floor",
       {"####################", "#..................#", "#..................#", "####################"},
       2,
       false,
       {Row(3, 13, 3)}},
      {"a gap, floor again four rows lower",
       {"####################", "#..................#", "#..................#", "######.............#",
        "#..................#", "#..................#", "#..................#", "####################"},
       2,
       false,
       {Row(3, 5, 3), Row(6, 12, 7)}},
      {"a wall right away",
       {"####################", "#...#..............#", "#...#..............#", "####################"},
       2,
       false,
       {Row(3, 3, 3)}},
      {"an even width",
       {"####################", "#......#...........#", "#......#...........#", "####################"},
       2,
       false,
       {Row(3, 6, 3)}},
      {"to the left",
       {"####################", "#....#.............#", "#....#.............#", "####################"},
       10,
       true,
       {Row(6, 9, 3)}},
      {"a gap down to the bottom",
       {"####################", "#..................#", "#..................#", "######.#############",
        "#..................#", "#..................#"},
       2,
       false,
       {Row(3, 5, 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map(c.rows);
    // The wind stands one column left of the barrel, or two columns to its right, and the barrel
    // falls away from it.
    GameObject& wind = Place("Windy", c.fromRight ? c.x + 2 : c.x - 1, 2);
    GameObject& barrel = Place("OilBarrel", c.x, 2, "DEACTIVATED");
    // Drains the sounds of placement, so only the fall's sounds are checked below.
    TakeSounds(barrel);
    EXPECT_TRUE(Hit(barrel, INTERACTION_TYPE_WIND, wind.handle));
    EXPECT_EQ(State(barrel), "ACTIVATED");
    EXPECT_EQ(Anim(barrel), c.fromRight ? "Barrel_Fall_Left" : "Barrel_Fall_Right");
    EXPECT_EQ(TakeSounds(barrel), std::vector<std::string>{"OilBarrel-CollidesFloor"});
    EXPECT_EQ(Puddles("OilArea"), c.puddles);
    // The expected oil tiles are every puddle's cells together, ordered the way WithStatus scans
    // the grid.
    Cells oily;
    for (const Cells& puddle : c.puddles) oily.insert(oily.end(), puddle.begin(), puddle.end());
    std::sort(oily.begin(), oily.end(),
              [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(WithStatus(TILE_STATUS_OIL), oily);
    for (GameObject* puddle : OfType("OilArea")) {
      EXPECT_EQ(puddle->name, "Puddle");
      EXPECT_EQ(State(*puddle), "ACTIVATED");
      // A puddle's x scale is its width in tiles times TILE, so an 11-cell puddle is 11 * TILE
      // wide.
      const float width = puddle->GetComponent<TileOccupant_C>()->_size.x;
      EXPECT_FLOAT_EQ(puddle->GetComponent<Transform_C>()->_scale.x, TILE * width);
      // Destroying the puddles, the wind and the barrel keeps OfType from returning one case's
      // objects in the next.
      EngineManagers::DestroyObject(*puddle);
    }
    for (GameObject* object : {&wind, &barrel}) EngineManagers::DestroyObject(*object);
  }
}

TEST_F(BarrelTest, AFallenBarrelOnlyFallsOnceAndAStoredFallHappensAtTheFirstUpdate) {
  Map({"####################", "#..................#", "#..................#", "####################"});
  // Placed already ACTIVATED, the barrel only records a pending fall, and the spill waits for
  // ItemFrame.
  GameObject& fallen = Place("WaterBarrel", 2, 2, "ACTIVATED");
  EXPECT_TRUE(As<Item_Barrel>(fallen).fallPending);
  EXPECT_TRUE(OfType("WaterArea").empty()) << "nothing falls before the first update";
  TakeSounds(fallen);
  ItemFrame();
  EXPECT_EQ(Anim(fallen), "Barrel_Fall_Right");
  EXPECT_EQ(TakeSounds(fallen), std::vector<std::string>{"OilBarrel-CollidesFloor"});
  EXPECT_EQ(Puddles("WaterArea"), std::vector<Cells>{Row(3, 13, 3)});
  EXPECT_FALSE(As<Item_Barrel>(fallen).fallPending);

  GameObject& windy = Place("Windy", 5, 2);
  // Hit still reports the message as taken, yet the barrel leaves no second puddle and plays no
  // sound.
  EXPECT_TRUE(Hit(fallen, INTERACTION_TYPE_WIND, windy.handle));
  ItemFrame();
  EXPECT_EQ(OfType("WaterArea").size(), 1u) << "wind on a fallen barrel does nothing";
  EXPECT_TRUE(TakeSounds(fallen).empty());

  // Wind from straight above tips a standing barrel to the left.
  GameObject& standing = Place("WaterBarrel", 16, 2, "DEACTIVATED");
  // With the wind at the barrel's own x, the tie goes to a fall to the left.
  windy.GetComponent<Transform_C>()->_position.x = standing.GetComponent<Transform_C>()->_position.x;
  EXPECT_TRUE(Hit(standing, INTERACTION_TYPE_WIND, windy.handle));
  EXPECT_EQ(Anim(standing), "Barrel_Fall_Left");
}

TEST_F(BarrelTest, ABarrelOffTheGridOrOnTheBottomRowFallsWithoutASpill) {
  Map({"##########", "#........#", "#........#", "#........#"});
  // Column 40 lies far outside the 10-wide map, and row 3 is the bottom row, with no floor row
  // under it.
  for (const auto& [x, y] : Cells{{40, 2}, {4, 3}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    GameObject& barrel = Place("OilBarrel", x, y, "DEACTIVATED");
    TakeSounds(barrel);
    // With no source object there is no wind position to read, and the barrel still falls right.
    const InteractionMessage wind(EngineManagers::NONE_OBJECT, barrel.handle, INTERACTION_TYPE_WIND, 0);
    Behaviour(barrel).OnInteraction(&wind);
    EXPECT_EQ(State(barrel), "ACTIVATED");
    EXPECT_EQ(TakeSounds(barrel), std::vector<std::string>{"OilBarrel-CollidesFloor"});
    EXPECT_TRUE(OfType("OilArea").empty());
    EngineManagers::DestroyObject(barrel);
  }
  // Off the grid, electricity finds no tiles either.
  GameObject& away = Place("WaterBarrel", 40, 2, "DEACTIVATED");
  // Hit reports success even though no tile gets electrified.
  EXPECT_TRUE(Hit(away, INTERACTION_TYPE_ELECTRIC));
  EXPECT_TRUE(WithStatus(TILE_STATUS_ELECTRIFIED).empty());
}

TEST_F(BarrelTest, FireDoesNothingToAWaterBarrelNorAnythingToABarrelFromItself) {
  Map({"##########", "#........#", "#........#", "##########"});
  GameObject& water = Place("WaterBarrel", 4, 2, "DEACTIVATED");
  TakeSounds(water);
  const InteractionMessage fire(EngineManagers::NONE_OBJECT, water.handle, INTERACTION_TYPE_FIRE, 0);
  Behaviour(water).OnInteraction(&fire);
  EXPECT_EQ(State(water), "DEACTIVATED");
  EXPECT_TRUE(TakeSounds(water).empty());
  EXPECT_TRUE(OfType("Explosion").empty());

  GameObject& oil = Place("OilBarrel", 6, 2, "DEACTIVATED");
  // The oil barrel is its own source here, and it stays standing.
  EXPECT_TRUE(Hit(oil, INTERACTION_TYPE_FIRE, oil.handle));
  EXPECT_EQ(State(oil), "DEACTIVATED");
}

TEST_F(BarrelTest, CollectWetTilesFindsTheWetRegionAndWhatStandsOnIt) {
  Map({"########", "#......#", "#......#", "########"});
  // Row 3 is wet at columns 2 to 4, and (3, 2) above it is dry; the search still starts there and
  // takes in the wet cells and the cells over them.
  for (int x = 2; x <= 4; ++x) Cell(x, 3).AddStatus({TILE_STATUS_WATER, 5.0f, 5.0f}, false);
  // Column 6 of row 1 is wet only through flag bit 0.
  Cell(6, 1).flags = 1;
  const std::vector<Tile*> wet = CollectWetTiles(*map->grid, 3, 2);
  EXPECT_EQ(WorldTest::Positions(wet), (Cells{{3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {2, 2}}));
  EXPECT_TRUE(CollectWetTiles(*map->grid, 1, 1).empty()) << "a dry start finds nothing";
  // Flag bit 0 counts as wet, and the cell over a wet one belongs to the region.
  EXPECT_EQ(WorldTest::Positions(CollectWetTiles(*map->grid, 6, 1)), (Cells{{6, 1}, {6, 0}}));
  // Column 8 is one past the last column of the 8-wide map, and column -1 is before the first, so
  // both searches return nothing.
  EXPECT_TRUE(CollectWetTiles(*map->grid, -1, 2).empty());
  EXPECT_TRUE(CollectWetTiles(*map->grid, 8, 2).empty());
}

TEST_F(BarrelTest, ElectricityRunsThroughTheBarrelIntoTheWetRegionAndTheNeighbours) {
  Map({"##########", "#........#", "#........#", "##########"});
  for (int x = 3; x <= 6; ++x) Cell(x, 3).AddStatus({TILE_STATUS_WATER, 9.0f, 9.0f}, false);
  GameObject& barrel = Place("WaterBarrel", 5, 2, "DEACTIVATED");
  // The bystander stands on (3, 2), above the wet floor; the far object stands on (8, 2), away
  // from it.
  GameObject& wet = MakeObject({{"Transform_C", "{}"},
                                {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": 3, "Y": 2}})"},
                                {"Interactable_C", "{}"},
                                {"Item_C", "{}"}},
                               true, "Bystander");
  // The recorders keep every interaction message their items receive.
  RecordingItem& bystander = RecordingItem::Install(ItemOf(wet));
  GameObject& dry = MakeObject({{"Transform_C", "{}"},
                                {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": 8, "Y": 2}})"},
                                {"Interactable_C", "{}"},
                                {"Item_C", "{}"}},
                               true, "Far");
  RecordingItem& far = RecordingItem::Install(ItemOf(dry));

  EXPECT_TRUE(Hit(barrel, INTERACTION_TYPE_ELECTRIC));
  EXPECT_EQ(State(barrel), "DEACTIVATED") << "electricity changes no barrel state";
  // The wet floor 3..6, what stands on it, and the barrel cell's four neighbours.
  const Cells electrified = WithStatus(TILE_STATUS_ELECTRIFIED);
  // Rows 2 and 3 at columns 3 to 6 make 8 cells, and the barrel's neighbour (5, 1) adds one more;
  // its other neighbours (4, 2), (6, 2) and (5, 3) are already in the region, which gives 9 cells.
  EXPECT_EQ(electrified, (Cells{{5, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}));
  for (const auto& [x, y] : electrified) {
    EXPECT_FLOAT_EQ(Cell(x, y).FindStatus(TILE_STATUS_ELECTRIFIED)->timeLeft, 5.0f);
  }
  // One spark per tile of the list, which names the neighbours that are wet twice.
  // (The interactions' own effect objects are numbered.)
  std::vector<GameObject*> sparks = OfType("MiniElectric");
  // Only objects named exactly "MiniElectric" are the barrel's own sparks.
  std::erase_if(sparks, [](GameObject* spark) { return spark->name != "MiniElectric"; });
  // 8 region tiles plus the 4 neighbours give 12 sparks, although only 9 distinct cells are
  // electrified.
  EXPECT_EQ(sparks.size(), 8u + 4u);
  for (GameObject* spark : sparks) EXPECT_FLOAT_EQ(spark->GetComponent<TimedDestruction_C>()->remaining, 5.0f);
  ASSERT_EQ(bystander.messages.size(), 1u);
  EXPECT_TRUE(bystander.messages[0].type == INTERACTION_TYPE_ELECTRIC);
  // The barrel passes the shock on as the message's source, and only to what stands in the region.
  EXPECT_EQ(bystander.messages[0].source, barrel.handle);
  EXPECT_TRUE(far.messages.empty());
}

}  // namespace
}  // namespace ActorTest
