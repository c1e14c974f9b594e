// The game in a real window on a copy of the shipped tree, on the fixed clock, played through the
// window system's own events as a player plays it: each level's recorded solution
// (tests/engine/solutions/<Level>.txt) wins it, and the inputs reach the level where they were
// aimed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "components/event_handler.h"
#include "components/input_event.h"
#include "tests/platform/temp_folder.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

namespace {

namespace fs = std::filesystem;
using engine_test::GameSetup;
using engine_test::RunningGame;
using engine_test::SolutionPlayer;
using engine_test::SolutionStep;

// Nothing reads the pictures: the level is stepped without drawing.
const GameSetup REPLAYED_GAME = {.ownTree = true, .fixedSteps = true, .draws = false};

fs::path SolutionFolder() { return fs::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions"; }

std::vector<std::string> SolvedLevels() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(SolutionFolder(), error)) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct PressedCell {
  int column = -1;
  int row = -1;
  int button = 0;
};

bool RecordPressedCell(void* cells, EngineManagers::ObjectHandle, ComponentManagers::InputEvent event) {
  static_cast<std::vector<PressedCell>*>(cells)->push_back(
      {static_cast<int>(event.x), static_cast<int>(event.y), event.code});
  return true;
}

TEST(SolutionInput, AClickOnAMapCellReachesTheLevelAsAPressOfThatCell) {
  RunningGame& game = RunningGame::Get("Tutorial_01", REPLAYED_GAME);
  ASSERT_TRUE(game.ok);
  auto* map = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->tilemapObject);
  ASSERT_NE(map, nullptr);
  std::vector<PressedCell> cells;
  map->GetComponent<ComponentManagers::EventHandler_C>()->AddListener(GameManagers::POINTER_TILE_PRESSED, 0,
                                                                     {&cells, RecordPressedCell});
  std::vector<SolutionStep> steps;
  std::string error;
  ASSERT_TRUE(engine_test::ReadSolution("frames 5\nrclick tile 9 9  # the lower corridor\nlclick tile 3 4\n", steps,
                                        error))
      << error;
  SolutionPlayer player(game);
  ASSERT_TRUE(player.Play(steps, error)) << error;
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].column, 9);
  EXPECT_EQ(cells[0].row, 9);
  EXPECT_EQ(cells[0].button, ComponentManagers::BUTTON_RIGHT);
  EXPECT_EQ(cells[1].column, 3);
  EXPECT_EQ(cells[1].row, 4);
  EXPECT_EQ(cells[1].button, ComponentManagers::BUTTON_LEFT);
  game.ShutDown();
}

TEST(SolutionText, StepsAreReadAndFaultsNamedWithTheirLine) {
  struct SolutionCase {
    const char* text;
    bool read;
    const char* fault;
  };
  const SolutionCase cases[] = {
      {"# only a comment\n\nframes 3\nkey Page Up\nrclick object Exit\nuntil won 600\n", true, ""},
      {"frames 3\njump 2\n", false, "line 2: no step \"jump\""},
      {"lclick tile 3\n", false, "line 1: \"lclick\" has the wrong number of words"},
      {"until won\n", false, "line 1: \"until\" has the wrong number of words"},
  };
  for (const SolutionCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<SolutionStep> steps;
    std::string error;
    EXPECT_EQ(engine_test::ReadSolution(c.text, steps, error), c.read);
    EXPECT_EQ(error, c.fault);
  }
  std::vector<SolutionStep> steps;
  std::string error;
  ASSERT_TRUE(engine_test::ReadSolution("key Page Up\nlclick object Door1\n", steps, error));
  EXPECT_EQ(steps[0].words, std::vector<std::string>{"Page Up"});
  EXPECT_EQ(steps[1].words, (std::vector<std::string>{"object", "Door1"}));
}

class LevelSolution : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelSolution, WinsTheLevel) {
  const std::string level = GetParam();
  std::vector<SolutionStep> steps;
  std::string error;
  ASSERT_TRUE(engine_test::ReadSolution(ReadWholeFile((SolutionFolder() / (level + ".txt")).string()), steps, error))
      << error;
  RunningGame& game = RunningGame::Get(level, REPLAYED_GAME);
  ASSERT_TRUE(game.ok) << "the game did not reach play on " << level;
  // Orders reach the characters through the play stage, which needs its interface object.
  if (EngineManagers::ComponentSystemManager::Instance().GetDescription("GameUI").isNull()) {
    game.ShutDown();
    GTEST_SKIP() << "the tree has no play interface (GameUI): nothing takes the player's orders";
  }
  SolutionPlayer player(game);
  EXPECT_TRUE(player.Play(steps, error)) << error;
  EXPECT_EQ(game.Current()->GetState(), GameManagers::LEVEL_WON) << player.Describe();
  game.ShutDown();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolution, ::testing::ValuesIn(SolvedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelSolution);

}  // namespace
