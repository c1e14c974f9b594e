/*
 * Tests the tile path search on small text pictures: FindPath's steps, moved goals and failures,
 * then the helpers it is built from. Each test builds a PictureGrid, fills a PathRequest with
 * start and goal cells, and compares request.path through the Step mirror. The path lists the goal
 * step first and earlier steps after it. Paths are seeded with UNTOUCHED so a search that left the
 * path alone can be told from one that cleared it. The search keeps its state in the cells
 * themselves (pathPrevious, pathCost, pathEstimate), so some tests read it there.
 */
#include "behavior/path_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behavior/path_limits.h"
#include "behavior/path_open_list.h"
#include "tests/behavior/tile_picture.h"
#include "world/cell_registry.h"

namespace BehaviorTest {
namespace {

using ComponentManagers::Tile;
using L_BehaviorTree::FindPath;
using L_BehaviorTree::PATH_FOUND;
using L_BehaviorTree::PATH_NONE;
using L_BehaviorTree::PathRequest;
using L_BehaviorTree::PathStep;
using Kind = L_BehaviorTree::PathStepKind;

// A plain coordinate pair, so expected cells can be written as literals; the defaulted == compares
// x, then y.
struct Cell {
  int x, y;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Lets gtest print cells in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Cell& cell) { return out << "{" << cell.x << "," << cell.y << "}"; }

// Mirrors PathStep with coordinates in place of the Tile pointer, so whole expected paths compare
// by value.
struct Step {
  Kind kind;
  Cell cell;
  friend bool operator==(const Step&, const Step&) = default;
};

// A cell that a passable function was asked about.
struct Asked {
  Cell cell;
  // True when the passable function was asked about a move up or down, false for a sideways move.
  bool vertical;
  friend bool operator==(const Asked&, const Asked&) = default;
};

std::ostream& operator<<(std::ostream& out, const Asked& asked) {
  return out << "{" << asked.cell.x << "," << asked.cell.y << (asked.vertical ? " vertical}" : " sideways}");
}

std::vector<Step> Steps(const std::vector<PathStep>& path) {
  std::vector<Step> steps;
  for (const PathStep& step : path) {
    // A null cell maps to {-1, -1}, so UNTOUCHED, which has no cell, can still be compared and
    // printed.
    steps.push_back({step.kind, step.cell == nullptr ? Cell{-1, -1} : Cell{step.cell->x, step.cell->y}});
  }
  return steps;
}

std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << "{kind " << static_cast<int>(step.kind) << " at " << step.cell.x << "," << step.cell.y << "}";
}

// Something for the tests to see that a path was not touched.
const PathStep UNTOUCHED{nullptr, Kind::Drop};

// Ladders at both ends lead up to the goal's platform, each from a stairs marker to a stairs marker.
const std::vector<std::string> TWO_LADDERS = {
    "#########",  //
    "#.......#",  //
    "#T#####T#",  //
    "#.......#",  //
    "#H.....H#",  //
    "#_#####_#",
};

// An upper room and a lower room joined by stairs in column 5.
const std::vector<std::string> STAIRS = {
    "##########",  //
    "#........#",  //
    "#........#",  //
    "#####T####",  //
    "#........#",  //
    "#........#",  //
    "#....H...#",  //
    "#####_####",
};

// A ledge at the top left over an open room.
const std::vector<std::string> LEDGE = {
    "########",  //
    "#......#",  //
    "###....#",  //
    "#......#",  //
    "#......#",  //
    "########",
};

// One open row at y 1, x 1 to 6, walled on every side; the stand-off cases measure against the
// wall at x 7.
const std::vector<std::string> CORRIDOR = {
    "########",  //
    "#......#",  //
    "########",
};

// Besides the steps, each case gives the cell request.goal points at afterwards, because the
// search may move the goal. For example, a goal in the air at (5, 1) becomes (5, 3), the cell
// above the floor. A goal that drops through the bottom row, or onto the start, fails.
TEST(FindPath, RoutesOnTileMaps) {
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    Cell start, goal;
    int standOff;
    int result;
    Cell goalAfter;
    std::vector<Step> steps;
  };
  // Stand-off example on CORRIDOR from (1, 1): with goal (6, 1) the wall at (7, 1) is one cell on,
  // so stand-off 1 puts the Goal step at (5, 1). With goal (5, 1) the wall is two cells on, so
  // stand-off 1 keeps it, while stand-off 2 moves it back to (4, 1). request.goal itself stays
  // put.
  const std::vector<Case> cases = {
      {"a goal in the air drops onto the floor below it",
       {"#########", "#.......#", "#.......#", "#.......#", "#########"},
       {1, 3},
       {5, 1},
       0,
       PATH_FOUND,
       {5, 3},
       {{Kind::Goal, {5, 3}}}},
      {"equal estimates: the side pushed last (left) is taken first",
       TWO_LADDERS,
       {4, 4},
       {4, 1},
       0,
       PATH_FOUND,
       {4, 1},
       {{Kind::Goal, {4, 1}}, {Kind::Stop, {1, 1}}, {Kind::StairsEntry, {1, 4}}}},
      {"walking over a ledge drops at the last cell of the upper row",
       LEDGE,
       {1, 1},
       {6, 4},
       0,
       PATH_FOUND,
       {6, 4},
       {{Kind::Goal, {6, 4}}, {Kind::Drop, {3, 1}}}},
      {"a goal right where the fall lands is reached by the fall",
       LEDGE,
       {1, 1},
       {3, 4},
       0,
       PATH_FOUND,
       {3, 4},
       {{Kind::Goal, {3, 4}}, {Kind::Drop, {3, 1}}}},
      {"stairs down: entry above the upper marker, stop above the lower one",
       STAIRS,
       {1, 2},
       {8, 6},
       0,
       PATH_FOUND,
       {8, 6},
       {{Kind::Goal, {8, 6}}, {Kind::Stop, {5, 6}}, {Kind::StairsEntry, {5, 2}}}},
      {"stairs up",
       STAIRS,
       {8, 6},
       {1, 2},
       0,
       PATH_FOUND,
       {1, 2},
       {{Kind::Goal, {1, 2}}, {Kind::Stop, {5, 2}}, {Kind::StairsEntry, {5, 6}}}},
      {"stairs taken from the start straight to the goal",
       STAIRS,
       {5, 2},
       {5, 5},
       0,
       PATH_FOUND,
       {5, 6},
       {{Kind::Goal, {5, 6}}, {Kind::Stop, {5, 6}}, {Kind::StairsEntry, {5, 2}}}},
      {"stand-off 1 before a wall beyond the goal steps back one cell",
       CORRIDOR,
       {1, 1},
       {6, 1},
       1,
       PATH_FOUND,
       {6, 1},
       {{Kind::Goal, {5, 1}}}},
      {"stand-off 1 with the wall two cells on keeps the goal",
       CORRIDOR,
       {1, 1},
       {5, 1},
       1,
       PATH_FOUND,
       {5, 1},
       {{Kind::Goal, {5, 1}}}},
      {"stand-off 2 with the wall two cells on steps back one cell",
       CORRIDOR,
       {1, 1},
       {5, 1},
       2,
       PATH_FOUND,
       {5, 1},
       {{Kind::Goal, {4, 1}}}},
      {"stand-off looks left when the path comes from the right",
       CORRIDOR,
       {6, 1},
       {1, 1},
       1,
       PATH_FOUND,
       {1, 1},
       {{Kind::Goal, {2, 1}}}},
      {"stand-off before a closed door as the goal stops in front of it",
       {"########", "#....D.#", "########"},
       {1, 1},
       {5, 1},
       1,
       PATH_FOUND,
       {5, 1},
       {{Kind::Goal, {4, 1}}}},
      {"stand-off never steps back past the start",
       CORRIDOR,
       {5, 1},
       {6, 1},
       3,
       PATH_FOUND,
       {6, 1},
       {{Kind::Goal, {5, 1}}}},
      {"closed and open door cells can be walked through",
       {"##########", "#..D..d..#", "##########"},
       {1, 1},
       {8, 1},
       0,
       PATH_FOUND,
       {8, 1},
       {{Kind::Goal, {8, 1}}}},
      {"a wall between start and goal",
       {"########", "#..#...#", "########"},
       {1, 1},
       {5, 1},
       0,
       PATH_NONE,
       {5, 1},
       {}},
      {"a goal over a hole through the bottom row",
       {"#####", "#...#", "###.#", "###.#"},
       {1, 1},
       {3, 1},
       0,
       PATH_NONE,
       {3, 3},
       {}},
      {"a goal dropping onto the start",
       {"#####", "#...#", "#...#", "#####"},
       {2, 2},
       {2, 1},
       0,
       PATH_NONE,
       {2, 2},
       {}},
      {"a start in the bottom row climbs a ladder",
       {"....", "#=##", ".H.."},
       {1, 2},
       {1, 0},
       0,
       PATH_FOUND,
       {1, 0},
       {{Kind::Goal, {1, 0}}}},
      {"a start in the bottom row without a ladder goes nowhere",
       {"....", "####", "...."},
       {1, 2},
       {3, 0},
       0,
       PATH_NONE,
       {3, 0},
       {}},
      {"a ladder that reaches the top edge climbs nowhere; the map's edges are no walls",
       {"H....", "H....", "H....", "#####"},
       {0, 2},
       {4, 0},
       0,
       PATH_FOUND,
       {4, 2},
       {{Kind::Goal, {4, 2}}}},
      {"an unsupported start falls first; the start itself gets no step",
       {"#######", "#.....#", "#.....#", "#.....#", "#######"},
       {1, 1},
       {5, 3},
       0,
       PATH_FOUND,
       {5, 3},
       {{Kind::Goal, {5, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh grid for each case, so search fields and any moved goal from one case cannot leak
    // into the next.
    PictureGrid grid(c.picture);
    PathRequest request;
    request.start = grid.At(c.start.x, c.start.y);
    request.goal = grid.At(c.goal.x, c.goal.y);
    request.standOff = c.standOff;
    // The failing cases expect {} here, so a search that ran and failed empties the path rather
    // than leaving the seed.
    request.path = {UNTOUCHED};
    EXPECT_EQ(FindPath(request), c.result);
    // Checked before it is dereferenced below, since FindPath may rewrite request.goal.
    ASSERT_NE(request.goal, nullptr);
    EXPECT_EQ((Cell{request.goal->x, request.goal->y}), c.goalAfter);
    EXPECT_EQ(Steps(request.path), c.steps);
  }
}

// Unlike a search that runs and fails, these inputs return PATH_NONE before anything is touched.
// The seeded path survives, and the goal pointer is unchanged.
TEST(FindPath, NoStartNoGoalOrStartAtGoalLeaveThePathAlone) {
  PictureGrid grid(CORRIDOR);
  struct Case {
    const char* name;
    Tile* start;
    Tile* goal;
  };
  const Case cases[] = {
      {"no start", nullptr, grid.At(3, 1)},
      {"no goal", grid.At(3, 1), nullptr},
      {"start equal to goal", grid.At(3, 1), grid.At(3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathRequest request;
    request.start = c.start;
    request.goal = c.goal;
    request.path = {UNTOUCHED};
    EXPECT_EQ(FindPath(request), PATH_NONE);
    EXPECT_EQ(request.path, std::vector<PathStep>{UNTOUCHED});
    EXPECT_EQ(request.goal, c.goal);
  }
}

// On a corridor the search takes one cell a turn, so the column reached is the number of turns.
TEST(FindPath, GivesUpAfterTwoThousandAndOneExpansions) {
  // The corridor is longer than the expansion limit, so the cap, and not the map edge, is what
  // ends the search.
  const int width = L_BehaviorTree::MAX_PATH_EXPANSIONS + 10;
  PictureGrid grid({std::string(width, '.'), std::string(width, '.'), std::string(width, '#')});
  for (const int column : {L_BehaviorTree::MAX_PATH_EXPANSIONS + 1, L_BehaviorTree::MAX_PATH_EXPANSIONS + 2}) {
    SCOPED_TRACE(column);
    PathRequest request;
    request.start = grid.At(0, 1);
    request.goal = grid.At(column, 1);
    // Starting from column 0 at one cell per expansion, MAX_PATH_EXPANSIONS + 1 is the last column
    // the search reaches.
    const int expected = column <= L_BehaviorTree::MAX_PATH_EXPANSIONS + 1 ? PATH_FOUND : PATH_NONE;
    EXPECT_EQ(FindPath(request), expected);
    // A straight corridor needs only the Goal step; a search that gives up leaves the path empty.
    EXPECT_EQ(request.path.size(), expected == PATH_FOUND ? 1u : 0u);
  }
}

TEST(FindPath, ResetsTheSearchFieldsOfEveryRegisteredCell) {
  PictureGrid grid(CORRIDOR);
  // The wall cell (0, 0) is never reached by the search. Clearing its planted values shows that
  // the reset covers every registered cell, not only the visited ones.
  Tile* stray = grid.At(0, 0);
  stray->pathPrevious = grid.At(1, 1);
  stray->pathCost = 70;
  stray->pathEstimate = 90;
  PathRequest request;
  request.start = grid.At(1, 1);
  request.goal = grid.At(4, 1);
  ASSERT_EQ(FindPath(request), PATH_FOUND);
  EXPECT_EQ(stray->pathPrevious, nullptr);
  EXPECT_EQ(stray->pathCost, 0);
  EXPECT_EQ(stray->pathEstimate, 0);
  // The tree of the search stays in the cells: 10 per step, the estimate to the goal.
  EXPECT_EQ(grid.At(4, 1)->pathPrevious, grid.At(3, 1));
  // Three steps from (1, 1) to (4, 1) at 10 each give 30; (3, 1) is one column from the goal, so
  // its estimate is 10.
  EXPECT_EQ(grid.At(4, 1)->pathCost, 30);
  EXPECT_EQ(grid.At(3, 1)->pathEstimate, 10);
}

TEST(FindPath, ScoreAndPassableFunctionsReplaceTheBuiltInRules) {
  PictureGrid grid({"#########", "#.......#", "#########"});
  PathRequest request;
  request.start = grid.At(4, 1);
  request.goal = grid.At(7, 1);
  std::vector<Asked> asked;
  request.passable = [&](const Tile& cell, bool vertical) {
    asked.push_back({{cell.x, cell.y}, vertical});
    // Every vertical move and column 6 are refused, which cuts (7, 1) off from the start.
    return !vertical && cell.x != 6;
  };
  request.path = {UNTOUCHED};
  EXPECT_EQ(FindPath(request), PATH_NONE);
  EXPECT_TRUE(request.path.empty());
  // Up, down, right, left of the start.
  ASSERT_GE(asked.size(), 4u);
  EXPECT_EQ(std::vector<Asked>(asked.begin(), asked.begin() + 4),
            (std::vector<Asked>{{{4, 0}, true}, {{4, 2}, true}, {{5, 1}, false}, {{3, 1}, false}}));

  // Every estimate 0: the search goes by push order alone, the last pushed first, so it runs left
  // to the wall before it turns right.
  request.passable = nullptr;
  std::vector<int> scored;
  request.score = [&](const Tile& cell, const Tile& goal) {
    EXPECT_EQ(&goal, grid.At(7, 1));
    scored.push_back(cell.x);
    return 0;
  };
  EXPECT_EQ(FindPath(request), PATH_FOUND);
  // Each cell is scored once, when first reached: 4 at the start, then its right and left
  // neighbours 5 and 3. Cell 3 was pushed last, so the search continues to 2 and 1 and reaches the
  // wall. Only then does it take 5, reaching 6 and 7.
  EXPECT_EQ(scored, (std::vector<int>{4, 5, 3, 2, 1, 6, 7}));
}

TEST(FindNearestCell, TheFirstWantedCellByMovesThatAreAllowed) {
  PictureGrid grid(STAIRS);
  // A lambda that returns a cell test, bound to one row.
  const auto inRow = [](int row) { return [row](const Tile& cell) { return cell.y == row; }; };
  const auto leftEnd = [](const Tile& cell) { return cell.x <= 1; };
  const auto anything = [](const Tile&) { return true; };
  // Rows grow downward, so this allows only level or downward moves, which puts the upper room out
  // of reach from (8, 6).
  const auto noClimbing = [](const Tile& from, const Tile& to) { return to.y >= from.y; };
  struct Case {
    const char* name;
    L_BehaviorTree::PathCellFunction wanted;
    L_BehaviorTree::PathMoveFunction allowed;
    Cell found;  // {-1, -1}: none
  };
  const Case cases[] = {
      {"the upper room's nearest cell is at the stairs' top", inRow(2), nullptr, {5, 2}},
      {"of two cells at the rooms' west walls, the one fewer moves away", leftEnd, nullptr, {1, 6}},
      {"never the start itself: the first neighbour (up, down, right, left)", anything, nullptr, {7, 6}},
      {"a move the caller refuses is not made", inRow(2), noClimbing, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathRequest request;
    request.start = grid.At(8, 6);
    const Tile* found = L_BehaviorTree::FindNearestCell(request, c.allowed, c.wanted);
    const Cell at = found == nullptr ? Cell{-1, -1} : Cell{found->x, found->y};
    EXPECT_EQ(at, c.found);
  }
}

TEST(StandsOnSupport, NeedsASolidOrClimbableCellBelow) {
  // Row 1 puts a different cell under each of the first three top cells and nothing under (3, 0).
  PictureGrid grid({"....", "#H=.", "...."});
  EXPECT_TRUE(L_BehaviorTree::StandsOnSupport(grid.At(0, 0)));
  EXPECT_TRUE(L_BehaviorTree::StandsOnSupport(grid.At(1, 0)));
  EXPECT_TRUE(L_BehaviorTree::StandsOnSupport(grid.At(2, 0)));
  EXPECT_FALSE(L_BehaviorTree::StandsOnSupport(grid.At(3, 0)));
  // The bottom row has nothing below it.
  EXPECT_FALSE(L_BehaviorTree::StandsOnSupport(grid.At(1, 2)));
  // A null cell is answered false rather than dereferenced.
  EXPECT_FALSE(L_BehaviorTree::StandsOnSupport(nullptr));
}

TEST(AdjustGoalForStandOff, StopsAtTheMapEdgeAndAtTheStart) {
  PictureGrid grid({".....", "#####"});
  // A path from (0, 0) to (4, 0) along the row.
  for (int x = 1; x < 5; ++x) grid.At(x, 0)->pathPrevious = grid.At(x - 1, 0);
  PathRequest request;
  request.start = grid.At(0, 0);
  // A stand-off this large means only the map edge or the start can stop the step back.
  request.standOff = 1'000'000;
  // Nothing solid before the right edge: the goal stays.
  EXPECT_EQ(L_BehaviorTree::AdjustGoalForStandOff(grid.At(4, 0), request), grid.At(4, 0));
  // With the goal cell itself solid, the step back follows the parents all the way to the start at
  // (0, 0).
  grid.At(4, 0)->CollisionID = 1;
  EXPECT_EQ(L_BehaviorTree::AdjustGoalForStandOff(grid.At(4, 0), request), grid.At(0, 0));
  // Stand-off 0 keeps the goal even next to a wall.
  request.standOff = 0;
  EXPECT_EQ(L_BehaviorTree::AdjustGoalForStandOff(grid.At(4, 0), request), grid.At(4, 0));
}

TEST(BuildPathSteps, ABrokenChainOfParentsIsNoPath) {
  PictureGrid grid(CORRIDOR);
  PathRequest request;
  request.start = grid.At(1, 1);
  // (4, 1)'s parent is (3, 1), whose parent is null rather than the start (1, 1), so the chain
  // never reaches the start.
  grid.At(4, 1)->pathPrevious = grid.At(3, 1);
  request.path = {UNTOUCHED};
  EXPECT_EQ(L_BehaviorTree::BuildPathSteps(grid.At(4, 1), request), PATH_NONE);
  EXPECT_TRUE(request.path.empty());
  // A loop of parents ends at the walk's bound.
  grid.At(3, 1)->pathPrevious = grid.At(4, 1);
  EXPECT_EQ(L_BehaviorTree::BuildPathSteps(grid.At(4, 1), request), PATH_NONE);
  EXPECT_TRUE(request.path.empty());
}

TEST(PathOpenList, HighestFirstAndEqualEstimatesKeepPushOrderAtAnyLength) {
  ComponentManagers::TileGrid grid(200, 1, "Row");
  L_BehaviorTree::PathOpenList open;
  for (int x = 0; x < 200; ++x) {
    Tile* cell = grid.TileAt(x, 0);
    // Estimates cycle through 0, 1 and 2, so each value repeats about 66 times among the 200
    // cells; the length tests the sort beyond a handful of entries.
    cell->pathEstimate = (x * 7) % 3;
    open.Push(cell);
  }
  open.Sort();
  ASSERT_EQ(open.Cells().size(), 200u);
  for (std::size_t i = 1; i < open.Cells().size(); ++i) {
    const Tile* a = open.Cells()[i - 1];
    const Tile* b = open.Cells()[i];
    // The list runs from the highest estimate to the lowest, and ties keep push order, which here
    // means ascending x.
    ASSERT_TRUE(a->pathEstimate > b->pathEstimate || (a->pathEstimate == b->pathEstimate && a->x < b->x))
        << "entries " << i - 1 << " and " << i;
  }
  // The last entry pushed of the lowest estimate is taken first.
  EXPECT_EQ(open.TakeLast()->x, 198);
}

}  // namespace
}  // namespace BehaviorTest
