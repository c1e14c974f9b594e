/*
 * Tests FramePacer: the static RemainingWait gives what is left of a frame's period after
 * `elapsed` seconds, never below zero and never more than one period, and EndFrame with a zero
 * period returns without waiting.
 */
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using Platform::FramePacer;

TEST(FramePacer, WaitsOutTheRestOfTheFrameAndNeverMakesUpLateFrames) {
  struct Case {
    const char* name;
    double elapsed;
    double period;
    double wait;
  };
  const Case cases[] = {
      {"a quick frame waits the rest", 0.004, 1.0 / 60.0, 1.0 / 60.0 - 0.004},
      {"a frame that took nothing waits a whole period", 0.0, 0.02, 0.02},
      {"a frame on time waits nothing", 0.02, 0.02, 0.0},
      {"a late frame waits nothing", 0.05, 1.0 / 60.0, 0.0},
      {"no pacing", 0.001, 0.0, 0.0},
      {"a negative period is no pacing", 0.001, -1.0, 0.0},
      {"a clock gone back waits one period", -0.5, 0.02, 0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For example, 0.004 s of a 1/60 s frame leaves about 0.0127 s, while a negative elapsed of
    // -0.5 s still waits only the 0.02 s period.
    EXPECT_DOUBLE_EQ(FramePacer::RemainingWait(c.elapsed, c.period), c.wait);
  }
}

TEST(FramePacer, WithoutAPeriodFramesPassAtOnce) {
  FramePacer pacer;
  // Nothing to observe but that it returns: a thousand frames without pacing.
  for (int frame = 0; frame < 1000; ++frame) pacer.EndFrame(0.0);
  SUCCEED();
}

}  // namespace
