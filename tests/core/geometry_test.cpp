/*
 * Tests the geometry helpers: FitRectKeepAspect, RandomDirection, which draws from the
 * process-wide generator returned by RandomGenerator(), and the AABB and Line2D shapes. Rects are
 * given as left, top, right and bottom. The random tests save the generator's state and put it
 * back, so other tests see the same draws.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/collision_shapes.h"
#include "core/random.h"

using namespace L_Math;

namespace {

// Compares side by side with a float tolerance, so that rounding in the scaling does not fail the
// test.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.left, expected.left);
  EXPECT_FLOAT_EQ(actual.top, expected.top);
  EXPECT_FLOAT_EQ(actual.right, expected.right);
  EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

}  // namespace

// The scale is the smaller of bounds width / rect width and bounds height / rect height, applied
// around the rect's centre. For "wider", min(800/1600, 600/900) = 0.5, which gives 800 x 450
// around (800, 450).
TEST(FitRectKeepAspect, ScalesToTheLargestFitKeepingCentreAndAspect) {
  struct Case { const char* name; Rect bounds; Rect rect; Rect expected; };
  const Case cases[] = {
      // 1600 x 900 shrinks to 800 x 450 around its own centre (800, 450).
      {"wider", {0, 0, 800, 600}, {0, 0, 1600, 900}, {400, 225, 1200, 675}},
      // 400 x 300 grows to 800 x 600 around (200, 150).
      {"smaller", {0, 0, 800, 600}, {0, 0, 400, 300}, {-200, -150, 600, 450}},
      {"equal", {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}},
      // A point is taken as a unit square, then fitted to the smaller side.
      {"point", {0, 0, 800, 600}, {10, 10, 10, 10}, {-290, 310, 310, -290}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(FitRectKeepAspect(c.bounds, c.rect), c.expected);
  }
}

TEST(FitRectKeepAspect, BoundsWithoutAreaComeBackUnchanged) {
  const Rect cases[] = {{0, 0, 0, 600}, {0, 0, 800, 0}, {5, 5, 5, 5}};
  for (const Rect& bounds : cases) {
    // A bounds rect with zero width or height comes back as the result, whatever rect is given.
    const Rect result = FitRectKeepAspect(bounds, {0, 0, 1600, 900});
    EXPECT_EQ(result, bounds);
  }
}

// Each test puts the process-wide generator back as it found it.
TEST(RandomDirection, GivesUnitVectorsAndReplaysTheSameDraws) {
  // The state is copied so the draws can be replayed and the generator then restored.
  const std::mt19937 saved = RandomGenerator();
  std::vector<Vector2D> first;
  for (int i = 0; i < 1000; ++i) {
    const Vector2D d = RandomDirection();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 1.0f, 1e-5f);
    first.push_back(d);
  }
  // Putting the saved state back must replay all 1000 directions exactly.
  RandomGenerator() = saved;
  for (const Vector2D& expected : first) EXPECT_EQ(RandomDirection(), expected);
  RandomGenerator() = saved;
}

TEST(RandomDirection, TakesYFromTheFirstDrawAndXFromTheSecond) {
  const std::mt19937 saved = RandomGenerator();
  std::mt19937 copy = saved;
  // The draw for y comes first, then the one for x, and both are normalised by their joint length,
  // as RandomDirection does.
  const float y = static_cast<float>(copy()) * 2.3283064e-10f * 2.0f - 1.0f;
  const float x = static_cast<float>(copy()) * 2.3283064e-10f * 2.0f - 1.0f;
  const Vector2D d = RandomDirection();
  const float length = std::sqrt(x * x + y * y);
  EXPECT_FLOAT_EQ(d.x, x / length);
  EXPECT_FLOAT_EQ(d.y, y / length);
  RandomGenerator() = saved;
}

TEST(CollisionShapes, AabbFromCentreAndHalfExtents) {
  // min = centre - half extents = (1 - 0.5, 2 - 3) = (0.5, -1), and max = centre + half extents =
  // (1.5, 5).
  const AABB box({1, 2}, {0.5f, 3});
  EXPECT_EQ(box.minPos, (Vector2D{0.5f, -1}));
  EXPECT_EQ(box.maxPos, (Vector2D{1.5f, 5}));
  EXPECT_EQ(box.centre, (Vector2D{1, 2}));
}

TEST(CollisionShapes, LineCarriesItsPerpendicular) {
  const Line2D line({1, 1}, {4, 3});
  // The direction is (4 - 1, 3 - 1) = (3, 2), and its perpendicular (-y, x) is (-2, 3).
  EXPECT_EQ(line.perpendicular, (Vector2D{-2, 3}));
}
