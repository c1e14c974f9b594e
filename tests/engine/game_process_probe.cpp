// A test of the game program's kind run on a stand-in for the game (the program named by
// STAND_IN_GAME): tests/run_ctest/run_ctest_test.py runs it to see what the sanitizer run makes of
// a game that ends on its leak checker's crash, on a failure or on a leak.

#include "tests/engine/game_process.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(StandInGame, EndsCleanly) {
  const char* standIn = std::getenv("STAND_IN_GAME");
  ASSERT_NE(standIn, nullptr) << "run by tests/run_ctest/run_ctest_test.py";
  // A failure of the test before the game ends stands, whatever the game's end.
  if (std::getenv("STAND_IN_TEST_FAILED") != nullptr) ADD_FAILURE() << "a check before the game ended failed";
  game_process::GameProcess game;
  game.program = standIn;
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.Wait(), 0) << game.Err();
}
