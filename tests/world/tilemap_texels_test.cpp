/*
 * Checks the tilemap's texel encoders and the wire-network view built on a tilemap. CellTexel and
 * TintTexel are tested as plain functions over tables of inputs. The WireTest fixture builds a 6
 * by 4 map of 2-unit cells holding four wire networks. It then checks the wire masks
 * FillWireTexels writes, the per-cell display counts kept by ShowWireNetwork and HideWireNetwork,
 * the lookups between wires and tile occupants, and the per-layer change queues that FillTexels
 * drains.
 */
#include "world/tilemap_texels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "components/transform.h"
#include "tests/world/tile_world_fixture.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace WorldTest {
namespace {

using ComponentManagers::CellTexel;
using ComponentManagers::Texel;
using ComponentManagers::Tile;
using ComponentManagers::Tilemap_C;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::TintTexel;
using ComponentManagers::WireMask;
using Handles = std::vector<EngineManagers::ObjectHandle>;

TEST(TilemapTexels, CellTexelTable) {
  struct Case {
    int image;
    int collision, event;
    bool showCollision, showEvents;
    Texel expected;
  };
  // R is the image's low byte (300 gives 300 − 256 = 44, −7 gives 256 − 7 = 249), and G is 255 for
  // a cell with an image, while −1 gives an all-zero texel. B shows collision only when asked, as
  // 64 · value − 1 capped at value 4 (1 → 63, 3 → 191, 200 → 255). A is the raw event number when
  // events are shown.
  const std::vector<Case> cases = {
      {-1, 0, 0, false, false, {0, 0, 0, 0}},     {0, 0, 0, false, false, {0, 255, 0, 0}},
      {37, 1, 21, false, false, {37, 255, 0, 0}}, {300, 0, 0, false, false, {44, 255, 0, 0}},
      {255, 0, 0, false, false, {255, 255, 0, 0}}, {-1, 1, 0, true, false, {0, 0, 63, 0}},
      {5, 2, 0, true, false, {5, 255, 127, 0}},    {5, 4, 0, true, false, {5, 255, 255, 0}},
      {5, 200, 0, true, false, {5, 255, 255, 0}},  {-1, 3, 60, true, true, {0, 0, 191, 60}},
      {-7, 0, 0, false, false, {249, 255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.image) + " " + std::to_string(c.collision) + " " + std::to_string(c.event));
    EXPECT_EQ(CellTexel(c.image, static_cast<std::uint8_t>(c.collision), static_cast<std::uint8_t>(c.event),
                        c.showCollision, c.showEvents),
              c.expected);
  }
}

TEST(TilemapTexels, TintTexelTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::array<float, 4> tint;
    Texel expected;
  };
  // Each channel is scaled by 255, truncated and clamped: 0.5 gives 127, 0.999 gives 254, 2 gives
  // 255, and −1 and NaN give 0.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{1, 0.5f, 0.25f, 1}, {255, 127, 63, 255}},
      {{2, -1, nan, 0.999f}, {255, 0, 0, 254}},
  };
  for (const Case& c : cases) EXPECT_EQ(TintTexel(c.tint), c.expected);
}

class WireTest : public TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    // Six columns by four rows over 12 by 8 units, so each cell is 2 units square.
    map = MakeMap(R"({"TileNumX": 6, "TileNumY": 4})", 0, 0, 12, 8).GetComponent<Tilemap_C>();
    // 0: left to right across row 1; 1: one point; 2: an L down column 4; 3: a point off the map.
    map->grid->wires = {{{1, 1}, {2, 1}, {3, 1}}, {{5, 3}}, {{4, 0}, {4, 1}, {4, 2}, {5, 2}}, {{9, 9}, {0, 3}}};
  }
  int Count(int x, int y) const { return map->grid->TileAt(x, y)->wireDisplayCount; }
  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (const Tile& tile : map->grid->tiles) counts.push_back(tile.wireDisplayCount);
    return counts;
  }
  // The R byte of each listed cell's wire texel.
  std::vector<int> Masks(std::initializer_list<std::pair<int, int>> cells) const {
    std::vector<std::uint8_t> texels;
    map->FillWireTexels(texels);
    std::vector<int> masks;
    // Cell (x, y) starts at byte (x + y · 6) · 4 of the 6-wide buffer.
    for (auto [x, y] : cells) masks.push_back(texels[static_cast<std::size_t>(x + y * 6) * 4]);
    return masks;
  }
  // Places an occupant left-aligned on (x, y), w cells wide and one high, standing on (x, y).
  EngineManagers::GameObject& Place(int x, int y, float w = 1) {
    return MakeObject({{"Transform_C", "{}"},
                       {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) +
                                              R"(, "Y": )" + std::to_string(y) +
                                              R"(}, "_xAlign": {"Enum": "TILEX_ALIGN", "Index": 0, "Value": "LEFT"},)"
                                              R"( "_size": {"Type": "Vector2D", "X": )" + std::to_string(w) +
                                              R"(, "Y": 1}})"}});
  }

  Tilemap_C* map = nullptr;
};

TEST_F(WireTest, WireMasksJoinNeighboursThatShowAWire) {
  map->ShowWireNetwork(0);
  // Bit 4 joins the next column and bit 8 the previous one, so the middle cell (2, 1) has 4 + 8 =
  // 12 and each end has one bit.
  EXPECT_EQ(Masks({{1, 1}, {2, 1}, {3, 1}}), (std::vector<int>{4, 12, 8}));
  map->ShowWireNetwork(1);
  // A single-cell wire with no shown neighbour has mask 0.
  EXPECT_EQ(Masks({{5, 3}}), std::vector<int>{0});
  // Bit 1 joins the next row and bit 2 the previous one. (4, 1) gets 8 + 2 + 1 = 11 from (3, 1),
  // (4, 0) and (4, 2), and (5, 2) gets 8 + 1 = 9 because wire 1 is shown below it at (5, 3).
  map->ShowWireNetwork(2);
  // The L meets wire 0 beside (3, 1), so the two join there.
  EXPECT_EQ(Masks({{3, 1}, {4, 0}, {4, 1}, {4, 2}, {5, 2}}), (std::vector<int>{12, 1, 11, 6, 9}));
  std::vector<std::uint8_t> texels;
  map->FillWireTexels(texels);
  EXPECT_EQ(texels.size(), 24u * 4);
  // Shown wire cells get G 255, here (2, 1) at byte (2 + 1 · 6) · 4 + 1 = 33. The 24 cells give 96
  // bytes.
  EXPECT_EQ(texels[(2 + 1 * 6) * 4 + 1], 255);
  // Cells on no shown wire stay clear.
  EXPECT_EQ((Texel{texels[0], texels[1], texels[2], texels[3]}), (Texel{0, 0, 0, 0}));
}

TEST_F(WireTest, ShowAndHideCountTable) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, int>> steps;  // show (true) or hide, wire index
    std::vector<int> shown;
    int countAt11, countAt41, countAt53;
  };
  // Counts are read at (1, 1) on wire 0, (4, 1) on wire 2 and (5, 3) on wire 1. Showing a wire
  // already shown adds nothing, hiding an unshown wire or an index outside 0–3 changes nothing,
  // and −1 shows or hides every network.
  const std::vector<Case> cases = {
      {"showing twice counts once", {{true, 2}, {true, 2}}, {2}, 0, 1, 0},
      {"hiding once undoes it", {{true, 2}, {true, 2}, {false, 2}}, {}, 0, 0, 0},
      {"hiding what is not shown does nothing", {{false, 0}, {false, -2}, {false, 4}}, {}, 0, 0, 0},
      {"bad indices show nothing", {{true, -2}, {true, 4}}, {}, 0, 0, 0},
      {"all after one shows each once", {{true, 0}, {true, -1}}, {0, 1, 2, 3}, 1, 1, 1},
      {"hide all undoes every show", {{true, 0}, {true, 1}, {false, -1}}, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with everything hidden and every count at zero.
    map->HideWireNetwork(-1);
    ASSERT_EQ(Counts(), std::vector<int>(24, 0));
    for (auto [show, index] : c.steps) {
      if (show) {
        map->ShowWireNetwork(index);
      } else {
        map->HideWireNetwork(index);
      }
    }
    EXPECT_EQ(map->shownWires, c.shown);
    EXPECT_EQ(Count(1, 1), c.countAt11);
    EXPECT_EQ(Count(4, 1), c.countAt41);
    EXPECT_EQ(Count(5, 3), c.countAt53);
  }
}

TEST_F(WireTest, WireNetworksUnderAnObjectAreTheWiresThroughItsCell) {
  // Wire 2 passes (4, 1). Once wire 4 is added at the same cell, both indices are listed in wire
  // order. An off-map cell, an object without an occupant and NONE_OBJECT give none.
  EXPECT_EQ(map->WireNetworksUnder(Place(4, 1).handle), (std::vector<int>{2}));
  map->grid->wires.push_back({{4, 1}});
  EXPECT_EQ(map->WireNetworksUnder(Place(4, 1).handle), (std::vector<int>{2, 4}));
  EXPECT_TRUE(map->WireNetworksUnder(Place(0, 0).handle).empty());
  EXPECT_TRUE(map->WireNetworksUnder(Place(20, 1).handle).empty());
  EXPECT_TRUE(map->WireNetworksUnder(MakeObject({{"Transform_C", "{}"}}).handle).empty());
  EXPECT_TRUE(map->WireNetworksUnder(EngineManagers::NONE_OBJECT).empty());
}

TEST_F(WireTest, ObjectsOnAWireAreLiveListedOnceAndStandingOnIt) {
  // Wide covers (1, 1) to (3, 1), all on wire 0, yet is listed only once.
  EngineManagers::GameObject& wide = Place(1, 1, 3);
  EngineManagers::GameObject& onEnd = Place(3, 1);
  // Covers (2, 1) but stands on (0, 1), off the wire.
  EngineManagers::GameObject& beside = Place(0, 1, 3);
  EngineManagers::GameObject& gone = Place(2, 1);
  const EngineManagers::ObjectHandle goneHandle = gone.handle;
  EngineManagers::DestroyObject(gone);
  ASSERT_NE(std::find(map->grid->OccupantsOf(*map->grid->TileAt(2, 1)).begin(),
                      map->grid->OccupantsOf(*map->grid->TileAt(2, 1)).end(), goneHandle),
            map->grid->OccupantsOf(*map->grid->TileAt(2, 1)).end())
      << "a destroyed object's handle stays in the lists";
  // The destroyed handle is skipped even though it is still listed on (2, 1). Indices −1 and 4
  // fall outside the four networks, and wire 3's only on-map cell, (0, 3), holds nobody.
  EXPECT_EQ(map->ObjectsOnWireNetwork(0), (Handles{wide.handle, onEnd.handle}));
  EXPECT_TRUE(map->ObjectsOnWireNetwork(3).empty());
  EXPECT_TRUE(map->ObjectsOnWireNetwork(-1).empty());
  EXPECT_TRUE(map->ObjectsOnWireNetwork(4).empty());
  (void)beside;
}

TEST_F(WireTest, ChangedCellsWaitOnceInTheirLayersQueue) {
  Tile* cell = map->grid->TileAt(2, 2);
  // Layers 0, 1 and 2 feed tileQueue, propQueue and tintQueue, and repeats of a cell are dropped.
  // Layers 3 and −1 reach none of these three queues.
  for (int layer : {0, 0, 1, 2, 2, 3, -1}) map->grid->NotifyTileChanged(cell, layer);
  EXPECT_EQ(map->tileQueue, std::vector<Tile*>{cell});
  EXPECT_EQ(map->propQueue, std::vector<Tile*>{cell});
  EXPECT_EQ(map->tintQueue, std::vector<Tile*>{cell});
  // FillTexels empties the tile queue, after which a new change queues the cell again.
  map->FillTexels();
  EXPECT_TRUE(map->tileQueue.empty());
  map->grid->NotifyTileChanged(cell, 0);
  EXPECT_EQ(map->tileQueue, std::vector<Tile*>{cell});
}

TEST_F(WireTest, FillTexelsEncodesEveryCell) {
  Tile& cell = *map->grid->TileAt(1, 2);
  // Cell (1, 2) starts at byte (1 + 2 · 6) · 4 = 52. Image 300 encodes as 44 with G 255, back id 3
  // goes to the prop texel's R byte, and tint {1, 0, 0, 0.5} becomes {255, 0, 0, 127}.
  cell.ImageID = 300;
  cell.BackID = 3;
  cell.tint = {1, 0, 0, 0.5f};
  map->grid->TileAt(2, 2)->tint = {1, 1, 1, 0};
  map->FillTexels();
  const std::size_t at = (1 + 2 * 6) * 4;
  EXPECT_EQ((Texel{map->tileTexels[at], map->tileTexels[at + 1], map->tileTexels[at + 2], map->tileTexels[at + 3]}),
            (Texel{44, 255, 0, 0}));
  EXPECT_EQ(map->propTexels[at], 3);
  EXPECT_EQ((Texel{map->tintTexels[at], map->tintTexels[at + 1], map->tintTexels[at + 2], map->tintTexels[at + 3]}),
            (Texel{255, 0, 0, 127}));
  // A tint without alpha is not written by a full fill.
  EXPECT_EQ(map->tintTexels[at + 4], 0);
  // Cell (0, 0), left as built, has R and G bytes of 0.
  EXPECT_EQ(map->tileTexels[0], 0);
  EXPECT_EQ(map->tileTexels[1], 0);
}

}  // namespace
}  // namespace WorldTest
