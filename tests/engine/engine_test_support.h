#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/core/game_window.h"

// What a game-state test saw, in order.
std::vector<std::string>& Journal();

// Brings up the window system and a small game window with its event and input managers, with
// the engine's upper managers handed to the system manager; takes them down again at the end of the test.
class TestWindow {
 public:
  TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  bool ok = false;

 private:
  std::optional<GameWindow> window;
};

// The resource root of the source tree, relative to the test program's folder, as the
// configuration gives it.
std::string RelativeResourcePath();
