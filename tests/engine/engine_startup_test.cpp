#include "engine/engine_startup.h"

#include "core/game_state.h"
#include "core/attribute_file.h"
#include "core/global_attrib_manager.h"
#include "core/system_manager.h"
#include "engine_test_support.h"
#include "game/game_callbacks.h"
#include "game/settings_panel.h"
#include "platform/desktop_window.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace engine_startup_test {

using EngineManagers::SystemManager;

// Before a start-up: a home of the case's own, its per-user settings holding the resource folder,
// the frame rate and the keys given; the game state set apart from the one the start-up enters.
struct BeforeStartUp {
  explicit BeforeStartUp(const std::string& keys) {
    home.Write("Documents/Quorvane/Config.xml",
               "<GlobalAttribTable><Config><RELATIVE_RESOURCE_PATH>" + RelativeResourcePath() +
                   "</RELATIVE_RESOURCE_PATH><DEFAULT_FPS>60</DEFAULT_FPS>" + keys + "</Config></GlobalAttribTable>");
    GameStateMachine& states = GameStateMachine::Instance();
    states.current = states.next = states.previous = GAME_STATE_QUIT;
  }

  TempFolder home;
  ScopedEnvironment homeVariable{"HOME", home.path.string()};
  ScopedEnvironment configHome{"XDG_CONFIG_HOME", std::nullopt};
};

// The printed lines that name a window size key.
std::vector<std::string> SizeLines(const std::string& printed) {
  std::vector<std::string> lines;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) {
    if (line.find("WIN_SIZE") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(EngineStartUp, OnlyTheExactWordTrueStartsInFullScreen) {
  struct Case {
    const char* name;
    std::optional<std::string> fullScreen;
    bool expected;
  };
  const Case cases[] = {
      {"true", std::string("true"), true},
      {"capitals", std::string("TRUE"), false},
      {"digit", std::string("1"), false},
      {"missing", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys = "<WIN_SIZE_HEIGHT>240</WIN_SIZE_HEIGHT><WIN_SIZE_WIDTH>320</WIN_SIZE_WIDTH>";
    if (c.fullScreen) keys += "<FULL_SCREEN>" + *c.fullScreen + "</FULL_SCREEN>";
    const BeforeStartUp before(keys);
    ASSERT_EQ(EngineStartUp(), 0);
    GameStateMachine& states = GameStateMachine::Instance();
    SystemManager& system = SystemManager::Instance();
    EXPECT_EQ(system.fullScreen, c.expected);
    EXPECT_EQ(system.width, 320);
    EXPECT_EQ(system.height, 240);
    EXPECT_EQ(system.frameRate, 60);
    EXPECT_EQ(states.current, GAME_STATE_GAME);
    EXPECT_EQ(states.next, GAME_STATE_GAME);
    EXPECT_EQ(states.previous, GAME_STATE_GAME);
    EXPECT_EQ(states.callbacks.load, GameLoad);
    EXPECT_EQ(states.callbacks.update, GameUpdate);
    EXPECT_EQ(states.callbacks.draw, DoNothing);
    system.ShutDown();
  }
}

// A window size in the per-user file too small to show the game is printed and the smallest used
// and stored; one larger than the display is taken down to it for this start only, unprinted and
// kept in the table: the game starts whatever the file says.
TEST(EngineStartUp, AWindowSizeOutsideItsRangeIsPrintedAndTheNearerEndUsed) {
  // What the display can show is known once the window system is up. The reference taken here is
  // kept until the process ends, as the game windows of the tests keep theirs.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  int displayWidth = 0;
  int displayHeight = 0;
  ASSERT_TRUE(Platform::DisplayUsableSize(displayWidth, displayHeight));
  struct Case {
    const char* name;
    // The texts in the file; null: no such key.
    const char* width;
    const char* height;
    int expectedWidth;
    int expectedHeight;
    // What the table holds after the start-up, for the next save.
    const char* storedWidth;
    const char* storedHeight;
    // The lines printed about the window's size, in order.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"within the range", "400", "300", 400, 300, "400", "300", {}},
      {"wider than the display, no height", "100000", "0", displayWidth, 240, "100000", "240",
       {"ERROR: setting WIN_SIZE_HEIGHT is \"0\", below 240; using 240"}},
      {"negative width, higher than the display", "-400", "100000", 320, displayHeight, "320", "100000",
       {"ERROR: setting WIN_SIZE_WIDTH is \"-400\", below 320; using 320"}},
      {"no keys", nullptr, nullptr, 320, 240, nullptr, nullptr,
       {"ERROR: no attribute WIN_SIZE_HEIGHT in table Config; using an empty value",
        "ERROR: no attribute WIN_SIZE_WIDTH in table Config; using an empty value"}},
  };
  EngineManagers::GlobalAttribManager& attributes = EngineManagers::GlobalAttribManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys;
    if (c.width != nullptr) keys += std::string("<WIN_SIZE_WIDTH>") + c.width + "</WIN_SIZE_WIDTH>";
    if (c.height != nullptr) keys += std::string("<WIN_SIZE_HEIGHT>") + c.height + "</WIN_SIZE_HEIGHT>";
    const BeforeStartUp before(keys);
    CollectLines();
    ASSERT_EQ(EngineStartUp(), 0);
    const std::string printed = CollectedLines();
    SystemManager& system = SystemManager::Instance();
    EXPECT_EQ(system.width, c.expectedWidth);
    EXPECT_EQ(system.height, c.expectedHeight);
    int clientWidth = 0;
    int clientHeight = 0;
    system.window.Gl().ClientSize(clientWidth, clientHeight);
    EXPECT_GT(clientWidth, 0);
    EXPECT_GT(clientHeight, 0);
    EXPECT_LE(clientWidth, c.expectedWidth);
    EXPECT_LE(clientHeight, c.expectedHeight);
    EXPECT_EQ(SizeLines(printed), c.lines) << printed;
    if (c.width != nullptr) {
      EXPECT_EQ(attributes.GetAttribute<std::string>("WIN_SIZE_WIDTH"), c.storedWidth)
          << "the next save writes the size the player set, or the range's end";
      EXPECT_EQ(attributes.GetAttribute<std::string>("WIN_SIZE_HEIGHT"), c.storedHeight);
    }
    system.ShutDown();
  }
}

// A saved size larger than the display is the player's: this start's window takes what the
// display can show, unprinted, and the table keeps the saved size, so that the settings panel's
// save after a window-mode change (or any later save of the whole table) writes it back as it was.
// The next start does the same, and prints nothing either.
TEST(EngineStartUp, ASavedSizeLargerThanTheDisplayIsFittedForEachStartAndKept) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  int displayWidth = 0;
  int displayHeight = 0;
  ASSERT_TRUE(Platform::DisplayUsableSize(displayWidth, displayHeight));
  const std::string savedWidth = std::to_string(displayWidth + 200);
  const std::string savedHeight = std::to_string(displayHeight + 100);
  const BeforeStartUp before("<AUTO_SAVE>true</AUTO_SAVE><WIN_SIZE_WIDTH>" + savedWidth +
                             "</WIN_SIZE_WIDTH><WIN_SIZE_HEIGHT>" + savedHeight + "</WIN_SIZE_HEIGHT>");
  const std::string userFile = (before.home.path / "Documents" / "Quorvane" / "Config.xml").string();
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    CollectLines();
    ASSERT_EQ(EngineStartUp(), 0);
    SystemManager& system = SystemManager::Instance();
    // The window-mode buttons, there and back; each change saves the settings.
    system.ToggleFullScreen();
    GameManagers::SaveSettings();
    system.ToggleFullScreen();
    GameManagers::SaveSettings();
    EXPECT_EQ(SizeLines(CollectedLines()), std::vector<std::string>{});
    EXPECT_EQ(system.width, displayWidth);
    EXPECT_EQ(system.height, displayHeight);
    system.ShutDown();

    std::optional<AttributeTables> saved = ReadAttributeFile(userFile).value;
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["Config"]["WIN_SIZE_WIDTH"], savedWidth);
    EXPECT_EQ((*saved)["Config"]["WIN_SIZE_HEIGHT"], savedHeight);
  }
}

}  // namespace engine_startup_test
