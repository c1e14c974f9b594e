// The real game program with DEBUG_MODE on, driven through the window system: it opens on the
// main menu, the developer keys and the menus' buttons move between the main menu and the stage
// select, a level asked for again restarts through its loading screen, and the cursor follows
// the pointer. A level whose file cannot be read is not entered, however the player comes to it.

#include "tests/core/collected_lines.h"
#include "tests/engine/game_process.h"
#include "tests/engine/menu_spots.h"
#include "tests/platform/content_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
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

// The text of the attribute file's key replaced.
void Replace(std::string& config, const std::string& key, const std::string& value) {
  const std::size_t from = config.find("<" + key + ">");
  ASSERT_NE(from, std::string::npos) << key;
  const std::size_t to = config.find("</" + key + ">", from);
  ASSERT_NE(to, std::string::npos) << key;
  const std::size_t start = from + key.size() + 2;
  config.replace(start, to - start, value);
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

// Shapes of a level file that cannot be read, each with what the game's line says of it.
struct UnreadableShape {
  const char* name;
  std::function<bool(const std::filesystem::path& file)> make;
  const char* why;
};

const char* const NOT_JSON = " does not hold a JSON object (cut short, nested too deep or no object at all)";


bool WriteRandomBytes(const std::filesystem::path& file) {
  std::mt19937 bytes(65);
  std::string text(4096, '\0');
  for (char& c : text) c = static_cast<char>(bytes() & 0xFF);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool WriteEmpty(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out);
}

const UnreadableShape UNREADABLE_SHAPES[] = {
    {"4 KB of random bytes", WriteRandomBytes, NOT_JSON},
    {"empty", WriteEmpty, NOT_JSON},
    {"a named pipe",
     [](const std::filesystem::path& file) { return std::filesystem::remove(file) && mkfifo(file.c_str(), 0600) == 0; },
     ": it is not a regular file"},
    {"64 GB, sparse", [](const std::filesystem::path& file) { return ExtendSparse(file.string()); },
     ": it holds 64 GB, more than the 16 MB its kind may hold"},
};

// The game on a copy of the shipped resources, whose files a test breaks before it starts.
class UnreadableLevel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
    const std::filesystem::path exeFolder = std::filesystem::path(QUORVANE_EXECUTABLE).parent_path();
    const std::filesystem::path shipped = exeFolder / ".." / "Holbrax" / "Resources";
    std::filesystem::copy(shipped, Resources(), std::filesystem::copy_options::recursive);
    config = ReadWholeFile((shipped / "Config.xml").string());
    std::string relative = "/";
    relative += std::filesystem::relative(Resources(), exeFolder).string();
    relative += "/";
    Replace(config, "RELATIVE_RESOURCE_PATH", relative);
  }

  std::filesystem::path Resources() const { return tree.path / "Resources"; }
  Colour Probe() {
    const std::optional<Colour> seen = x.Pixel(window, PROBE_X, PROBE_Y);
    return seen ? *seen : Colour{-100, -100, -100};
  }
  std::filesystem::path LevelFile(const std::string& level) const {
    return Resources() / "Levels" / (level + ".level");
  }

  // Starts the game (a new process each time) and finds its window.
  void Launch() {
    game = std::make_unique<GameProcess>();
    game->WriteUserConfig(config);
    ASSERT_TRUE(game->Start());
    window = x.FindWindowOf(game->pid);
    ASSERT_NE(window, 0u) << game->Out() << game->Err();
    id = std::to_string(window);
  }
  // Past the logo, and the menu faded in: its start button lit.
  void ReachTheMainMenu() {
    EXPECT_EQ(Shell("xdotool windowfocus --sync " + id + " key Escape"), 0)
        << "xdotool is missing: run scripts/install-deps";
    WaitFor(menu_spots::START_FILL, menu_spots::LIT, "the main menu");
  }
  void WaitFor(menu_spots::Spot spot, const Colour& colour, const char* what) {
    const std::optional<Colour> seen = x.WaitForPixel(window, spot.x, spot.y, colour);
    ASSERT_TRUE(seen && *seen == colour) << what << " never came\n" << game->Out();
  }
  void Quit() {
    EXPECT_EQ(QuitWithEscapeAndDelete(*game, window), 0) << game->Out() << game->Err();
    window = 0;
  }
  void TearDown() override {
    if (window != 0) QuitWithEscapeAndDelete(*game, window);
  }

  XConnection x;
  TempFolder tree;
  std::string config;
  std::unique_ptr<GameProcess> game;
  Window window = 0;
  std::string id;
};

// The first level, broken in each shape, is chosen on the stage select, twice: it is not entered,
// a line says why at each press, and the stage select still answers (its Back button leads to
// the main menu).
TEST_F(UnreadableLevel, ChosenOnTheStageSelectItLeavesThePlayerThereWithALineAtEachPress) {
  using namespace menu_spots;
  constexpr Spot SELECT_BACK = {BACK_X, BACK_Y};
  const std::filesystem::path level = LevelFile("Tutorial_01");
  const std::string original = ReadWholeFile(level.string());
  for (const UnreadableShape& shape : UNREADABLE_SHAPES) {
    SCOPED_TRACE(shape.name);
    std::filesystem::remove(level);
    { std::ofstream(level, std::ios::binary) << original; }
    ASSERT_TRUE(shape.make(level));
    Launch();
    ReachTheMainMenu();
    const int pagesShown = game->CutsceneEnds(FIRST_PAGE_TRANSITION);
    ClickAt(window, START.x, START.y);
    ASSERT_TRUE(game->WaitForCutsceneEnds(FIRST_PAGE_TRANSITION, pagesShown + 1)) << game->Out();
    WaitFor(FIRST_LEVEL_FILL, NEXT_TO_PLAY, "the stage select's first level");
    Shell("xdotool mousemove --window " + id + " " + std::to_string(FIRST_LEVEL.x) + " " +
          std::to_string(FIRST_LEVEL.y));
    WaitFor(PANEL_START, LIT, "the first level's panel");
    ClickAt(window, PANEL_START.x, PANEL_START.y);

    const std::string refused = "ERROR: Level Tutorial_01 is not entered: ";
    const std::string left = "Stage Stage Select ended!";
    ASSERT_TRUE(WaitUntil([&] {
      const std::string out = game->Out();
      return out.find(refused) != std::string::npos || out.find(left) != std::string::npos;
    })) << game->Out();
    const std::string out = game->Out();
    EXPECT_EQ(out.find(left), std::string::npos) << "the stage select was left\n" << out;
    EXPECT_EQ(CountLines(out, refused, std::string("/Levels/Tutorial_01.level") + shape.why + "; Stage_StageSelect goes on"),
              1)
        << out;
    EXPECT_EQ(Count(out, refused), 1) << out;
    EXPECT_TRUE(Near(Probe(), STAGE_SELECT)) << "the stage select is still drawn";

    // Chosen again in the same run: told again.
    ClickAt(window, PANEL_START.x, PANEL_START.y);
    EXPECT_TRUE(WaitUntil([&] { return Count(game->Out(), refused) == 2; })) << game->Out();
    EXPECT_EQ(game->Out().find(left), std::string::npos) << "the stage select was left\n" << game->Out();

    ClickAt(window, SELECT_BACK.x, SELECT_BACK.y);
    WaitFor(START_FILL, LIT, "the main menu, by the stage select's Back button,");
    Quit();
  }
}

// A starting level (STARTING_LEVEL) that cannot be read opens the game on the main menu, as an
// unknown one does, with one line saying why.
TEST_F(UnreadableLevel, AsTheStartingLevelTheGameOpensOnTheMainMenu) {
  Replace(config, "STARTING_LEVEL", "Tutorial_01");
  ASSERT_TRUE(WriteRandomBytes(LevelFile("Tutorial_01")));
  Launch();
  ReachTheMainMenu();
  const std::string out = game->Out();
  EXPECT_EQ(CountLines(out, "ERROR: Level Tutorial_01 is not entered: ",
                       std::string("/Levels/Tutorial_01.level") + NOT_JSON + "; the main menu is entered instead"),
            1)
      << out;
  Quit();
}

// A won level whose next level cannot be read: NEXT STAGE leads to the main menu, and one line
// says so at each press in a run. The level is won by the cheat keys (Right Shift with Page Up),
// and entered again from the main menu by Right Shift with Page Down, which goes back.
TEST_F(UnreadableLevel, AsAWonLevelsNextTheMainMenuFollowsWithOneLineAtEachPress) {
  using namespace menu_spots;
  // Where the win screen's layout puts NEXT STAGE.
  constexpr Spot NEXT_STAGE = {851, 583};
  // A cheat key pressed with Right Shift held, which is let go once what the key does is seen.
  auto cheat = [&](const std::string& key, const std::function<bool()>& done) {
    EXPECT_EQ(Shell("xdotool windowfocus --sync " + id + " keydown Shift_R key " + key), 0);
    const bool seen = WaitUntil(done);
    Shell("xdotool keyup Shift_R");
    return seen;
  };
  Replace(config, "STARTING_LEVEL", "Tutorial_02");
  Replace(config, "CHEAT_MODE", "true");
  ASSERT_TRUE(WriteRandomBytes(LevelFile("Tutorial_03")));
  Launch();
  const std::string refused = "ERROR: Level Tutorial_03 is not entered: ";
  const std::string follows = std::string("/Levels/Tutorial_03.level") + NOT_JSON + "; the main menu follows";
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(game->WaitForCutsceneEnds("Tutorial_02_Intro", press)) << game->Out();
    ASSERT_TRUE(cheat("Prior", [&] { return game->CutsceneEnds("WinLevelCutscene") == press; })) << game->Out();
    ClickAt(window, NEXT_STAGE.x, NEXT_STAGE.y);
    ASSERT_TRUE(WaitUntil([&] { return Count(game->Out(), refused) == press; })) << game->Out();
    WaitFor(START_FILL, LIT, "the main menu");
    if (press == 1) {
      ASSERT_TRUE(cheat("Next", [&] { return game->CutsceneEnds("Tutorial_02_Intro") == 2; })) << game->Out();
    }
  }
  const std::string out = game->Out();
  EXPECT_EQ(CountLines(out, refused, follows), 2) << out;
  EXPECT_EQ(Count(out, "Couldn't load next level"), 0) << out;
  EXPECT_EQ(Count(out, "Tutorial_02 goes on"), 0) << out;
  Quit();
}

// A top-level window of that title, of any process (a message box may be shown by a helper
// program); 0 when there is none.
Window FindWindowTitled(XConnection& x, const std::string& title) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(x.display, DefaultRootWindow(x.display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x.display, children[i], &name) != 0 && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The main menu's own level that cannot be read ends the start as a missing window system does:
// a message box, the reason on standard error, status 1.
TEST_F(UnreadableLevel, AsTheMainMenuItEndsTheStartWithStatus1AndTheReasonOnStandardError) {
  ASSERT_TRUE(WriteEmpty(LevelFile("Stage_MainMenu")));
  game = std::make_unique<GameProcess>();
  game->WriteUserConfig(config);
  ASSERT_TRUE(game->Start());
  // Where the display can show the message box, the game waits on it: it is closed as its reader
  // would. Where it cannot (no helper to show it, as under the test's X server), the game ends.
  Window box = 0;
  EXPECT_TRUE(WaitUntil([&] {
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(game->pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0) {
      return true;
    }
    box = FindWindowTitled(x, "Quorvane cannot start");
    return box != 0;
  })) << game->Out() << game->Err();
  if (box != 0) x.Close(box);
  EXPECT_EQ(game->Wait(), 1) << game->Out() << game->Err();
  EXPECT_EQ(CountLines(game->Err(), "Quorvane cannot start without its main menu: ",
                       std::string("/Levels/Stage_MainMenu.level") + NOT_JSON),
            1)
      << game->Err();
}

}  // namespace level_flow_run_test
