// The game in a real window on a copy of the shipped tree, on the fixed clock, played through the
// window system's own events as a player plays it: each level's recorded solution
// (tests/engine/solutions/<Level>.txt) wins it, and the inputs reach the level where they were
// aimed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/character.h"
#include "actors/unit.h"
#include "components/event_handler.h"
#include "components/input_event.h"
#include "core/system_manager.h"
#include "actors/item.h"
#include "components/transform.h"
#include "game/level_scores.h"
#include "render/renderer_manager.h"
#include "tests/platform/temp_folder.h"
#include "tests/core/window_input.h"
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
  auto* map = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->GetTilemapObject());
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

// A skill given at the start of a level to a target in reach: the character, the key that
// selects it and the target, whose object state changes when the skill lands.
struct SkillCase {
  const char* level;
  const char* key;
  const char* target;
};

void PrintTo(const SkillCase& c, std::ostream* out) { *out << c.level << " " << c.target; }

class SkillTiming : public ::testing::TestWithParam<SkillCase> {};

// A player waits for a skill's effect: it lands within 0.6 s (36 frames of the fixed clock) of
// the press on the target, counted from the frame the press is pushed.
TEST_P(SkillTiming, TheSkillLandsWithinSixTenthsOfASecondOfTheClick) {
  constexpr int MOST_FRAMES = 36;
  const SkillCase& c = GetParam();
  RunningGame& game = RunningGame::Get(c.level, REPLAYED_GAME);
  ASSERT_TRUE(game.ok);
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  auto* target = system.GetLiveObject(game.Current()->FindObjectByName(c.target));
  ASSERT_NE(target, nullptr) << c.target;
  const EngineManagers::ObjectHandle targetHandle = target->handle;
  const auto before = target->GetComponent<ComponentManagers::Item_C>()->GetObjectState();
  SolutionPlayer player(game);
  player.Key(c.key);
  player.Key("Q");
  const L_Math::Vector2D at = target->GetComponent<ComponentManagers::Transform_C>()->_position;
  int pixelX = 0;
  int pixelY = 0;
  ASSERT_TRUE(player.BringIntoView(at.x, at.y, pixelX, pixelY));
  WindowInput::Push({WindowInput::Motion(pixelX, pixelY), WindowInput::ButtonEvent(pixelX, pixelY, true),
                     WindowInput::ButtonEvent(pixelX, pixelY, false)});
  int frames = 0;
  auto changed = [&] {
    auto* now = system.GetLiveObject(targetHandle);
    // A burnt locked door is gone with its object.
    return now == nullptr || now->GetComponent<ComponentManagers::Item_C>()->GetObjectState() != before;
  };
  while (frames < 4 * MOST_FRAMES && !changed()) {
    game.Frame();
    ++frames;
  }
  EXPECT_TRUE(changed()) << "the skill never landed: " << player.Describe();
  EXPECT_LE(frames, MOST_FRAMES);
  game.ShutDown();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkillTiming,
                         ::testing::Values(SkillCase{"Tutorial_01", "1", "Door1"},
                                           SkillCase{"Tutorial_02", "3", "Gen1"}),
                         [](const ::testing::TestParamInfo<SkillCase>& param) {
                           return std::string(param.param.level) + "_" + param.param.target;
                         });

class LevelSolution : public ::testing::TestWithParam<std::string> {};

std::vector<SolutionStep> SolutionOf(const std::string& level) {
  std::vector<SolutionStep> steps;
  std::string error;
  EXPECT_TRUE(engine_test::ReadSolution(ReadWholeFile((SolutionFolder() / (level + ".txt")).string()), steps, error))
      << error;
  return steps;
}

// The level's characters that are alive, the selected one last.
std::vector<ComponentManagers::Unit_C*> LivingCharacters(RunningGame& game) {
  std::vector<ComponentManagers::Unit_C*> living;
  ComponentManagers::Unit_C* selected = nullptr;
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  for (const char* name : {"Firey", "Sparky", "Windy"}) {
    auto* object = system.GetLiveObject(game.Current()->FindObjectByName(name));
    auto* unit = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::Unit_C>();
    if (unit == nullptr || unit->_health <= 0.0f) continue;
    if (object->handle == game.Current()->selectedCharacter) {
      selected = unit;
    } else {
      living.push_back(unit);
    }
  }
  if (selected != nullptr) living.push_back(selected);
  return living;
}

// The grade of the level's win, from the score it saved.
std::string WonGrade(RunningGame& game) {
  const std::string& name = game.Current()->GetName();
  return GameManagers::GetRankLetter(name, GameManagers::SavedScoreOf(name));
}

// Starts the level's game; false (with the test skipped) when the tree cannot take orders.
bool StartReplay(const std::string& level, RunningGame*& started) {
  RunningGame& game = RunningGame::Get(level, REPLAYED_GAME);
  started = &game;
  EXPECT_TRUE(game.ok) << "the game did not reach play on " << level;
  if (!game.ok) return false;
  // Orders reach the characters through the play stage, which needs its interface object.
  if (EngineManagers::ComponentSystemManager::Instance().GetDescription("GameUI").isNull()) {
    game.ShutDown();
    return false;
  }
  return true;
}

// The recorded solution wins, and as quickly and cleanly as it is played it grades A.
TEST_P(LevelSolution, WinsTheLevel) {
  const std::string level = GetParam();
  const std::vector<SolutionStep> steps = SolutionOf(level);
  RunningGame* game = nullptr;
  if (!StartReplay(level, game)) {
    if (game != nullptr && game->ok) GTEST_SKIP() << "the tree has no play interface (GameUI)";
    return;
  }
  SolutionPlayer player(*game);
  std::string error;
  EXPECT_TRUE(player.Play(steps, error)) << error;
  EXPECT_EQ(game->Current()->GetState(), GameManagers::LEVEL_WON) << player.Describe();
  // The replay's play time sets the level's time limit and grade thresholds (Holbrax/Levels/README.md).
  std::cout << level << " won after " << game->Current()->GetPlayTime() << " s of play, score "
            << GameManagers::SavedScoreOf(level) << std::endl;
  EXPECT_EQ(WonGrade(*game), "A") << "score " << GameManagers::SavedScoreOf(level) << ", play time "
                                  << game->Current()->GetPlayTime() << " s";
  game->ShutDown();
}

// The same solution with its last order (the walk to the exit) given after a character was lost,
// or after the time limit ran out; the grade of that win.
enum class Variant { LOSS, LATE };

void ExpectGradeOfVariant(const std::string& level, Variant variant, const std::vector<std::string>& grades) {
  std::vector<SolutionStep> steps = SolutionOf(level);
  ASSERT_FALSE(steps.empty());
  const SolutionStep last = steps.back();
  steps.pop_back();
  RunningGame* game = nullptr;
  if (!StartReplay(level, game)) {
    if (game != nullptr && game->ok) GTEST_SKIP() << "the tree has no play interface (GameUI)";
    return;
  }
  SolutionPlayer player(*game);
  std::string error;
  ASSERT_TRUE(player.Play(steps, error)) << error;
  std::vector<ComponentManagers::Unit_C*> living = LivingCharacters(*game);
  ASSERT_FALSE(living.empty()) << player.Describe();
  if (variant == Variant::LOSS) {
    if (living.size() < 2) {
      game->ShutDown();
      GTEST_SKIP() << "one character: its loss loses the level";
    }
    // One that does not walk to the exit falls.
    living.front()->_health = 0.0f;
  } else {
    game->Current()->SetPlayTime(game->Current()->GetPlayTime() + game->Current()->GetTimeLimitSeconds());
  }
  ASSERT_TRUE(player.Play({last}, error)) << error;
  ASSERT_EQ(game->Current()->GetState(), GameManagers::LEVEL_WON) << player.Describe();
  const std::string grade = WonGrade(*game);
  EXPECT_NE(std::find(grades.begin(), grades.end(), grade), grades.end())
      << "grade " << grade << ", score " << GameManagers::SavedScoreOf(level);
  game->ShutDown();
}

// The first 600 frames of a level with moving guards and its interface, drawn as the game draws
// them: each frame left undrawn as unchanged is drawn all the same and must show the picture
// shown.
TEST(DrawnReplay, Prison_09LeavesUndrawnOnlyFramesThatShowThePictureShown) {
  constexpr int FRAMES = 600;
  const std::vector<SolutionStep> steps = SolutionOf("Prison_09");
  RunningGame& game = RunningGame::Get("Prison_09", {.ownTree = true, .fixedSteps = true, .draws = true});
  ASSERT_TRUE(game.ok);
  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  renderers.checkSkippedFrames = true;
  renderers.skippedFrameFault = [](const std::string& description) { ADD_FAILURE() << description; };
  const unsigned swaps = renderers.SwapCount();
  const unsigned checked = renderers.SkippedFramesChecked();
  const std::int64_t start = game.framesRun;
  SolutionPlayer player(game);
  std::string error;
  for (SolutionStep step : steps) {
    const int left = FRAMES - static_cast<int>(game.framesRun - start);
    if (left <= 0) break;
    if (step.verb == "frames") step.words = {std::to_string(std::min(std::stoi(step.words.at(0)), left))};
    ASSERT_TRUE(player.Play({step}, error)) << error;
  }
  const int frames = static_cast<int>(game.framesRun - start);
  const unsigned drawn = renderers.SwapCount() - swaps;
  EXPECT_GE(frames, FRAMES);
  EXPECT_LT(drawn, static_cast<unsigned>(frames)) << "no frame was left undrawn, so none was checked";
  EXPECT_EQ(renderers.SkippedFramesChecked() - checked, static_cast<unsigned>(frames) - drawn)
      << "each frame left undrawn is compared";
  EXPECT_EQ(renderers.SkippedFrameFaults(), 0u);
  std::cout << "Prison_09: " << frames << " frames, " << drawn << " drawn" << std::endl;
  renderers.checkSkippedFrames = false;
  renderers.skippedFrameFault = nullptr;
  game.ShutDown();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolution, ::testing::ValuesIn(SolvedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelSolution);

// Every level's thresholds follow one rule from its replay: the variants are played on one level
// of each mission, each a whole replay of its own.
class GradeVariant : public ::testing::TestWithParam<std::string> {};

TEST_P(GradeVariant, WinningWithACharacterLostGradesB) { ExpectGradeOfVariant(GetParam(), Variant::LOSS, {"B"}); }

TEST_P(GradeVariant, WinningAfterTheTimeLimitGradesBelowA) {
  ExpectGradeOfVariant(GetParam(), Variant::LATE, {"B", "C"});
}

INSTANTIATE_TEST_SUITE_P(Shipped, GradeVariant, ::testing::Values("Tutorial_10", "Prison_01", "Mansion_01"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
