// The real game program with DEBUG_MODE on, driven through the window system: it opens on the
// main menu, the developer keys and the menus' buttons move between the main menu and the stage
// select, a level asked for again restarts through its loading screen, and the cursor follows
// the pointer.

#include "tests/engine/game_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace level_flow_run_test {

using namespace game_process;
using Colour = std::array<int, 3>;

// One pixel low on the left tells the screens apart (the drawings in Holbrax/Art): the main
// menu's floor, a building of the stage select's background, and the night sky that every
// loading image has there.
constexpr int PROBE_X = 220;
constexpr int PROBE_Y = 640;
constexpr Colour MAIN_MENU = {0x2C, 0x36, 0x4C};
constexpr Colour STAGE_SELECT = {0x2F, 0x32, 0x3D};
constexpr Colour LOADING = {0x23, 0x25, 0x2F};
// The buttons' centres: Start on the main menu, Back on the stage select (the layouts in UI/).
constexpr int START_X = 640;
constexpr int START_Y = 641;
constexpr int BACK_X = 640;
constexpr int BACK_Y = 612;
constexpr const char* FIRST_PAGE_TRANSITION = "StageSelectTransistions1";

bool Near(const Colour& a, const Colour& b, int tolerance = 2) {
  return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance && std::abs(a[2] - b[2]) <= tolerance;
}

// What the probe showed on the way to a screen.
struct Passage {
  bool arrived = false;
  bool sawLoading = false;
  // Colours that were none of the three screens: a fade between two of them.
  int blendsBeforeLoading = 0;
  int blendsAfterLoading = 0;
};

// A copy of the shipped resources (the game packs its atlases into its tree) and a per-user
// configuration with the developer keys on, pointing at the copy.
class LevelFlow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
    const std::filesystem::path exeFolder = std::filesystem::path(QUORVANE_EXECUTABLE).parent_path();
    const std::filesystem::path shipped = exeFolder / ".." / "Holbrax" / "Resources";
    const std::filesystem::path resources = tree.path / "Resources";
    std::filesystem::copy(shipped, resources, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(resources / "Atlases");
    std::string config = ReadWholeFile((shipped / "Config.xml").string());
    std::string relative = "/";
    relative += std::filesystem::relative(resources, exeFolder).string();
    relative += "/";
    Replace(config, "RELATIVE_RESOURCE_PATH", relative);
    Replace(config, "DEBUG_MODE", "true");
    game.WriteUserConfig(config);
    ASSERT_TRUE(game.Start());
    window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    id = std::to_string(window);
  }
  void TearDown() override {
    if (window != 0) {
      EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
    }
  }

  static void Replace(std::string& config, const std::string& key, const std::string& value) {
    const std::size_t from = config.find("<" + key + ">");
    ASSERT_NE(from, std::string::npos) << key;
    const std::size_t to = config.find("</" + key + ">", from);
    ASSERT_NE(to, std::string::npos) << key;
    const std::size_t start = from + key.size() + 2;
    config.replace(start, to - start, value);
  }

  Colour Probe() {
    const std::optional<Colour> seen = x.Pixel(window, PROBE_X, PROBE_Y);
    return seen ? *seen : Colour{-100, -100, -100};
  }

  // Watches the probe until it shows the screen, noting the loading image and the fades on the
  // way. Nothing is measured against time: the patience only ends a game that never gets there.
  Passage WatchUntil(const Colour& screen) {
    Passage passage;
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
      const Colour seen = Probe();
      // Exactly the screen's colour: the fade-in has ended and the level takes requests again.
      if (Near(seen, screen, 0)) {
        passage.arrived = true;
        return passage;
      }
      if (Near(seen, LOADING)) {
        passage.sawLoading = true;
      } else if (!Near(seen, MAIN_MENU) && !Near(seen, STAGE_SELECT)) {
        ++(passage.sawLoading ? passage.blendsAfterLoading : passage.blendsBeforeLoading);
      }
    }
    return passage;
  }

  void Key(const std::string& key) {
    EXPECT_EQ(Shell("xdotool windowfocus --sync " + id + " key " + key), 0) << "xdotool is missing: run scripts/install-deps";
  }
  void Click(int clientX, int clientY) { ClickAt(window, clientX, clientY); }
  void MoveTo(int clientX, int clientY) {
    EXPECT_EQ(Shell("xdotool mousemove --window " + id + " " + std::to_string(clientX) + " " + std::to_string(clientY)),
              0);
  }
  // The cursor's arrow is light on the dark menus, its hot spot the pointer.
  bool WaitForCursorAt(int clientX, int clientY) {
    return WaitUntil([&] {
      const std::optional<Colour> seen = x.Pixel(window, clientX + 8, clientY + 8);
      return seen && (*seen)[0] > 200 && (*seen)[1] > 200 && (*seen)[2] > 200;
    });
  }

  XConnection x;
  TempFolder tree;
  GameProcess game;
  Window window = 0;
  std::string id;
};

TEST_F(LevelFlow, DeveloperKeysAndMenuButtonsMoveBetweenTheMenusAndARestartShowsTheLoadingScreen) {
  ASSERT_TRUE(WatchUntil(MAIN_MENU).arrived) << "it opens on the main menu\n" << game.Out() << game.Err();

  Key("F2");
  const Passage toSelect = WatchUntil(STAGE_SELECT);
  ASSERT_TRUE(toSelect.arrived) << game.Out();
  EXPECT_FALSE(toSelect.sawLoading) << "no loading screen between the menus";

  Key("F2");
  // Away from the stage select first: the fade-out has begun.
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (Near(Probe(), STAGE_SELECT) && std::chrono::steady_clock::now() < deadline) {
  }
  const Passage restart = WatchUntil(STAGE_SELECT);
  ASSERT_TRUE(restart.arrived) << game.Out();
  EXPECT_TRUE(restart.sawLoading) << "the stage select restarts through its loading screen";
  EXPECT_GT(restart.blendsBeforeLoading, 0) << "it fades out into the loading image";
  EXPECT_GT(restart.blendsAfterLoading, 0) << "and fades in from it";

  Key("F1");
  const Passage back = WatchUntil(MAIN_MENU);
  ASSERT_TRUE(back.arrived) << game.Out();
  EXPECT_FALSE(back.sawLoading);

  // The stage select's buttons take no press until its first page has come in.
  const int pagesShown = game.CutsceneEnds(FIRST_PAGE_TRANSITION);
  Click(START_X, START_Y);
  const Passage started = WatchUntil(STAGE_SELECT);
  ASSERT_TRUE(started.arrived) << "the Start button goes to the stage select\n" << game.Out();
  EXPECT_FALSE(started.sawLoading);
  ASSERT_TRUE(game.WaitForCutsceneEnds(FIRST_PAGE_TRANSITION, pagesShown + 1)) << game.Out();
  Click(BACK_X, BACK_Y);
  ASSERT_TRUE(WatchUntil(MAIN_MENU).arrived) << "the Back button returns to the main menu\n" << game.Out();

  for (const auto& [pointerX, pointerY] : {std::pair{300, 200}, std::pair{900, 150}}) {
    MoveTo(pointerX, pointerY);
    EXPECT_TRUE(WaitForCursorAt(pointerX, pointerY)) << "the cursor is drawn at " << pointerX << ", " << pointerY;
  }
  EXPECT_EQ(game.Out().find("ERROR"), std::string::npos) << game.Out();
}

}  // namespace level_flow_run_test
