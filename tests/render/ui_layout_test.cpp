/*
 * Writes layout XML into temporary files and checks what ReadUILayout makes of it: the root's
 * placement and files, every element attribute with its default, nesting and text, numbers that do
 * not parse, broken or missing files, and the bound on how many elements one layout makes. The
 * reader gives a layout that may be absent plus a list of problem records, and the cases check
 * between CollectLines and CollectedLines that it prints nothing itself. Problem texts are
 * compared whole, with the file's path put in place of a PATH marker.
 */
#include "render/ui_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/file_limits.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace {

// Writes the text as Layout.xml in a folder of its own, reads it, and fails the test if anything
// is printed or no layout comes back; an empty UILayoutDesc is then returned so later checks fail
// rather than crash. Problems are copied out only when the caller passes a vector.
UILayoutDesc ReadLayout(const std::string& text, std::vector<Diagnostics::Record>* problems = nullptr) {
  TempFolder folder;
  CollectLines();
  ReadResult<std::optional<UILayoutDesc>> read = ReadUILayout(folder.Write("Layout.xml", text));
  EXPECT_EQ(CollectedLines(), "") << "the reader prints nothing";
  if (problems != nullptr) *problems = read.problems;
  EXPECT_TRUE(read.value.has_value());
  return read.value.value_or(UILayoutDesc());
}

}  // namespace

TEST(UILayout, ReadsTheRootAndEveryElementAttribute) {
  const UILayoutDesc layout = ReadLayout(
      R"~(<?xml version="1.0"?><Menu Position="(0.5,-0.25)" TexFile="Menu.png" SpriteFile="SS_Menu")~"
      R"~( BlocksEvents="true" StartsHidden="yes">)~"
      R"~(<BtnPlay Position="(1,2)" Scale="(3,4)" Rotation="45" Colour="(0.1,0.2,0.3,0.4)")~"
      R"~( TextureName="Play" Visible="true" ReceiveEvents="true" ShowTex="true" ExternalTex="true")~"
      R"~( Font="arial" FontSize="20" FontColour="(1,0,0,1)" FontLineSize="24" TabIndex="3")~"
      R"~( OnClick="Load Stage" OnEnter="Glow" OnExit="Dim" Animation="Pulse" AnimFrameRate="12")~"
      R"~( AnimLoop="false" IgnoreCutscene="true">Play</BtnPlay></Menu>)~");
  EXPECT_FLOAT_EQ(layout.position.x, 0.5f);
  EXPECT_FLOAT_EQ(layout.position.y, -0.25f);
  // The root keeps a scale of 0 when no Scale is given, while an element without one gets 1, as
  // Bare shows below.
  EXPECT_FLOAT_EQ(layout.scale.x, 0.0f);  // no Scale on the root
  EXPECT_FLOAT_EQ(layout.scale.y, 0.0f);
  EXPECT_EQ(layout.texFile, "Menu.png");
  EXPECT_EQ(layout.spriteFile, "SS_Menu");
  EXPECT_TRUE(layout.blocksEvents);
  // Only "true" turns a flag on in these cases: "yes" here, and below "yes" for AutoImageChange
  // and "" for Visible, read as false.
  EXPECT_FALSE(layout.startsHidden);
  ASSERT_EQ(layout.elements.size(), 1u);

  const UIElementDesc& e = layout.elements[0];
  EXPECT_EQ(e.name, "BtnPlay");
  EXPECT_FLOAT_EQ(e.position.y, 2.0f);
  EXPECT_FLOAT_EQ(e.scale.x, 3.0f);
  EXPECT_FLOAT_EQ(e.rotation, 45.0f);
  EXPECT_EQ(e.colour, (UIColour{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(e.textureName, "Play");
  // AutoImageChange is not given, so this true is its default.
  EXPECT_TRUE(e.visible && e.receiveEvents && e.showTex && e.externalTex && e.autoImageChange);
  EXPECT_EQ(e.text, "Play");
  EXPECT_EQ(e.font, "arial");
  EXPECT_EQ(e.fontSize, 20);
  EXPECT_EQ(e.fontColour, (UIColour{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(e.fontLineSize, 24);
  EXPECT_EQ(e.tabIndex, 3);
  EXPECT_EQ(e.onClick, "Load Stage");
  EXPECT_EQ(e.onEnter, "Glow");
  EXPECT_EQ(e.onExit, "Dim");
  EXPECT_EQ(e.animation, "Pulse");
  EXPECT_FLOAT_EQ(e.animFrameRate, 12.0f);
  EXPECT_FALSE(e.animLoop);
  EXPECT_TRUE(e.ignoreCutscene);
  // No G attribute was given, so none of the three values is marked as coming from one.
  EXPECT_FALSE(e.positionFromGPosition || e.scaleFromGScale || e.rotationFromGRotation);
}

TEST(UILayout, ElementEdgeCases) {
  const UILayoutDesc layout = ReadLayout(
      R"~(<L><Both Position="(1,1)" GPosition="(2,2)"/>)~"
      R"~(<Global GPosition="(2,3)" GScale="(4,5)" GRotation="90"/>)~"
      R"~(<RateOnly AnimFrameRate="5" AnimLoop="true"/><AnimOnly Animation="Spin"/>)~"
      R"~(<Bare/><AutoYes AutoImageChange="yes" Visible=""/></L>)~");
  ASSERT_EQ(layout.elements.size(), 6u);
  // Position wins over GPosition when both are given, and the element is not marked as taking the
  // global one.
  const UIElementDesc& both = layout.elements[0];
  EXPECT_FLOAT_EQ(both.position.x, 1.0f);
  EXPECT_FALSE(both.positionFromGPosition);

  const UIElementDesc& global = layout.elements[1];
  EXPECT_FLOAT_EQ(global.position.y, 3.0f);
  EXPECT_FLOAT_EQ(global.scale.x, 4.0f);
  EXPECT_FLOAT_EQ(global.rotation, 90.0f);
  EXPECT_TRUE(global.positionFromGPosition && global.scaleFromGScale &&
              global.rotationFromGRotation);

  // Frame rate and loop are read only beside an Animation: alone they keep 0 and false, while an
  // Animation alone brings rate 1 and looping.
  EXPECT_FLOAT_EQ(layout.elements[2].animFrameRate, 0.0f);
  EXPECT_FALSE(layout.elements[2].animLoop);
  EXPECT_FLOAT_EQ(layout.elements[3].animFrameRate, 1.0f);
  EXPECT_TRUE(layout.elements[3].animLoop);

  // The defaults of an element with no attributes: tab index -1, hidden, images changing
  // automatically, scale 1 and opaque white.
  const UIElementDesc& bare = layout.elements[4];
  EXPECT_EQ(bare.tabIndex, -1);
  EXPECT_FALSE(bare.visible);
  EXPECT_TRUE(bare.autoImageChange);
  EXPECT_FLOAT_EQ(bare.scale.x, 1.0f);
  EXPECT_EQ(bare.colour, (UIColour{1.0f, 1.0f, 1.0f, 1.0f}));

  EXPECT_FALSE(layout.elements[5].autoImageChange);
  EXPECT_FALSE(layout.elements[5].visible);
}

TEST(UILayout, NestedElementsAndTextBeforeChildren) {
  // Title comes before any child of A, so it is A's text; in D the text follows a comment and is
  // dropped, though E is still read as D's child.
  const UILayoutDesc layout = ReadLayout(
      "<L><A>Title<B><C/><C2/></B></A><D><!-- note -->late<E/></D></L>");
  ASSERT_EQ(layout.elements.size(), 2u);
  const UIElementDesc& a = layout.elements[0];
  EXPECT_EQ(a.text, "Title");
  ASSERT_EQ(a.children.size(), 1u);
  ASSERT_EQ(a.children[0].children.size(), 2u);
  EXPECT_EQ(a.children[0].children[0].name, "C");
  EXPECT_EQ(a.children[0].children[1].name, "C2");
  // Text after a comment is not the element's text.
  EXPECT_EQ(layout.elements[1].text, "");
  EXPECT_EQ(layout.elements[1].children.size(), 1u);
}

TEST(UILayout, NumbersThatDoNotParseAreReportedAndKeepTheirDefaults) {
  struct Case { const char* attribute; };
  // AnimFrameRate is paired with Animation because a rate alone is not read and so could not fail;
  // "(2,)" shows that a pair missing one number also counts as not a number.
  const Case cases[] = {{R"~(Rotation="left")~"}, {R"~(FontSize="big")~"},
                        {R"~(TabIndex="")~"},     {R"~(Colour="(1,x,1,1)")~"},
                        {R"~(Scale="(a,b)")~"},   {R"~(FontColour="red")~"},
                        {R"~(Animation="Spin" AnimFrameRate="fast")~"},
                        {R"~(GScale="(2,)")~"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    std::vector<Diagnostics::Record> problems;
    const UILayoutDesc layout = ReadLayout(std::string("<L><Btn ") + c.attribute + "/></L>",
                                           &problems);
    ASSERT_EQ(layout.elements.size(), 1u);
    const UIElementDesc& e = layout.elements[0];
    // Whatever attribute failed, every value keeps its default and exactly one single-line problem
    // names the file.
    EXPECT_FLOAT_EQ(e.rotation, 0.0f);
    EXPECT_EQ(e.fontSize, 0);
    EXPECT_EQ(e.tabIndex, -1);
    EXPECT_EQ(e.colour, (UIColour{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(e.fontColour, (UIColour{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(e.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(e.scale.y, 1.0f);
    ASSERT_EQ(problems.size(), 1u);
    const std::string& text = problems[0].text;
    EXPECT_NE(text.find("Layout.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("not a number"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

TEST(UILayout, GivesTheLayoutOrNoneWithTheProblemsAndPrintsNothing) {
  struct Case {
    const char* label;
    // Null: no file at all.
    const char* text;
    bool read;
    std::size_t elements;
    // The problems, one line each.
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"good file", "<L Scale=\"(1,1)\"><A/><B/></L>", true, 2, {}},
      {"missing file", nullptr, false, 0, {}},
      {"not XML", "<L><A></L>", false, 0,
       {"ERROR: Layout file PATH: it is malformed at line 1 (XML_ERROR_MISMATCHED_ELEMENT), with no element before "
        "that; the interface has only its root"}},
      {"a stray bracket after it", "<L Scale=\"(1,1)\"><A/><B/></L>\n\n<", true, 2,
       {"ERROR: Layout file PATH: it is malformed at line 3 (XML_ERROR_PARSING); what parsed before that is read: 2 "
        "elements"}},
      {"empty file", "", false, 0, {}},
      {"numbers that do not parse", "<L Scale=\"(x,1)\"><A FontSize=\"big\"><B TabIndex=\"t\"/></A></L>", true, 1,
       {"Content: PATH: L Scale \"(x,1)\" is not a number; kept (0,0)",
        "Content: PATH: A FontSize \"big\" is not a number; kept 0",
        "Content: PATH: B TabIndex \"t\" is not a number; kept -1"}},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // All cases share one folder and overwrite the same Layout.xml; the missing case names a file
    // never written.
    const std::string path =
        c.text == nullptr ? (folder.path / "missing.xml").string() : folder.Write("Layout.xml", c.text);
    CollectLines();
    const ReadResult<std::optional<UILayoutDesc>> read = ReadUILayout(path);
    EXPECT_EQ(CollectedLines(), "");
    ASSERT_EQ(read.value.has_value(), c.read);
    if (read.value) {
      EXPECT_EQ(read.value->elements.size(), c.elements);
    }
    std::vector<std::string> texts;
    for (const Diagnostics::Record& problem : read.problems) texts.push_back(problem.text);
    std::vector<std::string> expected;
    // Each expected text must hold PATH: only its first occurrence is replaced, and without one
    // find gives npos and replace throws std::out_of_range.
    for (std::string text : c.problems) expected.push_back(text.replace(text.find("PATH"), 4, path));
    EXPECT_EQ(texts, expected);
  }
}


// A layout makes at most MAX_LAYOUT_ELEMENTS elements, nested ones counted in the file's order; the
// reader tells, once, which element is the first left out.
TEST(UILayout, ALayoutMakesAtMostItsBoundOfElementsAndNamesTheFirstLeftOut) {
  // A lambda cannot name itself, so count takes itself as self to recurse, adding one for each
  // element plus the count of its children.
  const auto count = [](const std::vector<UIElementDesc>& elements, const auto& self) -> int {
    int total = 0;
    for (const UIElementDesc& element : elements) total += 1 + self(element.children, self);
    return total;
  };
  std::string flat = "<L>";
  for (int i = 0; i < 3900; ++i) flat += "<Veil" + std::to_string(i) + " Scale=\"(2,2)\"/>";
  flat += "</L>";
  // Groups of 100 children: the third group is cut inside.
  std::string grouped = "<L>";
  for (int group = 0; group < 4; ++group) {
    grouped += "<G" + std::to_string(group) + ">";
    for (int i = 0; i < 100; ++i) grouped += "<E" + std::to_string(group) + "_" + std::to_string(i) + "/>";
    grouped += "</G" + std::to_string(group) + ">";
  }
  grouped += "</L>";
  struct Case {
    const char* label;
    std::string text;
    const char* firstLeftOut;
    std::size_t topLevel;
  };
  // The expected names put the bound at 256. Side by side, Veil0 to Veil255 are kept, so Veil256
  // is first left out and all 256 are top level. In groups, G0 and its 100 children make 101, G1
  // brings 202, G2 203, and E2_0 to E2_52 reach 256, so E2_53 is first left out and only G0, G1
  // and G2 are top level.
  const Case cases[] = {
      {"3,900 elements side by side", flat, "Veil256", static_cast<std::size_t>(MAX_LAYOUT_ELEMENTS)},
      {"four groups of 100", grouped, "E2_53", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string path = folder.Write("Layout.xml", c.text);
    const ReadResult<std::optional<UILayoutDesc>> read = ReadUILayout(path);
    ASSERT_TRUE(read.value.has_value());
    EXPECT_EQ(count(read.value->elements, count), MAX_LAYOUT_ELEMENTS);
    EXPECT_EQ(read.value->elements.size(), c.topLevel);
    // However many elements are left out, a single problem is recorded.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].text, "ERROR: Layout file " + path + ": it holds more than " +
                                         std::to_string(MAX_LAYOUT_ELEMENTS) + " elements; element " +
                                         c.firstLeftOut + " and those after it are left out");
  }
}
