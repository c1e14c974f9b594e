/*
 * Checks the interface component across its life: the root element, its layer and listeners, a
 * layout overriding the described members, save, copy and override round trips, reports for
 * layouts that are missing or refused, numbering and removal of elements, the release of pool
 * records at each teardown, and per-element sprite animations. Elements are reached through
 * handles by Record, which gives null once the handle's pool record is released.
 * manager.elementPool.LiveCount tracks how many records are in use, so most tests compare it
 * before and after a step. The animation tests share a fixture whose layout holds an animated
 * button and a second element.
 */
#include "presentation/user_interface.h"

#include <gtest/gtest.h>

#include <string>

#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "core/json_io.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/presentation/ui_fixture.h"

namespace {

using namespace ComponentManagers;
using EngineManagers::ComponentHandle;
using EngineManagers::GameObject;
using UITest::Layout;

class UIComponent : public UITest::UIFixture {};

// An object described as "{}" names no layout, so only the root is built.
TEST_F(UIComponent, WithoutALayoutOnlyTheTransparentRootExists) {
  GameObject& object = MakeUIObject("{}");
  UI_C& ui = UIOf(object);
  ASSERT_EQ(ui.elements.size(), 1u);
  const UI_Elem& root = *Record(ui.GetRootElement());
  EXPECT_EQ(root.GetName(), "Base");
  EXPECT_FLOAT_EQ(root.colour[3], 0.0f);
  EXPECT_FALSE(root.showImage);
  // The root is never found by name, even by its own name "Base".
  EXPECT_TRUE(ui.GetElement("Base").IsNone());
  EXPECT_EQ(ui.nextElementNumber, 1) << "Reset starts the numbers again after making the root";

  // The layer is made, drawn by the interface, and the five listeners are entered.
  Renderer_C& renderer = *object.GetComponent<Renderer_C>();
  ASSERT_TRUE(renderer.HasLayer("UI"));
  // The interface's layer sits at z-order -20 and draws through its own callback.
  EXPECT_EQ(renderer.FindLayer("UI")->zOrder, -20);
  EXPECT_TRUE(static_cast<bool>(renderer.FindLayer("UI")->drawCallback));
  EXPECT_FALSE(renderer.IsLayerVisible("Default")) << "only the interface is drawn";
  EXPECT_EQ(object.GetComponent<EventHandler_C>()->registrations.size(), 5u);
}

TEST_F(UIComponent, ALayoutReplacesTheDescribedPlacementFlagsAndImage) {
  // The layout's root gives the position, scale, sheet and both flags, and these must win over the
  // differing JSON values set below.
  WriteLayout("Root", R"~(<Root Position="(0.25,-0.5)" Scale="(0.5,0.5)" TexFile="Sheet" SpriteFile="Sheet")~"
                      R"~( BlocksEvents="true" StartsHidden="true"><Panel Visible="true"/></Root>)~");
  GameObject& object = MakeUIObject(R"~({"_uiFile": "Root", "_uiOffset": {"Type": "Vector2D", "X": 9, "Y": 9},
      "_uiSize": {"Type": "Vector2D", "X": 9, "Y": 9}, "_blockEvents": false, "_startsHidden": false,
      "_texFile": "FromJson"})~");
  UI_C& ui = UIOf(object);
  // The offset (9, 9) from the JSON becomes the layout's (0.25, -0.5), and the size becomes 0.5.
  EXPECT_FLOAT_EQ(ui._uiOffset.x, 0.25f);
  EXPECT_FLOAT_EQ(ui._uiOffset.y, -0.5f);
  EXPECT_FLOAT_EQ(ui._uiSize.x, 0.5f);
  EXPECT_TRUE(ui._blockEvents);
  EXPECT_TRUE(ui._startsHidden);
  // StartsHidden in the layout leaves the layer hidden until ShowUI.
  EXPECT_FALSE(ui.IsLayerVisible());
  EXPECT_EQ(ui._texFile, "Sheet");
  EXPECT_EQ(ui.sheet.name, "Sheet");

  Json::Value saved;
  ui.Save(saved);
  // The saved members name the layout and the sheet that were actually used, not the JSON's
  // "FromJson".
  EXPECT_EQ(saved["_uiFile"].asString(), "Root");
  EXPECT_EQ(saved["_spriteSheet"].asString(), "Sheet");
  EXPECT_TRUE(saved["_startsHidden"].asBool());

  // Hiding and showing keep the tree and its state.
  ui.ShowUI();
  EXPECT_TRUE(ui.IsLayerVisible());
  EXPECT_EQ(ui.elements.size(), 2u);
  ui.HideUI();
  EXPECT_EQ(ui.elements.size(), 2u);
}

// For each description, every saved flag must equal the described value or its default.
// _blockEvents and _onlyRenderUI default to true, and the rest default to false.
TEST_F(UIComponent, SavedMembersReadBackAsTheyWereWritten) {
  const char* const described[] = {
      "{}",
      R"~({"_inGameSpace": true, "_ignoreTransform": true, "_blockEvents": false, "_startsHidden": true,
          "_onlyRenderUI": false, "_uiOffset": {"Type": "Vector2D", "X": 2, "Y": -3},
          "_uiSize": {"Type": "Vector2D", "X": 0.5, "Y": 4}})~",
  };
  for (const char* text : described) {
    SCOPED_TRACE(text);
    UI_C& ui = UIOf(MakeUIObject(text));
    Json::Value saved;
    ui.Save(saved);
    const Json::Value description = ParseJson(text);
    struct Flag {
      const char* key;
      bool byDefault;
    };
    for (Flag flag : {Flag{"_inGameSpace", false}, {"_ignoreTransform", false}, {"_blockEvents", true},
                      {"_startsHidden", false}, {"_onlyRenderUI", true}}) {
      SCOPED_TRACE(flag.key);
      EXPECT_EQ(saved[flag.key].asBool(), description.get(flag.key, flag.byDefault).asBool());
    }
    // _uiSize.x comes back as 0.5 when the description gives one and as 1 otherwise.
    EXPECT_FLOAT_EQ(saved["_uiSize"]["X"].asFloat(), description.isMember("_uiSize") ? 0.5f : 1.0f);
    EXPECT_FALSE(saved.isMember("_uiFile")) << "no layout, no key";

    // A copy saves the same members, and an empty override leaves the interface's own members
    // unchanged.
    UI_C copy(ui);
    Json::Value copied;
    copy.Save(copied);
    EXPECT_EQ(copied, saved);
    ui.Override(ParseJson("{}"));
    Json::Value kept;
    ui.Save(kept);
    EXPECT_EQ(kept, saved);
  }
}

TEST_F(UIComponent, TheLayoutAndTheImageReadBackAsTheyWereWritten) {
  WriteLayout("Root", Layout("<Panel Visible=\"true\"/>"));
  WriteSheet("Other", UITest::StandardSprites());
  struct Case {
    const char* description;
    bool layout;
    const char* sheet;
  };
  // The sheet is named by the layout in the first case and by the description's own keys in the
  // others. Each saved result, given back to a new object, must save the same again.
  for (const Case& c : {Case{R"({"_uiFile": "Root"})", true, "Sheet"},
                        {R"({"_texFile": "Sheet", "_spriteSheet": "Sheet"})", false, "Sheet"},
                        {R"({"_texFile": "Other", "_spriteSheet": "Other"})", false, "Other"}}) {
    SCOPED_TRACE(c.description);
    UI_C& ui = UIOf(MakeUIObject(c.description));
    Json::Value saved;
    ui.Save(saved);
    EXPECT_EQ(saved.isMember("_uiFile"), c.layout);
    EXPECT_EQ(saved["_spriteSheet"].asString(), c.sheet);
    EXPECT_TRUE(saved.isMember("_texFile"));

    Json::Value again;
    UIOf(MakeUIObject(ToStyledJson(saved))).Save(again);
    EXPECT_EQ(again, saved);
    UI_C copy(ui);
    Json::Value copied;
    copy.Save(copied);
    EXPECT_EQ(copied, saved);
    // Nothing, an empty layout name, or the same names again keep the layout and the sheet.
    const std::size_t elements = ui.elements.size();
    for (const std::string& keeps : {std::string("{}"), std::string(R"({"_uiFile": ""})"), ToStyledJson(saved)}) {
      SCOPED_TRACE(keeps);
      CollectLines();
      ui.Override(ParseJson(keeps));
      // No printed line is expected, so keeping the layout must not report anything.
      EXPECT_EQ(CollectedLines(), "");
      Json::Value kept;
      ui.Save(kept);
      EXPECT_EQ(kept, saved);
      EXPECT_EQ(ui.elements.size(), elements);
    }
  }
}

TEST_F(UIComponent, MissingLayoutsAndRootsWithoutScaleAreReported) {
  // The root has no Scale attribute, yet the panel under it is still built, which is why the
  // expected count is two and not one.
  WriteLayout("NoScale", "<Root SpriteFile=\"Sheet\"><Panel Visible=\"true\"/></Root>");
  struct Case {
    const char* layout;
    const char* line;
    std::size_t elements;
  };
  const Case cases[] = {
      {"Nowhere", "UI_C: no layout Nowhere.xml in UI; the interface has only its root\n", 1},
      {"NoScale", "gives its root no Scale; (0, 0) used", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    CollectLines();
    UI_C& ui = UIOf(MakeUI(c.layout));
    const std::string printed = CollectedLines();
    EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    EXPECT_EQ(ui.elements.size(), c.elements);
    // In both cases the interface ends with a size of zero: a missing layout and a root without
    // scale leave it the same.
    EXPECT_FLOAT_EQ(ui._uiSize.x, 0.0f);
  }
}

// A layout as large as it tells (64 GB, sparse) or a FIFO is not read: one line a read, and the
// interface has only its root, as with a layout without a root element. Nothing waits on the FIFO.
TEST_F(UIComponent, ALayoutNotReadIsReportedInOneLineAndTheInterfaceHasOnlyItsRoot) {
  WriteLayout("Sparse", "<Root Scale=\"(1,1)\" SpriteFile=\"Sheet\"><Panel Visible=\"true\"/></Root>");
  // The sparse file claims a size far past the limit without using that much disk space, and the
  // FIFO would block any plain read.
  ASSERT_TRUE(ExtendSparse((folder->path / "UI/Sparse.xml").string()));
  ASSERT_FALSE(MakeFifo(*folder, "UI/Pipe.xml").empty());
  changed = true;
  struct Case {
    const char* layout;
    const char* why;
  };
  const Case cases[] = {
      {"Sparse", ": it holds 64 GB, more than the 1 MB its kind may hold; the interface has only its root\n"},
      {"Pipe", ": it is not a regular file; the interface has only its root\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    CollectLines();
    UI_C& ui = UIOf(MakeUI(c.layout));
    const std::string printed = CollectedLines();
    // The expected path is looked up the way the interface finds its layout, so the printed line
    // can be compared whole.
    const std::string path = EngineManagers::ResourceManager::Instance().FindFile(c.layout, "xml", "UI").fullPath;
    // The interface reads its layout as it is loaded and again as it is initialised: each read is
    // refused in the one line, and nothing more is said.
    const std::string line = "ERROR: Layout file " + path + c.why;
    EXPECT_EQ(printed, line + line);
    EXPECT_EQ(ui.elements.size(), 1u);
    EXPECT_FLOAT_EQ(ui._uiSize.x, 0.0f);
  }
}

TEST_F(UIComponent, ElementsAreNumberedAndRemovedWithTheirSubtree) {
  WriteLayout("Tree", Layout(R"~(<A Visible="true" TabIndex="2"><A1 Visible="true" TabIndex="1"/></A><B Visible="true"/>)~"));
  UI_C& ui = UIOf(MakeUI("Tree"));
  ASSERT_EQ(ui.elements.size(), 4u);
  // Numbering goes down before across: A1 takes the number after A, its parent.
  EXPECT_EQ(Element(ui, "A").id + 1, Element(ui, "A1").id);
  ASSERT_EQ(ui.tabOrder.size(), 2u);
  // The tab order runs by TabIndex, so A1 (index 1) comes before A (index 2).
  EXPECT_EQ(Record(ui.tabOrder[0])->GetName(), "A1");
  const int live = manager.elementPool.LiveCount();

  const ComponentHandle a = ui.GetElement("A");
  const ComponentHandle a1 = ui.GetElement("A1");
  // The first step of keyboard focus lands on A1, the first in tab order.
  ui.KeyboardFocusNext();
  EXPECT_EQ(ui.focus, a1);
  // Removing A also releases A1, drops both from the tab order and clears the focus that pointed
  // into the subtree.
  Element(ui, "A").Remove();
  EXPECT_EQ(manager.elementPool.LiveCount(), live - 2);
  EXPECT_EQ(Record(a), nullptr);
  EXPECT_EQ(Record(a1), nullptr);
  EXPECT_EQ(ui.elements.size(), 2u);
  EXPECT_TRUE(ui.tabOrder.empty());
  EXPECT_TRUE(ui.focus.IsNone());
  EXPECT_EQ(Record(ui.GetRootElement())->children.size(), 1u) << "the parent forgets a removed child";

  // A handle of another interface, or a second removal, changes nothing.
  UI_C& other = UIOf(MakeUI("Tree"));
  ui.RemoveElement(other.GetElement("A"));
  ui.RemoveElement(a);
  EXPECT_NE(Record(other.GetElement("A")), nullptr);
  EXPECT_EQ(manager.elementPool.LiveCount(), live - 2 + 4);
}

TEST_F(UIComponent, AReleasedElementLeavesThePoolOnceWhateverItsInterfaceLists) {
  UI_C& ui = UIOf(MakeUIObject("{}"));
  // Makes an element under the root, then drops it from the interface's list, so the pool alone
  // still knows it.
  const ComponentHandle loose = ui.CreateElement({}, "Loose", "", false, false, {0, 0}, {1, 1});
  UI_Elem& record = *Record(loose);
  // Its interface no longer lists it: the release still takes it out, and counts it once.
  std::erase(ui.elements, loose);
  const int live = manager.elementPool.LiveCount();
  manager.elementPool.Release(loose);
  EXPECT_FALSE(record.IsLive());
  EXPECT_EQ(manager.elementPool.LiveCount(), live - 1);
  // A second release of a released handle leaves the count as it is.
  manager.elementPool.Release(loose);
  EXPECT_EQ(manager.elementPool.LiveCount(), live - 1);
}

TEST_F(UIComponent, AFullElementPoolMakesNoElementAndWritesNothing) {
  UI_C& ui = UIOf(MakeUIObject("{}"));
  CollectLines();
  while (!manager.elementPool.IsFull()) ui.AddElement("Filler", "", {0, 0}, {1, 1}, false, false);
  CollectedLines();
  const std::size_t children = Record(ui.GetRootElement())->children.size();
  const std::size_t listed = ui.elements.size();
  CollectLines();
  const ComponentHandle none = ui.AddElement("OneTooMany", "", {0, 0}, {1, 1}, false, false);
  const std::string printed = CollectedLines();
  EXPECT_TRUE(none.IsNone());
  EXPECT_NE(printed.find("the element pool is full"), std::string::npos) << printed;
  EXPECT_EQ(ui.elements.size(), listed);
  EXPECT_EQ(Record(ui.GetRootElement())->children.size(), children);
  // The pool counts as full one record short of its capacity.
  EXPECT_EQ(manager.elementPool.LiveCount(), UI_ELEMENT_POOL_CAPACITY - 1);
}

TEST_F(UIComponent, TheFreePassReleasesEveryElementOnceAndShutdownNothingMore) {
  WriteLayout("Tree", Layout(R"~(<A Visible="true"><A1 Visible="true"/></A>)~"));
  GameObject& object = MakeUI("Tree");
  MakeUI("Tree");
  // Two interfaces of root, A and A1 make six records.
  EXPECT_EQ(manager.elementPool.LiveCount(), 6);
  // Makes one of the interfaces the keyboard's, so the free pass can be seen to clear that
  // pointer.
  manager.keyboardUI = &UIOf(object);
  system.CallManagersFree();
  EXPECT_EQ(manager.elementPool.LiveCount(), 0);
  EXPECT_EQ(manager.keyboardUI, nullptr) << "an interface that shuts down stops being the keyboard's";
  // Destroying the objects after the free pass must not release any record a second time.
  system.DestroyInitialisedObjects();
  EXPECT_EQ(manager.elementPool.LiveCount(), 0);
  // Starts the managers again so the fixture's later steps find them running.
  system.CallManagersInit();
}

TEST_F(UIComponent, RemovingTheInterfaceTakesItsLayerListenersAndElements) {
  WriteLayout("Tree", Layout(R"~(<A Visible="true"/>)~"));
  GameObject& object = MakeUI("Tree");
  EXPECT_EQ(manager.elementPool.LiveCount(), 2);
  // Removing the component alone releases its two records, removes its layer and unregisters every
  // listener.
  object.RemoveComponent<UI_C>();
  EXPECT_EQ(manager.elementPool.LiveCount(), 0);
  EXPECT_FALSE(object.GetComponent<Renderer_C>()->HasLayer("UI"));
  EXPECT_TRUE(object.GetComponent<EventHandler_C>()->registrations.empty());
}

TEST_F(UIComponent, AnObjectWithACameraAndAnInterfaceLiesInFrontOfEverything) {
  ListIfChanged();
  const EngineManagers::ObjectHandle handle = system.CreateObject(false, "Eye", "Test", "");
  system.LoadObjectFromText(R"~({"Components": {"UI_C": {}, "Camera_C": {}}})~", handle, false);
  // The object with both a camera and an interface is placed at layer -100.
  EXPECT_EQ(system.GetObject(handle)->layer, -100);
  EXPECT_NE(system.GetObject(handle)->GetComponent<UI_C>(), nullptr);
}

TEST_F(UIComponent, ACloneBuildsItsOwnTree) {
  WriteLayout("Tree", Layout(R"~(<A Visible="true"/>)~"));
  GameObject& source = MakeUI("Tree");
  // A clone that shared its source's records would leave two live records; four shows that each
  // has its own root and A.
  const EngineManagers::ObjectHandle copy = EngineManagers::CloneObject(source);
  GameObject& clone = *system.GetObject(copy);
  UI_C& ui = UIOf(clone);
  EXPECT_NE(&ui, &UIOf(source));
  ASSERT_EQ(ui.elements.size(), 2u);
  // The clone's elements point back at the clone's interface, not at the source's.
  EXPECT_EQ(Element(ui, "A").owner, &ui);
  EXPECT_NE(ui.GetElement("A"), UIOf(source).GetElement("A"));
  EXPECT_EQ(manager.elementPool.LiveCount(), 4);
}

// A button "Icon" on the sheet whose animated images are Spin (three frames) and Blink (two).
class UIAnimation : public UITest::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // Icon shows the still image Btn; Other has no image and serves as a second animated element.
    WriteLayout("Anim", Layout(R"~(<Icon Visible="true" ShowTex="true" TextureName="Btn"/><Other Visible="true"/>)~"));
    ui = &UIOf(MakeUI("Anim"));
    icon = ui->GetElement("Icon");
  }
  // Icon dereferences the held handle, so it stays usable only while the icon's record is live.
  UI_Elem& Icon() { return *Record(icon); }
  float OffsetX() { return Icon().uvOffset.x; }

  UI_C* ui = nullptr;
  ComponentHandle icon;
};

TEST_F(UIAnimation, TheCatalogueHoldsTheSheetsNumberedImagesWithoutTheirStillImage) {
  ASSERT_EQ(ui->animationCatalogue.size(), 2u);
  // The catalogue lists Blink first, then Spin; the still image Btn is not listed.
  EXPECT_EQ(ui->animationCatalogue[0].name, "Blink");
  EXPECT_EQ(ui->animationCatalogue[0].frames.size(), 2u);
  EXPECT_EQ(ui->animationCatalogue[1].name, "Spin");
  ASSERT_EQ(ui->animationCatalogue[1].frames.size(), 3u);
  // Spin's frames begin at a u offset of 0.6, and the tests below read each frame from that
  // offset.
  EXPECT_FLOAT_EQ(ui->animationCatalogue[1].frames[0].uvOffset.x, 0.6f);
}

TEST_F(UIAnimation, LoopingCyclesAndAOneShotStopsOnItsLastFrame) {
  ASSERT_TRUE(ui->PlayElementAnimation(true, icon, "Spin", 0.1f));
  EXPECT_FLOAT_EQ(OffsetX(), 0.6f) << "the first frame shows at once";
  // With a frame time of 0.1, each update of 0.1 moves one frame: 0.6, 0.7, 0.8, then wraps back
  // to 0.6.
  const float loopOffsets[] = {0.7f, 0.8f, 0.6f, 0.7f};
  for (float expected : loopOffsets) {
    ui->UpdateAnimations(0.1f);
    EXPECT_NEAR(OffsetX(), expected, 1e-5f);
  }
  EXPECT_TRUE(Icon().IsAnimationPlaying("Spin"));

  // Playing without looping, two updates reach the last frame, at 0.8.
  ASSERT_TRUE(Icon().PlayAnimation("Spin", 0.1f, false));
  ui->UpdateAnimations(0.1f);
  ui->UpdateAnimations(0.1f);
  EXPECT_NEAR(OffsetX(), 0.8f, 1e-5f);
  EXPECT_FALSE(Icon().IsAnimationPlaying("Spin")) << "dropped in the update that reached the end";
  ui->UpdateAnimations(0.1f);
  EXPECT_NEAR(OffsetX(), 0.8f, 1e-5f) << "the element keeps the last frame";

  // Stepping past the end in one update wraps, and the animation goes on.
  ASSERT_TRUE(Icon().PlayAnimation("Spin", 0.1f, false));
  // An update of 0.35 is 3.5 frames: three steps from the first frame of three wraps back to the
  // first one, at 0.6.
  ui->UpdateAnimations(0.35f);
  EXPECT_NEAR(OffsetX(), 0.6f, 1e-5f);
  EXPECT_TRUE(Icon().IsAnimationPlaying(""));
}

TEST_F(UIAnimation, PlayingAgainRestartsAndStoppingHoldsOrDrops) {
  ASSERT_TRUE(Icon().PlayAnimation("Spin", 0.1f, true));
  ui->UpdateAnimations(0.1f);
  // Playing the same animation again restarts it at the first frame instead of keeping the frame
  // it had reached.
  ASSERT_TRUE(Icon().PlayAnimation("Spin", 0.1f, true));
  EXPECT_FLOAT_EQ(OffsetX(), 0.6f);
  EXPECT_EQ(ui->runningAnimations.size(), 1u) << "one animation per element";

  ui->UpdateAnimations(0.1f);
  ASSERT_TRUE(Icon().StopAnimation(true));
  // A held animation ignores the time passed, so a 0.5 update leaves it on its second frame.
  ui->UpdateAnimations(0.5f);
  EXPECT_NEAR(OffsetX(), 0.7f, 1e-5f) << "held on its frame";
  EXPECT_TRUE(Icon().IsAnimationPlaying("Spin")) << "a held animation still counts";

  ASSERT_TRUE(Icon().StopAnimation(false));
  ui->UpdateAnimations(0.1f);
  EXPECT_FALSE(Icon().IsAnimationPlaying(""));
  EXPECT_NEAR(OffsetX(), 0.7f, 1e-5f) << "the element keeps the region it shows";
  // Once it is dropped there is nothing left to stop, so the call returns false.
  EXPECT_FALSE(Icon().StopAnimation(false));
}

TEST_F(UIAnimation, RefusedStartsChangeNothing) {
  struct Case {
    const char* image;
    float frameTime;
  };
  // The cases are an image the sheet lacks, a frame time of zero, a negative frame time, and the
  // still image Btn, which has no frames.
  const Case cases[] = {{"Nothing", 0.1f}, {"Spin", 0.0f}, {"Spin", -1.0f}, {"Btn", 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    EXPECT_FALSE(Icon().PlayAnimation(c.image, c.frameTime, true));
    EXPECT_TRUE(ui->runningAnimations.empty());
    EXPECT_FLOAT_EQ(OffsetX(), 0.0f);
  }
  // An empty handle is refused as well.
  EXPECT_FALSE(ui->PlayElementAnimation(true, {}, "Spin", 0.1f));
}

TEST_F(UIAnimation, AnimationsOfReleasedElementsAreDropped) {
  ASSERT_TRUE(Icon().PlayAnimation("Blink", 0.1f, true));
  UI_Elem& other = Element(*ui, "Other");
  ASSERT_TRUE(other.PlayAnimation("Spin", 0.1f, true));
  // Removing Icon drops its animation but keeps Other's.
  Icon().Remove();
  EXPECT_EQ(ui->runningAnimations.size(), 1u);

  // A reload without a sprite file releases every element; nothing may write into their records.
  WriteLayout("Plain", "<Root Scale=\"(0.5,0.5)\"><Fresh Visible=\"true\"/></Root>");
  ListIfChanged();
  // Without a sprite file the reload releases every element, and the running list must be emptied
  // with them.
  ui->LoadUIFile("Plain");
  EXPECT_TRUE(ui->runningAnimations.empty());
  UI_Elem& fresh = Element(*ui, "Fresh");
  // The update after the reload must leave the new element's u offset at zero.
  ui->UpdateAnimations(0.1f);
  EXPECT_FLOAT_EQ(fresh.uvOffset.x, 0.0f);
}

TEST_F(UIAnimation, TheManagersPassUsesTheUnscaledFrameTime) {
  auto& time = EngineManagers::TimeManager::Instance();
  const double frameTime = time.frameTime;
  const double scaled = time.scaledFrameTime;
  // The frame time is set to 0.1 while the scaled time is 0, so a move to 0.7 can only come from
  // the unscaled time. Both values are saved above and restored below.
  time.frameTime = 0.1;
  time.scaledFrameTime = 0.0;
  ASSERT_TRUE(Icon().PlayAnimation("Spin", 0.1f, true));
  manager.AnimateAll();
  EXPECT_NEAR(OffsetX(), 0.7f, 1e-5f);
  time.frameTime = frameTime;
  time.scaledFrameTime = scaled;
}

TEST_F(UIAnimation, ALayoutMayStartAnAnimation) {
  // Animation, AnimFrameRate and AnimLoop start Spin while the layout is built, with 0.5 as its
  // frame time and without looping.
  WriteLayout("Starts", Layout(R"~(<Spinner Visible="true" ShowTex="true" Animation="Spin" AnimFrameRate="0.5" AnimLoop="false"/>)~"));
  UI_C& starts = UIOf(MakeUI("Starts"));
  const ElementAnimation* animation = starts.FindElementAnimation(starts.GetElement("Spinner"));
  ASSERT_NE(animation, nullptr);
  EXPECT_FLOAT_EQ(animation->frameTime, 0.5f);
  EXPECT_FALSE(animation->loop);
}

}  // namespace
