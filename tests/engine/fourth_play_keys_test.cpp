// What a fourth play met about the keys, played through the window system's own key and mouse
// events on a copy of the shipped tree, on the fixed clock: a key for a character who is not in
// the level, and Home after the view was moved and zoomed. Each test runs in a program of its own
// (one game a program).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "components/game_object.h"
#include "core/system_manager.h"
#include "game/level.h"
#include "game/play_stage_state.h"
#include "game/play_support.h"
#include "presentation/ui_elem.h"
#include "render/camera.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile_occupant.h"

namespace {

using EngineManagers::GameObject;
using engine_test::FRAMES_TO_PAN;
using engine_test::FRAMES_TO_WALK;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;
using engine_test::View;
using engine_test::ViewOf;

// What the selection shows: the character, its pop-up and its bar button, and the armed command.
struct Selection {
  EngineManagers::ObjectHandle selected;
  EngineManagers::ObjectHandle popupOwner;
  bool popupShown = false;
  EngineManagers::ComponentHandle button;
  GameManagers::CommandMode mode = GameManagers::CommandMode::None;

  bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& s) {
  return out << "selected " << s.selected.slot << ", pop-up of " << s.popupOwner.slot
             << (s.popupShown ? " shown" : " hidden") << ", button " << (s.button.IsNone() ? "none" : "set")
             << ", command " << static_cast<int>(s.mode);
}

Selection SelectionOf(RunningGame& game) {
  const ComponentManagers::UI_Elem* popup =
      GameManagers::PlaySupport::NamedElement(GameManagers::Interfaces().gameUI, "PopupArea");
  return {game.Current()->selectedCharacter, GameManagers::Hud().popupOwner, popup != nullptr && popup->visible,
          GameManagers::Commands().selectedButton, GameManagers::Commands().mode};
}

TEST(FourthPlay, AKeyForACharacterNotInTheLevelDoesNothing) {
  RunningGame& game = RunningGame::Get("Tutorial_04", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  ASSERT_EQ(Named(game, "Windy"), nullptr) << "the level has no Windy";
  GameObject* firey = Named(game, "Firey");
  ASSERT_NE(firey, nullptr);
  SolutionPlayer player(game);
  player.Key("1");
  const Selection selected = SelectionOf(game);
  ASSERT_EQ(selected.selected, firey->handle);
  ASSERT_TRUE(selected.popupShown);
  player.Key("2");
  player.Frames(10);
  EXPECT_EQ(SelectionOf(game), selected);
  // The next right-click on the floor still walks her there.
  const auto* occupant = firey->GetComponent<ComponentManagers::TileOccupant_C>();
  const int toX = occupant->_curr.x + 3;
  const int row = occupant->_curr.y;
  Play(game, "rclick tile " + std::to_string(toX) + " " + std::to_string(row) + "\n");
  for (int frame = 0; frame < FRAMES_TO_WALK && occupant->_curr.x != toX; ++frame) game.Frame();
  EXPECT_EQ(occupant->_curr.x, toX) << player.Describe();
  EXPECT_EQ(occupant->_curr.y, row);
}

class FourthPlayHome : public ::testing::TestWithParam<const char*> {};

// Mansion_09's start cutscene moves the view before play begins: its start is where it left it.
TEST_P(FourthPlayHome, HomeAfterAPanAndAZoomGivesTheStartView) {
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

INSTANTIATE_TEST_SUITE_P(FourthPlay, FourthPlayHome,
                         ::testing::Values("Mansion_01", "Mansion_07", "Prison_02", "Mansion_09"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
