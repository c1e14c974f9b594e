/*
 * These tests drive the TimeManager singleton from a fake counter that only they move. Update
 * turns the counter's difference into frameTime in seconds. It also gives scaledFrameTime, which
 * is frameTime times timeScale, capped at 0.064. GetTimeSinceStart reports the clock as of the
 * last Update.
 */
#include "core/time_manager.h"

#include <gtest/gtest.h>

namespace time_manager_test {

using EngineManagers::TimeManager;

// A clock of milliseconds that only the test moves.
std::int64_t ticks = 0;
std::int64_t FakeCounter() { return ticks; }

class TimeManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ticks = 0;
    // A rate of 1000 ticks per second makes each tick one millisecond.
    time.SetClock(FakeCounter, 1000);
    time.timeScale = 1.0;
  }
  // The singleton outlives the test, so the scale is put back for whatever runs next.
  void TearDown() override { time.timeScale = 1.0; }

  TimeManager& time = TimeManager::Instance();
};

TEST_F(TimeManagerTest, ScaledFrameTimeIsCappedButFrameTimeIsNot) {
  struct Case {
    double scale;
    std::int64_t frameMilliseconds;
    double frameTime;
    double scaledFrameTime;
  };
  // The ticks add up from case to case. For 2.0 × 0.05 = 0.1, the cap gives 0.064. For 0.1 × 0.5,
  // the result is 0.05. A 3-second frame is capped only in its scaled time.
  const Case cases[] = {
      {1.0, 50, 0.05, 0.05},
      {2.0, 50, 0.05, 0.064},
      {0.0, 50, 0.05, 0.0},
      {0.1, 500, 0.5, 0.05},
      {1.0, 3000, 3.0, 0.064},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    SCOPED_TRACE(c.frameMilliseconds);
    time.timeScale = c.scale;
    ticks += c.frameMilliseconds;
    time.Update();
    EXPECT_DOUBLE_EQ(time.frameTime, c.frameTime);
    EXPECT_DOUBLE_EQ(time.scaledFrameTime, c.scaledFrameTime);
  }
}

TEST_F(TimeManagerTest, TwoUpdatesWithoutTimeBetweenGiveZeroFrameTime) {
  ticks = 40;
  time.Update();
  time.Update();
  EXPECT_EQ(time.frameTime, 0.0);
}

TEST_F(TimeManagerTest, TimeSinceStartIsTheTimeOfTheLastUpdate) {
  EXPECT_EQ(time.GetTimeSinceStart(), 0.0);
  ticks = 1500;
  // Moving the clock without an Update leaves the reported time unchanged.
  EXPECT_EQ(time.GetTimeSinceStart(), 0.0);
  time.Update();
  EXPECT_DOUBLE_EQ(time.GetTimeSinceStart(), 1.5);
  ticks = 9000;
  EXPECT_DOUBLE_EQ(time.GetTimeSinceStart(), 1.5);
}

}  // namespace time_manager_test
