// The keys that select a character, played through the window system's own key and mouse events on
// a copy of the shipped tree, on the fixed clock: a key for a character who is not in the level
// does nothing. Each test runs in a program of its own (one game a program).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "components/game_object.h"
#include "game/level.h"
#include "game/play_stage_state.h"
#include "game/play_support.h"
#include "presentation/ui_elem.h"
#include "tests/engine/played_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile_occupant.h"

// A namespace of its own: the program's files are compiled as one.
namespace character_keys_test {

using EngineManagers::GameObject;
using engine_test::FRAMES_TO_WALK;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;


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

TEST(CharacterKeys, AKeyForACharacterNotInTheLevelDoesNothing) {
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

}  // namespace character_keys_test
