/*
 * Checks AnimData's Advance and constructor. Each test steps an animation built by Make against
 * the time manager's scaled frame time of 0.016 s, which SetUp sets. The tests pin how LOOP, CLAMP
 * and RESET end, and that a frame steps once its time reaches the frame time. They also check that
 * the frame count and the offsets agree.
 */
#include "presentation/anim_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/time_manager.h"

namespace PresentationTest {
namespace {

using ComponentManagers::ANIM_CLAMP;
using ComponentManagers::ANIM_LOOP;
using ComponentManagers::ANIM_RESET;
using ComponentManagers::AnimData;

// Frame i sits at (0.25*i, 0), so three frames give x offsets of 0, 0.25 and 0.5.
AnimData Make(int frames, int type, float frameTime) {
  std::vector<L_Math::Vector2D> offsets;
  for (int i = 0; i < frames; ++i) offsets.push_back({0.25f * static_cast<float>(i), 0.0f});
  return AnimData("Anim", "Set", offsets, {0.25f, 0.5f}, frames, frameTime, type);
}

class AnimDataTest : public testing::Test {
 protected:
  void SetUp() override { time.scaledFrameTime = 0.016; }
  void TearDown() override { time.scaledFrameTime = 0.016; }
  EngineManagers::TimeManager& time = EngineManagers::TimeManager::Instance();
};

TEST_F(AnimDataTest, EachEndBehaviourStepsAndStops) {
  struct Case {
    const char* name;
    int frames;
    int type;
    // Frame shown and playing flag after each update (frame time 0: every update steps).
    std::vector<int> shown;
    std::vector<bool> playing;
  };
  // With a frame time of 0, each Advance steps. CLAMP stops as it reaches the last frame, RESET
  // wraps to 0 and stops, and LOOP wraps and plays on. A single frame never moves.
  const Case cases[] = {
      {"1 LOOP", 1, ANIM_LOOP, {0, 0, 0}, {true, true, true}},
      {"1 CLAMP", 1, ANIM_CLAMP, {0, 0, 0}, {false, false, false}},
      {"1 RESET", 1, ANIM_RESET, {0, 0, 0}, {false, false, false}},
      {"3 LOOP", 3, ANIM_LOOP, {1, 2, 0, 1}, {true, true, true, true}},
      {"3 CLAMP", 3, ANIM_CLAMP, {1, 2, 2, 2}, {true, false, false, false}},
      {"3 RESET", 3, ANIM_RESET, {1, 2, 0, 0}, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimData animation = Make(c.frames, c.type, 0.0f);
    EXPECT_TRUE(animation.playing);
    EXPECT_EQ(animation.frame, 0);
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE(i);
      animation.Advance();
      EXPECT_EQ(animation.frame, c.shown[i]);
      EXPECT_EQ(animation.playing, c.playing[i]);
    }
  }
}

// While time is below 0.1 it grows by 0.016 per update. The seventh update reaches 0.112, and only
// the eighth steps, subtracting 0.1 to leave 0.012.
TEST_F(AnimDataTest, AFrameOfATenthLastsSevenUpdatesOfSixteenMilliseconds) {
  AnimData animation = Make(3, ANIM_LOOP, 0.1f);
  for (int update = 1; update <= 7; ++update) {
    animation.Advance();
    EXPECT_EQ(animation.frame, 0) << update;
  }
  EXPECT_NEAR(animation.time, 0.112f, 1e-6f);
  animation.Advance();
  EXPECT_EQ(animation.frame, 1);
  EXPECT_NEAR(animation.time, 0.012f, 1e-6f) << "the update that steps adds nothing";
}

TEST_F(AnimDataTest, TimeEqualToTheFrameTimeSteps) {
  AnimData animation = Make(3, ANIM_LOOP, 0.016f);
  animation.time = 0.016f;
  animation.Advance();
  EXPECT_EQ(animation.frame, 1);
  EXPECT_FLOAT_EQ(animation.time, 0.0f);
}

// A time of 5 over a frame time of 1 steps one frame and keeps the remaining 4 for later updates.
TEST_F(AnimDataTest, ATimeStepAboveTheCapAndAStoppedAnimation) {
  AnimData animation = Make(3, ANIM_LOOP, 1.0f);
  animation.playing = false;
  animation.Advance();
  EXPECT_EQ(animation.time, 0.0f) << "a stopped animation does not advance";
  animation.playing = true;
  // Frames step at most once per update, however large the time step.
  animation.time = 5.0f;
  animation.Advance();
  EXPECT_EQ(animation.frame, 1);
  EXPECT_FLOAT_EQ(animation.time, 4.0f);
}

TEST_F(AnimDataTest, FrameCountAndOffsetsStayConsistent) {
  // With no offsets and four frames claimed, one frame and one offset remain.
  const AnimData empty("E", "S", {}, {1, 1}, 4, 0.1f, ANIM_LOOP);
  EXPECT_EQ(empty.frameCount, 1);
  ASSERT_EQ(empty.frameOffsets.size(), 1u);
  const AnimData three = Make(3, ANIM_LOOP, 0.1f);
  EXPECT_EQ(three.frameCount, 3);
  EXPECT_EQ(three.firstFrameOffset, (L_Math::Vector2D{0, 0}));
  EXPECT_TRUE(three.allTriggers);
  EXPECT_TRUE(three.activeTriggers.empty());
}

}  // namespace
}  // namespace PresentationTest
