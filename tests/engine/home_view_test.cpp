// Home gives the view play began with (its place and zoom, after any start cutscene): on a level
// loaded directly, and on a level started as the game starts it (the player's STARTING_LEVEL, in
// the shipped 1280 x 720 window, the logo queued at start-up ahead of the level's start cutscene).
// Played through the window system's own key and mouse events on the fixed clock. Each test runs in
// a program of its own (one game a program).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/system_manager.h"
#include "game/level.h"
#include "game/level_state.h"
#include "render/camera.h"
#include "tests/core/window_input.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

// A namespace of its own: the program's files are compiled as one.
namespace home_view_test {

using engine_test::FRAMES_TO_PAN;
using engine_test::PLAYED_FROM_THE_START;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;
using engine_test::View;
using engine_test::ViewOf;

class HomeView : public ::testing::TestWithParam<const char*> {};

// Mansion_09's start cutscene moves the view before play begins: its start is where it left it.
TEST_P(HomeView, HomeAfterAPanAndAZoomGivesTheStartView) {
  RunningGame& game = RunningGame::Get(GetParam(), PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  const ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  SolutionPlayer player(game);
  // The pointer in the middle of the window, clear of the edges that pan.
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  player.MovePointer(system.width / 2, system.height / 2);
  const View start = ViewOf(camera);
  player.Key("PageUp");
  player.Wheel(2);
  for (const char* arrow : {"Right", "Up"}) {
    player.PushKey(arrow, true);
    player.Frames(30);
    player.PushKey(arrow, false);
  }
  player.Frames(2);
  const View moved = ViewOf(camera);
  ASSERT_GT(moved.zoom, start.zoom);
  ASSERT_GT(std::fabs(moved.position.x - start.position.x) + std::fabs(moved.position.y - start.position.y), 50.0f)
      << "from " << start << " to " << moved;
  player.Key("Home");
  player.Frames(FRAMES_TO_PAN);
  ASSERT_FALSE(camera.panning);
  const View home = ViewOf(camera);
  EXPECT_EQ(home.zoom, start.zoom);
  EXPECT_EQ(home.position.x, start.position.x) << "start " << start << ", Home " << home;
  EXPECT_EQ(home.position.y, start.position.y) << "start " << start << ", Home " << home;
}

INSTANTIATE_TEST_SUITE_P(Levels, HomeView,
                         ::testing::Values("Mansion_01", "Mansion_07", "Prison_02", "Mansion_09"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// Frames a player waits for the view to rest once the level plays (ten seconds: longer than the
// logo and any start cutscene).
constexpr int FRAMES_TO_REST = 600;

// Exactly the same view: Home ends its pan on its target.
void ExpectSameView(const View& seen, const View& expected, const std::string& what) {
  EXPECT_TRUE(seen.position.x == expected.position.x && seen.position.y == expected.position.y &&
              seen.zoom == expected.zoom)
      << what << ": " << seen << ", expected " << expected;
}

class HomeViewOfTheStartingLevel : public ::testing::TestWithParam<const char*> {
 protected:
  // The game started on the level as the program starts it; the view on the first frame of play,
  // and the view the player sees once it rests (the one Home must give), which is the same.
  void SetUp() override {
    game = &RunningGame::Get(GetParam(), PLAYED_FROM_THE_START);
    ASSERT_TRUE(game->ok);
    ASSERT_TRUE(game->PlayUntilPlaying());
    ASSERT_EQ(game->Current()->GetName(), GetParam());
    camera = game->Current()->GetCamera();
    ASSERT_NE(camera, nullptr);
    began = ViewOf(*camera);
    // The pointer in the middle of the window, clear of the edges that pan.
    const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
    ASSERT_EQ(system.width, 1280);
    ASSERT_EQ(system.height, 720);
    SolutionPlayer(*game).MovePointer(system.width / 2, system.height / 2);
    SolutionPlayer(*game).Frames(FRAMES_TO_REST);
    ASSERT_EQ(game->Current()->GetState(), GameManagers::LEVEL_PLAYING);
    start = ViewOf(*camera);
    ExpectSameView(start, began, "the view at rest, the player untouched, against its first frame of play");
  }
  void TearDown() override {
    if (game != nullptr) game->ShutDown();
  }

  View Home() {
    SolutionPlayer player(*game);
    player.Key("Home");
    player.Frames(FRAMES_TO_PAN);
    EXPECT_FALSE(camera->panning);
    return ViewOf(*camera);
  }

  RunningGame* game = nullptr;
  ComponentManagers::Camera_C* camera = nullptr;
  View began;
  View start;
};

TEST_P(HomeViewOfTheStartingLevel, HomeWithoutAPanKeepsTheViewPlayBeganWith) { ExpectSameView(Home(), start, "Home"); }

// A zoom with its key and a pan by dragging the world with the middle button.
TEST_P(HomeViewOfTheStartingLevel, HomeAfterAZoomAndADragGivesTheViewPlayBeganWith) {
  SolutionPlayer player(*game);
  player.Key("PageUp");
  WindowInput::Push({WindowInput::ButtonEvent(640, 360, true, SDL_BUTTON_MIDDLE), WindowInput::Motion(560, 420),
                     WindowInput::Motion(480, 480), WindowInput::Motion(400, 540),
                     WindowInput::ButtonEvent(400, 540, false, SDL_BUTTON_MIDDLE)});
  player.Frames(8);
  const View moved = ViewOf(*camera);
  ASSERT_GT(moved.zoom, start.zoom);
  ASSERT_GT(std::fabs(moved.position.x - start.position.x) + std::fabs(moved.position.y - start.position.y), 50.0f)
      << "from " << start << " to " << moved;
  ExpectSameView(Home(), start, "Home");
}

INSTANTIATE_TEST_SUITE_P(Levels, HomeViewOfTheStartingLevel,
                         ::testing::Values("Mansion_09", "Mansion_01", "Mansion_07", "Prison_02", "Prison_06",
                                           "Prison_08", "Tutorial_04"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace home_view_test
