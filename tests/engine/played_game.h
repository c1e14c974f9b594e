#pragma once

// What the tests of faults met in play share: the game they play (a copy of the shipped tree on
// the fixed clock, stepped without drawing unless a test draws its own frames), playing steps of
// the recorded solutions' form, and finding a level's object by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

namespace engine_test {

inline const GameSetup PLAYED_GAME = {.ownTree = true, .fixedSteps = true, .draws = false};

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

}  // namespace engine_test
