#pragma once

#include <chrono>

namespace Platform {

// Waits out the rest of each frame where nothing else paces the frames (no vertical sync in
// effect), so that a game that draws faster than the display shows rests instead of spinning.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Seconds still to wait when `elapsed` seconds of a frame of `period` seconds have passed; 0
  // for a period of 0 (no pacing) and for a frame that is already late.
  static double RemainingWait(double elapsed, double period);

  // Called once per frame, after its swap: sleeps until `period` seconds after the previous
  // frame's end. A late frame starts the count again from now, so late frames are not made up
  // by a burst of unpaced ones.
  void EndFrame(double period);

 private:
  Clock::time_point _frameEnd{};
  bool _started = false;
};

}  // namespace Platform
