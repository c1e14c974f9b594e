/*
 * Tests the dark-area component on a small tile world. Each area records the map cells under its
 * box. On each manager pass it lifts its overlay when a covered cell burns, has the light flag, or
 * holds a burning occupant, and brings it back once those cells stop. The fixture builds the map
 * on first use, makes one area with a renderer, event handler and trigger, and points the
 * burning-object query at a list the tests fill. Further cases cover a frozen lights-on area,
 * shutdown, a map whose cells are replaced, and the saved members.
 */
#include "world/darkness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "components/event_handler.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "render/renderer.h"
#include "tests/world/tile_world_fixture.h"
#include "world/tile.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace WorldTest {
namespace {

using ComponentManagers::Darkness_C;
using ComponentManagers::DarknessManager;
using ComponentManagers::Renderer_C;
using ComponentManagers::Tile;
using ComponentManagers::TileStatusEntry;
using ComponentManagers::Tilemap_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

// The objects the test sets alight; the fire itself lives in a layer above this one.
std::vector<ObjectHandle>& Burning() {
  // A function-local static, so the list outlives each test; SetUp empties it before each case.
  static std::vector<ObjectHandle> burning;
  return burning;
}
// Answers the burning query by whole-handle membership, so a destroyed object's handle can stay
// listed and still match.
bool TestBurns(GameObject& object) {
  return std::find(Burning().begin(), Burning().end(), object.handle) != Burning().end();
}

// A 4 x 3 map of 30-unit cells around the origin; the dark area covers columns 1 and 2 of rows 0
// and 1, with an overlay layer, input and one trigger area.
class DarknessTest : public TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    // The list is cleared before the hook is installed, so no case sees burning objects left by an
    // earlier one.
    Burning().clear();
    ComponentManagers::SetBurningTest(&TestBurns);
  }
  void TearDown() override {
    // The hook is removed before the base tears the world down, so no later pass reads this test's
    // list.
    ComponentManagers::SetBurningTest(nullptr);
    TileWorldFixture::TearDown();
  }

  Tilemap_C& Map() {
    // Each TEST_F gets a new fixture with map null, so the first call to Map or Cell builds the
    // map and later calls share it. 120 x 90 over 4 x 3 cells gives 30 x 30 cells.
    if (map == nullptr) map = MakeMap(R"({"TileNumX": 4, "TileNumY": 3})", 0, 0, 120, 90).GetComponent<Tilemap_C>();
    return *map;
  }
  Tile& Cell(int column, int row) { return *Map().grid->TileAt(column, row); }

  Darkness_C& MakeDarkArea(const std::string& darknessJson = "{}") {
    // The map must exist when the area is made: the first test reads coveredTiles with no pass in
    // between.
    Map();
    // The box is 60 x 60 centred at (0, 15), so it spans x -30..30 and y -15..45. With 30-unit
    // cells around the origin, that matches the columns 1 and 2 and rows 0 and 1 the first test
    // expects.
    GameObject& area = MakeObject({{"Transform_C", R"({"_position": {"Type": "Vector2D", "X": 0, "Y": 15},
                                                       "_scale": {"Type": "Vector2D", "X": 60, "Y": 60}})"},
                                   {"Renderer_C", "{}"},
                                   {"EventHandler_C", "{}"},
                                   {"Trigger_C", R"({"_triggerAreas": {"Size": 1, "Elements": {"0": {"Layer": 0,
                                     "Area": {"Left": -0.5, "Top": 0.5, "Right": 0.5, "Bottom": -0.5}, "Active": true}}}})"},
                                   {"Darkness_C", darknessJson}},
                                  true, "DarkRoom");
    return *area.GetComponent<Darkness_C>();
  }

  // The darkness decision happens only here, not when a tile changes, so each test calls Pass
  // after each change it makes.
  static void Pass() { DarknessManager::Get().Update(); }

  // Whether the overlay shows: its layer, its input and its trigger areas are all on, or all off.
  static bool Shown(Darkness_C& area) {
    const bool layer = area.owner->GetComponent<Renderer_C>()->IsLayerVisible("Default");
    const bool events = area.owner->GetComponent<ComponentManagers::EventHandler_C>()->_receiveEvents;
    const bool triggers = area.owner->GetComponent<ComponentManagers::Trigger_C>()->_triggersEnabled;
    // EXPECT rather than ASSERT, so a mismatch is reported while the caller still gets the layer's
    // state.
    EXPECT_EQ(layer, events);
    EXPECT_EQ(layer, triggers);
    return layer;
  }

  // Overwrite is on, so the given time replaces any fire the cell already has; duration and time
  // left start equal.
  static void SetFire(Tile& tile, float seconds) { tile.AddStatus({TILE_STATUS_FIRE, seconds, seconds}, true); }

  Tilemap_C* map = nullptr;
};

TEST_F(DarknessTest, TheAreaCoversTheCellsUnderItsBoxAndNoNeighbour) {
  Darkness_C& area = MakeDarkArea();
  std::vector<std::pair<int, int>> covered;
  // The expected list also pins the order: row 0 left to right, then row 1.
  for (const Tile* tile : area.coveredTiles) covered.emplace_back(tile->x, tile->y);
  EXPECT_EQ(covered, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
  EXPECT_TRUE(area.litTiles.empty());
  EXPECT_TRUE(area._darknessOn);
}

TEST_F(DarknessTest, AFireInsideLiftsTheOverlayAndItsEndBringsItBack) {
  Darkness_C& area = MakeDarkArea();
  Pass();
  EXPECT_TRUE(Shown(area));
  // The fire lasts 1 s, so the UpdateStatuses(1.0) below ends it exactly.
  SetFire(Cell(2, 1), 1.0f);
  Pass();
  EXPECT_FALSE(area._darknessOn);
  EXPECT_FALSE(Shown(area));
  // Ticking the grid alone does not restore the overlay; only the next Pass notices the fire is
  // gone.
  Map().grid->UpdateStatuses(1.0);
  Pass();
  EXPECT_TRUE(area._darknessOn);
  EXPECT_TRUE(Shown(area));
}

TEST_F(DarknessTest, FireOutsideTheAreaAndALitFlagInsideDoWhatTheySay) {
  Darkness_C& area = MakeDarkArea();
  // (0, 0) and (3, 2) lie just outside the covered block of columns 1–2, rows 0–1.
  SetFire(Cell(0, 0), 5.0f);
  SetFire(Cell(3, 2), 5.0f);
  Pass();
  EXPECT_TRUE(area._darknessOn) << "fire next to the area lights nothing inside";
  // The flag is set straight on the cell, with no status and no notification, and the next pass
  // still sees it.
  Cell(1, 1).flags |= 8;
  Pass();
  EXPECT_FALSE(area._darknessOn) << "a cell whose light bit is set lights the area";
}

TEST_F(DarknessTest, ABurningOccupantLiftsItAndAnObjectThatHasGoneIsPassedOver) {
  Darkness_C& area = MakeDarkArea();
  GameObject& figure = MakeObject({}, true, "Figure");
  GameObject& gone = MakeObject({}, true, "Gone");
  const ObjectHandle goneHandle = gone.handle;
  // Both handles go in the same covered cell. The first object is destroyed afterwards, so the
  // list keeps a handle that no longer resolves.
  Map().grid->AddOccupant(Cell(1, 0), goneHandle);
  Map().grid->AddOccupant(Cell(1, 0), figure.handle);
  // Only the stale handle is marked burning, so the area stays dark only if the pass skips
  // occupants that no longer resolve.
  Burning() = {goneHandle};
  EngineManagers::DestroyObject(gone);
  Pass();
  EXPECT_TRUE(area._darknessOn) << "the stale handle in the list does not count";

  Burning().push_back(figure.handle);
  Pass();
  EXPECT_FALSE(area._darknessOn);
  Burning().clear();
  Pass();
  EXPECT_TRUE(area._darknessOn);
}

TEST_F(DarknessTest, WhenTheCellThatLiftedItGoesOutAnotherLitCellLiftsItAgainAFrameLater) {
  Darkness_C& area = MakeDarkArea();
  SetFire(Cell(1, 0), 1.0f);
  Pass();
  ASSERT_FALSE(area._darknessOn);
  // A second, longer fire starts while the overlay is already lifted.
  SetFire(Cell(2, 1), 5.0f);
  Pass();
  EXPECT_FALSE(area._darknessOn);
  // After 1 s the fire on (1, 0) ends, while (2, 1) still has 4 s left.
  Map().grid->UpdateStatuses(1.0);
  Pass();
  EXPECT_TRUE(area._darknessOn) << "one dark frame: only the cells that lifted it count";
  // This pass looks at the covered cells afresh, finds (2, 1) burning and lifts the overlay again.
  Pass();
  EXPECT_FALSE(area._darknessOn);
}

TEST_F(DarknessTest, LightsOnFreezesTheAreaWhateverBurns) {
  Darkness_C& area = MakeDarkArea(R"({"_lightsOn": true})");
  // The layer is hidden by hand first. Shown is not used in this test, because here the layer and
  // input are expected to disagree.
  area.owner->GetComponent<Renderer_C>()->HideLayer("Default");
  SetFire(Cell(1, 0), 5.0f);
  Pass();
  EXPECT_TRUE(area._darknessOn);
  EXPECT_FALSE(area.owner->GetComponent<Renderer_C>()->IsLayerVisible("Default"));
  EXPECT_TRUE(area.owner->GetComponent<ComponentManagers::EventHandler_C>()->_receiveEvents);
}

TEST_F(DarknessTest, StartingLiftedWithoutLightShowsAtTheFirstPass) {
  // Loading _darknessOn false changes only the flag. Layer, input and triggers stay as made, and
  // the first pass finds nothing lit and sets the flag back.
  Darkness_C& area = MakeDarkArea(R"({"_darknessOn": false})");
  EXPECT_FALSE(area._darknessOn);
  EXPECT_TRUE(Shown(area)) << "the loaded value sets the state only";
  Pass();
  EXPECT_TRUE(area._darknessOn);
}

TEST_F(DarknessTest, ShuttingDownADarkAreaHidesItsLayersEventsAndTriggers) {
  Darkness_C& area = MakeDarkArea();
  GameObject& object = *area.owner;
  // Removing the component must hide all three of the things Shown tracks.
  object.RemoveComponent<Darkness_C>();
  EXPECT_FALSE(object.GetComponent<Renderer_C>()->IsLayerVisible("Default"));
  EXPECT_FALSE(object.GetComponent<ComponentManagers::EventHandler_C>()->_receiveEvents);
  EXPECT_FALSE(object.GetComponent<ComponentManagers::Trigger_C>()->_triggersEnabled);
}

TEST_F(DarknessTest, AMapThatReplacesItsCellsLeavesTheAreaOnTheNewOnes) {
  Darkness_C& area = MakeDarkArea();
  SetFire(Cell(1, 0), 5.0f);
  Pass();
  ASSERT_FALSE(area._darknessOn);
  // Overriding with a map of the same size replaces its cells. The area must find its four cells
  // again on the new grid and drop its lit cells, which pointed at the old ones.
  Map().Override(ParseJson(R"({"TileNumX": 4, "TileNumY": 3})"));
  ASSERT_EQ(area.coveredTiles.size(), 4u);
  for (const Tile* tile : area.coveredTiles) EXPECT_EQ(tile->grid, Map().grid.get());
  EXPECT_TRUE(area.litTiles.empty());
  Pass();
  EXPECT_TRUE(area._darknessOn) << "the new cells do not burn";
  SetFire(Cell(2, 0), 5.0f);
  Pass();
  EXPECT_FALSE(area._darknessOn);
  // Only the cell that lifted the overlay is recorded as lit.
  EXPECT_EQ(area.litTiles, std::vector<Tile*>{&Cell(2, 0)});
}

TEST_F(DarknessTest, OnlyTheTwoFlagsAreSavedAndReflected) {
  Darkness_C& area = MakeDarkArea(R"({"_lightsOn": true, "_darknessOn": false})");
  Json::Value saved;
  area.Save(saved);
  // getMemberNames comes back in sorted key order, so this order is alphabetical, not the order
  // the members were loaded.
  EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"_darknessOn", "_lightsOn"}));
  EXPECT_TRUE(saved["_lightsOn"].asBool());
  EXPECT_FALSE(saved["_darknessOn"].asBool());
  std::vector<std::string> members;
  // The names reflected by GetMembers must be the same two that Save writes.
  for (const auto& [name, member] : *area.GetMembers()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"_darknessOn", "_lightsOn"}));
}

}  // namespace
}  // namespace WorldTest
