/*
 * Tests DebugManager's log file against a TimeManager driven by FakeCounter. SetUp zeroes ticks
 * and installs the counter at 1000 ticks per second, so setting ticks and calling
 * TimeManager::Update moves the time each line is stamped with. Each test logs into a file in its
 * own temporary folder, and TearDown shuts the singleton log so the next test starts closed.
 */
#include "core/debug_manager.h"

#include "core/time_manager.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace debug_manager_test {

using EngineManagers::DebugManager;
using EngineManagers::TimeManager;

// Read by FakeCounter and reset in SetUp, since both managers are singletons that outlive each
// test.
std::int64_t ticks = 0;
std::int64_t FakeCounter() { return ticks; }

class DebugManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ticks = 0;
    // At 1000 ticks per second, ticks = 2500 reads as 2.5 seconds.
    TimeManager::Instance().SetClock(FakeCounter, 1000);
  }
  void TearDown() override { log.ShutDown(); }

  std::string FileText() {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  DebugManager& log = DebugManager::Instance();
  // In a folder of the test's own: a test program running at the same time (with the same seed)
  // writes its own.
  const TempFolder folder;
  const std::filesystem::path path = folder.path / "debug.txt";
};

TEST_F(DebugManagerTest, EveryPieceIsFollowedByOneBlank) {
  ASSERT_TRUE(log.OpenFile(path.string()));
  // Each piece is written followed by one space, so "Level: " gives two spaces before Prison and
  // the line ends in a space before the newline.
  log.Log("Level: ", std::string("Prison"), " is already active!");
  ticks = 2500;
  TimeManager::Instance().Update();
  log.LogDoesNotExist("Level ", "Mansion");
  EXPECT_EQ(FileText(),
            "[DEBUG::0.000000] Level:  Prison  is already active! \n"
            "[DEBUG::2.500000] Level  Mansion  doesn't exist! \n");
}

TEST_F(DebugManagerTest, HeartbeatWritesOncePerSecondOnlyWhileTheFileIsOpen) {
  ticks = 1500;
  TimeManager::Instance().Update();
  const double before = log.LastHeartbeat();
  log.Update();
  // With no file open, Update writes nothing and leaves the last heartbeat as it was.
  EXPECT_EQ(log.LastHeartbeat(), before);

  ASSERT_TRUE(log.OpenFile(path.string()));
  // The clock moves to 1.5 seconds past the last heartbeat, so the first Update writes a line; the
  // second, half a second later, is under a second from it and writes none.
  ticks = static_cast<std::int64_t>((before + 1.5) * 1000);
  TimeManager::Instance().Update();
  log.Update();
  ticks += 500;
  TimeManager::Instance().Update();
  log.Update();
  EXPECT_EQ(FileText(), "[DEBUG::" + DoubleToString(before + 1.5) + "] \n");
  EXPECT_DOUBLE_EQ(log.LastHeartbeat(), before + 1.5);
}

TEST_F(DebugManagerTest, ClosedLogDropsLinesAndKeepsItsFileName) {
  log.Log("nothing");
  EXPECT_FALSE(std::filesystem::exists(path));
  // Without an opened file, the default name is kept and nothing is created on disk.
  EXPECT_EQ(log.FileName(), "DEBUG_INFO.txt");
}

TEST(DoubleToString, SixDecimals) {
  EXPECT_EQ(DoubleToString(12.5), "12.500000");
  EXPECT_EQ(DoubleToString(0.0), "0.000000");
}

}  // namespace debug_manager_test
