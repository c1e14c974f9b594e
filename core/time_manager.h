#pragma once

#include "core/core_manager.h"

#include <cstdint>

namespace EngineManagers {

// The scaled frame time never exceeds this, in seconds, however long a frame took.
constexpr double MAX_SCALED_FRAME_TIME = 0.064;

// Frame timing for the whole program. The clock is a tick counter with a fixed frequency, read
// once per update; tests replace it with their own.
class TimeManager final : public ICoreManager {
 public:
  using CounterFunction = std::int64_t (*)();

  static TimeManager& Instance();

  int StartUp() override { return 0; }
  // Measures the time since the previous update.
  void Update() override;
  int ShutDown() override { return 0; }

  // Seconds from construction to the last update (not to now); 0 before the first update.
  double GetTimeSinceStart() const;

  // Replaces the clock and counts from its current value, as at construction.
  void SetClock(CounterFunction counter, std::int64_t frequency);

  // Seconds between the last two updates, uncapped: read by input, levels, cutscenes and UI.
  double frameTime = 0.016;
  // frameTime × timeScale, at most MAX_SCALED_FRAME_TIME: read by components and behaviour trees.
  double scaledFrameTime = 0.016;
  // Written by game code: 0 pauses the scaled clock.
  double timeScale = 1.0;

 private:
  TimeManager();

  CounterFunction _counter;
  std::int64_t _startCounter = 0;
  std::int64_t _lastCounter = 0;
  // Ticks per second.
  std::int64_t _frequency = 1;
};

}  // namespace EngineManagers
