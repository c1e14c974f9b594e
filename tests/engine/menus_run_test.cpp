// The real game's main menu driven by real pointer clicks (xdotool) under the test's X server:
// options and back, quit and no, then quit and yes.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/game_process.h"

namespace menus_run_test {

using namespace game_process;

// Pixels of the 1280 x 720 window for a point of the menus' -1..1 layout units.
std::string At(float x, float y) {
  return std::to_string(static_cast<int>((x + 1.0f) * 640.0f)) + " " + std::to_string(static_cast<int>((1.0f - y) * 360.0f));
}

// Moves onto the point, waits for the hover, clicks, and leaves time for the transition.
int ClickAt(Window window, float x, float y) {
  return Shell("xdotool mousemove --window " + std::to_string(window) + " " + At(x, y) +
               " sleep 0.3 click 1 sleep 0.8");
}

TEST(QuorvaneMenus, OptionsPersistQuitAsksAndYesEndsTheGame) {
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  GameProcess game;
  ASSERT_TRUE(game.Start());
  const Window window = x.FindWindowOf(game.pid);
  ASSERT_NE(window, 0u) << game.Out() << game.Err();
  // Past the logo.
  Shell("xdotool windowfocus --sync " + std::to_string(window) + " key Escape sleep 2.5");
  const std::string before = game.UserConfig();
  ASSERT_NE(before.find("<BGM_VOLUME>0.5</BGM_VOLUME>"), std::string::npos) << before;

  EXPECT_EQ(ClickAt(window, 0.0f, -0.54f), 0) << "xdotool is missing: run scripts/install-deps";  // Options
  ClickAt(window, 0.42f, -0.45f);                                                                  // Back
  ClickAt(window, 0.0f, -0.9f);                                                                    // Quit
  ClickAt(window, 0.22f, -0.2f);                                                                   // No
  ClickAt(window, 0.0f, -0.9f);   // Quit
  ClickAt(window, -0.22f, -0.2f);  // Yes
  EXPECT_EQ(game.Wait(), 0) << game.Out() << game.Err();
  const std::string out = game.Out();
  EXPECT_NE(out.find("Stage 0 started!"), std::string::npos) << out;
  EXPECT_NE(out.find("Stage main menu ended!"), std::string::npos) << out;
}

}  // namespace menus_run_test
