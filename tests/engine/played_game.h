#pragma once

// What the tests of faults met in play share: the game they play (a copy of the shipped tree on
// the fixed clock, stepped without drawing unless a test draws its own frames), playing steps of
// the recorded solutions' form, finding a level's object and an element of its play interface by
// name, and going from the main menu to each level in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

namespace engine_test {

// Frames at most for a walk of a few cells.
constexpr int FRAMES_TO_WALK = 600;

inline const GameSetup PLAYED_GAME = {.ownTree = true, .fixedSteps = true, .draws = false};
// The same game as its program starts it: the logo, then the main menu.
inline const GameSetup PLAYED_FROM_THE_START = {.ownTree = true, .fixedSteps = true, .fromStart = true, .draws = false};

// The game's own end however the test ends: the window goes before the program's static objects.
struct ShutDownAtEnd {
  RunningGame& game;
  ~ShutDownAtEnd() { game.ShutDown(); }
};

// Plays steps of the recorded solutions' form.
inline void Play(RunningGame& game, const std::string& text) {
  std::vector<SolutionStep> steps;
  std::string error;
  ASSERT_TRUE(ReadSolution(text, steps, error)) << error;
  SolutionPlayer player(game);
  ASSERT_TRUE(player.Play(steps, error)) << error;
}

inline EngineManagers::GameObject* Named(RunningGame& game, const std::string& name) {
  return EngineManagers::ComponentSystemManager::Instance().GetLiveObject(
      game.Current()->FindObjectByName(name));
}

// An element of the play interface (the level's object GameUI) by name; null when there is none.
inline ComponentManagers::UI_Elem* GameElement(RunningGame& game, const std::string& name) {
  EngineManagers::GameObject* ui = Named(game, "GameUI");
  auto* interface = ui == nullptr ? nullptr : ui->GetComponent<ComponentManagers::UI_C>();
  return interface == nullptr ? nullptr : interface->ElementFromHandle(interface->GetElement(name));
}

// The shipped levels a player plays (not the menus' and cutscenes' stages), by name.
inline std::vector<std::string> PlayLevels() {
  std::vector<std::string> names;
  const std::filesystem::path folder = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources" / "Levels";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".level" && name.rfind("Stage_", 0) != 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// In a game played from the start: past the logo to the main menu, then each level a player plays
// gone to in turn and, once it plays, checked (under the level's name). A check's fatal failure
// ends the round, as it would end a test.
template <typename Check>
void OnEveryPlayLevel(RunningGame& game, const Check& check) {
  SolutionPlayer player(game);
  player.Frames(60);
  player.Click(640, 360, false);
  player.Frames(240);
  const std::vector<std::string> levels = PlayLevels();
  ASSERT_EQ(levels.size(), 28u);
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    GameManagers::LevelSystemManager::Instance().GoToStage(level);
    for (int frame = 0; frame < 6000; ++frame) {
      if (game.Current() != nullptr && game.Current()->GetName() == level &&
          game.Current()->GetState() == GameManagers::LEVEL_PLAYING) {
        break;
      }
      game.Frame();
    }
    ASSERT_EQ(game.Current()->GetName(), level);
    ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PLAYING);
    check();
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace engine_test
