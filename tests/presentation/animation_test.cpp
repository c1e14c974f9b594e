/*
 * Drives Animation_C with the fixture's sprite sheet and the animation file "Anim". Its Default
 * set holds Run, Jump, Missing and Rest, and its Face set holds Stand. Objects come from
 * MakeAnimated, and each UpdatePass runs AnimationManager's Update once. That pass advances the
 * current animation of each set, writes its frame into the render layer, switches the Trigger_C
 * areas, raises the end event and hands description texts to the hook that RecordDescription
 * fills. Tests cover building sets from the file, selection by name, saving and overriding the
 * file members, the whole-image Default fallback and trigger-list parsing.
 */
#include "presentation/animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/json_io.h"
#include "presentation/timed_destruction.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/presentation/presentation_fixture.h"
#include "world/trigger.h"

namespace PresentationTest {
namespace {

using ComponentManagers::AnimData;
using ComponentManagers::Animation_C;
using ComponentManagers::AnimationManager;
using ComponentManagers::AnimationSet;
using ComponentManagers::RenderLayer;
using ComponentManagers::Renderer_C;
using ComponentManagers::Trigger_C;
using EngineManagers::GameObject;
using L_Math::Vector2D;

// Four areas, all inactive.
const char* const FOUR_AREAS = R"({"_triggerAreas": {"Size": 4, "Elements": {
  "0": {"Layer": 0, "Area": {"Left": -1, "Top": 1, "Right": 1, "Bottom": -1}, "Active": false},
  "1": {"Layer": 0, "Area": {"Left": -1, "Top": 1, "Right": 1, "Bottom": -1}, "Active": false},
  "2": {"Layer": 0, "Area": {"Left": -1, "Top": 1, "Right": 1, "Bottom": -1}, "Active": false},
  "3": {"Layer": 0, "Area": {"Left": -1, "Top": 1, "Right": 1, "Bottom": -1}, "Active": false}}}})";

// What the description hook was last given, and how many calls it has had since the record was
// last reset to {}.
struct Handed {
  std::string title;
  std::string text;
  int calls = 0;
};
// A function-local static, so the free hook function and the fixture share one record; SetUp
// clears it before each test.
Handed& LastHanded() {
  static Handed handed;
  return handed;
}
// Installed as the manager's descriptionHook. The object is ignored; only the two texts and the
// call count are kept.
void RecordDescription(GameObject&, const std::string& title, const std::string& text) {
  Handed& handed = LastHanded();
  handed.title = title;
  handed.text = text;
  ++handed.calls;
}

class AnimationTest : public PresentationFixture {
 protected:
  // Missing names the frame key "Nope", under which the sheet has no frames. Rest reuses the Stand
  // frames with an empty trigger list. List runs after the writes, before any object loads the
  // files.
  void SetUp() override {
    PresentationFixture::SetUp();
    Write("SpriteSheets/SS_Test.xml", TEST_SHEET);
    Write("DescriptionText/RunText.txt", "Runner\nRuns fast.\nVery fast.\n");
    Write("DescriptionText/TitleOnly.txt", "Just a title\n");
    WriteAnimations("Anim", Set("Default", "Default",
                                Entry("Run", "LOOP", "", "0.1", "0,2", "RunText") +
                                    Entry("Jump", "CLAMP", "Jump", "0.05", "ALL", "TitleOnly") +
                                    Entry("Missing", "LOOP", "Nope", "0.1") + Entry("Rest", "RESET", "Stand", "0.1", "")) +
                                Set("Face", "Overlay", Entry("Stand", "LOOP", "", "0.2")));
    List();
    LastHanded() = {};
    // The hook is a manager-wide setting, so TearDown sets it back to null for later tests.
    AnimationManager::Get().descriptionHook = RecordDescription;
  }
  void TearDown() override {
    AnimationManager::Get().descriptionHook = nullptr;
    PresentationFixture::TearDown();
  }

  // Animation_C comes last in the list: after the renderer and, when a trigger description is
  // given, after the Trigger_C whose areas the animations switch.
  GameObject& MakeAnimated(const char* animation = R"({"_defaultAnimationFile": "Anim", "_defaultSpriteSheetFile": "SS_Test"})",
                           const char* triggers = nullptr) {
    if (triggers != nullptr) {
      return MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Trigger_C", triggers},
                         {"Animation_C", animation}});
    }
    return MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Animation_C", animation}});
  }
  // Dereferences FindLayer's result unchecked, so the object must have a layer named "Default".
  static RenderLayer& DefaultLayer(GameObject& object) {
    return *object.GetComponent<Renderer_C>()->FindLayer("Default");
  }
  void UpdatePass() { AnimationManager::Get().Update(); }
};

// An empty frame key looks frames up by the entry's own name. Run thus gets the Run frames, and
// Face's Stand gets the Stand frames.
TEST_F(AnimationTest, SetsAreBuiltFromTheFileAndTheSheetByTheFrameKey) {
  GameObject& object = MakeAnimated();
  Animation_C& animation = *object.GetComponent<Animation_C>();
  // Run, Jump, Rest and Stand are stored; Missing finds nothing under "Nope" and is dropped from
  // both the store and the set.
  ASSERT_EQ(animation.storedAnimations.size(), 4u) << "an entry without frames is left out";
  ASSERT_EQ(animation.sets.size(), 2u);
  AnimationSet& main = animation.sets.front();
  EXPECT_EQ(main.name, "Default");
  ASSERT_EQ(main.animations.size(), 3u);

  const AnimData& run = main.animations[0];
  EXPECT_EQ(run.frameCount, 3) << "Runner has no 0 and is not a frame of Run";
  EXPECT_EQ(run.frameOffsets, (std::vector<Vector2D>{{0, 0}, {0.25f, 0}, {0.5f, 0}})) << "frames in name order";
  EXPECT_EQ(run.frameSize, (Vector2D{0.25f, 0.25f}));
  EXPECT_FALSE(run.allTriggers);
  EXPECT_EQ(run.activeTriggers, (std::vector<std::int32_t>{0, 2}));
  // The first line of RunText becomes the title, and the remaining lines, newlines included,
  // become the text.
  EXPECT_EQ(run.descriptionTitle, "Runner");
  EXPECT_EQ(run.descriptionText, "Runs fast.\nVery fast.\n");
  EXPECT_EQ(main.animations[1].frameSize, (Vector2D{0.5f, 0.25f}));
  EXPECT_EQ(main.animations[1].type, ComponentManagers::ANIM_CLAMP);
  EXPECT_EQ(main.animations[2].frameSize, (Vector2D{0.25f, 0.5f}));

  const AnimationSet& face = animation.sets.back();
  EXPECT_EQ(face.name, "Face");
  EXPECT_EQ(face.renderTarget, "Overlay");
  // The renderer falls back to its first layer for "Overlay", so no layer was added.
  EXPECT_FALSE(object.GetComponent<Renderer_C>()->HasLayer("Overlay"));
}

TEST_F(AnimationTest, SelectionByNameStartsStoppedAnimationsOnly) {
  Animation_C& animation = *MakeAnimated().GetComponent<Animation_C>();
  AnimationSet& set = *animation.FindAnimationSet("Default");
  EXPECT_EQ(animation.FindAnimationSet(""), &set) << "an empty name gives the first set";
  EXPECT_EQ(animation.FindAnimationSet("Nope"), nullptr);
  EXPECT_EQ(animation.GetCurrentAnimation("Nope"), nullptr);
  // An unknown set name fails before any animation in a set is touched.
  EXPECT_FALSE(animation.Play("Run", "Nope"));

  ASSERT_TRUE(animation.Play("Rest", "Default"));
  // Moving Rest on by hand shows whether the second Play restarts it.
  set.animations[2].frame = 1;
  set.animations[2].time = 0.05f;
  EXPECT_TRUE(animation.Play("Rest", "Default"));
  EXPECT_EQ(set.animations[2].frame, 1) << "a playing animation is not rewound";

  // An unknown name: animation 0 becomes current and stopped; the one left keeps its state.
  EXPECT_FALSE(animation.Play("Fly", "Default"));
  EXPECT_EQ(set.current, 0);
  EXPECT_FALSE(set.animations[0].playing);
  EXPECT_EQ(set.animations[0].frame, 0);
  EXPECT_TRUE(set.animations[2].playing);
  EXPECT_EQ(set.animations[2].frame, 1);

  // Never stopped: selected again it goes on where it was; stopped: it restarts.
  EXPECT_TRUE(animation.Play("Rest", "Default"));
  EXPECT_EQ(set.animations[2].frame, 1);
  EXPECT_TRUE(animation.Play("Run", "Default"));
  EXPECT_TRUE(set.animations[0].playing);
  EXPECT_EQ(animation.GetCurrentAnimation("Default"), &set.animations[0]);

  // PlayFirst makes animation 0 current and starts it again, here from a stopped state.
  set.animations[0].playing = false;
  set.current = 1;
  EXPECT_TRUE(set.PlayFirst());
  EXPECT_EQ(set.current, 0);
  EXPECT_TRUE(set.animations[0].playing);
  // A set built directly has no animations, so both PlayFirst and Play report failure.
  AnimationSet empty(&animation, "Empty", "Default", {1, 1});
  EXPECT_FALSE(empty.PlayFirst());
  EXPECT_FALSE(empty.Play("Run"));
}

TEST_F(AnimationTest, TheCurrentAnimationSwitchesTheTriggerAreas) {
  GameObject& object = MakeAnimated(R"({"_defaultAnimationFile": "Anim", "_defaultSpriteSheetFile": "SS_Test"})",
                                    FOUR_AREAS);
  Animation_C& animation = *object.GetComponent<Animation_C>();
  std::vector<L_Collision::Trigger>& areas = object.GetComponent<Trigger_C>()->_triggerAreas;
  const auto flags = [&] {
    std::vector<bool> active;
    for (const L_Collision::Trigger& area : areas) active.push_back(area.active);
    return active;
  };
  // Init updated every set: Run ("0,2") is current in "Default", Stand ("ALL") in "Face".
  animation.sets.pop_back();
  // Dropping Face leaves Default alone to write the areas, so the flags seen come from Default's
  // current animation.
  animation.Play("Run", "Default");
  // All areas are switched on first, so the off flags at 1 and 3 show Run's list "0,2" switching
  // the unlisted areas off.
  for (L_Collision::Trigger& area : areas) area.active = true;
  UpdatePass();
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, false}));
  animation.Play("Jump", "Default");
  UpdatePass();
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, true})) << "ALL";
  // Area 1 is switched off by hand and stays off under Rest's empty list, while the others stay
  // on.
  areas[1].active = false;
  animation.Play("Rest", "Default");
  UpdatePass();
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, true})) << "an empty list leaves the flags";
}

TEST_F(AnimationTest, TheLayerShowsTheCurrentFrameAndTheEndIsAnnounced) {
  GameObject& object = MakeAnimated();
  Animation_C& animation = *object.GetComponent<Animation_C>();
  // Face's Overlay target falls back to the renderer's first layer, so Face is removed to leave
  // the Default layer to Jump alone.
  animation.RemoveAnimationSet("Face");
  ASSERT_TRUE(animation.Play("Jump", "Default"));
  int ended = 0;
  // Counts only the end event; the signal passes the connected pointer back as self.
  const auto count = [](void* self, const std::string& text, std::intptr_t) {
    if (text == "Animation_C:AnimationEnded") ++*static_cast<int*>(self);
  };
  object.eventSignal.Connect(1.0f, &ended, count);

  // Jump: two frames of 0.05 s, CLAMP. 0.016 s per update: the step comes in the fifth update.
  for (int update = 1; update <= 4; ++update) UpdatePass();
  // Updates 1 to 4 only add time: 0.016, 0.032, 0.048, then 0.064. The first Jump frame is still
  // shown.
  EXPECT_EQ(DefaultLayer(object).sprite.uvOffset, (Vector2D{0, 0.25f}));
  EXPECT_EQ(DefaultLayer(object).sprite.uvSize, (Vector2D{0.5f, 0.25f}));
  EXPECT_EQ(ended, 0);
  // The fifth update finds 0.064 at or above 0.05 and steps to the last frame. As Jump is CLAMP,
  // it then stops and raises the end event.
  UpdatePass();
  EXPECT_EQ(DefaultLayer(object).sprite.uvOffset, (Vector2D{0.5f, 0.25f})) << "written in the update that stops";
  EXPECT_EQ(ended, 1);
  for (int update = 0; update < 5; ++update) UpdatePass();
  EXPECT_EQ(ended, 1) << "a stopped animation is not visited";

  // Shutdown puts the layer back to the whole image and drops every set.
  animation.Shutdown();
  EXPECT_EQ(DefaultLayer(object).sprite.uvOffset, (Vector2D{0, 0}));
  EXPECT_EQ(DefaultLayer(object).sprite.uvSize, (Vector2D{1, 1}));
  EXPECT_TRUE(animation.sets.empty());
  // Disconnect takes the same pointer and function that Connect was given.
  object.eventSignal.Disconnect(&ended, count);
}

TEST_F(AnimationTest, DescriptionTextsAreHandedToTheSeam) {
  GameObject& object = MakeAnimated();
  Animation_C& animation = *object.GetComponent<Animation_C>();
  animation.Play("Run", "Default");
  // Cleared after Play, so only calls made during this update count.
  LastHanded() = {};
  UpdatePass();
  EXPECT_GE(LastHanded().calls, 1);
  EXPECT_EQ(LastHanded().title, "Runner");
  EXPECT_EQ(LastHanded().text, "Runs fast.\nVery fast.\n");

  // A description file of one line keeps a title and no text: nothing is handed on.
  animation.Play("Jump", "Default");
  LastHanded() = {};
  UpdatePass();
  EXPECT_EQ(LastHanded().calls, 0);
  // The title is still stored on the animation, though the hook was not called.
  EXPECT_EQ(animation.GetCurrentAnimation("Default")->descriptionTitle, "Just a title");
}

TEST_F(AnimationTest, DestructionFromTheEndEventWaitsForTheAnimationPass) {
  GameObject& object = MakeObject({{"Transform_C", "{}"},
                                   {"Renderer_C", "{}"},
                                   {"TimedDestruction_C", R"({"_startTime": 100, "_destroyOnAnimationFinish": true})"},
                                   {"Animation_C", R"({"_defaultAnimationFile": "Anim", "_defaultSpriteSheetFile": "SS_Test"})"}});
  // The handle is checked against the system, which reports it invalid once the object is
  // released.
  const EngineManagers::ObjectHandle handle = object.handle;
  Animation_C& animation = *object.GetComponent<Animation_C>();
  animation.Play("Jump", "Default");
  // As in the layer test, four updates keep Jump on its first frame, so nothing is destroyed yet.
  for (int update = 1; update <= 4; ++update) UpdatePass();
  ASSERT_TRUE(system.IsValid(handle));
  // The fifth update ends Jump; its set goes on writing the layer, triggers and texts after the
  // event destroyed the object, and only then is the object released.
  UpdatePass();
  EXPECT_FALSE(system.IsValid(handle));
  EXPECT_FALSE(object.inUse);
  EXPECT_FALSE(animation.inUse);
  EXPECT_TRUE(animation.sets.empty());
}

TEST_F(AnimationTest, BadTriggerListPiecesAreSkippedWithALine) {
  struct Case {
    const char* text;
    std::vector<std::int32_t> indices;
    int lines;
  };
  // Pieces are split on commas. An empty piece, a piece without a leading number, or one beyond
  // the int32 range is dropped with one printed line. Leading spaces, trailing letters and a minus
  // sign pass silently. An empty string gives no pieces and no lines.
  const Case cases[] = {
      {"0,,2", {0, 2}, 1}, {"0,x", {0}, 1},   {" 3abc,-1", {3, -1}, 0},
      {"99999999999,1", {1}, 1}, {",", {}, 2}, {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A default-built component is enough here; StoreAnimation is called as a static member with
    // it.
    Animation_C component;
    AnimationSetDesc set{"Default", "Default", {}};
    AnimationDesc entry("Run", 0, "", "", 0.1f);
    entry.activeTriggers = c.text;
    // Printed lines are collected from here, so the count covers only this StoreAnimation call.
    CollectLines();
    Animation_C::StoreAnimation(component, LoadSpriteSheet("SS_Test", "").value, set, entry);
    const std::string printed = CollectedLines();
    ASSERT_EQ(component.storedAnimations.size(), 1u);
    EXPECT_EQ(component.storedAnimations[0].animation.activeTriggers, c.indices);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.lines) << printed;
  }
}

TEST_F(AnimationTest, WithoutAFileTheDefaultSetShowsTheWholeImage) {
  // The file is absent, so the component falls back to a single Default set.
  GameObject& object = MakeAnimated(R"({"_defaultAnimationFile": "NotThere"})");
  Animation_C& animation = *object.GetComponent<Animation_C>();
  EXPECT_TRUE(animation._defaultAnimationFile.empty()) << "the file members keep their values";
  ASSERT_EQ(animation.sets.size(), 1u);
  EXPECT_EQ(animation.sets.front().name, "Default");
  // The layer is changed by hand, so the update can be seen writing the whole image back.
  DefaultLayer(object).sprite.uvOffset = {0.5f, 0.5f};
  DefaultLayer(object).sprite.uvSize = {0.1f, 0.1f};
  UpdatePass();
  EXPECT_EQ(DefaultLayer(object).sprite.uvOffset, (Vector2D{0, 0}));
  EXPECT_EQ(DefaultLayer(object).sprite.uvSize, (Vector2D{1, 1}));

  Json::Value saved;
  animation.Save(saved);
  EXPECT_FLOAT_EQ(saved["_defaultFrameSize"]["X"].asFloat(), 1.0f);
  EXPECT_EQ(saved["_defaultRenderImageName"].asString(), "Default");
  // With the sets cleared, the saved frame size is absent while the start animation is still
  // written.
  animation.sets.clear();
  Json::Value bare;
  animation.Save(bare);
  EXPECT_FALSE(bare.isMember("_defaultFrameSize"));
  EXPECT_TRUE(bare.isMember("_defaultStartAnim"));
}

TEST_F(AnimationTest, SavedMembersReadBackAsTheyWereWritten) {
  struct Case {
    const char* description;
    Vector2D frameSize;
    const char* renderImage;
    const char* startAnim;
    const char* animationFile;
    const char* spriteSheet;
  };
  // The first case keeps the defaults and the second sets all five members. The third names a
  // missing file, which clears both file members yet keeps its start animation.
  const Case cases[] = {
      {"{}", {1, 1}, "Default", "", "", ""},
      {R"({"_defaultAnimationFile": "Anim", "_defaultSpriteSheetFile": "SS_Test", "_defaultStartAnim": "Run",
          "_defaultFrameSize": {"X": 0.5, "Y": 2}, "_defaultRenderImageName": "Overlay"})",
       {0.5f, 2}, "Overlay", "Run", "Anim", "SS_Test"},
      {R"({"_defaultAnimationFile": "NotThere", "_defaultSpriteSheetFile": "SS_Test",
          "_defaultStartAnim": "Idle"})",
       {1, 1}, "Default", "Idle", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Animation_C& animation = *MakeAnimated(c.description).GetComponent<Animation_C>();
    Json::Value saved;
    animation.Save(saved);
    // In each case exactly five members are saved.
    EXPECT_EQ(saved.size(), 5u);
    EXPECT_EQ((Vector2D{saved["_defaultFrameSize"]["X"].asFloat(), saved["_defaultFrameSize"]["Y"].asFloat()}),
              c.frameSize);
    EXPECT_EQ(saved["_defaultRenderImageName"].asString(), c.renderImage);
    EXPECT_EQ(saved["_defaultStartAnim"].asString(), c.startAnim);
    EXPECT_EQ(saved["_defaultAnimationFile"].asString(), c.animationFile);
    EXPECT_EQ(saved["_defaultSpriteSheetFile"].asString(), c.spriteSheet);

    // Saved JSON gives the same JSON again in three ways: loaded into a new object, copied by the
    // copy constructor, or overridden with nothing.
    Json::Value again;
    MakeAnimated(ToStyledJson(saved).c_str()).GetComponent<Animation_C>()->Save(again);
    EXPECT_EQ(again, saved);
    Animation_C copy(animation);
    Json::Value copied;
    copy.Save(copied);
    EXPECT_EQ(copied, saved);
    // An override of nothing keeps everything.
    animation.Override(ParseJson("{}"));
    Json::Value kept;
    animation.Save(kept);
    EXPECT_EQ(kept, saved);
  }
}

TEST_F(AnimationTest, ChangingTheFilesByNameRebuildsOrFallsBack) {
  // The sheet is set first, directly, so the later SetByName on the animation file finds both
  // files.
  GameObject& object = MakeAnimated("{}");
  Animation_C& animation = *object.GetComponent<Animation_C>();
  animation._defaultSpriteSheetFile = "SS_Test";
  SetByName(animation, "_defaultAnimationFile", std::string("Anim"));
  ASSERT_EQ(animation.sets.size(), 2u);
  for (const AnimationSet& set : animation.sets) {
    EXPECT_EQ(set.current, 0);
    EXPECT_TRUE(set.animations[0].playing);
  }
  // The rebuild leaves the render image name and the frame size at their defaults.
  EXPECT_EQ(animation._defaultRenderImageName, "Default");
  EXPECT_EQ(animation._defaultFrameSize, (Vector2D{1, 1}));

  // A sheet that does not exist drops the stored animations and falls back to the single Default
  // set.
  SetByName(animation, "_defaultSpriteSheetFile", std::string("NoSheet"));
  ASSERT_EQ(animation.sets.size(), 1u);
  EXPECT_EQ(animation.sets.front().animations[0].name, "Default");
  EXPECT_TRUE(animation.storedAnimations.empty());

  CollectLines();
  // Naming a start animation that no set has prints one error line.
  SetByName(animation, "_defaultStartAnim", std::string("Dance"));
  EXPECT_EQ(CollectedLines(), "ERROR: Failed to play Dance\n");
}

TEST_F(AnimationTest, OverrideReloadsOnlyAFoundFile) {
  WriteAnimations("Other", Set("Only", "Default", Entry("Stand", "LOOP", "", "0.1")));
  Write("SpriteSheets/Base.xml", TEST_SHEET);
  List();
  GameObject& object = MakeAnimated();
  Animation_C& animation = *object.GetComponent<Animation_C>();
  // An override naming a file that is not found leaves the component as it was, file member
  // included.
  animation.Override(ParseJson(R"({"_defaultAnimationFile": "Gone"})"));
  EXPECT_EQ(animation.sets.size(), 2u);
  EXPECT_EQ(animation._defaultAnimationFile, "Anim");
  // A file that is found replaces both sets with its one set.
  animation.Override(ParseJson(R"({"_defaultAnimationFile": "Other"})"));
  ASSERT_EQ(animation.sets.size(), 1u);
  EXPECT_EQ(animation.sets.front().name, "Only");

  // A file named without a sheet takes the sheet "Base".
  Animation_C loaded(ParseJson(R"({"_defaultAnimationFile": "Other"})"));
  EXPECT_EQ(loaded._defaultSpriteSheetFile, "Base");
  EXPECT_EQ(loaded.storedAnimations.size(), 1u);
}

TEST_F(AnimationTest, SetsByNameAndStraightFromDescriptions) {
  WriteAnimations("Split", Set("One", "Default", Entry("Run", "LOOP", "", "0.1")) +
                               Set("One", "Elsewhere", Entry("Jump", "LOOP", "", "0.1")));
  List();
  // Split holds two sets named "One" with different targets. They merge into one set that holds
  // both animations.
  GameObject& object = MakeAnimated(R"({"_defaultAnimationFile": "Split", "_defaultSpriteSheetFile": "SS_Test"})");
  Animation_C& animation = *object.GetComponent<Animation_C>();
  ASSERT_EQ(animation.sets.size(), 1u);
  EXPECT_EQ(animation.sets.front().renderTarget, "Default") << "the first stored animation's target";
  EXPECT_EQ(animation.sets.front().animations.size(), 2u);

  // Descriptions are added directly. Nothing matches no frames in the sheet and is dropped,
  // leaving Jump and Stand.
  std::vector<AnimationSetDesc> descriptions{{"Status", "Overlay", {}}};
  descriptions[0].animDataVec.emplace_back("Jump", 0, "", "", 0.1f);
  descriptions[0].animDataVec.emplace_back("Stand", 0, "", "", 0.1f);
  descriptions[0].animDataVec.emplace_back("Nothing", 0, "", "", 0.1f);
  ComponentManagers::AddAnimationSetsFromDesc(animation, LoadSpriteSheet("SS_Test", "").value, descriptions);
  AnimationSet& status = *animation.FindAnimationSet("Status");
  // The set's frame size equals that of Jump, the first entry, and Stand takes it in place of its
  // own 0.25 by 0.5.
  EXPECT_EQ(status.frameSize, (Vector2D{0.5f, 0.25f}));
  ASSERT_EQ(status.animations.size(), 2u);
  EXPECT_EQ(status.animations[1].frameSize, (Vector2D{0.5f, 0.25f})) << "the set's size, not its own frames'";
  EXPECT_TRUE(status.animations[1].allTriggers);

  // A zero frame size passed to AddAnimationSet is replaced by the component's default frame size.
  EXPECT_EQ(animation.AddAnimationSet("Sized", "Default", {0, 0}).frameSize, animation._defaultFrameSize);
  animation.RemoveAnimationSet("Sized");
  EXPECT_EQ(animation.FindAnimationSet("Sized"), nullptr);
}

}  // namespace
}  // namespace PresentationTest
