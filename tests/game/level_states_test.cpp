// The level's states on a fake clock: the first level and the menus never wait, a play level's
// loading screen stays MINLOADTIME from the request with its fades, the start cutscene, the play
// clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/game_object.h"
#include "components/transform.h"
#include "core/input_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "platform/messages.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;

const char* const TUTORIAL_LEVEL = R"({"Level": {"LevelName": "Tutorial_01"}})";

class LevelStates : public LevelFixture {
 protected:
  ComponentManagers::UI_Elem& Overlay() {
    auto* ui = system.GetObject(Current().GetCameraObject())->GetComponent<ComponentManagers::UI_C>();
    return *ui->ElementFromHandle(ui->GetElement("Overlay"));
  }
  // The state after each frame, until the level reaches `state`.
  std::vector<std::int32_t> StatesUntil(std::int32_t state, double seconds = 0.05) {
    std::vector<std::int32_t> states;
    for (int i = 0; i < 400 && (states.empty() || states.back() != state); ++i) {
      Frame(seconds);
      states.push_back(Current().GetState());
    }
    return states;
  }
};

TEST_F(LevelStates, TheFirstLevelShowsNoLoadingWaitAndNoFadeWhateverMinloadtimeSays) {
  SetConfig("MINLOADTIME", "30");
  Start();
  EXPECT_EQ(Current().GetState(), LEVEL_LOADING);
  // The first level's overlay is black until it goes.
  EXPECT_EQ(Overlay().colour, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_START_CUTSCENE);
  EXPECT_FALSE(Overlay().visible);
  EXPECT_FALSE(levels.noFade);
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING) << "no start cutscene: playing on the next frame";
}

TEST_F(LevelStates, GoingBetweenTheMenusNeverWaitsOnTheLoadingScreen) {
  SetConfig("MINLOADTIME", "30");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  for (const char* menu : {"Stage_StageSelect", "Stage_MainMenu", "Stage_StageSelect", "Stage_MainMenu"}) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(levels.GoToStage(menu));
    EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
    // One frame ends the fade-out and switches; the next leaves the loading state.
    const std::vector<std::int32_t> states = StatesUntil(LEVEL_PLAYING);
    EXPECT_EQ(states, (std::vector<std::int32_t>{LEVEL_LOADING, LEVEL_START_CUTSCENE, LEVEL_PLAYING}));
    EXPECT_EQ(levels.GetCurrentLevelName(), menu);
  }
}

TEST_F(LevelStates, APlayLevelWaitsMinloadtimeFromTheRequestWithTheFadesAroundIt) {
  WriteLevel("Tutorial_01", TUTORIAL_LEVEL);
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));

  const double requested = Now();
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  EXPECT_TRUE(Overlay().visible);
  // The fade-out: the overlay grows opaque over 0.5 s, then the switch.
  std::vector<float> fadeOut;
  while (levels.GetCurrentLevelName() == "Stage_StageSelect") {
    Frame();
    if (levels.GetCurrentLevelName() == "Stage_StageSelect") fadeOut.push_back(Overlay().colour[3]);
  }
  ASSERT_FALSE(fadeOut.empty());
  EXPECT_TRUE(std::is_sorted(fadeOut.begin(), fadeOut.end()));
  EXPECT_EQ(fadeOut.front(), 0.0f);

  // The loading screen: opaque, white, the loading image, until a second after the request.
  EXPECT_EQ(Current().GetState(), LEVEL_LOADING);
  EXPECT_EQ(Overlay().colour, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(Overlay().GetImageName(), levels.GetLoadingImage(false));
  while (Now() - requested < 1.0) {
    EXPECT_EQ(Current().GetState(), LEVEL_LOADING);
    EXPECT_EQ(Overlay().colour[3], 1.0f);
    Frame();
  }
  // The fade-in: the overlay clears over 0.5 s; then the level plays.
  std::vector<float> fadeIn;
  while (Current().GetState() == LEVEL_LOADING) {
    Frame();
    fadeIn.push_back(Overlay().colour[3]);
  }
  ASSERT_GT(fadeIn.size(), 2u);
  EXPECT_TRUE(std::is_sorted(fadeIn.rbegin(), fadeIn.rend()));
  EXPECT_LT(fadeIn.back(), 0.5f);
  EXPECT_FALSE(Overlay().visible);
  EXPECT_GE(Now() - requested, 1.5);
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
}

TEST_F(LevelStates, LeavingTheMainMenuSwitchesOnTheFirstFrameOfTheFadeOut) {
  WriteLevel("Tutorial_01", TUTORIAL_LEVEL);
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  Frame();
  EXPECT_EQ(levels.GetCurrentLevelName(), "Tutorial_01");
  EXPECT_EQ(levels.GetPreviousStageName(), "Stage_MainMenu");
  // Left from the main menu, the loading screen does not wait either.
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_START_CUTSCENE);
}

TEST_F(LevelStates, FadeTimesOfZeroEndTheFadesAtOnce) {
  SetConfig("FADEOUT_TIME", "0");
  SetConfig("FADETOLEVEL_TIME", "0");
  SetConfig("MINLOADTIME", "0");
  WriteLevel("Tutorial_01", TUTORIAL_LEVEL);
  WriteLevel("Tutorial_02", R"({"Level": {"LevelName": "Tutorial_02"}})");
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ASSERT_TRUE(levels.GoToStage("Tutorial_02"));
  const std::vector<std::int32_t> states = StatesUntil(LEVEL_PLAYING);
  EXPECT_EQ(states, (std::vector<std::int32_t>{LEVEL_LOADING, LEVEL_START_CUTSCENE, LEVEL_PLAYING}));
}

TEST_F(LevelStates, TheStartCutscenePlaysWhileItLeadsTheQueueThenTheLevelPlays) {
  Write("Cutscenes/Intro.xml", "<C/>");
  WriteLevel("Tutorial_01", R"({"Level": {"LevelName": "Tutorial_01", "StartCutscene": "Intro"}})");
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  auto& input = EngineManagers::InputManager::Instance();
  Message(WM_MOUSEMOVE, 0.5f, -0.25f);
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_START_CUTSCENE);
  EXPECT_EQ(cutscenes.GetPlayingCutsceneName(), "Intro");
  input.mouseX = 0.5f;
  input.mouseY = -0.25f;
  Frame();
  // The runner's update ran (the empty cutscene ends at its first tick) and the cursor followed the pointer.
  EXPECT_EQ(Current().GetState(), LEVEL_START_CUTSCENE);
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying());
  auto* cursor = system.GetObject(Current().GetCursorObject())->GetComponent<ComponentManagers::Transform_C>();
  EXPECT_EQ(cursor->_position, (L_Math::Vector2D{0.5f, -0.25f}));
  Frame();
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
}

// The game started on a play level: the logo queued at start-up leads the queue, the start
// cutscene waits behind it, and play begins only once the start cutscene has run too.
TEST_F(LevelStates, AStartCutsceneQueuedBehindTheLogoRunsBeforeTheLevelPlays) {
  Write("Cutscenes/LogoCutscene.xml", R"(<C><Step Type="Wait" Time="0.2"/></C>)");
  Write("Cutscenes/Intro.xml", R"(<C><Step Type="Wait" Time="0.2"/></C>)");
  WriteLevel("Tutorial_01", R"({"Level": {"LevelName": "Tutorial_01", "StartCutscene": "Intro"}})");
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  ASSERT_EQ(cutscenes.GetPlayingCutsceneName(), LOGO_CUTSCENE);
  std::vector<std::string> heads;
  for (int frame = 0; frame < 100 && Current().GetState() != LEVEL_PLAYING; ++frame) {
    const std::string head = cutscenes.GetPlayingCutsceneName();
    if (heads.empty() || heads.back() != head) heads.push_back(head);
    Frame();
  }
  ASSERT_EQ(Current().GetState(), LEVEL_PLAYING);
  EXPECT_EQ(heads, (std::vector<std::string>{LOGO_CUTSCENE, "Intro", ""}));
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying()) << "the start cutscene would run during play";
}

TEST_F(LevelStates, ThePlayClockRunsOnlyWhilePlaying) {
  WriteLevel("Tutorial_01", TUTORIAL_LEVEL);
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  const float start = Current().GetPlayTime();
  Frame(0.05);
  Frame(0.05);
  EXPECT_NEAR(Current().GetPlayTime() - start, 0.1f, 1e-5f);
  for (const LevelState state : {LEVEL_PAUSED, LEVEL_WON, LEVEL_LOST}) {
    SCOPED_TRACE(state);
    Current().SetState(state);
    const float before = Current().GetPlayTime();
    Frame(0.05);
    EXPECT_EQ(Current().GetPlayTime(), before);
    EXPECT_EQ(Current().GetState(), state) << "these states are left by others";
  }
  // A long frame counts as no more than the capped scaled frame time (the clock counts the frame
  // before: the level's update runs ahead of the time manager's).
  Current().SetState(LEVEL_PLAYING);
  Frame(2.0);
  const float before = Current().GetPlayTime();
  Frame(0.05);
  EXPECT_NEAR(Current().GetPlayTime() - before, 0.064f, 1e-6f);
}

}  // namespace game_test
