/*
 * Tests the frame stepping of SpriteImage and the initial state of ElementAnimation. A SpriteImage
 * is built from matching lists of UV offsets and sizes plus a starting frame; Advance, NextFrame
 * and Restart each return a SpriteImageFrame holding the index, the UV values and whether it is
 * the last frame. Lists that do not match give an invalid image whose frames have index -1.
 */
#include "presentation/sprite_image.h"
#include "tests/core/collected_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ComponentManagers::ElementAnimation;
using ComponentManagers::SpriteImage;
using ComponentManagers::SpriteImageFrame;
using L_Math::Vector2D;

// Three frames side by side, a quarter of the texture wide each; frame 2 is the last.
SpriteImage ThreeFrames(int initialFrame = 0) {
  return SpriteImage({{0.0f, 0.0f}, {0.25f, 0.0f}, {0.5f, 0.0f}}, {{0.25f, 1.0f}, {0.25f, 1.0f}, {0.25f, 1.0f}},
                     initialFrame, "Spin");
}

TEST(SpriteImage, AdvanceStepsOneFramePerWholeFrameTimeAndKeepsTheRest) {
  SpriteImage image = ThreeFrames(2);
  // From frame 2, 0.25 s is two whole 0.1 s frames (2 to 0, then 0 to 1), and the extra 0.05 s
  // stays in the accumulator.
  const SpriteImageFrame frame = image.Advance(0.25f, 0.1f);
  EXPECT_EQ(frame.index, 1);
  EXPECT_FALSE(frame.last);
  EXPECT_FLOAT_EQ(frame.uvOffset.x, 0.25f);
  EXPECT_NEAR(image.timeAccumulator, 0.05f, 1e-6f);

  EXPECT_EQ(image.Advance(0.04f, 0.1f).index, 1) << "0.09 s is not a whole frame";
  // The kept 0.09 s plus 0.02 s makes 0.11 s, one step, to the last frame.
  EXPECT_EQ(image.Advance(0.02f, 0.1f).index, 2);
  EXPECT_TRUE(image.CurrentFrame().last);
  EXPECT_EQ(image.NextFrame().index, 0);
  EXPECT_EQ(image.Restart().index, 0);
}

TEST(SpriteImage, InconsistentFrameListsPrintTheirNameAndMakeAnInvalidImage) {
  struct Case {
    std::vector<Vector2D> offsets;
    std::vector<Vector2D> sizes;
    const char* line;
  };
  const Case cases[] = {
      {{}, {{1, 1}}, "Broken has no offsets!\n"},
      {{{0, 0}}, {}, "Broken has no sizes!\n"},
      {{{0, 0}, {0.5f, 0}}, {{1, 1}}, "Broken has different amt of offsets and sizes!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CollectLines();
    SpriteImage image(c.offsets, c.sizes, 0, "Broken");
    EXPECT_EQ(CollectedLines(), c.line);
    EXPECT_FALSE(image.IsValid());
    // Every accessor on an invalid image reports index -1, so callers can check the index.
    EXPECT_EQ(image.Restart().index, -1);
    EXPECT_EQ(image.NextFrame().index, -1);
    const SpriteImageFrame invalid = image.Advance(1.0f, 0.1f);
    EXPECT_EQ(invalid.index, -1);
    // The invalid frame covers the whole texture (UV size 1).
    EXPECT_FLOAT_EQ(invalid.uvSize.x, 1.0f);
  }
}

TEST(SpriteImage, AbsurdFrameTimesNeitherHangNorBreakTheImage) {
  SpriteImage image = ThreeFrames();
  // 10^29 frames in one call: only the place in the cycle matters.
  EXPECT_GE(image.Advance(1.0f, 1e-29f).index, 0);
  const int before = image.currentFrame;
  EXPECT_EQ(image.Advance(1.0f, 0.0f).index, before) << "no frame time, no step";
  // With extreme time values, the index must still fall within the three frames and the image must
  // stay valid.
  const SpriteImageFrame huge = image.Advance(1e30f, 1e-30f);
  EXPECT_GE(huge.index, 0);
  EXPECT_LT(huge.index, 3);
  EXPECT_TRUE(image.IsValid());
}

TEST(ElementAnimation, StartsFinishedOnlyWhenTheImageStandsOnItsLastFrame) {
  EXPECT_FALSE(ElementAnimation(0.1f, ThreeFrames(0), true).finished);
  // Only a start on frame 2, the last of three, counts as finished, whatever the third argument
  // is.
  EXPECT_TRUE(ElementAnimation(0.1f, ThreeFrames(2), false).finished);
  const ElementAnimation animation(0.2f, ThreeFrames(1), false);
  EXPECT_TRUE(animation.started && animation.active);
  EXPECT_EQ(animation.image.currentFrame, 1);
  EXPECT_FLOAT_EQ(animation.frameTime, 0.2f);
}

}  // namespace
