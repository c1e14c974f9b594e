#include "engine/engine_startup.h"

#include "core/game_state.h"
#include "core/system_manager.h"
#include "engine_test_support.h"
#include "game/game_callbacks.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine_startup_test {

using EngineManagers::SystemManager;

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
    TempFolder home;
    ScopedEnvironment homeVariable("HOME", home.path.string());
    ScopedEnvironment configHome("XDG_CONFIG_HOME", std::nullopt);
    std::string config = "<GlobalAttribTable><Config><RELATIVE_RESOURCE_PATH>" + RelativeResourcePath() +
                         "</RELATIVE_RESOURCE_PATH><DEFAULT_FPS>60</DEFAULT_FPS>"
                         "<WIN_SIZE_HEIGHT>240</WIN_SIZE_HEIGHT><WIN_SIZE_WIDTH>320</WIN_SIZE_WIDTH>";
    if (c.fullScreen) config += "<FULL_SCREEN>" + *c.fullScreen + "</FULL_SCREEN>";
    config += "</Config></GlobalAttribTable>";
    home.Write("Documents/Quorvane/Config.xml", config);

    GameStateMachine& states = GameStateMachine::Instance();
    states.current = states.next = states.previous = GAME_STATE_QUIT;
    ASSERT_EQ(EngineStartUp(), 0);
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

}  // namespace engine_startup_test
