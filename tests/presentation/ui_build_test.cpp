/*
 * Checks how an interface builds its element tree from a layout file: the automatic image scripts
 * drawn from a sheet's variants, text-style defaults, flags and placement, scripts added after a
 * build, and the bounds kept against hostile layouts and a full element pool. Each test writes its
 * sheet and layout through the fixture, makes an interface with MakeUI, then finds elements by
 * name with Element and compares their fields. Looping tests give every case a file name of its
 * own by counting with n, so no case builds from another's files. Printed lines are gathered
 * between CollectLines and CollectedLines, and the hostile cases match them by fragments.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "presentation/ui_limits.h"
#include "render/file_limits.h"
#include "render/ui_layout.h"
#include "tests/core/collected_lines.h"
#include "tests/presentation/ui_fixture.h"

namespace {

using namespace ComponentManagers;
using UITest::Layout;
using UITest::Sprite;

class UIBuild : public UITest::UIFixture {};

// Wraps each call as a UIFunction with an empty target, the form the builder gives to steps acting
// on the element itself; Steps({"Show:"}) is what OnClick="Show" yields, as the click check below
// relies on.
std::vector<UIFunction> Steps(std::initializer_list<const char*> calls) {
  std::vector<UIFunction> steps;
  for (const char* call : calls) steps.push_back({"", call});
  return steps;
}

// With only Icon_Hover, both hover and enter switch to it and exit restores the plain Icon. An
// Icon_Exit variant replaces that restoring step. A click-only sheet leaves hover, enter and exit
// empty.
TEST_F(UIBuild, AutomaticImagesFollowTheVariantsTheSheetHas) {
  struct Case {
    const char* title;
    std::vector<Sprite> variants;
    std::vector<UIFunction> hover, enter, click, exit, down, release;
  };
  const Case cases[] = {
      {"hover only: entering shows it at once, leaving restores the image",
       {{"Icon_Hover", 1, 0, 1, 1}},
       Steps({"AutoChangeImage:Icon_Hover"}), Steps({"AutoChangeImage:Icon_Hover"}), {},
       Steps({"AutoChangeImage:Icon"}), {}, {}},
      {"hover and exit: the exit image instead",
       {{"Icon_Hover", 1, 0, 1, 1}, {"Icon_Exit", 2, 0, 1, 1}},
       Steps({"AutoChangeImage:Icon_Hover"}), Steps({"AutoChangeImage:Icon_Hover"}), {},
       Steps({"AutoChangeImage:Icon_Exit"}), {}, {}},
      {"every variant",
       {{"Icon_Hover", 1, 0, 1, 1}, {"Icon_Enter", 2, 0, 1, 1}, {"Icon_Click", 3, 0, 1, 1},
        {"Icon_Down", 4, 0, 1, 1}, {"Icon_Release", 5, 0, 1, 1}},
       Steps({"AutoChangeImage:Icon_Hover"}), Steps({"AutoChangeImage:Icon_Enter"}),
       Steps({"AutoChangeImage:Icon_Click", "Show:"}), Steps({"AutoChangeImage:Icon"}),
       Steps({"AutoChangeImage:Icon_Down"}), Steps({"AutoChangeImage:Icon_Release"})},
      {"click only: nothing to restore", {{"Icon_Click", 3, 0, 1, 1}}, {}, {}, Steps({"AutoChangeImage:Icon_Click", "Show:"}),
       {}, {}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Every sheet starts with the plain Icon, and the case's variants follow it, so the builder
    // always has a still image to restore.
    std::vector<Sprite> sprites = {{"Icon", 0, 0, 1, 1}};
    sprites.insert(sprites.end(), c.variants.begin(), c.variants.end());
    // Gives "Auto0" to "Auto3", one sheet and one layout for each case.
    const std::string sheet = "Auto" + std::to_string(n++);
    WriteSheet(sheet, sprites);
    WriteLayout(sheet, "<Root Scale=\"(0.5,0.5)\" SpriteFile=\"" + sheet +
                           "\"><Icon Visible=\"true\" TextureName=\"Icon\" OnClick=\"Show\"/></Root>");
    UI_Elem& icon = Element(UIOf(MakeUI(sheet)), "Icon");
    EXPECT_EQ(icon.scripts[UI_SCRIPT_HOVER], c.hover);
    EXPECT_EQ(icon.scripts[UI_SCRIPT_ENTER], c.enter);
    // The layout's own steps come after the automatic ones.
    EXPECT_EQ(icon.scripts[UI_SCRIPT_CLICK], c.click.empty() ? Steps({"Show:"}) : c.click);
    EXPECT_EQ(icon.scripts[UI_SCRIPT_EXIT], c.exit);
    EXPECT_EQ(icon.scripts[UI_SCRIPT_DOWN], c.down);
    EXPECT_EQ(icon.scripts[UI_SCRIPT_RELEASE], c.release);
  }
}

// A full set of attributes is taken as given. No attributes gives arial at size 30 in opaque
// black. A size of 0 with an all-zero colour falls back to arial, 30 and opaque white. An empty
// Font name falls back to arial but keeps its half-transparent black. Every case is centred on
// both axes.
TEST_F(UIBuild, TextStyleTakesTheLayoutsFontOrItsDefaults) {
  struct Case {
    const char* attributes;
    const char* font;
    int size;
    std::array<float, 4> colour;
  };
  const Case cases[] = {
      {R"~(Font="agency" FontSize="20" FontColour="(0.5,0.25,1,1)")~", "agency", 20, {0.5f, 0.25f, 1.0f, 1.0f}},
      {"", "arial", 30, {0.0f, 0.0f, 0.0f, 1.0f}},
      {R"~(FontSize="0" FontColour="(0,0,0,0)")~", "arial", 30, {1.0f, 1.0f, 1.0f, 1.0f}},
      {R"~(Font="" FontColour="(0,0,0,0.5)")~", "arial", 30, {0.0f, 0.0f, 0.0f, 0.5f}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const std::string name = "Font" + std::to_string(n++);
    // The label's text is its element content, so GetText must return "Hello" whatever the style
    // attributes are.
    WriteLayout(name, Layout(std::string("<Label Visible=\"true\" ") + c.attributes + ">Hello</Label>"));
    UI_Elem& label = Element(UIOf(MakeUI(name)), "Label");
    EXPECT_EQ(label.textStyle.fontName, c.font);
    EXPECT_EQ(label.textStyle.fontSize, c.size);
    EXPECT_EQ(label.textStyle.colour, c.colour);
    EXPECT_EQ(label.GetText(), "Hello");
    EXPECT_TRUE(label.textStyle.alignH == FONT_ALIGN_H_MIDDLE);
    EXPECT_TRUE(label.textStyle.alignV == FONT_ALIGN_V_CENTRE);
  }
}

TEST_F(UIBuild, ElementsTakeFlagsPlacementAndChildrenFromTheLayout) {
  WriteLayout("Flags", Layout(R"~(<Panel Position="(0.5,0)" Scale="(0.5,0.5)" Rotation="10" Colour="(1,0,0,0.5)")~"
                              R"~( Visible="true" ReceiveEvents="true" ShowTex="true" TextureName="Panel" TabIndex="4")~"
                              R"~( AutoImageChange="false" IgnoreCutscene="true" FontLineSize="12">)~"
                              R"~(<Child GPosition="(0.5,0.25)" GScale="(0.25,0.25)" GRotation="30" Visible="true"/>)~"
                              R"~(</Panel>)~"));
  // The child gives G-prefixed values. The checks below expect its world position to equal the
  // given one and its world rotation to be 30, not 10 plus 30.
  UI_C& ui = UIOf(MakeUI("Flags"));
  UI_Elem& panel = Element(ui, "Panel");
  EXPECT_TRUE(panel.visible && panel.receivesEvents && panel.showImage && panel.ignoreCutscene);
  EXPECT_FALSE(panel.autoImages);
  EXPECT_EQ(panel.tabIndex, 4);
  EXPECT_EQ(panel.textStyle.lineSize, 12);
  EXPECT_EQ(panel.GetImageName(), "Panel");
  EXPECT_FLOAT_EQ(panel.uvSize.x, 0.5f);
  EXPECT_FLOAT_EQ(panel.colour[3], 0.5f);
  EXPECT_FLOAT_EQ(panel.worldRotation, 10.0f);
  // Six callbacks per built element.
  EXPECT_EQ(panel.callbackCount, 6);

  UI_Elem& child = Element(ui, "Child");
  EXPECT_FALSE(child.receivesEvents) << "ReceiveEvents is true only when the layout says so";
  EXPECT_NEAR(child.worldPosition.x, 0.5f, 1e-5f);
  EXPECT_NEAR(child.worldPosition.y, 0.25f, 1e-5f);
  // A global scale is taken against half the parent's scale.
  EXPECT_NEAR(child.worldScale.x, 0.5f, 1e-5f);
  EXPECT_NEAR(child.worldRotation, 30.0f, 1e-4f);
  // Only the panel gives a TabIndex, so the child stays out of the tab order.
  EXPECT_EQ(ui.tabOrder.size(), 1u);
}

TEST_F(UIBuild, AddScriptKnowsThreeSelectorsAndABuildTwiceRunsEverythingTwice) {
  WriteLayout("Twice", Layout(R"~(<Btn Visible="true" ReceiveEvents="true" OnClick="Toggle(Notice)"/>)~"
                              R"~(<Notice Visible="false"/>)~"));
  UI_C& ui = UIOf(MakeUI("Twice"));
  UI_Elem& btn = Element(ui, "Btn");
  // Selectors 1 and 5 leave the exit list empty, while 0 fills enter and 2 fills exit. A name in
  // parentheses becomes the step's target, and the call gains its colon.
  btn.AddScript(1, "Show");
  btn.AddScript(5, "Show");
  EXPECT_TRUE(btn.scripts[UI_SCRIPT_EXIT].empty());
  btn.AddScript(0, "Show(Notice)");
  btn.AddScript(2, "Hide(Notice)");
  EXPECT_EQ(btn.scripts[UI_SCRIPT_ENTER], (std::vector<UIFunction>{{"Notice", "Show:"}}));
  EXPECT_EQ(btn.scripts[UI_SCRIPT_EXIT], (std::vector<UIFunction>{{"Notice", "Hide:"}}));

  UIElementDesc again;
  again.name = "Btn";
  again.visible = true;
  again.receiveEvents = true;
  again.onClick = "Toggle(Notice)";
  // Building the same element again adds its callbacks to the six already there instead of
  // replacing them, which gives 12.
  btn.Build(again);
  EXPECT_EQ(btn.callbackCount, 12);
  InputEvent press;
  press.kind = INPUT_MOUSE_PRESSED;
  btn.FireEvent(UI_EVENT_PRESS, press);
  // Each of the two callbacks runs both copies of the click list: four toggles.
  EXPECT_FALSE(Element(ui, "Notice").visible);
}

TEST_F(UIBuild, HostileLayoutsArePrintedAndPassedOverWithBoundedMemory) {
  std::string deep;
  // Opens MAX_UI_TREE_DEPTH + 8 nested elements and closes them in reverse order, so the text is
  // well-formed and only its depth is hostile.
  for (int i = 0; i < MAX_UI_TREE_DEPTH + 8; ++i) deep += "<L" + std::to_string(i) + " Visible=\"true\">";
  for (int i = MAX_UI_TREE_DEPTH + 7; i >= 0; --i) deep += "</L" + std::to_string(i) + ">";
  std::string crowd;
  // Writes 100 more empty elements than the pool has records.
  for (int i = 0; i < UI_ELEMENT_POOL_CAPACITY + 100; ++i) crowd += "<E" + std::to_string(i) + "/>";
  struct Case {
    const char* title;
    std::string xml;
    const char* line;
    int elementsAtMost;
  };
  // The truncated layout is cut at 90 characters, inside an attribute, so the parser fails and
  // only the root stays. The other cases are well-formed XML whose depth, values or count go past
  // the limits.
  const Case cases[] = {
      {"cut short", Layout("<Btn Visible=\"true\"><Inner").substr(0, 90),
       "it is malformed at line 1 (XML_ERROR_PARSING_ATTRIBUTE), with no element before that; the interface has only "
       "its root",
       1},
      {"nested too deep", Layout(deep), "nested deeper than", MAX_UI_TREE_DEPTH + 1},
      {"absurd sizes", Layout(R"~(<Big Visible="true" Scale="(1e30,5)" Position="(nan,0)" Rotation="1e38" FontSize="100000"/>)~"),
       "is out of range", 2},
      {"more elements than the pool holds", Layout(crowd), "and those after it are left out",
       MAX_LAYOUT_ELEMENTS + 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string name = "Hostile" + std::to_string(n++);
    WriteLayout(name, c.xml);
    CollectLines();
    UI_C& ui = UIOf(MakeUI(name));
    const std::string printed = CollectedLines();
    EXPECT_NE(printed.find(c.line), std::string::npos) << printed.substr(0, 400);
    EXPECT_LE(static_cast<int>(ui.elements.size()), c.elementsAtMost);
    // However the layout misbehaves, the pool stays one short of its capacity, the same count at
    // which a full pool is seen elsewhere.
    EXPECT_LE(manager.elementPool.LiveCount(), UI_ELEMENT_POOL_CAPACITY - 1);
    EXPECT_LT(printed.size(), 4000u) << "a few lines, not one per element";
    // Every listed handle must still resolve to a record whose scale and position are finite and
    // whose font size is capped, even after NaN, 1e30 or 100000 in the layout.
    for (const EngineManagers::ComponentHandle handle : ui.elements) {
      const UI_Elem* element = Record(handle);
      ASSERT_NE(element, nullptr);
      EXPECT_TRUE(std::isfinite(element->worldScale.x) && std::isfinite(element->worldPosition.x));
      EXPECT_LE(element->textStyle.fontSize, MAX_UI_FONT_SIZE);
    }
    // Frees and destroys every object, then starts the managers again, so that each case begins
    // with an empty pool, as the last check confirms.
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.StartUp();
    system.CallManagersInit();
    EXPECT_EQ(manager.elementPool.LiveCount(), 0);
  }
}

// A layout of more elements than the whole pool holds makes only its bound of them, so that the
// interfaces made after it have theirs; interfaces that each keep within the bound may still fill
// the pool together, and the one that finds it full says so.
TEST_F(UIBuild, OneLayoutCannotTakeTheElementPoolFromTheOthers) {
  std::string veils;
  // Writes capacity + 5 sibling elements, each of which would take a record if nothing bounded the
  // layout.
  for (int i = 0; i < UI_ELEMENT_POOL_CAPACITY + 5; ++i) {
    veils += "<Veil" + std::to_string(i) + R"~( Scale="(2,2)" TextureName="Panel" ShowTex="true" Visible="true"/>)~";
  }
  WriteLayout("Hostile", Layout(veils));
  WriteLayout("Pause", Layout(R"~(<Veil Scale="(2,2)" Visible="true"><Resume Visible="true"/></Veil>)~"));
  CollectLines();
  UI_C& hostile = UIOf(MakeUI("Hostile"));
  UI_C& pause = UIOf(MakeUI("Pause"));
  std::string printed = CollectedLines();
  // Only MAX_LAYOUT_ELEMENTS come from the layout, plus the root, and the first one left out is
  // named in the report.
  EXPECT_EQ(static_cast<int>(hostile.elements.size()), MAX_LAYOUT_ELEMENTS + 1);
  EXPECT_NE(printed.find("element Veil" + std::to_string(MAX_LAYOUT_ELEMENTS) + " and those after it are left out"),
            std::string::npos)
      << printed.substr(0, 400);
  EXPECT_EQ(printed.find("the element pool is full"), std::string::npos) << printed.substr(0, 400);
  EXPECT_TRUE(Element(pause, "Veil").visible);
  EXPECT_TRUE(Element(pause, "Resume").visible);

  // Interfaces of the bound's size each, until the pool is full.
  const int fillers = UI_ELEMENT_POOL_CAPACITY / (MAX_LAYOUT_ELEMENTS + 1) + 1;
  CollectLines();
  for (int i = 0; i < fillers; ++i) MakeUI("Hostile");
  printed = CollectedLines();
  EXPECT_EQ(manager.elementPool.LiveCount(), UI_ELEMENT_POOL_CAPACITY - 1);
  EXPECT_NE(printed.find("the element pool is full"), std::string::npos) << printed.substr(0, 400);
}

}  // namespace
