// The game program's tests run on an X server of their own, one for each test program's process
// (CTest runs each test case as a process of its own): the keys a test holds go to its own game's
// window, and no other test's window takes the focus from it (the game's music pauses while its
// window is not in front), so the cases run side by side rather than one at a time.

#include "tests/engine/game_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class OwnDisplay : public testing::Environment {
 public:
  void SetUp() override {
    // The screen of the test script's shared server.
    server = std::make_unique<game_process::OwnXServer>("1920x1080x24");
    ASSERT_FALSE(server->name.empty()) << "Xvfb did not start";
    // Open until the tests end: the server ends when its last client leaves.
    connection = std::make_unique<game_process::XConnection>(server->name.c_str());
    ASSERT_NE(connection->display, nullptr) << server->name;
    // For the tests' own connections, the games they start and xdotool.
    setenv("DISPLAY", server->name.c_str(), 1);
  }
  void TearDown() override {
    connection.reset();
    server.reset();
  }

 private:
  std::unique_ptr<game_process::OwnXServer> server;
  std::unique_ptr<game_process::XConnection> connection;
};

testing::Environment* const ownDisplay = testing::AddGlobalTestEnvironment(new OwnDisplay);

}  // namespace
