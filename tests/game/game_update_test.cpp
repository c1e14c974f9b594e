// The game's update and free callbacks: the window title, the developer keys on release, the
// cheat keys while playing, the cheat toggle once per press, the stage's frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_attrib_manager.h"
#include "core/system_manager.h"
#include "game/game_callbacks.h"
#include "platform/virtual_keys.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;

constexpr int KEY_F1 = VK_F1;
constexpr int KEY_F2 = VK_F1 + 1;

// The target the cheat key finds, set by the test.
TargetObject& TestTarget() {
  static TargetObject target;
  return target;
}

TargetObject FindTestTarget() { return TestTarget(); }

class GameUpdateKeys : public LevelFixture {
 protected:
  void TearDown() override {
    SetTargetObjectFinder(nullptr);
    TestTarget() = {};
    LevelFixture::TearDown();
  }
  // Down for a frame, held for two, then released: the frame of the release is the last one run.
  void PressAndRelease(int virtualKey) {
    KeyMessage(virtualKey, true);
    Frame();
    Frame();
    Frame();
    KeyMessage(virtualKey, false);
    Frame();
  }
  std::string Title() const { return EngineManagers::SystemManager::Instance().title; }
};

TEST_F(GameUpdateKeys, TheTitleSaysWhetherDebugAndCheatModesAreOn) {
  struct Case {
    const char* debug;
    const char* cheat;
    const char* title;
  };
  const Case cases[] = {
      {"true", "true", "QUORVANE (DEBUG)"}, {"true", "false", "Quorvane (Debug)"}, {"false", "true", "QUORVANE"},
      {"false", "false", "Quorvane"},       {"", "", "Quorvane"},                  {"TRUE", "1", "Quorvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.debug) + " " + c.cheat);
    TearDown();
    started = false;
    SetConfig("DEBUG_MODE", c.debug);
    SetConfig("CHEAT_MODE", c.cheat);
    Start();
    Frame();
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(IsCheatMode(), std::string(c.cheat) == "true");
  }
}

TEST_F(GameUpdateKeys, DeveloperKeysActOnceOnTheFrameOfTheirRelease) {
  SetConfig("DEBUG_MODE", "true");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  KeyMessage(KEY_F2, true);
  Frame();
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING) << "held, nothing yet";
  KeyMessage(KEY_F2, false);
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  EXPECT_EQ(levels.GetPendingLevelName(), "Stage_StageSelect");
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_StageSelect");

  PressAndRelease(KEY_F1);
  EXPECT_EQ(levels.GetPendingLevelName(), "Stage_MainMenu");
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
}

TEST_F(GameUpdateKeys, WithoutDebugModeTheDeveloperKeysDoNothing) {
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  PressAndRelease(KEY_F2);
  PressAndRelease(KEY_F1);
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
  EXPECT_EQ(Title(), "Quorvane");
}

TEST_F(GameUpdateKeys, HoldingLeftShiftAndSpaceTogglesCheatModeOnceAndRestartsTheLevel) {
  SetConfig("CHEAT_MODE", "");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  testing::internal::CaptureStdout();
  HoldPolledKey(VK_LSHIFT, true);
  Frame();
  KeyMessage(VK_SPACE, true);
  for (int i = 0; i < 5; ++i) Frame();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count(out, "CHEAT ON\n"), 1) << out;
  EXPECT_EQ(Count(out, "CHEAT OFF"), 0) << out;
  EXPECT_TRUE(IsCheatMode());
  EXPECT_EQ(Title(), "QUORVANE");
  // The current level was asked for again: it faded out and loads afresh.
  EXPECT_EQ(levels.GetPreviousStageName(), "Stage_MainMenu");
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");

  // Space pressed anew toggles again, once Left Shift is pressed anew too.
  KeyMessage(VK_SPACE, false);
  HoldPolledKey(VK_LSHIFT, false);
  Frame();
  testing::internal::CaptureStdout();
  HoldPolledKey(VK_LSHIFT, true);
  Frame();
  KeyMessage(VK_SPACE, true);
  Frame();
  Frame();
  EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "CHEAT OFF\n"), 1);
  EXPECT_FALSE(IsCheatMode());
  HoldPolledKey(VK_LSHIFT, false);
}

TEST_F(GameUpdateKeys, RightShiftWithPageUpWinsThePlayingLevelWhenItHasATarget) {
  SetConfig("CHEAT_MODE", "true");
  WriteLevel("Tutorial_01", R"({"Level": {"LevelName": "Tutorial_01"}, "t": {"ObjectType": "Target", "ObjectName": "Exit"}})");
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  HoldPolledKey(VK_RSHIFT, true);
  Frame();

  // Without a target, nothing.
  PressAndRelease(VK_PRIOR);
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);

  SetTargetObjectFinder(FindTestTarget);
  TestTarget() = {Current().FindObjectByName("Exit"), "Tutorial_02"};
  Current().SetState(LEVEL_PAUSED);
  PressAndRelease(VK_PRIOR);
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED) << "only while playing";

  Current().SetState(LEVEL_PLAYING);
  PressAndRelease(VK_PRIOR);
  EXPECT_EQ(Current().GetState(), LEVEL_WON);
  EXPECT_EQ(Current().GetNextLevelName(), "Tutorial_02");
  HoldPolledKey(VK_RSHIFT, false);
}

TEST_F(GameUpdateKeys, RightShiftWithPageDownGoesBackToTheStageLeftLast) {
  SetConfig("CHEAT_MODE", "true");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  HoldPolledKey(VK_RSHIFT, true);
  Frame();
  PressAndRelease(VK_NEXT);
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING) << "no stage was left before";

  ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // Loading cleared the key states: Right Shift is pressed anew.
  HoldPolledKey(VK_RSHIFT, false);
  Frame();
  HoldPolledKey(VK_RSHIFT, true);
  Frame();
  PressAndRelease(VK_NEXT);
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  EXPECT_EQ(levels.GetPendingLevelName(), "Stage_MainMenu");
  HoldPolledKey(VK_RSHIFT, false);
}

TEST_F(GameUpdateKeys, TheStageRunsFromTheStartCutsceneToTheEndButNotWhileLoadingOrFading) {
  WriteLevel("Tutorial_01", R"({"Level": {"LevelName": "Tutorial_01"}})");
  Start();
  auto spy = std::make_unique<SpyStage>();
  SpyStage& stage = *spy;
  levels.stages["Stage_MainMenu"] = std::move(spy);
  EXPECT_EQ(Current().GetState(), LEVEL_LOADING);
  // The loading frame ends in state 3, in which the stage already runs.
  Frame();
  EXPECT_EQ(stage.updates, 1);
  for (const GameManagers::LevelState state : {LEVEL_PLAYING, LEVEL_PAUSED, LEVEL_WON, LEVEL_LOST}) {
    Current().SetState(state);
    const int before = stage.updates;
    Frame();
    EXPECT_EQ(stage.updates, before + 1) << state;
  }
  Current().SetState(LEVEL_PLAYING);
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  Current().SetState(LEVEL_FADING_OUT);
  const int before = stage.updates;
  // Leaving the main menu switches at once; the frame it does so runs no stage.
  Frame();
  EXPECT_EQ(stage.updates, before);
  EXPECT_EQ(stage.exits, 1);

  GameFree();
  EXPECT_FALSE(Current().IsLoaded());
}

}  // namespace game_test
