// The whole game as a player meets it, in a real window on a copy of the shipped tree and on the
// fixed clock, driven only by the window system's key and mouse events: the logo skipped by a
// click, the main menu's options (a volume step, saved), back, start, the first tutorial opened
// from the stage select and won by its recorded solution, the win screen, the saved result, quit
// through the menu; then the game started again on the same player's folder (this program run
// once more): the tutorial page's next level open, played and lost, retried, and quit through the
// pause menu, the main menu and its quit.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/unit.h"
#include "core/system_manager.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "tests/core/window_input.h"
#include "tests/engine/restarted_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

namespace whole_game_test {

namespace fs = std::filesystem;
using engine_test::GameSetup;
using engine_test::RestartedHome;
using engine_test::RunningGame;
using engine_test::SolutionPlayer;
using engine_test::SolutionStep;

constexpr const char* SECOND_RUN_TESTS = "WholeGameRestarted.*";

// Where the menu layouts put their buttons in the 1280 x 720 window.
struct MenuSpot {
  int x;
  int y;
};
constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;
constexpr MenuSpot MENU_OPTIONS = {512, 540};
constexpr MenuSpot MENU_QUIT = {1024, 540};
constexpr MenuSpot MENU_START = {640, 641};
constexpr MenuSpot MENU_MUSIC_LOUDER = {864, 187};
constexpr MenuSpot MENU_OPTIONS_BACK = {909, 522};
constexpr MenuSpot MENU_YES = {499, 432};

// Frames (1/60 s) given to the logo, to a menu page's transition, and to an end screen coming in.
constexpr int LOGO_FRAMES = 60;
constexpr int MENU_FRAMES = 240;
constexpr int PAGE_FRAMES = 120;
constexpr int END_SCREEN_FRAMES = 240;
constexpr int HOVER_FRAMES = 30;
constexpr int LEVEL_FRAMES = 3000;

std::string UserConfig(const RunningGame& game) {
  return ReadWholeFile((game.Home() / "Documents" / "Quorvane" / "Config.xml").string());
}

void MovePointer(int x, int y) { WindowInput::Push({WindowInput::Motion(x, y)}); }

ComponentManagers::UI_Elem* FindElement(RunningGame& game, const std::string& object, const std::string& element) {
  if (game.Current() == nullptr) return nullptr;
  auto* found = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->FindObjectByName(object));
  auto* ui = found == nullptr ? nullptr : found->GetComponent<ComponentManagers::UI_C>();
  return ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetElement(element));
}

// The window pixel of an element's centre (its place is in screen units, -1..1, y upward).
MenuSpot PixelOf(const ComponentManagers::UI_Elem& element) {
  const L_Math::Vector2D at = element.GetPosition(false);
  return {static_cast<int>(std::lround((at.x * 0.5f + 0.5f) * WINDOW_WIDTH)),
          static_cast<int>(std::lround((0.5f - at.y * 0.5f) * WINDOW_HEIGHT))};
}

class WholeGameDriver {
 public:
  explicit WholeGameDriver(RunningGame& running) : game(running), player(running) {}

  void Click(MenuSpot spot, int frames = PAGE_FRAMES) {
    player.Click(spot.x, spot.y, false);
    player.Frames(frames);
  }
  // Frames until the named level is played; false when it is not within the limit.
  bool PlayUntilLevel(const std::string& name, std::int32_t state = GameManagers::LEVEL_PLAYING) {
    for (int frame = 0; frame < LEVEL_FRAMES; ++frame) {
      if (game.Current() != nullptr && game.Current()->GetName() == name && game.Current()->GetState() == state) {
        return true;
      }
      game.Frame();
    }
    return false;
  }
  // The logo skipped with a click, and the main menu come in.
  void PastTheLogo() {
    player.Frames(LOGO_FRAMES);
    Click({WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2}, MENU_FRAMES);
  }
  // A level button of the stage select's first page hovered, and its panel's start pressed where
  // the panel shows it.
  void OpenLevel(const std::string& level) {
    ComponentManagers::UI_Elem* button = FindElement(game, "StageSelectMission1UI", level);
    ASSERT_NE(button, nullptr) << "no button for " << level;
    const MenuSpot at = PixelOf(*button);
    MovePointer(at.x - 2, at.y - 2);
    player.Frames(HOVER_FRAMES);
    MovePointer(at.x, at.y);
    player.Frames(HOVER_FRAMES);
    ComponentManagers::UI_Elem* start = ComponentManagers::UIManager::Get().Element(button->FindChild("StartBtn"));
    ASSERT_NE(start, nullptr) << "no start button on the panel of " << level;
    ASSERT_TRUE(start->visible) << "the panel of " << level << " did not open";
    Click(PixelOf(*start));
  }
  // Quit and yes on the main menu; the game's loop ends.
  void QuitThroughTheMenu() {
    Click(MENU_QUIT);
    Click(MENU_YES);
    for (int frame = 0; frame < PAGE_FRAMES && !game.HasQuit(); ++frame) game.Frame();
    EXPECT_TRUE(game.HasQuit()) << "the game did not quit after Quit and Yes";
  }

  RunningGame& game;
  SolutionPlayer player;
};

// The game shut down however the test ends, as the program's end does it.
struct WholeGameShutDown {
  RunningGame& game;
  ~WholeGameShutDown() { game.ShutDown(); }
};

std::vector<SolutionStep> Tutorial01Solution() {
  std::vector<SolutionStep> steps;
  std::string error;
  const fs::path file = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions" / "Tutorial_01.txt";
  EXPECT_TRUE(engine_test::ReadSolution(ReadWholeFile(file.string()), steps, error)) << error;
  return steps;
}

TEST(WholeGame, MenusOptionsAWinARestartALossARetryAndQuit) {
  if (RestartedHome() != nullptr) GTEST_SKIP() << "the second run plays its own part";
  RunningGame& game = RunningGame::Get("", GameSetup{.ownTree = true, .fixedSteps = true, .fromStart = true, .draws = false});
  WholeGameShutDown shutDown{game};
  ASSERT_TRUE(game.ok);
  ASSERT_EQ(EngineManagers::SystemManager::Instance().width, WINDOW_WIDTH);
  ASSERT_EQ(EngineManagers::SystemManager::Instance().height, WINDOW_HEIGHT);
  WholeGameDriver driver(game);
  driver.PastTheLogo();
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_MainMenu")) << "the main menu never came";

  // Options: the music a step louder, saved at once.
  driver.Click(MENU_OPTIONS);
  driver.Click(MENU_MUSIC_LOUDER);
  EXPECT_NE(UserConfig(game).find("<BGM_VOLUME>0.6</BGM_VOLUME>"), std::string::npos) << UserConfig(game);
  driver.Click(MENU_OPTIONS_BACK);

  driver.Click(MENU_START, MENU_FRAMES);
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_StageSelect")) << "the stage select never came";
  driver.OpenLevel("Tutorial_01");
  ASSERT_TRUE(driver.PlayUntilLevel("Tutorial_01")) << "the first tutorial was not opened";

  std::string failure;
  ASSERT_TRUE(driver.player.Play(Tutorial01Solution(), failure)) << failure;
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_WON);
  EXPECT_EQ(game.Current()->GetNextLevelName(), "Tutorial_02");
  driver.player.Frames(END_SCREEN_FRAMES);
  ComponentManagers::UI_Elem* total = FindElement(game, "WinLevelUI", "TotalScore");
  ComponentManagers::UI_Elem* grade = FindElement(game, "WinLevelUI", "ScoreGrade");
  ASSERT_NE(total, nullptr) << "no win screen";
  ASSERT_NE(grade, nullptr);
  EXPECT_FALSE(total->GetText().empty());
  EXPECT_TRUE(grade->GetImageName() == "Scoring_A" || grade->GetImageName() == "Scoring_B" ||
              grade->GetImageName() == "Scoring_C")
      << grade->GetImageName();
  EXPECT_EQ(FindElement(game, "WinLevelUI", "StageName")->GetText(), "First Flame");
  const std::string saved = UserConfig(game);
  EXPECT_NE(saved.find("<Tutorial_01_SCORE>" + total->GetText() + "</Tutorial_01_SCORE>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Tutorial_01_TIME>"), std::string::npos) << saved;

  // The win screen's title button, then quit.
  ComponentManagers::UI_Elem* title = FindElement(game, "WinLevelUI", "BtnTitle");
  ASSERT_NE(title, nullptr);
  driver.Click(PixelOf(*title), MENU_FRAMES);
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_MainMenu")) << "the title button did not lead to the main menu";
  driver.player.Frames(MENU_FRAMES);
  driver.QuitThroughTheMenu();
  const fs::path home = game.Home();
  game.ShutDown();

  EXPECT_EQ(engine_test::RunAgainOnTheSameHome(home, SECOND_RUN_TESTS), 0)
      << "the restarted game's part failed (its output is above)";
}

// The second run of the test above (started by it); skipped when run on its own.
TEST(WholeGameRestarted, TheNextLevelIsOpenALossIsRetriedAndTheGameQuits) {
  const char* home = RestartedHome();
  if (home == nullptr) GTEST_SKIP() << "run by WholeGame.MenusOptionsAWinARestartALossARetryAndQuit";
  RunningGame& game = RunningGame::Get("", GameSetup{.ownTree = true, .fixedSteps = true, .fromStart = true, .home = home, .draws = false});
  WholeGameShutDown shutDown{game};
  ASSERT_TRUE(game.ok);
  WholeGameDriver driver(game);
  driver.PastTheLogo();
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_MainMenu")) << "the main menu never came";
  // The volume set in the first run is still the player's.
  EXPECT_NE(UserConfig(game).find("<BGM_VOLUME>0.6</BGM_VOLUME>"), std::string::npos) << UserConfig(game);

  driver.Click(MENU_START, MENU_FRAMES);
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_StageSelect")) << "the stage select never came";
  // The tutorial page: the first level is played and the second is now the next to play, open.
  ComponentManagers::UI_Elem* first = FindElement(game, "StageSelectMission1UI", "Tutorial_01");
  ComponentManagers::UI_Elem* next = FindElement(game, "StageSelectMission1UI", "Tutorial_02");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(first->GetImageName(), "Btn_StageSel_Played");
  EXPECT_EQ(next->GetImageName(), "Btn_StageSel_UnPlayed_NextStage");
  driver.OpenLevel("Tutorial_02");
  ASSERT_TRUE(driver.PlayUntilLevel("Tutorial_02")) << "the opened level was not played";

  // Its one character falls: the level is lost.
  for (const char* name : {"Sparky"}) {
    auto* character =
        EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->FindObjectByName(name));
    ASSERT_NE(character, nullptr) << name;
    character->GetComponent<ComponentManagers::Unit_C>()->_health = 0.0f;
  }
  ASSERT_TRUE(driver.PlayUntilLevel("Tutorial_02", GameManagers::LEVEL_LOST)) << driver.player.Describe();
  driver.player.Frames(END_SCREEN_FRAMES);
  ComponentManagers::UI_Elem* retry = FindElement(game, "LoseLevelUI", "BtnRetry");
  ASSERT_NE(retry, nullptr) << "no lose screen";

  // Retry loads the level again: played afresh, no lose screen, the characters whole.
  driver.Click(PixelOf(*retry), 1);
  ASSERT_TRUE(driver.PlayUntilLevel("Tutorial_02")) << "the retried level was not played";
  EXPECT_EQ(FindElement(game, "LoseLevelUI", "BtnRetry"), nullptr);
  for (const char* name : {"Sparky"}) {
    auto* character =
        EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->FindObjectByName(name));
    ASSERT_NE(character, nullptr) << name;
    EXPECT_GT(character->GetComponent<ComponentManagers::Unit_C>()->_health, 0.0f) << name;
  }

  // Escape opens the pause menu; its title button and yes lead to the main menu, which quits.
  driver.player.Key("Escape");
  driver.player.Frames(PAGE_FRAMES);
  ComponentManagers::UI_Elem* toTitle = FindElement(game, "PauseUI", "BtnReturnToTitle");
  ASSERT_NE(toTitle, nullptr);
  driver.Click(PixelOf(*toTitle));
  ComponentManagers::UI_Elem* yes = FindElement(game, "ConfirmationUI", "BtnYes");
  ASSERT_NE(yes, nullptr);
  driver.Click(PixelOf(*yes), MENU_FRAMES);
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_MainMenu")) << "the pause menu's title button did not lead to the main menu";
  driver.player.Frames(MENU_FRAMES);
  driver.QuitThroughTheMenu();
}

// The game's last level won through the window, its win screen's next button pressed: the ending
// plays on its own and gives way to the main menu.
TEST(WholeGameEnding, WinningTheLastLevelPlaysTheEndingAndLeadsToTheMainMenu) {
  if (RestartedHome() != nullptr) GTEST_SKIP() << "the second run plays its own part";
  RunningGame& game = RunningGame::Get("", GameSetup{.ownTree = true, .fixedSteps = true, .fromStart = true, .draws = false});
  WholeGameShutDown shutDown{game};
  ASSERT_TRUE(game.ok);
  WholeGameDriver driver(game);
  driver.PastTheLogo();
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_MainMenu")) << "the main menu never came";
  // As the stage select's start button asks for it once the mansion is open.
  ASSERT_TRUE(GameManagers::LevelSystemManager::Instance().GoToStage("Mansion_09"));
  ASSERT_TRUE(driver.PlayUntilLevel("Mansion_09")) << "the last level was not opened";

  std::vector<SolutionStep> steps;
  std::string failure;
  const fs::path file = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions" / "Mansion_09.txt";
  ASSERT_TRUE(engine_test::ReadSolution(ReadWholeFile(file.string()), steps, failure)) << failure;
  ASSERT_TRUE(driver.player.Play(steps, failure)) << failure;
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_WON);
  driver.player.Frames(END_SCREEN_FRAMES);
  ComponentManagers::UI_Elem* next = FindElement(game, "WinMissionUI", "BtnNext");
  ASSERT_NE(next, nullptr) << "no mission win screen";
  driver.Click(PixelOf(*next), 1);

  ASSERT_TRUE(driver.PlayUntilLevel("Stage_FinalCutscene", GameManagers::LEVEL_START_CUTSCENE))
      << "the ending did not follow the last level";
  for (const char* element : {"Firey", "Windy", "Sparky", "Passport", "Forger", "Money", "Credits"}) {
    EXPECT_NE(FindElement(game, "EndingUI", element), nullptr) << element;
  }
  // Nothing pressed: the ending runs to its end and the main menu follows.
  ASSERT_TRUE(driver.PlayUntilLevel("Stage_MainMenu")) << "the ending did not lead to the main menu";
}

}  // namespace whole_game_test
