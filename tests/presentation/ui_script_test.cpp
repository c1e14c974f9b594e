/*
 * Tests the UI script language at two levels: parsing text into steps, and running scripts against
 * a small layout. ParseUIScript splits bar-separated text into {target, call} steps, and
 * SplitUIFunctionCall splits one call into a name and comma-separated arguments. The UIScriptRun
 * fixture builds a layout, and its Run helper runs a script on the button while capturing what it
 * prints. Run tests reset the state they check before each case, then compare the return value,
 * element state and printed lines. Lambdas set on manager.hooks record stage and cutscene requests
 * so the tests can see what a script asked for.
 */
#include "presentation/ui_script.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "presentation/audio.h"
#include "tests/core/collected_lines.h"
#include "tests/presentation/ui_fixture.h"

namespace {

using namespace ComponentManagers;
using UITest::Layout;

// A step with no arguments still gets a trailing colon, so "Hide" becomes {"", "Hide:"}. A target
// in parentheses is lifted out and the rest rejoined, so "SetAlpha(Panel):0.5" gives {"Panel",
// "SetAlpha:0.5"}.
TEST(UIScriptParse, StepsTargetsAndCallsComeOutAsWritten) {
  struct Case {
    const char* text;
    std::vector<UIFunction> steps;
  };
  const Case cases[] = {
      {"", {}},
      {"Show(Panel)|Hide", {{"Panel", "Show:"}, {"", "Hide:"}}},
      {"PlaySound:Click,0.5", {{"", "PlaySound:Click,0.5"}}},
      // A trailing bar adds no step; a leading or doubled one adds a step without a name.
      {"Show|", {{"", "Show:"}}},
      {"|Show", {{"", ":"}, {"", "Show:"}}},
      {"Show||Hide", {{"", "Show:"}, {"", ":"}, {"", "Hide:"}}},
      // Nothing is trimmed: the space belongs to the name.
      {"Show (Panel)", {{"Panel", "Show :"}}},
      // An unclosed parenthesis takes the rest of the step as the target.
      {"Show(Panel", {{"Panel", "Show:"}}},
      {"Show()", {{"", "Show:"}}},
      {"SetAlpha(Panel):0.5|GoTo:Level:2", {{"Panel", "SetAlpha:0.5"}, {"", "GoTo:Level:2"}}},
  };
  for (const Case& c : cases) {
    // The trace labels any failure with the case's text, so a failing row of the table can be told
    // apart.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUIScript(c.text), c.steps);
  }
}

// Arguments split on commas after the first colon only, so "GoTo:Level:2" keeps "Level:2" whole. A
// trailing comma adds nothing ("X:a," gives {"a"}), but an empty middle argument stays ("X:a,,b"),
// and "X:," yields one empty argument.
TEST(UIScriptParse, CallsSplitIntoANameAndTheirArguments) {
  struct Case {
    const char* call;
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"Show:", "Show", {}},
      {"Show", "Show", {}},
      {"PlayAnimation:Spin,0.2,false", "PlayAnimation", {"Spin", "0.2", "false"}},
      {"X:a,,b", "X", {"a", "", "b"}},
      {"X:a,", "X", {"a"}},
      {"X:,", "X", {""}},
      {"GoTo:Level:2", "GoTo", {"Level:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    std::string name;
    std::vector<std::string> arguments;
    SplitUIFunctionCall(c.call, name, arguments);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(arguments, c.arguments);
  }
}

TEST(UIScriptParse, AnOverlongScriptIsCutWithALine) {
  std::string text;
  // Builds MAX_UI_SCRIPT_STEPS + 50 steps; the parser keeps exactly the bound and drops the other
  // fifty.
  for (int i = 0; i < MAX_UI_SCRIPT_STEPS + 50; ++i) text += "Show|";
  // Collection starts before parsing because the line about the dropped steps is printed inside
  // ParseUIScript.
  CollectLines();
  const std::vector<UIFunction> steps = ParseUIScript(text);
  const std::string printed = CollectedLines();
  EXPECT_EQ(steps.size(), static_cast<std::size_t>(MAX_UI_SCRIPT_STEPS));
  EXPECT_NE(printed.find("the rest is left out"), std::string::npos) << printed;
}

// A panel with a child, a button and a hidden notice.
class UIScriptRun : public UITest::UIFixture {
 protected:
  // Inner sits inside Panel so tests can check whether a command reaches descendants. Notice
  // starts hidden so a Show on it is visible in the result. Btn runs every script, so an
  // untargeted step acts on it.
  void SetUp() override {
    UIFixture::SetUp();
    WriteLayout("Run", Layout(R"~(<Panel Visible="false" TextureName="Panel" ShowTex="true"><Inner Visible="false"/></Panel>)~"
                              R"~(<Btn Visible="true" TextureName="Btn" ShowTex="true"/><Notice Visible="false"/>)~"));
    ui = &UIOf(MakeUI("Run"));
  }
  UI_Elem& Btn() { return Element(*ui, "Btn"); }
  // Runs the text on the button, keeping what it printed.
  bool Run(const std::string& text) {
    // Collection wraps only RunScript, so printed holds exactly the lines of this one run, and
    // cases compare it whole.
    CollectLines();
    const bool result = Btn().RunScript(text);
    printed = CollectedLines();
    return result;
  }

  UI_C* ui = nullptr;
  std::string printed;
};

TEST_F(UIScriptRun, UnknownCommandsEndTheRunAndMissingTargetsDoNot) {
  struct Case {
    const char* text;
    bool result;
    bool buttonVisible;
    bool noticeVisible;
    const char* line;
  };
  // An unknown command ends the run and returns false; the lowercase "show" and "Show " with its
  // space count as unknown, so "Foo|Hide" never hides the button. A missing target prints a line
  // but the run goes on: "Show(Missing)|Hide" hides the button and returns true. Empty text
  // returns false.
  const Case cases[] = {
      {"Foo|Hide", false, true, false, ""},
      {"Show(Notice)|Foo", false, true, true, ""},
      {"Show(Missing)|Hide", true, false, false, "ERROR: COULDN'T FIND TARGET Missing\n"},
      {"show(Notice)", false, true, false, ""},
      {"Show (Notice)", false, true, false, ""},
      {"Show(Notice", true, true, true, ""},
      {"Show()|Show(Notice)", true, true, true, ""},
      {"", false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both elements are reset each case because earlier cases change the button's and the notice's
    // visibility.
    Btn().Show(false);
    Element(*ui, "Notice").Hide(false);
    EXPECT_EQ(Run(c.text), c.result);
    EXPECT_EQ(Btn().visible, c.buttonVisible);
    EXPECT_EQ(Element(*ui, "Notice").visible, c.noticeVisible);
    EXPECT_EQ(printed, c.line);
  }
  // An empty step list passed directly succeeds, unlike empty text through RunScript.
  EXPECT_TRUE(Btn().RunFunctions({}));
}

// A target not found is told each time the element's click list runs, as printed: two presses,
// two lines.
TEST_F(UIScriptRun, AMissingTargetIsPrintedEachTimeAPressRunsTheScript) {
  WriteLayout("Absent", Layout(R"~(<Btn Visible="true" ReceiveEvents="true" OnClick="Show(Absent)"/>)~"));
  UI_Elem& btn = Element(UIOf(MakeUI("Absent")), "Btn");
  InputEvent press;
  press.kind = INPUT_MOUSE_PRESSED;
  // Stdout is captured across both presses so the expected text holds the line twice; a line
  // printed only on the first press would fail the comparison.
  testing::internal::CaptureStdout();
  btn.FireEvent(UI_EVENT_PRESS, press);
  btn.FireEvent(UI_EVENT_PRESS, press);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: COULDN'T FIND TARGET Absent\nERROR: COULDN'T FIND TARGET Absent\n");
}

TEST_F(UIScriptRun, BadArgumentsFailTheirStepWithALineAndTheRunGoesOn) {
  struct Case {
    const char* text;
    const char* line;
  };
  // Each bad argument prints one line and makes the result false. The following Show(Notice) still
  // runs, while the unchanged alpha and the absence of any animation show the failed step itself
  // did nothing.
  const Case cases[] = {
      {"SetAlpha:abc|Show(Notice)", "UI script: SetAlpha: \"abc\" is not a number; the step is skipped\n"},
      {"SetAlpha|Show(Notice)", "UI script: SetAlpha needs an alpha value; the step is skipped\n"},
      {"PlayAnimation:Spin,fast|Show(Notice)", "UI script: PlayAnimation: \"fast\" is not a number; the step is skipped\n"},
      {"ChangeImage|Show(Notice)", "UI script: ChangeImage needs an image name; the step is skipped\n"},
      {"PlayCutscene|Show(Notice)", "UI script: PlayCutscene needs a cutscene name; the step is skipped\n"},
      {"PlaySound:Click,loud|Show(Notice)", "UI script: PlaySound: \"loud\" is not a number; the step is skipped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Element(*ui, "Notice").Hide(false);
    // Alpha is set back to 1 each case so a wrongly applied SetAlpha would show as a different
    // value.
    Btn().colour[3] = 1.0f;
    EXPECT_FALSE(Run(c.text));
    EXPECT_EQ(printed, c.line);
    EXPECT_TRUE(Element(*ui, "Notice").visible) << "the steps after a failed one still run";
    EXPECT_FLOAT_EQ(Btn().colour[3], 1.0f);
    EXPECT_FALSE(Btn().IsAnimationPlaying(""));
  }
}

TEST_F(UIScriptRun, VisibilityAlphaAndFlagCommandsActOnTheirTarget) {
  // The later Hide(Panel) hides Inner as well, mirroring Show. SetAlpha, by contrast, sets only
  // Panel to 0.5.
  EXPECT_TRUE(Run("Show(Panel)|SetAlpha(Panel):0.5|Toggle(Notice)|SetAutoImageChange:True"));
  EXPECT_TRUE(Element(*ui, "Panel").visible);
  EXPECT_TRUE(Element(*ui, "Inner").visible) << "Show acts on the descendants too";
  EXPECT_FLOAT_EQ(Element(*ui, "Panel").colour[3], 0.5f);
  EXPECT_FLOAT_EQ(Element(*ui, "Inner").colour[3], 1.0f) << "SetAlpha leaves the children";
  EXPECT_TRUE(Element(*ui, "Notice").visible);
  EXPECT_FALSE(Btn().autoImages) << "only the exact text true sets a flag";
  EXPECT_TRUE(Run("SetAutoImageChange:true|Hide(Panel)"));
  EXPECT_TRUE(Btn().autoImages);
  EXPECT_FALSE(Element(*ui, "Inner").visible);
  EXPECT_TRUE(Run("ChangeImage:Btn_Hover"));
  EXPECT_EQ(Btn().GetImageName(), "Btn_Hover");
}

// AutoChangeImage swaps the image only while the auto-image flag is set. With the flag off the
// image stays "Btn", yet the step succeeds and the run continues.
TEST_F(UIScriptRun, AutomaticImagesFollowTheFlagWhileOtherStepsRun) {
  ASSERT_TRUE(Run("SetAutoImageChange:false"));
  EXPECT_TRUE(Run("AutoChangeImage:Btn_Hover|Show(Notice)"));
  EXPECT_EQ(Btn().GetImageName(), "Btn");
  EXPECT_TRUE(Element(*ui, "Notice").visible);
  ASSERT_TRUE(Run("SetAutoImageChange:true"));
  EXPECT_TRUE(Run("AutoChangeImage:Btn_Hover"));
  EXPECT_EQ(Btn().GetImageName(), "Btn_Hover");
}

TEST_F(UIScriptRun, GoToAsksTheLevelSystemForTheNamedOrImpliedStage) {
  std::vector<std::string> requests;
  std::string current = "Tutorial_01";
  std::string next;
  manager.hooks.goToStage = [&](const std::string& name) { requests.push_back(name); };
  manager.hooks.currentLevelName = [&] { return current; };
  manager.hooks.nextLevelName = [&] { return next; };
  struct Case {
    const char* text;
    const char* current;
    const char* next;
    const char* request;
  };
  // A GoTo without a name asks for the current level again. _NEXTSTAGE_ asks for the next level's
  // name, but falls back to "Stage_StageSelect" when either the current or the next name is empty.
  const Case cases[] = {
      {"GoTo", "Tutorial_01", "", "Tutorial_01"},
      {"GoTo:", "Tutorial_01", "", "Tutorial_01"},
      {"GoTo:_NEXTSTAGE_", "Tutorial_01", "Tutorial_02", "Tutorial_02"},
      {"GoTo:_NEXTSTAGE_", "Tutorial_10", "", "Stage_StageSelect"},
      {"GoTo:_NEXTSTAGE_", "", "Tutorial_02", "Stage_StageSelect"},
      {"GoTo:Stage_MainMenu", "Tutorial_01", "", "Stage_MainMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + c.current);
    current = c.current;
    next = c.next;
    requests.clear();
    // The appended Show(Notice) checks that a stage request does not end the run.
    EXPECT_TRUE(Run(std::string(c.text) + "|Show(Notice)"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], c.request);
    EXPECT_TRUE(Element(*ui, "Notice").visible) << "the steps after a stage request still run";
  }
}

TEST_F(UIScriptRun, CutsceneCommandsActOnlyOnTheCutsceneFirstInTheQueue) {
  std::vector<std::tuple<std::string, bool, bool>> started;
  std::string playing = "Other";
  int finished = 0;
  int advanced = 0;
  // The hook records the name and two flags. "Loop,true" passes true for both, while a lone name
  // passes false for both.
  manager.hooks.playCutscene = [&](const std::string& name, bool keep, bool endless) {
    started.emplace_back(name, keep, endless);
    return true;
  };
  manager.hooks.playingCutsceneName = [&] { return playing; };
  manager.hooks.finishPlayingCutscene = [&] { ++finished; };
  manager.hooks.advancePlayingCutscene = [&] { ++advanced; };

  EXPECT_TRUE(Run("PlayCutscene:Intro|PlayCutscene:Loop,true"));
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], std::make_tuple(std::string("Intro"), false, false));
  EXPECT_EQ(started[1], std::make_tuple(std::string("Loop"), true, true));

  // StopCutscene and AdvanceCutscene act only when the named cutscene is the one
  // playingCutsceneName reports, so here both are ignored.
  EXPECT_TRUE(Run("StopCutscene:Intro|AdvanceCutscene:Intro"));
  EXPECT_EQ(finished + advanced, 0) << "Intro is queued behind another cutscene";
  // With Intro reported as playing, each command now takes effect once.
  playing = "Intro";
  EXPECT_TRUE(Run("AdvanceCutscene:Intro|StopCutscene:Intro"));
  EXPECT_EQ(advanced, 1);
  EXPECT_EQ(finished, 1);
}

// A sound asked for without an audio component is told each time it is asked for, as printed.
TEST_F(UIScriptRun, PlaySoundNeedsAnAudioComponentAndTakesTheFirstFileThatExists) {
  // Without an Audio_C the step still returns true and only prints the line.
  EXPECT_TRUE(Run("PlaySound:Click"));
  EXPECT_EQ(printed, "Cannot play sound due to not having an audio component!\n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Btn().RunScript("PlaySound:Click"));
  EXPECT_TRUE(Btn().RunScript("PlaySound:Click"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cannot play sound due to not having an audio component!\n"
            "Cannot play sound due to not having an audio component!\n");

  // Both files exist for Click. The test expects the .wav path to be chosen, while Silence has no
  // file and adds no sound and prints nothing.
  WriteFile("Sounds/Click.wav", "RIFF");
  WriteFile("Sounds/Click.mp3", "ID3");
  ListIfChanged();
  ui->owner->AddComponent<Audio_C>();
  const Audio_C& audio = *ui->owner->GetComponent<Audio_C>();
  EXPECT_TRUE(Run("PlaySound:Click,0.5|PlaySound:Silence"));
  EXPECT_EQ(printed, "");
  ASSERT_EQ(audio.sounds.size(), 1u);
  EXPECT_TRUE(audio.sounds[0].path.ends_with("/Sounds/Click.wav")) << audio.sounds[0].path;
  EXPECT_FLOAT_EQ(audio.sounds[0].volume, 0.5f);
  EXPECT_TRUE(audio.sounds[0].play);
  // A second PlaySound of the same name leaves one entry, now at the default volume 1.0.
  EXPECT_TRUE(Run("PlaySound:Click"));
  ASSERT_EQ(audio.sounds.size(), 1u);
  EXPECT_FLOAT_EQ(audio.sounds[0].volume, 1.0f);
}

TEST_F(UIScriptRun, AnimationCommandsPlayAndStopTheTargetsImage) {
  struct Case {
    const char* text;
    float frameTime;
    bool loop;
  };
  // A name alone gives frame time 0.1 and looping; the optional second and third arguments
  // override both.
  const Case cases[] = {{"PlayAnimation:Spin", 0.1f, true}, {"PlayAnimation:Spin,0.2,false", 0.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(Run(c.text));
    const ElementAnimation* animation = ui->FindElementAnimation(Btn().GetHandle());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->image.name, "Spin");
    EXPECT_FLOAT_EQ(animation->frameTime, c.frameTime);
    EXPECT_EQ(animation->loop, c.loop);
    EXPECT_TRUE(Btn().IsAnimationPlaying("Spin"));
  }
  // An image the sheet does not animate starts nothing; the run goes on.
  EXPECT_TRUE(Run("StopAnimation|PlayAnimation(Notice):Nothing|Show(Notice)"));
  EXPECT_FALSE(Element(*ui, "Notice").IsAnimationPlaying(""));
  EXPECT_TRUE(Element(*ui, "Notice").visible);
  // StopAnimation leaves the animation in place until the next update; a zero time step is enough
  // to drop it.
  ui->UpdateAnimations(0.0f);
  EXPECT_FALSE(Btn().IsAnimationPlaying("")) << "a stopped animation is dropped at the next update";
}

}  // namespace
