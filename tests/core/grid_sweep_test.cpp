#include "core/grid_sweep.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using L_Math::Rect;
using L_Math::Vector2D;

namespace {

using Cell = std::pair<int, int>;

// A grid of blocked cells that records every cell it is asked about.
struct Grid {
  std::set<Cell> blocked;
  std::vector<Cell> asked;

  CellBlocksTest Test() {
    return [this](int x, int y) {
      asked.emplace_back(x, y);
      return blocked.count({x, y}) > 0;
    };
  }

  void BlockRow(int y, int fromX, int toX) {
    for (int x = fromX; x <= toX; ++x) blocked.insert({x, y});
  }
  void BlockColumn(int x, int fromY, int toY) {
    for (int y = fromY; y <= toY; ++y) blocked.insert({x, y});
  }
};

// left, top, right, bottom
Rect Box(float left, float bottom, float right, float top) { return {left, top, right, bottom}; }

}  // namespace

TEST(SweepGridCells, NoMotionReturnsOneWithoutAsking) {
  for (const Vector2D motion : {Vector2D{0, 0}, Vector2D{1e-8f, -1e-8f}}) {
    Grid grid;
    grid.BlockRow(0, -10, 10);
    EXPECT_EQ(SweepGridCells(Box(0.2f, 0.2f, 0.8f, 0.8f), motion, grid.Test()), 1.0f);
    EXPECT_TRUE(grid.asked.empty());
  }
}

TEST(SweepGridCells, VerticalCases) {
  struct Case { const char* name; Rect box; Vector2D motion; int blockedRow; float expected; };
  const Case cases[] = {
      {"top on line 6 moving up into row 6", Box(0.2f, 5.0f, 0.8f, 6.0f), {0, 0.5f}, 6, 0.0f},
      {"top on line 6 moving down, row 6 blocked", Box(0.2f, 5.0f, 0.8f, 6.0f), {0, -0.5f}, 6, 1.0f},
      {"bottom 5.25 down 0.5 onto row 4", Box(0.2f, 5.25f, 0.8f, 5.75f), {0, -0.5f}, 4, 0.5f},
      {"bottom 5.25 down 0.2 stops short", Box(0.2f, 5.25f, 0.8f, 5.75f), {0, -0.2f}, 4, 1.0f},
      {"top 5.5 up 0.5 ends on line 6", Box(0.2f, 5.0f, 0.8f, 5.5f), {0, 0.5f}, 6, 1.0f},
      {"leading edge already in a blocked row", Box(0.2f, 4.5f, 0.8f, 5.5f), {0, -2.0f}, 4, 0.0f},
      {"three rows below", Box(0.2f, 5.25f, 0.8f, 5.75f), {0, -3.5f}, 2, 2.25f / 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid grid;
    grid.BlockRow(c.blockedRow, -5, 5);
    EXPECT_FLOAT_EQ(SweepGridCells(c.box, c.motion, grid.Test()), c.expected);
  }
}

TEST(SweepGridCells, MovingRightChecksEachColumnInOrderAndStopsAtTheFirst) {
  const Rect box = Box(0.5f, 0.25f, 1.5f, 2.75f);  // right edge at 1.5, rows 0..2
  Grid grid;
  // Column 3 blocks in the middle of the edge's extent only.
  grid.blocked.insert({3, 1});
  grid.blocked.insert({4, 0});
  const float t = SweepGridCells(box, {2.5f, 0}, grid.Test());
  EXPECT_FLOAT_EQ(t, 1.5f / 2.5f);
  const std::vector<Cell> expected = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}};
  EXPECT_EQ(grid.asked, expected);

  Grid end;
  end.blocked.insert({3, 2});
  EXPECT_FLOAT_EQ(SweepGridCells(box, {2.5f, 0}, end.Test()), 0.6f);
  Grid open;
  EXPECT_FLOAT_EQ(SweepGridCells(box, {2.5f, 0}, open.Test()), 1.0f);
}

TEST(SweepGridCells, DiagonalMotionStopsAtTheAxisThatMeetsItsBlockFirst) {
  // A box sliding right along a wall that falls to a floor: the wall is column 2, the floor row 0.
  const Rect box = Box(0.2f, 1.5f, 1.0f, 2.5f);
  Grid wallFirst;
  wallFirst.BlockColumn(2, 1, 5);
  wallFirst.BlockRow(0, -5, 5);
  // Right edge (x = 1.0) reaches line 2 at t = 1 / 2 = 0.5 where the edge spans y 1.25..2.25:
  // blocked. Bottom (y = 1.5) reaches line 1 at t = 0.5 / 0.5 = 1: not counted.
  EXPECT_FLOAT_EQ(SweepGridCells(box, {2.0f, -0.5f}, wallFirst.Test()), 0.5f);

  Grid floorFirst;
  floorFirst.BlockColumn(2, 1, 5);
  floorFirst.BlockRow(0, -5, 5);
  // Falling faster: the bottom reaches line 1 at t = 0.25, the wall at t = 0.5.
  EXPECT_FLOAT_EQ(SweepGridCells(box, {2.0f, -2.0f}, floorFirst.Test()), 0.25f);

  // The crossing is tested where the edge is at that time: moving right, the right edge reaches
  // line 2 at t = 0.5 when it spans y 0.5..1.5, so the cell (2, 0) blocks although the box starts
  // above it.
  Grid low;
  low.blocked.insert({2, 0});
  EXPECT_FLOAT_EQ(SweepGridCells(box, {2.0f, -2.0f}, low.Test()), 0.5f);
}

TEST(SweepGridCells, LeftwardAndUpwardQuadrants) {
  struct Case { const char* name; Vector2D motion; Cell blocked; float expected; };
  const Rect box = Box(2.5f, 2.5f, 3.5f, 3.5f);
  const Case cases[] = {
      {"left", {-2.0f, 0}, {1, 2}, 0.25f},
      {"up", {0, 2.0f}, {2, 4}, 0.25f},
      {"up and left", {-0.2f, 2.0f}, {2, 4}, 0.25f},
      {"up and right", {0.2f, 2.0f}, {3, 4}, 0.25f},
      {"down and left", {-0.2f, -2.0f}, {2, 1}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid grid;
    grid.blocked.insert(c.blocked);
    EXPECT_FLOAT_EQ(SweepGridCells(box, c.motion, grid.Test()), c.expected);
  }
}
