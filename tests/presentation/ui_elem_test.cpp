/*
 * Exercises UI_Elem through interfaces built by UIFixture: name search through the element tree,
 * the root's transform from the interface size and offset, global positions and scales turned into
 * a parent's local space, image changes looked up in the sprite sheet, visibility, colour and
 * event switches that may reach descendants, and callbacks held back by a cutscene hook. Each test
 * writes a layout or JSON text, makes an object from it, and then reads element records by handle
 * through Record or Element.
 */
#include "presentation/ui_elem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/presentation/ui_fixture.h"

namespace {

using namespace ComponentManagers;
using EngineManagers::ComponentHandle;
using UITest::Layout;

// Adds nothing to UIFixture; it only groups these tests under one name.
class UIElemTree : public UITest::UIFixture {};

TEST_F(UIElemTree, FindChildSearchesDescendantsDepthFirstAndNeverTheStart) {
  // The root holds A (with A1, which holds a red X), a green X and B (which holds Base). A
  // depth-first search therefore reaches the red X before the root's own green X.
  WriteLayout("Tree", Layout(R"~(<A Visible="true"><A1 Visible="true"><X Visible="true" Colour="(1,0,0,1)"/></A1></A>)~"
                             R"~(<X Visible="true" Colour="(0,1,0,1)"/><B Visible="true"><Base Visible="true"/></B>)~"));
  UI_C& ui = UIOf(MakeUI("Tree"));
  struct Case {
    const char* name;
    bool found;
    float red;
  };
  // Each case names an element, whether it should be found, and the red part its colour must have;
  // the colour is checked only for X, where the order of the search shows.
  const Case cases[] = {
      {"X", true, 1.0f},  // A's grandchild comes before the root's second child
      {"A1", true, 1.0f},
      {"Base", true, 1.0f},  // only the element named Base below the root, never the root
      {"Missing", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ComponentHandle handle = ui.GetElement(c.name);
    // ASSERT leaves the whole test on a mismatch, so a handle that is wrongly None is never read
    // below.
    ASSERT_EQ(!handle.IsNone(), c.found);
    if (!c.found) continue;
    EXPECT_EQ(Record(handle)->GetName(), c.name);
    if (std::string(c.name) == "X") {
      EXPECT_FLOAT_EQ(Record(handle)->colour[0], c.red);
    }
  }
  // The handle found for Base differs from the root's handle, so the search began among the root's
  // children.
  EXPECT_NE(ui.GetElement("Base"), ui.GetRootElement());
  // A search from an element does not find the element itself.
  EXPECT_TRUE(Element(ui, "A1").FindChild("A1").IsNone());
}

TEST_F(UIElemTree, RootIsScaledByTwiceTheInterfaceSizeButNotMovedByItsOffset) {
  // No _uiFile here: the root comes from the JSON values alone, with size (1, 1) and offset (0.25,
  // 0).
  UI_C& ui = UIOf(MakeUIObject(R"~({"_uiSize": {"Type": "Vector2D", "X": 1, "Y": 1},
                                    "_uiOffset": {"Type": "Vector2D", "X": 0.25, "Y": 0}})~"));
  UI_Elem& root = *Record(ui.GetRootElement());
  root.SetPosition(true, 0.5f, 0.5f);
  root.SetScale(true, 0.5f, 0.25f);
  // World scale is 2 x size x local scale: 2 x 1 x 0.5 = 1 for x and 2 x 1 x 0.25 = 0.5 for y.
  EXPECT_FLOAT_EQ(root.worldScale.x, 1.0f);
  EXPECT_FLOAT_EQ(root.worldScale.y, 0.5f);
  // The world position keeps the global 0.5 that was set; the offset is not added to it.
  EXPECT_FLOAT_EQ(root.worldPosition.x, 0.5f);
  // The drawing is moved by the offset: the matrix's translation is offset + 2 x size x position.
  EXPECT_FLOAT_EQ(root.worldMatrix(0, 3), 0.25f + 1.0f);
}

TEST_F(UIElemTree, GlobalPositionUnderARotatedParentGoesThroughTheParentsInverse) {
  UI_C& ui = UIOf(MakeUIObject(R"~({"_ignoreTransform": true})~"));
  ui._ignoreTransform = true;
  UI_Elem& root = *Record(ui.GetRootElement());
  // The root turns its children a quarter turn and sits at (10, 0).
  root.localRotation = 90.0f;
  root.SetPosition(true, 10.0f, 0.0f);
  const ComponentHandle childHandle = ui.AddElement("Child", "", {0.0f, 0.0f}, {1.0f, 1.0f}, false, false);
  UI_Elem& child = *Record(childHandle);
  child.SetPosition(false, 10.0f, 5.0f);
  // The point (10, 5) lies (0, 5) from the parent; undoing the 90-degree turn gives (5, 0), and
  // turning (5, 0) back gives (0, 5) again, plus (10, 0).
  EXPECT_NEAR(child.localPosition.x, 5.0f, 1e-5f);
  EXPECT_NEAR(child.localPosition.y, 0.0f, 1e-5f);
  EXPECT_NEAR(child.worldPosition.x, 10.0f, 1e-5f);
  EXPECT_NEAR(child.worldPosition.y, 5.0f, 1e-5f);
  // The child sets no rotation of its own, so its world rotation is the parent's 90.
  EXPECT_FLOAT_EQ(child.worldRotation, 90.0f);

  // A parent that cannot be inverted makes the point (0, 0).
  root.SetScale(true, 0.0f, 1.0f);
  child.SetPosition(false, 3.0f, 4.0f);
  EXPECT_FLOAT_EQ(child.localPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(child.localPosition.y, 0.0f);
}

TEST_F(UIElemTree, GlobalScaleIsHalvedByTheParentsScaleAndZeroWhereThatIsZero) {
  UI_C& ui = UIOf(MakeUIObject(R"~({})~"));
  ui._ignoreTransform = true;
  // The parent's y scale is zero, so no global y scale can be reached below it.
  Record(ui.GetRootElement())->SetScale(true, 2.0f, 0.0f);
  UI_Elem& child = *Record(ui.AddElement("Child", "", {0.0f, 0.0f}, {1.0f, 1.0f}, false, false));
  child.SetScale(false, 4.0f, 4.0f);
  EXPECT_FLOAT_EQ(child.localScale.x, 4.0f);
  // The zero parent scale gives a local y of zero rather than a division by zero, and the world y
  // then stays a number.
  EXPECT_FLOAT_EQ(child.localScale.y, 0.0f);
  EXPECT_FALSE(std::isnan(child.worldScale.y));
}

TEST_F(UIElemTree, ChangeImageOverridesTheUvRectangleByItsXValuesOnly) {
  WriteLayout("Images", Layout(R"~(<Icon Visible="true" ShowTex="true" TextureName="Btn"/>)~"));
  UI_C& ui = UIOf(MakeUI("Images"));
  UI_Elem& icon = Element(ui, "Icon");
  struct Case {
    const char* image;
    float ox, oy, sx, sy;
    const char* expectedName;
    L_Math::Vector2D offset, size;
  };
  // The sheet is 100 x 100 pixels, so Btn (0, 0, 10, 10) gives offset (0, 0) and size (0.1, 0.1),
  // and Btn_Hover (10, 0) gives offset (0.1, 0). A -1 keeps the sprite's value. Whether offset or
  // size is overridden follows ox or sx alone: ox 0.5 takes both offset parts, so oy's -1 lands in
  // y, while oy 7 is dropped when ox is -1. A name missing from the sheet, or an empty one, clears
  // the name and spans the whole texture.
  const Case cases[] = {
      {"Btn_Hover", -1, -1, -1, -1, "Btn_Hover", {0.1f, 0.0f}, {0.1f, 0.1f}},
      {"Btn_Hover", 0.5f, -1, -1, -1, "Btn_Hover", {0.5f, -1.0f}, {0.1f, 0.1f}},
      {"Btn", -1, 7, 0.25f, -3, "Btn", {0.0f, 0.0f}, {0.25f, -3.0f}},
      {"NotInTheSheet", -1, -1, -1, -1, "", {0.0f, 0.0f}, {1.0f, 1.0f}},
      {"", -1, -1, -1, -1, "", {0.0f, 0.0f}, {1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    // The false first argument keeps the image in the sheet, so externalImage stays false.
    icon.ChangeImage(false, c.image, c.ox, c.oy, c.sx, c.sy);
    EXPECT_EQ(icon.GetImageName(), c.expectedName);
    EXPECT_FALSE(icon.externalImage);
    EXPECT_FLOAT_EQ(icon.uvOffset.x, c.offset.x);
    EXPECT_FLOAT_EQ(icon.uvOffset.y, c.offset.y);
    EXPECT_FLOAT_EQ(icon.uvSize.x, c.size.x);
    EXPECT_FLOAT_EQ(icon.uvSize.y, c.size.y);
  }
}

TEST_F(UIElemTree, VisibilityOperationsTreatChildrenAsTheirRulesSay) {
  // Panel is shown and holds a hidden Child (which holds a shown Grand) and a shown Other, so a
  // recursive toggle meets both states.
  WriteLayout("Nest", Layout(R"~(<Panel Visible="true"><Child Visible="false"><Grand Visible="true"/></Child>)~"
                             R"~(<Other Visible="true"/></Panel>)~"));
  UI_C& ui = UIOf(MakeUI("Nest"));
  UI_Elem& panel = Element(ui, "Panel");
  UI_Elem& child = Element(ui, "Child");
  UI_Elem& grand = Element(ui, "Grand");
  UI_Elem& other = Element(ui, "Other");

  // Toggling flips each descendant's own flag: what differed from the element keeps differing.
  EXPECT_FALSE(panel.ToggleVisible(true));
  EXPECT_FALSE(panel.visible);
  EXPECT_TRUE(child.visible);
  EXPECT_FALSE(grand.visible);
  EXPECT_FALSE(other.visible);

  // Show with true sets every descendant shown, whatever it was before.
  panel.Show(true);
  EXPECT_TRUE(panel.visible && child.visible && grand.visible && other.visible);
  // With false only the panel changes, so Child stays shown.
  panel.Hide(false);
  EXPECT_FALSE(panel.visible);
  EXPECT_TRUE(child.visible);

  // The alpha is the fourth colour part; with false the children keep their 1.
  panel.SetAlpha(0.5f, false);
  EXPECT_FLOAT_EQ(panel.colour[3], 0.5f);
  EXPECT_FLOAT_EQ(child.colour[3], 1.0f);
  panel.SetColour(0.1f, 0.2f, 0.3f, 0.4f, true);
  EXPECT_FLOAT_EQ(grand.colour[2], 0.3f);

  // Disabling reaches Grand through Child; enabling with false then changes only the panel, so
  // Child stays deaf.
  panel.DisableEvents(true);
  EXPECT_FALSE(grand.receivesEvents);
  panel.EnableEvents(false);
  EXPECT_TRUE(panel.receivesEvents);
  EXPECT_FALSE(child.receivesEvents);
}

// Holds what RecordFiring saw: how often it ran, and the last element handle and input kind passed
// to it.
struct Fired {
  int calls = 0;
  ComponentHandle element;
  std::int32_t kind = 0;
};

// The context pointer is the Fired that was registered with the callback; each call counts itself
// and overwrites the last element and kind.
void RecordFiring(void* context, ComponentHandle element, InputEvent event) {
  auto* fired = static_cast<Fired*>(context);
  ++fired->calls;
  fired->element = element;
  fired->kind = event.kind;
}

TEST_F(UIElemTree, FireEventIsHeldBackWhileACutsceneIsQueuedUnlessTheElementIgnoresCutscenes) {
  WriteLayout("Fire", Layout(R"~(<Plain Visible="true"/><Ignoring Visible="true" IgnoreCutscene="true"/>)~"));
  UI_C& ui = UIOf(MakeUI("Fire"));
  bool queued = false;
  // The hook reads queued by reference, so each case changes it before firing; TearDown clears the
  // hooks after the test.
  manager.hooks.isCutsceneQueued = [&] { return queued; };
  struct Case {
    const char* element;
    bool cutsceneQueued;
    int calls;
  };
  // A queued cutscene holds back only Plain; Ignoring, marked IgnoreCutscene in the layout, fires
  // either way.
  const Case cases[] = {
      {"Plain", false, 1},
      {"Plain", true, 0},
      {"Ignoring", true, 1},
      {"Ignoring", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + (c.cutsceneQueued ? " during a cutscene" : ""));
    queued = c.cutsceneQueued;
    UI_Elem& element = Element(ui, c.element);
    Fired fired;
    // The count is read afresh in each case, so the expected rise of one does not depend on
    // earlier cases.
    const int countBefore = element.callbackCount;
    element.AddCallback(UI_EVENT_PRESS, {&fired, RecordFiring});
    EXPECT_EQ(element.callbackCount, countBefore + 1);
    InputEvent event;
    event.kind = INPUT_MOUSE_PRESSED;
    element.FireEvent(UI_EVENT_PRESS, event);
    EXPECT_EQ(fired.calls, c.calls);
    if (c.calls > 0) {
      EXPECT_EQ(fired.element, element.GetHandle());
      EXPECT_EQ(fired.kind, INPUT_MOUSE_PRESSED);
    }
    // Drops this case's callback, so the next case fires only its own Fired.
    element.callbacks[UI_EVENT_PRESS].pop_back();
  }
}

}  // namespace
