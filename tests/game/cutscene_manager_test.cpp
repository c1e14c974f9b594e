// The cutscene manager on the real level system: the queue and the endless list frame by frame,
// finishing early, reloading, the interface's script commands, and steps that finish or restart
// the very cutscene they run in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behavior/cutscene.h"
#include "behavior/cutscene_action.h"
#include "behavior/cutscene_action_table.h"
#include "components/game_object.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/core/collected_lines.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;
using L_BehaviorTree::NodeStatus;
using Journal = std::vector<std::string>;

namespace {

// One journal is shared by every JournalStep and by the fixture; a function-local static means it
// exists on first use. SetUp, StartPlaying and Taken clear it.
Journal& StepJournal() {
  static Journal journal;
  return journal;
}

// Stands for a timed step: "Fade" steps of the files build it, named by their target and
// Running for as many ticks as their time says; like every timed step it ends at once while its
// cutscene is being finished. Writes "<name> enter", "<name> tick", "<name> exit <status>".
class JournalStep : public CutsceneTree_Action_Base {
 public:
  // The label comes from the step's target and the tick count from its time, truncated to int, so
  // Time="3" gives three ticks.
  explicit JournalStep(const CutsceneStep& step)
      : CutsceneTree_Action_Base("Journal", false, "", false), label(step.target), ticks(static_cast<int>(step.time)) {}
  void Enter(void*) override {
    // The count is reset on each entry, so a cutscene that is restarted counts its step from the
    // full time again.
    left = ticks;
    StepJournal().push_back(label + " enter");
  }
  NodeStatus Tick(void* context) override {
    StepJournal().push_back(label + " tick");
    // With ticks 3: after Enter left is 3; the first tick leaves 2 (Running), the second 1
    // (Running), the third 0 (Success). When the cutscene is not running, the tick succeeds at
    // once without counting. That is why a finished cutscene shows a single extra tick and then an
    // exit per step. Zero or negative times succeed on the first tick.
    if (!IsRunning(context) || --left <= 0) return NodeStatus::Success;
    return NodeStatus::Running;
  }
  void Exit(NodeStatus exitStatus, void*) override {
    // The status is written as its integer; the tests expect "exit 0" for a step that ended in
    // Success.
    StepJournal().push_back(label + " exit " + std::to_string(static_cast<int>(exitStatus)));
  }

  std::string label;
  int ticks = 1;
  int left = 0;
};

// The factory registered under "Fade" in SetUp, so every Fade step in these tests becomes a
// JournalStep.
L_BehaviorTree::NodePtr MakeJournalStep(const CutsceneStep& step) { return std::make_unique<JournalStep>(step); }

// A step of the journal running for that many ticks.
std::string J(const std::string& label, int ticks = 1) {
  // J("A1", 3) gives <S Type="Fade" Target="A1" Time="3"/>; the raw strings keep the quotes
  // unescaped.
  return R"(<S Type="Fade" Target=")" + label + R"(" Time=")" + std::to_string(ticks) + R"("/>)";
}

}  // namespace

class CutsceneManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The factory that was registered before is kept, and TearDown puts it back after the
    // fixture's own teardown, so tests elsewhere see the usual Fade.
    saved = RegisterCutsceneAction("Fade", MakeJournalStep);
    StepJournal().clear();
    WriteLevel("Tutorial_01", R"({"Level": {"LevelName": "Tutorial_01"}})");
    // Makes the run go straight to the one-line level written above.
    SetConfig("STARTING_LEVEL", "Tutorial_01");
  }
  void TearDown() override {
    LevelFixture::TearDown();
    RegisterCutsceneAction("Fade", saved);
  }

  void WriteCutscene(const std::string& name, const std::string& steps) {
    Write("Cutscenes/" + name + ".xml", "<Cutscene>" + steps + "</Cutscene>");
  }
  // Starts the run and plays the first level; the journal starts empty.
  void StartPlaying() {
    Start();
    ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
    // Cleared after the level is playing, so any step ticked during loading is not counted against
    // the test.
    StepJournal().clear();
  }
  // What the journal gained since the last call.
  Journal Taken() {
    // A moved-from vector is valid but not specified to be empty, so it is cleared explicitly.
    Journal taken = std::move(StepJournal());
    StepJournal().clear();
    return taken;
  }
  // Copies the deque into a vector so it can be compared with a braced list of names.
  static std::vector<std::string> List(const std::deque<std::string>& names) { return {names.begin(), names.end()}; }
  // Dereferences without a check, so it may only be given names that have a loaded record.
  Cutscene& Record(const std::string& name) { return *cutscenes.GetCutscene(name); }

  CutsceneManager& cutscenes = CutsceneManager::Instance();
  CutsceneActionFactory saved = nullptr;
};

// The logo is queued and marked running at start-up. An update during loading ticks nothing, and
// its first tick comes on the first frame after the level plays.
TEST_F(CutsceneManagerTest, TheLogoIsQueuedAtStartUpAndTicksOnlyOnceALevelIsShown) {
  WriteCutscene("LogoCutscene", J("Logo", 5));
  Start();
  EXPECT_EQ(cutscenes.GetPlayingCutsceneName(), "LogoCutscene");
  EXPECT_TRUE(Record("LogoCutscene").running);
  EXPECT_EQ(Current().GetState(), LEVEL_LOADING);
  cutscenes.Update();
  EXPECT_EQ(Taken(), Journal{}) << "nothing ticks during the loading screen";
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"Logo enter", "Logo tick"}));
}

TEST_F(CutsceneManagerTest, PlayingWithoutKeepingOthersFinishesTheQueueAndStartsOnTheNextFrame) {
  WriteCutscene("A", J("A1", 3));
  WriteCutscene("B", J("B1", 3) + J("B2", 3));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("B", true, false));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"B1 enter", "B1 tick"}));
  // Not queued: the running B is finished at once, each of its remaining steps getting one tick
  // and an exit. A then replaces the queue, and its first step only enters on the next frame.
  ASSERT_TRUE(cutscenes.PlayCutscene("A", false, false));
  EXPECT_EQ(Taken(), (Journal{"B1 tick", "B1 exit 0", "B2 enter", "B2 tick", "B2 exit 0"}))
      << "B's remaining steps are applied at once";
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(Record("A").running);
  EXPECT_FALSE(Record("B").running);
  Frame();
  EXPECT_EQ(Taken(), (Journal{"A1 enter", "A1 tick"}));
}

TEST_F(CutsceneManagerTest, TheQueueRunsOneCutsceneAfterTheOther) {
  WriteCutscene("A", J("A1", 3));
  WriteCutscene("B", J("B1", 2));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("B", true, false));
  EXPECT_TRUE(Record("B").running) << "an empty queue starts it at once";
  Frame();
  // Queued behind B, A waits unrun; StopCutscene on it returns false and leaves the queue as it
  // was.
  ASSERT_TRUE(cutscenes.PlayCutscene("A", true, false));
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(Record("A").running);
  EXPECT_FALSE(cutscenes.StopCutscene("A")) << "a waiting cutscene is not running";
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"B", "A"}));
  CollectLines();
  Frame();
  EXPECT_NE(CollectedLines().find("Cutscene complete!\n"), std::string::npos);
  // B1 has two ticks: its enter and first tick came on the earlier frame, and this frame's tick
  // brings left to 0, so it succeeds and exits.
  EXPECT_EQ(Taken(), (Journal{"B1 enter", "B1 tick", "B1 tick", "B1 exit 0"}));
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"A"})) << "dropped on the frame it ends";
  // A is marked running in the same update that drops B, but its first step only enters on the
  // following frame.
  EXPECT_TRUE(Record("A").running) << "restarted in the same update";
  Frame();
  EXPECT_EQ(Taken(), (Journal{"A1 enter", "A1 tick"}));
}

TEST_F(CutsceneManagerTest, PlayingTheCutsceneThatPlaysFinishesItAndStartsItAgain) {
  WriteCutscene("A", J("A1", 3) + J("A2", 3));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("A", true, false));
  Frame();
  Taken();
  // Playing the running cutscene again finishes its remaining steps at once, then starts it over
  // from its first step on the next frame.
  ASSERT_TRUE(cutscenes.PlayCutscene("A", false, false));
  EXPECT_EQ(Taken(), (Journal{"A1 tick", "A1 exit 0", "A2 enter", "A2 tick", "A2 exit 0"}));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"A1 enter", "A1 tick"})) << "from its first step";
}

TEST_F(CutsceneManagerTest, AnEndlessCutsceneIsRestartedOnTheFrameItEndsAndTicksAgainOnTheNext) {
  WriteCutscene("E", J("E1") + J("E2"));
  WriteCutscene("F", J("F1", 9));
  StartPlaying();
  // Both are endless and neither counts as playing. E's two one-tick steps complete every frame
  // and E restarts, while F1's nine ticks keep F running.
  ASSERT_TRUE(cutscenes.PlayCutscene("E", false, true));
  ASSERT_TRUE(cutscenes.PlayCutscene("F", true, true));
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying()) << "endless cutscenes never count";
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    Frame();
    Journal expected = {"E1 enter", "E1 tick", "E1 exit 0", "E2 enter", "E2 tick", "E2 exit 0"};
    expected.push_back(frame == 0 ? "F1 enter" : "F1 tick");
    if (frame == 0) expected.push_back("F1 tick");
    EXPECT_EQ(Taken(), expected);
    EXPECT_TRUE(Record("E").running);
  }
  // Stopping F takes it off the endless list; stopping it again, or a name never loaded, returns
  // false.
  EXPECT_TRUE(cutscenes.StopCutscene("F"));
  EXPECT_EQ(List(cutscenes.GetEndless()), (std::vector<std::string>{"E"}));
  EXPECT_FALSE(cutscenes.StopCutscene("F")) << "no longer running";
  EXPECT_FALSE(cutscenes.StopCutscene("Unknown"));
}

TEST_F(CutsceneManagerTest, StoppingAllAppliesEveryQueuedStepUpToAStageSwitch) {
  WriteCutscene("A", J("A1", 3) + R"(<S Type="GoToStage" Stage="Stage_StageSelect"/>)" + J("A3"));
  WriteCutscene("B", J("B1", 3) + J("B2", 3));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("A", true, false));
  Frame();
  ASSERT_TRUE(cutscenes.PlayCutscene("B", true, false));
  Taken();
  // Stops the queued A and B. A1 is finished, but the GoToStage step and A3 after it are not
  // applied. B's steps are all applied and the level stays playing.
  cutscenes.StopAllCutscenes();
  EXPECT_EQ(Taken(), (Journal{"A1 tick", "A1 exit 0", "B1 enter", "B1 tick", "B1 exit 0", "B2 enter", "B2 tick",
                              "B2 exit 0"}));
  EXPECT_TRUE(cutscenes.GetQueue().empty());
  EXPECT_TRUE(cutscenes.GetEndless().empty());
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING) << "the stage switch of a finished cutscene does not happen";
}

TEST_F(CutsceneManagerTest, ReloadingDropsTheQueuedCutsceneThatPlaysAndStartsTheNext) {
  WriteCutscene("A", J("A1", 3));
  WriteCutscene("B", J("B1", 3));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("A", true, false));
  ASSERT_TRUE(cutscenes.PlayCutscene("B", true, false));
  Frame();
  Taken();
  // Reloading keeps the queued names. The freshly loaded A is not running, so it is dropped on the
  // next frame without a tick, and B starts on the frame after.
  cutscenes.LoadAllCutscenes();
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"A", "B"}));
  Frame();
  EXPECT_EQ(Taken(), Journal{}) << "the new record of A does not run: dropped";
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"B"}));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"B1 enter", "B1 tick"}));
}

TEST_F(CutsceneManagerTest, AFileThatCannotBeReadPlaysAsACutsceneWithoutSteps) {
  // Malformed XML logs an error. The cutscene still plays, with no steps, and completes on its
  // first frame; a file that does not exist cannot be played at all.
  Write("Cutscenes/Broken.xml", "<Cutscene><S Type=\"Wait\"");
  CollectLines();
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("Broken", false, false));
  Frame();
  const std::string out = CollectedLines();
  EXPECT_NE(out.find("ERROR: Failed to load XML"), std::string::npos) << out;
  EXPECT_NE(out.find("Cutscene complete!"), std::string::npos) << out;
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying());
  EXPECT_FALSE(cutscenes.PlayCutscene("Missing", false, false));
}

// A stage switch inside a tick stops every cutscene, the one being ticked among them: it is not
// run again from inside its own tick; the rest of its steps end at once and it is finished when
// the tick returns.
TEST_F(CutsceneManagerTest, AStageSwitchStepStopsItsOwnCutsceneWithoutRunningItInsideItsTick) {
  // The queued A ticks before the endless E. When GoToStage stops everything, E1 is finished
  // inside A's tick, and A3 and A4 are each entered, ticked once and exited within that same tick.
  WriteCutscene("A", J("A1") + R"(<S Type="GoToStage" Stage="Stage_StageSelect"/>)" + J("A3", 5) + J("A4", 5));
  WriteCutscene("E", J("E1", 5));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("E", false, true));
  Frame();
  ASSERT_TRUE(cutscenes.PlayCutscene("A", true, false));
  Taken();
  CollectLines();
  Frame();
  const std::string out = CollectedLines();
  EXPECT_EQ(Taken(), (Journal{"A1 enter", "A1 tick", "A1 exit 0", "E1 tick", "E1 exit 0", "A3 enter", "A3 tick",
                              "A3 exit 0", "A4 enter", "A4 tick", "A4 exit 0"}));
  EXPECT_NE(out.find("Cutscene complete!"), std::string::npos) << out;
  // The stage step entered once, so stopping A did not run it again from inside its own tick.
  EXPECT_EQ(Count(out, "Entered GoToStage"), 1) << "the step ran once\n" << out;
  EXPECT_FALSE(Record("A").running);
  EXPECT_TRUE(cutscenes.GetQueue().empty());
  EXPECT_TRUE(cutscenes.GetEndless().empty());
  // The stage switch itself still happens: the level fades out and then plays the stage select,
  // with no journal left over.
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_StageSelect");
  EXPECT_EQ(Taken(), Journal{});
}

// "Play" replacing the list of its own cutscene used to recurse without end.
TEST_F(CutsceneManagerTest, APlayStepReplacingItsOwnListEndsItsCutsceneOnce) {
  // E's Play step replaces the endless list with F. Q's Play step, marked not endless, replaces
  // the queue with R. The steps after each Play step never enter.
  WriteCutscene("E", J("E1") + R"(<S Type="Play" Cutscene="F"/>)" + J("E3"));
  WriteCutscene("F", J("F1", 5));
  WriteCutscene("Q", J("Q1") + R"(<S Type="Play" Cutscene="R" Endless="false"/>)" + J("Q3"));
  WriteCutscene("R", J("R1", 5));
  WriteCutscene("G", J("G1", 2) + R"(<S Type="Play" Cutscene="F"/>)" + J("G3"));
  StartPlaying();
  ASSERT_TRUE(cutscenes.PlayCutscene("E", false, true));
  ASSERT_TRUE(cutscenes.PlayCutscene("Q", false, false));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"Q1 enter", "Q1 tick", "Q1 exit 0", "E1 enter", "E1 tick", "E1 exit 0"}));
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"R"}));
  EXPECT_EQ(List(cutscenes.GetEndless()), (std::vector<std::string>{"F"}));
  EXPECT_FALSE(Record("E").running);
  EXPECT_FALSE(Record("Q").running);
  Frame();
  // Queued cutscenes tick before endless ones in each frame, so R comes before F.
  EXPECT_EQ(Taken(), (Journal{"R1 enter", "R1 tick", "F1 enter", "F1 tick"}));

  // Finished from outside while it stands before the step: the same, within the finishing tick.
  ASSERT_TRUE(cutscenes.PlayCutscene("G", false, true));
  // After this frame G1 has one tick left, so G stands before its Play step. StopAll then finishes
  // R and G1 without running that step or G3.
  Frame();
  Taken();
  cutscenes.StopAllCutscenes();
  EXPECT_EQ(Taken(), (Journal{"R1 tick", "R1 exit 0", "G1 tick", "G1 exit 0"}));
  EXPECT_FALSE(Record("G").running);
  EXPECT_TRUE(cutscenes.GetQueue().empty());
  EXPECT_TRUE(cutscenes.GetEndless().empty());
}

TEST_F(CutsceneManagerTest, AStepThatPlaysItsOwnCutsceneAgainRestartsItAfterItsTick) {
  WriteCutscene("A", J("A1") + R"(<S Type="CallUIFunction" Target="MenuUI" Element="BtnStart" Command="PlayCutscene:A"/>)" +
                         J("A3", 5));
  // No starting level, so the run plays the main menu stage, whose MenuUI supplies the button used
  // to run the script.
  SetConfig("STARTING_LEVEL", "");
  StartPlaying();
  ASSERT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
  ASSERT_TRUE(cutscenes.PlayCutscene("A", false, false));
  Frame();
  // The script call plays A again from inside A. That finishes A3 within the same tick and queues
  // A once more, so each frame runs A from its first step.
  EXPECT_EQ(Taken(), (Journal{"A1 enter", "A1 tick", "A1 exit 0", "A3 enter", "A3 tick", "A3 exit 0"}));
  EXPECT_TRUE(Record("A").running);
  EXPECT_EQ(List(cutscenes.GetQueue()), (std::vector<std::string>{"A"}));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"A1 enter", "A1 tick", "A1 exit 0", "A3 enter", "A3 tick", "A3 exit 0"}))
      << "from its first step again";
}

TEST_F(CutsceneManagerTest, TheInterfaceScriptStartsAdvancesAndStopsTheCutsceneFirstInTheQueue) {
  // The first step holds the cutscene until an AdvanceCutscene naming it arrives; an advance for
  // another name is ignored.
  WriteCutscene("A", R"(<S Type="WaitForCutsceneAdvance"/>)" + J("A2", 5) + J("A3", 5));
  SetConfig("STARTING_LEVEL", "");
  StartPlaying();
  auto* menu = system.GetObject(Current().FindObjectByName("MenuUI"))->GetComponent<ComponentManagers::UI_C>();
  ComponentManagers::UI_Elem* button = menu->ElementFromHandle(menu->GetElement("BtnStart"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->RunScript("PlayCutscene:A"));
  EXPECT_EQ(cutscenes.GetPlayingCutsceneName(), "A");
  Frame();
  Frame();
  EXPECT_EQ(Taken(), Journal{}) << "waiting to be advanced";
  EXPECT_TRUE(button->RunScript("AdvanceCutscene:Other"));
  Frame();
  EXPECT_EQ(Taken(), Journal{}) << "only the cutscene of that name is advanced";
  EXPECT_TRUE(button->RunScript("AdvanceCutscene:A"));
  Frame();
  EXPECT_EQ(Taken(), (Journal{"A2 enter", "A2 tick"}));
  // Stopping through the script finishes A's remaining steps at once, but A stays first in the
  // queue until the next update drops it.
  EXPECT_TRUE(button->RunScript("StopCutscene:A"));
  EXPECT_EQ(Taken(), (Journal{"A2 tick", "A2 exit 0", "A3 enter", "A3 tick", "A3 exit 0"}));
  EXPECT_EQ(cutscenes.GetPlayingCutsceneName(), "A") << "it stays queued until the next update";
  Frame();
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying());
}

}  // namespace game_test
