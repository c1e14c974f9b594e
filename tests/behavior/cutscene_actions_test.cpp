// The cutscene actions, built through the action table from the steps the reader makes, on
// objects and interfaces of a test tree, with a fake real clock and the game's hooks stood in for.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "behavior/cutscene.h"
#include "behavior/cutscene_action_table.h"
#include "behavior/cutscene_flow_actions.h"
#include "behavior/cutscene_hooks.h"
#include "behavior/cutscene_instant_actions.h"
#include "behavior/cutscene_timed_actions.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/attribute_file.h"
#include "core/global_attrib_manager.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "render/camera.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "step_recorder.h"
#include "tests/core/collected_lines.h"
#include "tests/presentation/ui_fixture.h"

namespace behavior_test {

using namespace GameManagers;
using namespace ComponentManagers;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;
using L_BehaviorTree::AbortChild;
using L_BehaviorTree::NodePtr;
using L_BehaviorTree::NodeStatus;
using L_BehaviorTree::RunChild;
using L_BehaviorTree::TreeNode_Base;
using L_BehaviorTree::TreeSequence;
using Statuses = std::vector<NodeStatus>;

// Short names so the expected status lists below stay readable.
constexpr NodeStatus SUCCESS = NodeStatus::Success;
constexpr NodeStatus FAILURE = NodeStatus::Failure;
constexpr NodeStatus RUNNING = NodeStatus::Running;
constexpr NodeStatus ABORTED = NodeStatus::Aborted;

// The fake real clock, in millionths of a second.
std::int64_t fakeTicks = 0;
// The clock source handed to TimeManager at a million ticks per second, so adding 250000 to
// fakeTicks is one quarter-second frame.
std::int64_t FakeCounter() { return fakeTicks; }

// Sets only the type, target and element flag; every other step field keeps its default and each
// test sets what it needs.
CutsceneStep Step(const std::string& type, const std::string& target = "", bool element = false) {
  CutsceneStep step;
  step.type = type;
  step.target = target;
  step.elementTarget = element;
  return step;
}

// A panel with two children, one of them with a child of its own, and a button.
const char* const PANEL_LAYOUT =
    R"~(<Panel Position="(0,0)" Scale="(1,1)" TextureName="Panel" ShowTex="true" Visible="false">)~"
    R"~(<Label Position="(0,0.5)" Scale="(0.5,0.2)" Visible="false"><Mark Position="(0,0)" Scale="(0.1,0.1)" Visible="false"/></Label>)~"
    R"~(<Icon Position="(0,-0.5)" Scale="(0.2,0.2)" TextureName="Btn" ShowTex="true" Visible="false"/></Panel>)~"
    R"~(<Button Position="(0.5,0.5)" Scale="(0.2,0.2)" TextureName="Btn" ShowTex="true" Visible="true"/>)~";

class CutsceneActions : public UITest::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // The counter is reset before SetClock and Update, so the first Frame measures only its own
    // step and not time left over from an earlier test.
    fakeTicks = 0;
    EngineManagers::TimeManager::Instance().SetClock(FakeCounter, 1000000);
    EngineManagers::TimeManager::Instance().Update();
    WriteLayout("Panel", UITest::Layout(PANEL_LAYOUT));
    CutsceneHooks& hooks = GetCutsceneHooks();
    // Clears every hook left by an earlier test before installing this fixture's, so a hook not
    // set here stays empty.
    hooks = {};
    hooks.resolveTarget = [this](const std::string& text) { return Named(text); };
    // An empty name maps to NONE_OBJECT; this is what the empty-name SelectCharacter case relies
    // on to clear the selection.
    hooks.findObject = [this](const std::string& text) { return text.empty() ? NONE_OBJECT : Named(text); };
    hooks.levelCamera = [this] { return Named("_MAINCAM_"); };
    hooks.goToStage = [this](const std::string& stage) { calls.push_back("GoToStage " + stage); };
    hooks.hasCutscene = [this](const std::string& name) { return loaded.count(name) != 0; };
    // Records "Play <name>" with " keep" and " endless" appended per flag; when finishOwnOnPlay is
    // set it also stops this cutscene, as a play that replaces the running list would.
    hooks.playCutscene = [this](const std::string& name, bool keepOthers, bool endless) {
      calls.push_back("Play " + name + (keepOthers ? " keep" : "") + (endless ? " endless" : ""));
      if (finishOwnOnPlay) cutscene->running = false;
      return true;
    };
    hooks.stopCutscene = [this](const std::string& name) {
      calls.push_back("Stop " + name);
      return true;
    };
    // Stores the handle so tests can compare the selection, and records whether a pan was asked
    // for.
    hooks.updateCharacterBar = [this](ObjectHandle character, bool pan) {
      selected = character;
      calls.push_back(pan ? "Select pan" : "Select");
    };
    cutscene = std::make_unique<Cutscene>("Test");
    cutscene->running = true;
  }
  void TearDown() override {
    // Ends any capture a failing test left open before the hooks are cleared.
    Printed();
    // The hooks capture this, so they are emptied before the fixture is torn down.
    GetCutsceneHooks() = {};
    UIFixture::TearDown();
  }

  // Unknown names resolve to NONE_OBJECT, which is how the missing-target cases fail.
  ObjectHandle Named(const std::string& text) {
    auto found = objects.find(text);
    return found == objects.end() ? NONE_OBJECT : found->second;
  }
  // An object of its own name with a Transform_C at (x, y).
  GameObject& MakeObject(const std::string& name, float x = 0.0f, float y = 0.0f) {
    ListIfChanged();
    // Created with false and initialised below, after the Transform_C is added, so Initialise sees
    // the component.
    GameObject& object = *system.GetObject(system.CreateObject(false, name, "Thing", ""));
    // std::to_string writes a float as, for example, 4.000000, which is still a valid JSON number.
    object.AddObjectComponent("Transform_C", R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) +
                                                 R"(, "Y": )" + std::to_string(y) + R"(}})");
    object.Initialise();
    objects[name] = object.handle;
    return object;
  }
  GameObject& MakePanel(const std::string& name, bool initialise = true) {
    GameObject& object = MakeUIObject(R"({"_uiFile": "Panel"})", initialise);
    // The name is set after creation and the handle recorded, so targets like "Menu:Label" resolve
    // through the hooks.
    object.name = name;
    objects[name] = object.handle;
    return object;
  }

  NodePtr Build(const CutsceneStep& step) {
    NodePtr node = BuildCutsceneAction(step);
    // EXPECT rather than ASSERT, so a type the table cannot build is reported with its name while
    // the test goes on.
    EXPECT_NE(node, nullptr) << step.type;
    return node;
  }
  // One frame of `seconds` on the real clock, then one run of the node as a parent runs it.
  NodeStatus Frame(TreeNode_Base& node, double seconds = 0.25) {
    // 0.25 seconds adds 250000 ticks; Update then makes that the frame time before the node runs
    // with the cutscene as its context.
    fakeTicks += static_cast<std::int64_t>(seconds * 1000000.0);
    EngineManagers::TimeManager::Instance().Update();
    return RunChild(node, cutscene.get());
  }
  Statuses Frames(TreeNode_Base& node, int count, double seconds = 0.25) {
    Statuses statuses;
    for (int i = 0; i < count; ++i) statuses.push_back(Frame(node, seconds));
    return statuses;
  }
  // Standard output from here is kept for Printed().
  void Capture() {
    // A second Capture ends the first and discards what it collected, so only one capture is open
    // at a time.
    if (capturing) Printed();
    CollectLines();
    capturing = true;
  }
  // What was printed since Capture().
  std::string Printed() {
    // Answers empty when nothing is being captured, so TearDown can call it unconditionally.
    if (!capturing) return {};
    capturing = false;
    return CollectedLines();
  }

  std::map<std::string, ObjectHandle> objects;
  std::set<std::string> loaded;
  std::vector<std::string> calls;
  // A marker value that no hook writes; a case that leaves it untouched shows the selection hook
  // was never called.
  ObjectHandle selected{7, 7};
  // When set, the playCutscene hook stops this cutscene, so a play step can see its own cutscene
  // ending.
  bool finishOwnOnPlay = false;
  std::unique_ptr<Cutscene> cutscene;
  bool capturing = false;
};

TEST_F(CutsceneActions, EveryStepTypeBuildsItsActionThroughTheTable) {
  struct Case {
    const char* type;
    bool (*is)(const TreeNode_Base&);
  };
  const Case cases[] = {
      {"Wait", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_WaitAction_Base*>(&n) != nullptr; }},
      {"MoveTo", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_MoveToAction_Base*>(&n) != nullptr; }},
      {"Show", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_ShowAction_Base*>(&n) != nullptr; }},
      {"Hide", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_HideAction_Base*>(&n) != nullptr; }},
      {"Fade", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_FadeAction_Base*>(&n) != nullptr; }},
      {"Tint", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_TintAction_Base*>(&n) != nullptr; }},
      {"BeginAnimation",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_BeginAnimationAction_Base*>(&n) != nullptr; }},
      {"StopAnimation",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_StopAnimationAction_Base*>(&n) != nullptr; }},
      {"PlayAnimation",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_PlayAnimationAction_Base*>(&n) != nullptr; }},
      {"PlaySound",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_PlaySoundAction_Base*>(&n) != nullptr; }},
      {"ChangeImage",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_ChangeImageAction_Base*>(&n) != nullptr; }},
      {"SetText", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_SetTextAction_Base*>(&n) != nullptr; }},
      {"MoveToObject",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_MoveToObject_Base*>(&n) != nullptr; }},
      {"WaitForCutsceneAdvance",
       [](const TreeNode_Base& n) {
         return dynamic_cast<const CutsceneTree_WaitForCutsceneAdvanceAction_Base*>(&n) != nullptr;
       }},
      {"CallUIFunction",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_CallUIFunction_Base*>(&n) != nullptr; }},
      {"GoToStage", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_GoToStage_Base*>(&n) != nullptr; }},
      {"Stop", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_StopCutscene_Base*>(&n) != nullptr; }},
      {"Zoom", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_Zoom_Base*>(&n) != nullptr; }},
      {"StopIfConfigIsValue",
       [](const TreeNode_Base& n) {
         // Both config step types build the same class and differ only in negate.
         auto* a = dynamic_cast<const CutsceneTree_StopIfConfigIsValue*>(&n);
         return a != nullptr && !a->negate;
       }},
      {"StopIfConfigIsNotValue",
       [](const TreeNode_Base& n) {
         auto* a = dynamic_cast<const CutsceneTree_StopIfConfigIsValue*>(&n);
         return a != nullptr && a->negate;
       }},
      {"SelectCharacter",
       [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_SelectCharacter*>(&n) != nullptr; }},
      {"Scale", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_ScaleAction_Base*>(&n) != nullptr; }},
      {"Rotate", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_RotateAction_Base*>(&n) != nullptr; }},
      {"Play", [](const TreeNode_Base& n) { return dynamic_cast<const CutsceneTree_PlayCutscene_Base*>(&n) != nullptr; }},
  };
  // The table must hold one case per registered action type, so a new type added to the table
  // without a case here fails the test.
  ASSERT_EQ(std::size(cases), ActionTypes().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    NodePtr node = Build(Step(c.type));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(c.is(*node));
    // A freshly built action has not been entered.
    EXPECT_EQ(node->status, NodeStatus::Fresh);
  }
}

TEST_F(CutsceneActions, TimedActionsAdvanceByTheRealFrameTimeAndEndExactlyOnTheirTarget) {
  GameObject& mover = MakeObject("Mover", 0.0f, 0.0f);
  CutsceneStep moveStep = Step("MoveTo", "Mover");
  moveStep.pair = {4.0f, -8.0f};
  moveStep.time = 1.0f;
  NodePtr move = Build(moveStep);
  auto& position = mover.GetComponent<Transform_C>()->_position;
  // The time scale does not reach cutscenes.
  EngineManagers::TimeManager::Instance().timeScale = 0.0;
  std::vector<L_Math::Vector2D> seen;
  Statuses statuses;
  for (int i = 0; i < 4; ++i) {
    statuses.push_back(Frame(*move));
    seen.push_back(position);
  }
  // TimeManager is shared, so the scale is put back before any assertion can end the test.
  EngineManagers::TimeManager::Instance().timeScale = 1.0;
  EXPECT_EQ(statuses, (Statuses{RUNNING, RUNNING, RUNNING, SUCCESS}));
  // From (0,0) to (4,-8) over one second in quarter-second frames gives a quarter of the way per
  // frame, and the fourth frame lands exactly on (4,-8) and succeeds.
  EXPECT_EQ(seen, (std::vector<L_Math::Vector2D>{{1.0f, -2.0f}, {2.0f, -4.0f}, {3.0f, -6.0f}, {4.0f, -8.0f}}));

  GameObject& panel = MakePanel("Menu");
  CutsceneStep textStep = Step("SetText", "Menu:Label", true);
  textStep.text = "Hello";
  textStep.time = 1.0f;
  NodePtr text = Build(textStep);
  std::vector<std::string> texts;
  statuses.clear();
  for (int i = 0; i < 4; ++i) {
    statuses.push_back(Frame(*text));
    texts.push_back(Element(UIOf(panel), "Label").text);
  }
  EXPECT_EQ(statuses, (Statuses{RUNNING, RUNNING, RUNNING, SUCCESS}));
  // Five letters over one second: at 0.25 s 5 times 0.25 is 1.25, giving "H"; at 0.5 s 2.5 gives
  // "He"; at 0.75 s 3.75 gives "Hel"; the last frame shows all five.
  EXPECT_EQ(texts, (std::vector<std::string>{"H", "He", "Hel", "Hello"}));
}

TEST_F(CutsceneActions, AWaitAnswersRunningUntilItsTimeIsReachedAndSucceedsOnTheNextTick) {
  struct Case {
    float time;
    Statuses expected;
  };
  // With 0.5 s and quarter frames, time counted before the ticks is 0, 0.25, 0.5, so only the
  // third succeeds; 0.6 needs a fourth, and 0 succeeds at once.
  const Case cases[] = {{0.5f, {RUNNING, RUNNING, SUCCESS}}, {0.0f, {SUCCESS}}, {0.6f, {RUNNING, RUNNING, RUNNING, SUCCESS}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    CutsceneStep step = Step("Wait");
    step.time = c.time;
    NodePtr wait = Build(step);
    EXPECT_EQ(Frames(*wait, static_cast<int>(c.expected.size())), c.expected);
  }
}

TEST_F(CutsceneActions, WhileFinishingEarlyTimedStepsJumpToTheirEndAndWaitsEnd) {
  GameObject& panel = MakePanel("Menu");
  UI_Elem& label = Element(UIOf(panel), "Label");
  MakeObject("Mover");
  CutsceneStep wait = Step("Wait");
  wait.time = 5.0f;
  CutsceneStep move = Step("MoveTo", "Mover");
  move.pair = {9.0f, 9.0f};
  move.time = 5.0f;
  CutsceneStep fade = Step("Fade", "Menu:Label", true);
  fade.alpha = 0.25f;
  fade.time = 5.0f;
  CutsceneStep text = Step("SetText", "Menu:Label", true);
  text.text = "Done";
  text.time = 5.0f;
  for (const CutsceneStep& step : {wait, move, fade, text, Step("WaitForCutsceneAdvance")}) {
    SCOPED_TRACE(step.type);
    NodePtr node = Build(step);
    // The first tick runs, then the runner finishes the cutscene.
    EXPECT_EQ(Frame(*node), RUNNING);
    cutscene->running = false;
    EXPECT_EQ(Frame(*node), SUCCESS);
    cutscene->running = true;
  }
  // Each timed step jumped to its end state when finished early: the target position, alpha 0.25
  // and the whole text.
  EXPECT_EQ(system.GetObject(Named("Mover"))->GetComponent<Transform_C>()->_position, (L_Math::Vector2D{9.0f, 9.0f}));
  EXPECT_FLOAT_EQ(label.colour[3], 0.25f);
  EXPECT_EQ(label.text, "Done");
}

TEST_F(CutsceneActions, FinishingEarlyShowsButNeitherSwitchesTheStageNorAppliesWhatFollowsIt) {
  GameObject& panel = MakePanel("Menu");
  // The icon is made visible first, so a Hide that runs would show.
  Element(UIOf(panel), "Icon").Show(false);
  TreeSequence sequence;
  CutsceneStep wait = Step("Wait");
  wait.time = 5.0f;
  CutsceneStep stage = Step("GoToStage");
  stage.stage = "Stage_StageSelect";
  sequence.AddChild(Build(wait));
  sequence.AddChild(Build(Step("Show", "Menu:Label", true)));
  sequence.AddChild(Build(stage));
  sequence.AddChild(Build(Step("Hide", "Menu:Icon", true)));
  EXPECT_EQ(Frame(sequence), RUNNING);
  // What the runner's finish does: one tick with the running flag off, then the abort.
  cutscene->running = false;
  // Finishing while the wait runs makes the sequence answer Aborted; AbortChild then applies the
  // later steps, stopping at the stage switch.
  EXPECT_EQ(Frame(sequence), ABORTED);
  AbortChild(sequence, nullptr);
  EXPECT_TRUE(Element(UIOf(panel), "Label").visible) << "the Show happens";
  EXPECT_TRUE(Element(UIOf(panel), "Icon").visible) << "the Hide after the stage switch is not applied";
  EXPECT_TRUE(calls.empty()) << "the stage does not change";

  // Run normally, the switch is asked for when the step ends.
  cutscene->running = true;
  // Six seconds is past the five-second wait, yet this frame still answers Running; the next frame
  // runs the rest of the sequence through to Success.
  EXPECT_EQ(Frame(sequence, 6.0), RUNNING);
  EXPECT_EQ(Frame(sequence), SUCCESS);
  EXPECT_EQ(calls, (std::vector<std::string>{"GoToStage Stage_StageSelect"}));
  EXPECT_FALSE(Element(UIOf(panel), "Icon").visible);
}

TEST_F(CutsceneActions, ShowAndHideWorkOnAWholeObjectOrOnOneElementWithItsDescendants) {
  GameObject& panel = MakePanel("Menu");
  UI_C& ui = UIOf(panel);
  auto* renderer = panel.GetComponent<Renderer_C>();
  // The renderer layer and the interface are hidden first, so each Show below is seen to change
  // them.
  renderer->HideLayer("Default");
  ui.HideUI();

  NodePtr showElement = Build(Step("Show", "Menu:Label", true));
  EXPECT_EQ(Frame(*showElement), SUCCESS);
  EXPECT_TRUE(Element(ui, "Label").visible);
  EXPECT_TRUE(Element(ui, "Mark").visible);
  // An element show reaches Label and its child Mark but neither the parent Panel, the sibling
  // Icon nor the interface layer.
  EXPECT_FALSE(Element(ui, "Panel").visible) << "only the element and its descendants";
  EXPECT_FALSE(Element(ui, "Icon").visible);
  EXPECT_FALSE(ui.IsLayerVisible());

  // Without the element flag the whole object is shown: its renderer layer "Default" and the
  // interface layer.
  NodePtr showObject = Build(Step("Show", "Menu"));
  EXPECT_EQ(Frame(*showObject), SUCCESS);
  EXPECT_TRUE(renderer->IsLayerVisible("Default"));
  EXPECT_TRUE(ui.IsLayerVisible());

  NodePtr hideObject = Build(Step("Hide", "Menu"));
  EXPECT_EQ(Frame(*hideObject), SUCCESS);
  EXPECT_FALSE(renderer->IsLayerVisible("Default"));
  EXPECT_FALSE(ui.IsLayerVisible());
  NodePtr hideElement = Build(Step("Hide", "Menu:Label", true));
  EXPECT_EQ(Frame(*hideElement), SUCCESS);
  EXPECT_FALSE(Element(ui, "Mark").visible);
}

TEST_F(CutsceneActions, FadingAnObjectWithAnInterfaceFadesItsLayerAndEveryElement) {
  GameObject& panel = MakePanel("Menu");
  // Starts the layer at full alpha so the halfway value can be checked.
  panel.GetComponent<Renderer_C>()->SetLayerColour(1.0f, 1.0f, 1.0f, 1.0f, "Default");
  CutsceneStep step = Step("Fade", "Menu");
  step.alpha = 0.0f;
  step.time = 0.5f;
  NodePtr fade = Build(step);
  EXPECT_EQ(Frame(*fade), RUNNING);
  // Alpha 1 to 0 over 0.5 s: one quarter-second frame is halfway, so the layer alpha is 0.5.
  EXPECT_FLOAT_EQ((*panel.GetComponent<Renderer_C>()->GetLayerColor("Default"))[3], 0.5f);
  EXPECT_EQ(Frame(*fade), SUCCESS);
  EXPECT_FLOAT_EQ((*panel.GetComponent<Renderer_C>()->GetLayerColor("Default"))[3], 0.0f);
  // An object-wide fade also reaches every interface element, the top-level Button included.
  for (const char* name : {"Panel", "Label", "Mark", "Icon", "Button"}) {
    SCOPED_TRACE(name);
    EXPECT_FLOAT_EQ(Element(UIOf(panel), name).colour[3], 0.0f);
  }

  // An element fades alone unless its children are asked for.
  for (const bool children : {false, true}) {
    SCOPED_TRACE(children);
    CutsceneStep one = Step("Fade", "Menu:Label", true);
    one.alpha = 1.0f;
    one.affectChildren = children;
    NodePtr node = Build(one);
    EXPECT_EQ(Frame(*node), SUCCESS);
    EXPECT_FLOAT_EQ(Element(UIOf(panel), "Label").colour[3], 1.0f);
    // Label goes to 1 on its first frame; Mark keeps the 0 from the object fade unless
    // affectChildren is set.
    EXPECT_FLOAT_EQ(Element(UIOf(panel), "Mark").colour[3], children ? 1.0f : 0.0f);
  }
}

TEST_F(CutsceneActions, TintScaleAndRotateInterpolateFromWhereTheTargetStood) {
  GameObject& panel = MakePanel("Menu");
  UI_Elem& icon = Element(UIOf(panel), "Icon");
  icon.SetColour(0.0f, 0.0f, 0.0f, 1.0f, false);
  CutsceneStep tint = Step("Tint", "Menu:Icon", true);
  tint.colour = {1.0f, 0.5f, 0.0f, 0.0f};
  tint.time = 1.0f;
  NodePtr tintNode = Build(tint);
  // Black to (1, 0.5, 0, 0) over one second in half-second frames: Running, then Success with the
  // colour exactly on target.
  EXPECT_EQ(Frames(*tintNode, 2, 0.5), (Statuses{RUNNING, SUCCESS}));
  EXPECT_EQ(icon.colour, (std::array<float, 4>{1.0f, 0.5f, 0.0f, 0.0f}));

  GameObject& thing = MakeObject("Thing");
  auto* transform = thing.GetComponent<Transform_C>();
  transform->_scale = {2.0f, 2.0f};
  transform->_rotation = 30.0f;
  CutsceneStep scale = Step("Scale", "Thing");
  scale.pair = {4.0f, 0.0f};
  scale.time = 1.0f;
  NodePtr scaleNode = Build(scale);
  EXPECT_EQ(Frame(*scaleNode, 0.5), RUNNING);
  // Scale starts from the current (2,2): halfway to (4,0) is (3,1).
  EXPECT_EQ(transform->_scale, (L_Math::Vector2D{3.0f, 1.0f}));

  CutsceneStep fromCurrent = Step("Rotate", "Thing");
  fromCurrent.rotation = 90.0f;
  fromCurrent.time = 1.0f;
  NodePtr rotateNode = Build(fromCurrent);
  EXPECT_EQ(Frame(*rotateNode, 0.5), RUNNING);
  // Starting from the current 30 degrees, halfway to 90 is 60.
  EXPECT_FLOAT_EQ(transform->_rotation, 60.0f);

  CutsceneStep fromGiven = fromCurrent;
  fromGiven.rotation = 180.0f;
  fromGiven.startRotation = 90.0f;
  fromGiven.startFromCurrent = false;
  NodePtr given = Build(fromGiven);
  EXPECT_EQ(Frame(*given, 0.5), RUNNING);
  // With a given start the current 60 is ignored: halfway from 90 to 180 is 135.
  EXPECT_FLOAT_EQ(transform->_rotation, 135.0f);

  // An element's transform follows at once.
  CutsceneStep turn = Step("Rotate", "Menu:Icon", true);
  turn.rotation = 45.0f;
  NodePtr turnNode = Build(turn);
  EXPECT_EQ(Frame(*turnNode), SUCCESS);
  // With no time set the turn ends on its first frame, and the world rotation is already updated
  // on that same frame.
  EXPECT_FLOAT_EQ(icon.localRotation, 45.0f);
  EXPECT_FLOAT_EQ(icon.worldRotation, 45.0f);
}

TEST_F(CutsceneActions, ATargetMissingOrGoneOrLackingWhatTheActionWritesFails) {
  GameObject& panel = MakePanel("Menu");
  MakeObject("Bare");
  // An object with a renderer but no transform.
  ListIfChanged();
  GameObject& flat = *system.GetObject(system.CreateObject(true, "Flat", "Thing", ""));
  flat.AddComponent<Renderer_C>();
  objects["Flat"] = flat.handle;
  (void)panel;

  struct Case {
    const char* what;
    CutsceneStep step;
  };
  CutsceneStep moveFlat = Step("MoveTo", "Flat");
  CutsceneStep animate = Step("BeginAnimation", "Bare");
  animate.animation = "Spin";
  CutsceneStep sound = Step("PlaySound");
  sound.sound = "NoSuchSound";
  const Case cases[] = {
      {"no object of that name", Step("Show", "Nobody")},
      {"no target at all", Step("Hide")},
      {"no element of that name", Step("Show", "Menu:Nothing", true)},
      {"element form on an object without an interface", Step("Show", "Bare:Label", true)},
      {"a keyword without a level", Step("Show", "_MAINUI_")},
      {"moving an object without a transform", moveFlat},
      {"fading an object without a renderer", Step("Fade", "Bare")},
      {"showing an object without a renderer", Step("Show", "Bare")},
      {"animating an object without animations", animate},
      {"stopping the animation of an object without animations", Step("StopAnimation", "Bare")},
      {"a sound that is not there", sound},
      {"zooming without a level camera", Step("Zoom")},
      {"calling the interface of an object without one", Step("CallUIFunction", "Bare:Bare", true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodePtr node = Build(c.step);
    // Every case fails on its first frame rather than answering Running.
    EXPECT_EQ(Frame(*node), FAILURE);
  }
}

TEST_F(CutsceneActions, ATargetDestroyedAfterTheActionWasEnteredFailsItsNextTick) {
  // Each round creates a new Mover and Menu, and the map is overwritten with the new handles.
  for (const bool element : {false, true}) {
    SCOPED_TRACE(element);
    MakeObject("Mover");
    MakePanel("Menu");
    CutsceneStep step = element ? Step("Fade", "Menu:Icon", true) : Step("MoveTo", "Mover");
    step.time = 1.0f;
    NodePtr node = Build(step);
    // A one-second step answers Running on its first frame, so the release below happens after the
    // action was entered.
    EXPECT_EQ(Frame(*node), RUNNING);
    system.GetObject(Named(element ? "Menu" : "Mover"))->Release();
    EXPECT_EQ(Frame(*node), FAILURE);
  }
}

TEST_F(CutsceneActions, ChangeImageTakesTheSheetsImageElseAPictureFileElseFails) {
  // Only the file's presence matters; its contents are never read as an image.
  WriteFile("Textures/Pictures/Poster.png", "named, never decoded");
  GameObject& panel = MakePanel("Menu");
  UI_Elem& icon = Element(UIOf(panel), "Icon");
  struct Case {
    const char* image;
    NodeStatus expected;
    const char* imageName;
    bool external;
  };
  // The sheet image is used with the external flag off; a picture file is found only when the
  // sheet has no such image and sets the flag; neither gives Failure.
  const Case cases[] = {{"Btn_Hover", SUCCESS, "Btn_Hover", false},
                        {"Poster", SUCCESS, "Poster", true},
                        {"Nowhere", FAILURE, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    CutsceneStep step = Step("ChangeImage", "Menu:Icon", true);
    step.image = c.image;
    NodePtr node = Build(step);
    EXPECT_EQ(Frame(*node), c.expected);
    EXPECT_EQ(icon.GetImageName(), c.imageName);
    EXPECT_EQ(icon.externalImage, c.external);
  }
}

TEST_F(CutsceneActions, AnimationsStartStopAndAreWaitedFor) {
  GameObject& panel = MakePanel("Menu");
  UI_Elem& icon = Element(UIOf(panel), "Icon");
  CutsceneStep play = Step("PlayAnimation", "Menu:Icon", true);
  play.animation = "Spin";
  play.frameTime = 0.1f;
  NodePtr playNode = Build(play);
  EXPECT_EQ(Frame(*playNode), RUNNING);
  EXPECT_TRUE(icon.IsAnimationPlaying("Spin"));
  // Even a cutscene being finished waits for it.
  cutscene->running = false;
  // Unlike the timed steps, a playing animation keeps the step Running even while the cutscene is
  // being finished.
  EXPECT_EQ(Frame(*playNode), RUNNING);
  cutscene->running = true;
  NodePtr stop = Build(Step("StopAnimation", "Menu:Icon", true));
  EXPECT_EQ(Frame(*stop), SUCCESS);
  // The stopped animation leaves the list at the interface's next animation update.
  UIOf(panel).UpdateAnimations(0.01f);
  EXPECT_EQ(Frame(*playNode), SUCCESS);

  GameObject& thing = MakeObject("Thing");
  thing.AddObjectComponent("Animation_C", "{}");
  AnimData* current = thing.GetComponent<Animation_C>()->GetCurrentAnimation("Default");
  ASSERT_NE(current, nullptr);
  // Forces the default animation mid-play so the stop is seen to reset playing, frame and time.
  current->playing = true;
  current->frame = 2;
  current->time = 0.05f;
  NodePtr stopObject = Build(Step("StopAnimation", "Thing"));
  EXPECT_EQ(Frame(*stopObject), SUCCESS);
  EXPECT_FALSE(current->playing);
  EXPECT_EQ(current->frame, 0);
  EXPECT_FLOAT_EQ(current->time, 0.0f);
  CutsceneStep begin = Step("BeginAnimation", "Thing");
  begin.animation = "NotInTheSet";
  NodePtr beginObject = Build(begin);
  // BeginAnimation on an object with an Animation_C succeeds even for an animation name not in its
  // set.
  EXPECT_EQ(Frame(*beginObject), SUCCESS) << "whatever the start answers";
}

TEST_F(CutsceneActions, PlaySoundPlaysTheFileThroughTheFirstObjectWithAnAudioComponent) {
  WriteFile("Sounds/Chime.ogg", "sound");
  GameObject& speaker = MakeObject("Speaker");
  CutsceneStep step = Step("PlaySound");
  step.sound = "Chime";
  step.volume = 0.4f;
  NodePtr play = Build(step);
  // The same node is ticked again after the component is added, so the search for a speaker
  // happens on each tick and not only when the node is built.
  EXPECT_EQ(Frame(*play), FAILURE) << "no object can play it";
  speaker.AddComponent<Audio_C>();
  EXPECT_EQ(Frame(*play), SUCCESS);
  const auto& sounds = speaker.GetComponent<Audio_C>()->sounds;
  ASSERT_EQ(sounds.size(), 1u);
  // The sound name is turned into a path ending in "Chime.ogg", and the step's volume is passed
  // through.
  EXPECT_NE(sounds[0].path.find("Chime.ogg"), std::string::npos);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
}

TEST_F(CutsceneActions, CallUIFunctionRunsTheScriptOnTheElementAndFailsWithIt) {
  GameObject& panel = MakePanel("Menu");
  struct Case {
    const char* target;
    const char* command;
    NodeStatus expected;
  };
  const Case cases[] = {{"Menu:Icon", "Hide", SUCCESS}, {"Menu:Icon", "NoSuchCommand", FAILURE},
                        {"Menu", "Show", FAILURE}};
  Element(UIOf(panel), "Icon").Show(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CutsceneStep step = Step("CallUIFunction", c.target, true);
    step.command = c.command;
    NodePtr node = Build(step);
    EXPECT_EQ(Frame(*node), c.expected);
  }
  // The successful Hide in the first case left the icon hidden.
  EXPECT_FALSE(Element(UIOf(panel), "Icon").visible);
}

TEST_F(CutsceneActions, TheFlowActionsAskTheHooksAndRefuseTheirOwnCutscene) {
  loaded = {"Test", "Other"};
  struct Case {
    const char* what;
    CutsceneStep step;
    NodeStatus expected;
    std::vector<std::string> calls;
    const char* printed;
  };
  CutsceneStep playOther = Step("Play");
  playOther.cutscene = "Other";
  CutsceneStep playOnce = playOther;
  playOnce.singleRun = true;
  // The hook records keepOthers as the opposite of stopAll and endless as the opposite of
  // singleRun, so the default step prints "Play Other endless" and this one "Play Other keep".
  playOnce.stopAll = false;
  CutsceneStep playOwn = playOther;
  playOwn.cutscene = "Test";
  CutsceneStep playUnknown = playOther;
  playUnknown.cutscene = "Unknown";
  CutsceneStep stopOther = Step("Stop");
  stopOther.cutscene = "Other";
  CutsceneStep stopOwn = stopOther;
  stopOwn.cutscene = "Test";
  CutsceneStep stopUnknown = stopOther;
  stopUnknown.cutscene = "Unknown";
  const Case cases[] = {
      {"play another, endless, replacing", playOther, SUCCESS, {"Play Other endless"}, ""},
      {"play another once, keeping the others", playOnce, SUCCESS, {"Play Other keep"}, ""},
      {"play its own", playOwn, FAILURE, {}, "BAD BOY \n"},
      {"play one not loaded", playUnknown, FAILURE, {}, ""},
      {"stop another", stopOther, SUCCESS, {"Stop Other"}, ""},
      {"stop its own", stopOwn, FAILURE, {}, ""},
      {"stop one not loaded", stopUnknown, FAILURE, {}, ""},
      {"stop without a name", Step("Stop"), FAILURE, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    NodePtr node = Build(c.step);
    Capture();
    // One millisecond is advanced so the frame time is not zero, then Tick is called directly
    // instead of through RunChild.
    fakeTicks += 1000;
    EngineManagers::TimeManager::Instance().Update();
    EXPECT_EQ(node->Tick(cutscene.get()), c.expected);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Printed(), c.printed);
  }

  // A play that replaces its own list finishes this very cutscene: the step answers Aborted.
  finishOwnOnPlay = true;
  NodePtr replacing = Build(playOther);
  EXPECT_EQ(Frame(*replacing), ABORTED);
}

TEST_F(CutsceneActions, StopIfConfigStopsOnTheValueOrOnItsAbsence) {
  TempFolder configFolder;
  const std::string path = (configFolder.path / "Config.xml").string();
  // The file holds CHEAT_MODE = true, so each case below compares against that value or against a
  // missing key.
  ASSERT_TRUE(WriteAttributeFile(path, {{"Config", {{"CHEAT_MODE", "true"}}}}));
  ASSERT_TRUE(EngineManagers::GlobalAttribManager::Instance().LoadFile(path));
  struct Case {
    const char* type;
    const char* key;
    const char* value;
    NodeStatus expected;
  };
  // The plain form fails, stopping the cutscene, only when the key holds the value; the negated
  // form fails when it does not, and a missing key counts as not holding it.
  const Case cases[] = {
      {"StopIfConfigIsValue", "CHEAT_MODE", "true", FAILURE},
      {"StopIfConfigIsValue", "CHEAT_MODE", "false", SUCCESS},
      {"StopIfConfigIsValue", "NO_SUCH_KEY", "true", SUCCESS},
      {"StopIfConfigIsNotValue", "CHEAT_MODE", "true", SUCCESS},
      {"StopIfConfigIsNotValue", "CHEAT_MODE", "false", FAILURE},
      {"StopIfConfigIsNotValue", "NO_SUCH_KEY", "true", FAILURE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.key + " " + c.value);
    CutsceneStep step = Step(c.type);
    step.configAttrib = c.key;
    step.value = c.value;
    step.negate = std::string(c.type) == "StopIfConfigIsNotValue";
    NodePtr node = Build(step);
    EXPECT_EQ(Frame(*node), c.expected);
  }
  // An empty file is loaded afterwards so CHEAT_MODE does not carry into other tests through the
  // global attributes.
  ASSERT_TRUE(WriteAttributeFile(path, {}));
  ASSERT_TRUE(EngineManagers::GlobalAttribManager::Instance().LoadFile(path));
}

TEST_F(CutsceneActions, SelectCharacterNeedsACharacterByNameAndAnEmptyNameClearsTheSelection) {
  GameObject& firey = MakeObject("Firey");
  firey.AddObjectComponent("Character_C", R"({"_charType": {"Enum": "CHARACTER_TYPE", "Index": 1, "Value": "FIREY"}})");
  MakeObject("Crate");
  struct Case {
    const char* name;
    NodeStatus expected;
    ObjectHandle selected;
  };
  // Crate exists but has no Character_C and Nobody does not exist; both fail without calling the
  // hook, while the empty name succeeds and selects NONE_OBJECT.
  const Case cases[] = {{"Firey", SUCCESS, firey.handle}, {"Crate", FAILURE, {7, 7}}, {"Nobody", FAILURE, {7, 7}},
                        {"", SUCCESS, NONE_OBJECT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset each case so a case that never reaches the hook still shows {7,7}.
    selected = ObjectHandle{7, 7};
    CutsceneStep step = Step("SelectCharacter");
    step.character = c.name;
    NodePtr node = Build(step);
    EXPECT_EQ(Frame(*node), c.expected);
    EXPECT_EQ(selected, c.selected);
  }
}

TEST_F(CutsceneActions, ZoomMovesTheLevelCamerasZoomAndRefusesAZoomThatIsNotAboveZero) {
  GameObject& camera = MakeObject("_MAINCAM_");
  camera.AddObjectComponent("Camera_C", R"({"_zoom": 2.0})");
  CutsceneStep step = Step("Zoom");
  step.zoom = 4.0f;
  step.time = 1.0f;
  NodePtr zoom = Build(step);
  // Zoom 2 to 4 over one second in half-second frames; the last frame leaves exactly 4.
  EXPECT_EQ(Frames(*zoom, 2, 0.5), (Statuses{RUNNING, SUCCESS}));
  EXPECT_FLOAT_EQ(camera.GetComponent<Camera_C>()->_zoom, 4.0f);

  step.zoom = 0.0f;
  NodePtr flat = Build(step);
  Capture();
  // A zoom of 0 still succeeds but leaves the camera's zoom alone and prints an error line naming
  // the cutscene and the step.
  EXPECT_EQ(Frame(*flat), SUCCESS);
  EXPECT_FLOAT_EQ(camera.GetComponent<Camera_C>()->_zoom, 4.0f);
  EXPECT_NE(Printed().find("ERROR: Test: \"Zoom\" step: zoom 0 is not above 0; the camera keeps its zoom\n"),
            std::string::npos);
}

TEST_F(CutsceneActions, MoveToObjectFollowsAWorldObjectOnScreenWhileTheCameraMoves) {
  GameObject& camera = MakeObject("_MAINCAM_");
  camera.AddObjectComponent("Camera_C", R"({"_zoom": 1.0})");
  auto& graphics = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  const int savedWidth = graphics.DesignWidth();
  const int savedHeight = graphics.DesignHeight();
  // The design size is shared, so it is saved above and restored at the end.
  graphics.SetDesignSize(1280, 720);
  MakeObject("Crate", 100.0f, 0.0f);
  GameObject& panel = MakePanel("Menu");
  UI_Elem& icon = Element(UIOf(panel), "Icon");
  icon.localPosition = {0.0f, 0.0f};
  icon.UpdateTransform();
  CutsceneStep step = Step("MoveToObject", "Menu:Icon", true);
  step.destination = "Crate";
  step.time = 1.0f;
  NodePtr follow = Build(step);
  auto* cameraComponent = camera.GetComponent<Camera_C>();
  EXPECT_EQ(Frame(*follow, 0.5), RUNNING);
  const L_Math::Vector2D firstGoal = cameraComponent->WorldToScreen(100.0f, 0.0f);
  // The icon starts at the origin, so after half the time its x is half the screen position of the
  // crate.
  EXPECT_FLOAT_EQ(icon.localPosition.x, firstGoal.x * 0.5f);
  camera.GetComponent<Transform_C>()->_position = {50.0f, 0.0f};
  // The camera moves between frames; the goal is taken again on each frame, so the icon ends
  // exactly on the new screen position.
  EXPECT_EQ(Frame(*follow, 0.5), SUCCESS);
  const L_Math::Vector2D secondGoal = cameraComponent->WorldToScreen(100.0f, 0.0f);
  EXPECT_NE(firstGoal.x, secondGoal.x);
  EXPECT_FLOAT_EQ(icon.localPosition.x, secondGoal.x);

  // A world object toward another moves in the world.
  GameObject& mover = MakeObject("Mover", 0.0f, 0.0f);
  CutsceneStep toCrate = Step("MoveToObject", "Mover");
  toCrate.destination = "Crate";
  NodePtr move = Build(toCrate);
  // Without a time the world move ends on its first frame, on the crate's position.
  EXPECT_EQ(Frame(*move), SUCCESS);
  EXPECT_EQ(mover.GetComponent<Transform_C>()->_position, (L_Math::Vector2D{100.0f, 0.0f}));
  CutsceneStep toNowhere = toCrate;
  toNowhere.destination = "Nowhere";
  NodePtr lost = Build(toNowhere);
  EXPECT_EQ(Frame(*lost), FAILURE);
  graphics.SetDesignSize(savedWidth, savedHeight);
}

TEST_F(CutsceneActions, TheAdvanceWaitHoldsUntilWaitForAdvanceIsCleared) {
  NodePtr wait = Build(Step("WaitForCutsceneAdvance"));
  EXPECT_EQ(Frames(*wait, 2), (Statuses{RUNNING, RUNNING}));
  // The step sets the cutscene's waitForAdvance flag and answers Running until something else
  // clears it.
  EXPECT_TRUE(cutscene->waitForAdvance);
  cutscene->waitForAdvance = false;
  EXPECT_EQ(Frame(*wait), SUCCESS);
}

TEST_F(CutsceneActions, EnterAndExitWriteTraceLinesNamedByTheCutscene) {
  CutsceneStep step = Step("Wait");
  step.time = 1.0f;
  NodePtr wait = Build(step);
  Capture();
  EXPECT_EQ(Frame(*wait), RUNNING);
  // Aborting with a null context gives no cutscene name, so the exit line has the generic prefix,
  // with a status of 3 printed.
  AbortChild(*wait, nullptr);
  // After the abort the step is entered again, which prints a second "Entered" line, and its time
  // counts from that new entry.
  EXPECT_EQ(Frame(*wait, 2.0), RUNNING);
  EXPECT_EQ(Frame(*wait), SUCCESS);
  EXPECT_EQ(Printed(),
            "Test:Entered Wait\n"
            "Some cutscene(Status: 3)Exitted Wait\n"
            "Test:Entered Wait\n"
            "Test:(Status: 0)Exitted Wait\n");
}

}  // namespace behavior_test
