/*
 * Keeps the process-wide frame clock. The constructor reads the steady clock in nanoseconds;
 * SetClock can swap in any tick counter and frequency and restarts the count from it. Update reads
 * the counter once, turns the tick difference into seconds, then scales and caps it.
 */
#include "core/time_manager.h"

#include <chrono>

namespace EngineManagers {

namespace {

std::int64_t SteadyClockNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TimeManager& TimeManager::Instance() {
  static TimeManager manager;
  return manager;
}

TimeManager::TimeManager() { SetClock(SteadyClockNanoseconds, 1'000'000'000); }

void TimeManager::Update() {
  const std::int64_t now = _counter();
  // For example, at 1'000'000'000 ticks per second, a difference of 16'000'000 ticks gives 0.016
  // seconds.
  frameTime = static_cast<double>(now - _lastCounter) / static_cast<double>(_frequency);
  _lastCounter = now;
  scaledFrameTime = timeScale * frameTime;
  if (scaledFrameTime > MAX_SCALED_FRAME_TIME) scaledFrameTime = MAX_SCALED_FRAME_TIME;
}

double TimeManager::GetTimeSinceStart() const {
  return static_cast<double>(_lastCounter - _startCounter) / static_cast<double>(_frequency);
}

void TimeManager::SetClock(CounterFunction counter, std::int64_t frequency) {
  _counter = counter;
  _frequency = frequency;
  _startCounter = _counter();
  _lastCounter = _startCounter;
}

}  // namespace EngineManagers
