// Tests of the game program's kind run on a stand-in for the game (the program named by
// STAND_IN_GAME): tests/run_ctest/run_ctest_test.py runs one of them at a time to see what the
// sanitizer run makes of a game that ends on its leak checker's crash, on a failure or on a leak,
// whether the test waits for the game's end or quits it with Escape and Delete. It also runs the
// Many/ cases, thousands of passing cases and a last one that hangs, to see the hang named.

#include "tests/engine/game_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

// The stand-in started; a check of the test failed first when STAND_IN_TEST_FAILED is set.
void StartStandIn(game_process::GameProcess& game) {
  const char* standIn = std::getenv("STAND_IN_GAME");
  ASSERT_NE(standIn, nullptr) << "run by tests/run_ctest/run_ctest_test.py";
  // A failure of the test before the game ends stands, whatever the game's end.
  if (std::getenv("STAND_IN_TEST_FAILED") != nullptr) ADD_FAILURE() << "a check before the game ended failed";
  game.program = standIn;
  ASSERT_TRUE(game.Start());
}

}  // namespace

TEST(StandInGame, EndsCleanly) {
  game_process::GameProcess game;
  StartStandIn(game);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(game.Wait(), 0) << game.Err();
}

// The stand-in opens no window, so the keys are held on one of the test's own, on an X server of
// its own: no other test's window takes the focus from it.
TEST(StandInGame, QuitsCleanlyWithEscapeAndDelete) {
  const game_process::OwnXServer server("640x480x24");
  ASSERT_FALSE(server.name.empty()) << "Xvfb did not start";
  game_process::XConnection x(server.name.c_str());
  ASSERT_NE(x.display, nullptr) << server.name;
  // For xdotool.
  setenv("DISPLAY", server.name.c_str(), 1);
  const Window own = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 64, 64, 0, 0, 0);
  // Marked as this process's, so that the helper's own search waits until it is shown.
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(x.display, own, XInternAtom(x.display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(x.display, own);
  XFlush(x.display);
  const Window window = x.FindWindowOf(getpid());
  ASSERT_EQ(window, own);
  game_process::GameProcess game;
  StartStandIn(game);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(game_process::QuitWithEscapeAndDelete(game, window), 0) << game.Err();
}

// Well past the 300 KB of a failed test's output that ctest keeps by default (70 bytes a case).
constexpr int PASSING_CASES = 6000;

// The cases pass, but the last, which hangs (run in order: shuffled, it would not be last).
class PassingThenHung : public testing::TestWithParam<int> {};

TEST_P(PassingThenHung, Case) {
  if (GetParam() < PASSING_CASES) return;
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}

INSTANTIATE_TEST_SUITE_P(Many, PassingThenHung, testing::Range(0, PASSING_CASES + 1));
