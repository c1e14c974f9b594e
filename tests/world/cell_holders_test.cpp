#include "world/cell_holders.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/json_io.h"
#include "tests/world/tile_world_fixture.h"
#include "world/tile_grid.h"
#include "world/tilemap.h"

namespace WorldTest {
namespace {

using ComponentManagers::Tilemap_C;

std::vector<const Tilemap_C*>& Replacements() {
  static std::vector<const Tilemap_C*> calls;
  return calls;
}
void Record(Tilemap_C& map) { Replacements().push_back(&map); }

class CellHoldersTest : public TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    Replacements().clear();
    ComponentManagers::AddCellsReplacedListener(&Record);
    ComponentManagers::AddCellsReplacedListener(&Record);
  }
  void TearDown() override {
    ComponentManagers::RemoveCellsReplacedListener(&Record);
    TileWorldFixture::TearDown();
  }
};

// Whoever keeps cells of a placed map hears of every new set of cells and of their end, once per
// change however often it asked; maps that no object holds yet tell nobody.
TEST_F(CellHoldersTest, APlacedMapTellsTheHoldersOnceForEveryChangeOfItsCells) {
  const char* small = R"({"TileNumX": 3, "TileNumY": 2})";
  EngineManagers::GameObject& object = MakeMap(small, 0, 0, 30, 20);
  Tilemap_C& map = *object.GetComponent<Tilemap_C>();
  EXPECT_TRUE(Replacements().empty()) << "creating and placing a map replaces no cell anyone holds";

  map.Override(ParseJson(R"({"TileNumX": 4, "TileNumY": 2})"));
  EXPECT_EQ(Replacements(), std::vector<const Tilemap_C*>{&map});
  map.grid->Rebuild();
  EXPECT_EQ(Replacements().size(), 2u);

  const Tilemap_C loose(ParseJson(small));
  const Tilemap_C copy(map);
  EXPECT_EQ(Replacements().size(), 2u) << "maps outside the object table";

  EngineManagers::DestroyObject(object);
  EXPECT_EQ(Replacements().size(), 3u) << "the map's end frees its cells";
}

}  // namespace
}  // namespace WorldTest
