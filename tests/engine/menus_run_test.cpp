// The real game's menus driven by real pointer clicks (xdotool) under the test's X server: the
// options (a volume step, back), quit and no, start to the stage select and a hover panel, full
// screen; and, with quit and yes, what the options and the saved results wrote surviving a
// restart.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/number_setting.h"
#include "tests/engine/game_process.h"
#include "tests/engine/menu_spots.h"

namespace menus_run_test {

using namespace game_process;
using namespace menu_spots;

// Other places of the menus in the 1280 x 720 window.
constexpr Spot OPTIONS = {512, 540};
constexpr Spot QUIT = {1024, 540};
constexpr Spot MUSIC_LOUDER = {864, 187};
constexpr Spot FULL_SCREEN_ON = {544, 425};
constexpr Spot OPTIONS_BACK = {909, 522};
constexpr Spot YES = {499, 432};
constexpr Spot NO = {781, 432};
constexpr Spot SECOND_LEVEL_FILL = {512, 280};
constexpr Spot SELECT_BACK = {640, 612};
// The music bar's sixth step, lit at volume 0.6 and dark at 0.5.
constexpr Spot SIXTH_STEP = {683, 190};
constexpr Colour DARK = {74, 78, 92};

// The first level's start cutscene: it has run to its end once the level plays.
constexpr const char* FIRST_LEVEL_INTRO = "Tutorial_01_Intro";

bool Near(const Colour& a, const Colour& b) {
  return std::abs(a[0] - b[0]) <= 3 && std::abs(a[1] - b[1]) <= 3 && std::abs(a[2] - b[2]) <= 3;
}

std::string ConfigWith(const std::string& extraTables) {
  const std::string shipped =
      ReadWholeFile((std::filesystem::path(QUORVANE_EXECUTABLE).parent_path() / ".." / "Holbrax" / "Resources" /
                     "Config.xml")
                        .string());
  std::string config = shipped;
  config.insert(config.rfind("</GlobalAttribTable>"), extraTables);
  return config;
}

class QuorvaneMenus : public testing::Test {
 protected:
  QuorvaneMenus() = default;
  // The game run with these environment variables changed (see GameProcess).
  explicit QuorvaneMenus(const std::map<std::string, std::optional<std::string>>& environment) : game(environment) {}

  void Launch() {
    ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
    ASSERT_TRUE(game.Start());
    window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    id = std::to_string(window);
    // Past the logo, and the menu faded in.
    EXPECT_EQ(Shell("xdotool windowfocus --sync " + id + " key Escape"), 0)
        << "xdotool is missing: run scripts/install-deps";
    WaitForMenu();
  }
  void WaitForMenu() {
    const auto seen = x.WaitForPixel(window, START_FILL.x, START_FILL.y, LIT);
    ASSERT_TRUE(seen && *seen == LIT) << "the main menu never came";
  }
  void WaitFor(Spot spot, const Colour& colour) {
    const auto seen = x.WaitForPixel(window, spot.x, spot.y, colour);
    EXPECT_TRUE(seen && Near(*seen, colour)) << "at " << spot.x << "," << spot.y;
  }
  void Click(Spot spot) { ClickAt(window, spot.x, spot.y); }
  // Clicks, and waits until the cutscene that the click starts has run to its end: the menus take
  // no press while a transition plays, and the picture does not show all of one (a panel that has
  // gone, then a pause).
  void ClickThrough(Spot spot, const std::string& cutscene) {
    const int ends = game.CutsceneEnds(cutscene);
    Click(spot);
    EXPECT_TRUE(game.WaitForCutsceneEnds(cutscene, ends + 1)) << cutscene << " never ended\n" << game.Out();
  }
  // Moves the pointer onto the spot; the game takes it as soon as it runs a frame.
  void MoveTo(Spot spot) {
    Shell("xdotool mousemove --window " + id + " " + std::to_string(spot.x) + " " + std::to_string(spot.y));
  }
  Colour Seen(Spot spot) {
    const auto seen = x.Pixel(window, spot.x, spot.y);
    return seen ? *seen : Colour{-1, -1, -1};
  }
  void QuitThroughTheMenu() {
    ClickThrough(QUIT, "ConfirmationTransition");
    Click(YES);
    EXPECT_EQ(game.Wait(), 0) << game.Out() << game.Err();
  }

  XConnection x;
  GameProcess game;
  Window window = 0;
  std::string id;
};

TEST_F(QuorvaneMenus, OptionsQuitAndNoStartAHoverPanelAndFullScreen) {
  Launch();
  ClickThrough(OPTIONS, "MainMenuOptionsTransition");
  WaitFor(SIXTH_STEP, DARK);
  Click(MUSIC_LOUDER);
  WaitFor(SIXTH_STEP, LIT);
  const std::string saved = game.UserConfig();
  EXPECT_NE(saved.find("<BGM_VOLUME>0.6</BGM_VOLUME>"), std::string::npos) << saved;
  ClickThrough(OPTIONS_BACK, "MainMenuOptionsToMenuTransition");
  WaitForMenu();
  ClickThrough(QUIT, "ConfirmationTransition");
  ClickThrough(NO, "ConfirmationOutTransition");
  WaitForMenu();

  ClickThrough(START, "StageSelectTransistions1");
  WaitFor(FIRST_LEVEL_FILL, NEXT_TO_PLAY);
  // The pointer on the first level shows its hover panel, whose start button is lit.
  MoveTo(FIRST_LEVEL);
  WaitFor(PANEL_START, LIT);
  Click(SELECT_BACK);
  WaitForMenu();
  // Full screen last: the layout then follows the screen's size.
  ClickThrough(OPTIONS, "MainMenuOptionsTransition");
  WaitFor(SIXTH_STEP, LIT);
  Click(FULL_SCREEN_ON);
  EXPECT_TRUE(WaitUntil([&] { return game.UserConfig().find("<FULL_SCREEN>true</FULL_SCREEN>") != std::string::npos; }))
      << game.UserConfig();
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  const std::string out = game.Out();
  EXPECT_NE(out.find("ConfirmationOutTransition"), std::string::npos) << out;
  EXPECT_NE(out.find("StageSelectTransistions1"), std::string::npos) << out;
  EXPECT_NE(out.find("Stage Stage Select ended!"), std::string::npos) << out;
  EXPECT_NE(out.find("Stage main menu ended!"), std::string::npos) << out;
}

TEST_F(QuorvaneMenus, SettingsAndSavedResultsSurviveARestart) {
  game.WriteUserConfig(ConfigWith("<Levels><Tutorial_01_SCORE>4200</Tutorial_01_SCORE>"
                                  "<Tutorial_01_TIME>65</Tutorial_01_TIME></Levels>"));
  Launch();
  ClickThrough(OPTIONS, "MainMenuOptionsTransition");
  WaitFor(SIXTH_STEP, DARK);
  Click(MUSIC_LOUDER);
  WaitFor(SIXTH_STEP, LIT);
  ClickThrough(OPTIONS_BACK, "MainMenuOptionsToMenuTransition");
  WaitForMenu();
  QuitThroughTheMenu();
  const std::string saved = game.UserConfig();
  EXPECT_NE(saved.find("<BGM_VOLUME>0.6</BGM_VOLUME>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Tutorial_01_SCORE>4200</Tutorial_01_SCORE>"), std::string::npos) << saved;

  // The same home again.
  window = 0;
  Launch();
  ClickThrough(OPTIONS, "MainMenuOptionsTransition");
  WaitFor(SIXTH_STEP, LIT);
  ClickThrough(OPTIONS_BACK, "MainMenuOptionsToMenuTransition");
  WaitForMenu();
  ClickThrough(START, "StageSelectTransistions1");
  // The second level is the next to play: the saved win marks the first one played.
  WaitFor(SECOND_LEVEL_FILL, NEXT_TO_PLAY);
  EXPECT_FALSE(Near(Seen(FIRST_LEVEL_FILL), NEXT_TO_PLAY));
  Click(SELECT_BACK);
  WaitForMenu();
  QuitThroughTheMenu();
}

// Every number of the per-user configuration the word abc (the file is the player's to edit):
// each is printed and its default used from the start; the menus and the first level run, the
// game quits with status 0, and the volume step's save has written numbers back.
TEST_F(QuorvaneMenus, EveryNumberAbcIsPrintedAndReplacedTheGamePlaysALevelAndQuits) {
  std::string config = ConfigWith("");
  for (const char* key : EngineManagers::NUMBER_SETTINGS) {
    const std::string open = std::string("<") + key + ">";
    const std::size_t from = config.find(open);
    ASSERT_NE(from, std::string::npos) << key;
    config.replace(from + open.size(), config.find('<', from + open.size()) - from - open.size(), "abc");
  }
  game.WriteUserConfig(config);
  Launch();
  ClickThrough(OPTIONS, "MainMenuOptionsTransition");
  WaitFor(SIXTH_STEP, DARK);
  Click(MUSIC_LOUDER);
  WaitFor(SIXTH_STEP, LIT);
  ClickThrough(OPTIONS_BACK, "MainMenuOptionsToMenuTransition");
  WaitForMenu();
  ClickThrough(START, "StageSelectTransistions1");
  WaitFor(FIRST_LEVEL_FILL, NEXT_TO_PLAY);
  MoveTo(FIRST_LEVEL);
  WaitFor(PANEL_START, LIT);
  // The level loads and plays its start cutscene to the end; the frames after it, until the quit,
  // are played: the level's objects read gravity, the camera its border.
  ClickThrough(PANEL_START, FIRST_LEVEL_INTRO);
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();

  const std::string out = game.Out();
  for (const char* key : EngineManagers::NUMBER_SETTINGS) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Count(out, std::string("ERROR: setting ") + key + " is \"abc\", not a number; using "), 1) << out;
  }
  const std::string saved = game.UserConfig();
  EXPECT_EQ(saved.find("abc"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<GRAVITY>-20</GRAVITY>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<WIN_SIZE_WIDTH>1280</WIN_SIZE_WIDTH>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<BGM_VOLUME>0.6</BGM_VOLUME>"), std::string::npos) << saved;
}

// A home whose Documents folder is a regular file: no folder for the player's settings can be made
// in it, as in a Documents folder the player may not write to.
struct HomeWithoutDocuments {
  HomeWithoutDocuments() { folder.Write("Documents", "not a folder"); }
  TempFolder folder;
};

class QuorvaneMenusWithoutDocuments : private HomeWithoutDocuments, public QuorvaneMenus {
 protected:
  QuorvaneMenusWithoutDocuments() : QuorvaneMenus({{"HOME", folder.path.string()}}) {}
  std::string Documents() const { return (folder.path / "Documents").string(); }
};

// With no per-user file to write, every save fails and says so in a line of its own, each time,
// true to what is there (no saved file keeps anything): the one the main menu makes as it opens,
// then one at each volume step.
TEST_F(QuorvaneMenusWithoutDocuments, EverySaveSaysInALineOfItsOwnThatNothingIsSaved) {
  const std::string notSaved =
      "ERROR: the folder " + Documents() + "/Quorvane cannot be made; settings and progress are not saved\n";
  Launch();
  EXPECT_TRUE(WaitUntil([&] { return Count(game.Out(), notSaved) == 1; })) << game.Out();
  ClickThrough(OPTIONS, "MainMenuOptionsTransition");
  WaitFor(SIXTH_STEP, DARK);
  Click(MUSIC_LOUDER);
  WaitFor(SIXTH_STEP, LIT);
  EXPECT_TRUE(WaitUntil([&] { return Count(game.Out(), notSaved) == 2; })) << game.Out();
  Click(MUSIC_LOUDER);
  EXPECT_TRUE(WaitUntil([&] { return Count(game.Out(), notSaved) == 3; })) << game.Out();
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();

  const std::string out = game.Out();
  EXPECT_EQ(Count(out, notSaved), 3) << out;
  EXPECT_EQ(Count(out, "ERROR: cannot make the folder " + Documents() +
                           "/Quorvane; running on the defaults, settings will not be saved\n"),
            1)
      << out;
  EXPECT_EQ(Count(out, Documents()), 4) << "no other line about it: " << out;
  EXPECT_EQ(ReadWholeFile(Documents()), "not a folder");
}

}  // namespace menus_run_test
