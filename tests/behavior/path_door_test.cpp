#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behavior/path_search.h"
#include "components/game_object.h"
#include "tests/behavior/tile_picture.h"
#include "tests/world/tile_world_fixture.h"
#include "world/cell_registry.h"
#include "world/tilemap.h"

namespace BehaviorTest {
namespace {

using L_BehaviorTree::PATH_FOUND;
using L_BehaviorTree::PathRequest;
using Kind = L_BehaviorTree::PathStepKind;

struct DoorStep {
  Kind kind;
  int x, y;
  friend bool operator==(const DoorStep&, const DoorStep&) = default;
};

std::ostream& operator<<(std::ostream& out, const DoorStep& step) {
  return out << "{kind " << static_cast<int>(step.kind) << " at " << step.x << "," << step.y << "}";
}

// A corridor with a closed door cell in column 4; the goal is at its right end.
const std::vector<std::string> HALL = {
    "#########",  //
    "#.......#",  //
    "#...D...#",  //
    "#########",
};

// Doors are told apart by name here; the game asks the object's item.
bool NamedDoor(EngineManagers::GameObject& object) { return object.name == "Door"; }

class PathDoorTest : public WorldTest::TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    map = MakeMap(R"({"TileNumX": 9, "TileNumY": 4})", 0, 0, 9, 4).GetComponent<ComponentManagers::Tilemap_C>();
    ASSERT_NE(map, nullptr);
    PaintTiles(*map->grid, HALL);
    ASSERT_EQ(ComponentManagers::CellRegistry::Instance().Count(), 36u);
  }

  // An object two cells high, standing on the cell (bottom) or hanging from it (top).
  EngineManagers::GameObject& Place(const std::string& name, int x, int y, const char* yAlign) {
    return MakeObject({{"Transform_C", "{}"},
                       {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) +
                                              R"(, "Y": )" + std::to_string(y) +
                                              R"(}, "_size": {"Type": "Vector2D", "X": 1, "Y": 2},
                                                 "_yAlign": {"Enum": "TILEY_ALIGN", "Value": ")" +
                                              yAlign + R"("}})"}},
                      true, name);
  }

  std::vector<DoorStep> Search(int startColumn, bool withDoorTest) {
    PathRequest request;
    request.start = map->grid->TileAt(startColumn, 2);
    request.goal = map->grid->TileAt(7, 2);
    if (withDoorTest) request.isDoor = NamedDoor;
    EXPECT_EQ(L_BehaviorTree::FindPath(request), PATH_FOUND);
    std::vector<DoorStep> steps;
    for (const auto& step : request.path) steps.push_back({step.kind, step.cell->x, step.cell->y});
    return steps;
  }

  ComponentManagers::Tilemap_C* map = nullptr;
};

TEST_F(PathDoorTest, ADoorOnItsOwnCellGivesStopBeforeItThenDoor) {
  Place("Door", 4, 2, "BOTTOM");
  EXPECT_EQ(Search(1, true), (std::vector<DoorStep>{{Kind::Goal, 7, 2}, {Kind::Door, 4, 2}, {Kind::Stop, 3, 2}}));
  // Next to the start there is nothing to stop for.
  EXPECT_EQ(Search(3, true), (std::vector<DoorStep>{{Kind::Goal, 7, 2}, {Kind::Door, 4, 2}}));
  // Without a door test no object is a door.
  EXPECT_EQ(Search(1, false), (std::vector<DoorStep>{{Kind::Goal, 7, 2}}));
}

TEST_F(PathDoorTest, OnlyLiveDoorsAnchoredOnTheCellCount) {
  struct Case {
    const char* name;
    const char* object;
    int row;
    const char* yAlign;
    bool destroy;
  };
  const Case cases[] = {
      {"an object that is no door", "Crate", 2, "BOTTOM", false},
      {"a door hanging into the cell from the one above", "Door", 1, "TOP", false},
      {"a destroyed door whose handle the cell still lists", "Door", 2, "BOTTOM", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineManagers::GameObject& object = Place(c.object, 4, c.row, c.yAlign);
    const EngineManagers::ObjectHandle handle = object.handle;
    const std::vector<EngineManagers::ObjectHandle>& listed = map->grid->OccupantsOf(*map->grid->TileAt(4, 2));
    ASSERT_NE(std::find(listed.begin(), listed.end(), handle), listed.end());
    if (c.destroy) {
      EngineManagers::DestroyObject(object);
      // Make sure the list still names the gone object, as a shut-down occupant may leave it.
      map->grid->AddOccupant(*map->grid->TileAt(4, 2), handle);
    }
    EXPECT_EQ(Search(1, true), (std::vector<DoorStep>{{Kind::Goal, 7, 2}}));
    if (!c.destroy) EngineManagers::DestroyObject(object);
  }
}

}  // namespace
}  // namespace BehaviorTest
