/*
 * Sleeps out the rest of each frame period: EndFrame measures the time since the previous frame's
 * end and waits out what RemainingWait leaves.
 */
#include "platform/frame_pacer.h"

#include <thread>

namespace Platform {

double FramePacer::RemainingWait(double elapsed, double period) {
  if (!(period > 0.0) || !(elapsed < period)) return 0.0;
  return elapsed < 0.0 ? period : period - elapsed;
}

void FramePacer::EndFrame(double period) {
  const Clock::time_point now = Clock::now();
  if (!_started || !(period > 0.0)) {
    _started = true;
    _frameEnd = now;
    return;
  }
  const double elapsed = std::chrono::duration<double>(now - _frameEnd).count();
  const double wait = RemainingWait(elapsed, period);
  if (wait <= 0.0) {
    _frameEnd = now;
    return;
  }
  // Advancing the target by one period, not from now, keeps oversleeping from drifting the pace.
  _frameEnd += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
  std::this_thread::sleep_until(_frameEnd);
}

}  // namespace Platform
