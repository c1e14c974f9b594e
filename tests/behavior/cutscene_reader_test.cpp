/*
 * Checks how LoadCutscene turns a cutscene XML file into a behaviour tree of step nodes and how it
 * reports problems. The fixture writes file text into a temporary folder and points the resource
 * root at it for a single load. It keeps the resolved file path and the printed problem lines, so
 * tests can build their expected messages from them. With the step recorder in place, each leaf is
 * a StepNode whose CutsceneStep holds the values read. The last tests call the attribute helpers
 * directly on a parsed tinyxml2 element.
 */
#include "behavior/cutscene_reader.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "behavior/limits.h"
#include "render/ui_layout.h"
#include "step_recorder.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/resource_root.h"

namespace behavior_test {

using namespace GameManagers;
using L_BehaviorTree::NodeStatus;
using L_BehaviorTree::TreeComposite_Base;

// The cutscene "Test" read from a resource tree holding only the given file text.
class CutsceneReaderTest : public testing::Test {
 protected:
  // Overwrites Test.xml on each call, so one test can load several files in turn with the same
  // fixture.
  std::unique_ptr<Cutscene> Load(const std::string& fileText) {
    folder.Write("Cutscenes/Test.xml", fileText);
    return LoadNamed("Test");
  }
  std::unique_ptr<Cutscene> LoadNamed(const std::string& name) {
    // The root is scoped to this call, so the path lookup and the load must both happen while it
    // is in place.
    ScopedResourceRoot root(folder.path);
    // As the resource tree spells it, which is how messages name the file.
    path = ScopedResourceRoot::resources().FindFile(name, "xml", "Cutscenes").fullPath;
    // Any line the reader sent to the global diagnostics would land in this collector. It must
    // stay empty because problems belong in read.problems.
    Diagnostics::Collector elsewhere;
    ReadResult<std::unique_ptr<Cutscene>> read = LoadCutscene(name);
    EXPECT_TRUE(elsewhere.Records().empty()) << "the reader gives its lines back rather than telling them";
    // Keeps the reader's lines as text for exact comparison; an empty string means no problem was
    // reported.
    printed = Diagnostics::Printed(read.problems);
    return std::move(read.value);
  }
  static const CutsceneStep& Step(const TreeComposite_Base& parent, std::size_t index) {
    // Assumes the child is a step leaf. at() throws for an index past the end, so a missing step
    // fails the test instead of reading past the vector.
    return static_cast<const StepNode&>(*parent.children.at(index)).step;
  }
  // The steps of a file with these step elements under a root element.
  std::unique_ptr<Cutscene> LoadSteps(const std::string& steps) { return Load("<Cutscene>" + steps + "</Cutscene>"); }

  // Stays in place for the fixture's whole life, so steps keep their values instead of building
  // game actions.
  ScopedStepRecorder recorder;
  TempFolder folder;
  // Set by LoadNamed for the most recent load; tests splice it into the messages they expect.
  std::string path;
  std::string printed;
};

TEST_F(CutsceneReaderTest, TopLevelStepsBecomeTheRootSequenceAndCompositesNest) {
  // The element names A to E play no part; only Type is read. The comment and the loose text
  // between steps give no node.
  auto cutscene = LoadSteps(
      R"(<A Type="Wait" Time="1.5"/><!-- pause -->text)"
      R"(<B Type="Parallel"><C Type="Show" Target="Logo"/><D Type="Sequence"><E Type="Hide" Target="Logo"/></D></B>)");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(cutscene->name, "Test");
  EXPECT_FALSE(cutscene->running);
  EXPECT_FALSE(cutscene->waitForAdvance);
  const auto& root = *cutscene->root;
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(Step(root, 0).type, "Wait");
  EXPECT_FLOAT_EQ(Step(root, 0).time, 1.5f);
  // A Parallel step becomes a TreeParallel and a Sequence step a TreeSequence, each holding its
  // child steps in file order.
  auto* parallel = dynamic_cast<L_BehaviorTree::TreeParallel*>(root.children[1].get());
  ASSERT_NE(parallel, nullptr);
  ASSERT_EQ(parallel->children.size(), 2u);
  EXPECT_EQ(Step(*parallel, 0).type, "Show");
  auto* sequence = dynamic_cast<L_BehaviorTree::TreeSequence*>(parallel->children[1].get());
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->children.size(), 1u);
  EXPECT_EQ(Step(*sequence, 0).type, "Hide");
  // Loading only builds the tree, so no node has run yet.
  for (const auto& node : root.children) EXPECT_EQ(node->status, NodeStatus::Fresh);
}

TEST_F(CutsceneReaderTest, ADeclarationOrCommentBeforeTheRootElementIsPassedOver) {
  // The first root element is found after a declaration or a leading comment.
  const char* files[] = {
      R"(<?xml version="1.0" encoding="utf-8"?>)"
      "\n<Cutscene><A Type=\"Wait\" Time=\"2\"/></Cutscene>",
      "<!-- logo -->\n<Cutscene><A Type=\"Wait\" Time=\"2\"/></Cutscene>",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    auto cutscene = Load(file);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(cutscene->root->children.size(), 1u);
    EXPECT_FLOAT_EQ(Step(*cutscene->root, 0).time, 2.0f);
  }
}

TEST_F(CutsceneReaderTest, AFileThatCannotBeReadIsACutsceneWithoutSteps) {
  struct Case {
    const char* name;
    const char* file;
    std::string line;
    // After the path, for a file there.
    std::string why;
  };
  // A missing file has no path to print, so its line stands alone. The others end with the path
  // and a reason. A file holding only a comment has no root element, and its line ends with the
  // path alone.
  const Case cases[] = {
      {"Missing", nullptr, "ERROR: Failed to load resource Missing\n", ""},
      {"Test", "<Cutscene><A Type=\"Wait\"></Cutscene>", "ERROR: Failed to load XML ",
       ": it is malformed at line 1 (XML_ERROR_MISMATCHED_ELEMENT); it is read as a cutscene without steps"},
      {"Test", "", "ERROR: Failed to load XML ", ": it is empty; it is read as a cutscene without steps"},
      {"Test", "<!-- nothing but a comment -->", "ERROR: Something wrong with XML ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A missing file goes straight to LoadNamed, so nothing is written for it.
    auto cutscene = c.file == nullptr ? LoadNamed(c.name) : Load(c.file);
    const std::string expected = c.file == nullptr ? c.line : c.line + path + c.why + "\n";
    EXPECT_EQ(printed, expected);
    ASSERT_NE(cutscene->root, nullptr);
    EXPECT_TRUE(cutscene->root->children.empty());
    // An empty root sequence returns Success on its first run. The int serves only as a context to
    // pass in.
    int context = 0;
    EXPECT_EQ(L_BehaviorTree::RunChild(*cutscene->root, &context), NodeStatus::Success);
  }
}

TEST_F(CutsceneReaderTest, TargetsTakeTheElementOnlyWithATarget) {
  auto cutscene = LoadSteps(
      R"(<A Type="Show" Target="MenuUI" Element="BtnStart"/>)"
      R"(<B Type="Show" Element="BtnStart"/>)"
      R"(<C Type="Hide" Target="Door"/>)"
      R"(<D Type="SetText" Target="Box" Text="Hi"/>)"
      R"(<E Type="CallUIFunction" Target="MenuUI" Element="BtnStart" Command="Show BtnStart"/>)"
      R"(<F Type="Wait" Target="Door" Element="Knob"/>)"
      R"(<G Type="MoveToObject" Target="Cursor" Object="MenuUI" ObjElement="BtnStart" Time="1"/>)"
      R"(<H Type="MoveToObject" Target="Cursor"/>)");
  struct Case {
    const char* target;
    bool element;
  };
  // Target and Element join as Target:Element only when Target is present, so Element alone is
  // dropped (B). Wait takes no target at all (F). SetText marks its target as an element even
  // without Element (D), unlike Hide (C).
  const Case cases[] = {{"MenuUI:BtnStart", true}, {"", false},   {"Door", false}, {"Box", true},
                        {"MenuUI:BtnStart", true}, {"", false},   {"Cursor", false}, {"Cursor", false}};
  const auto& root = *cutscene->root;
  ASSERT_EQ(root.children.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Step(root, i).target, cases[i].target);
    EXPECT_EQ(Step(root, i).elementTarget, cases[i].element);
  }
  // MoveToObject builds its destination the same way from Object and ObjElement; without Object
  // the destination stays empty.
  EXPECT_EQ(Step(root, 6).destination, "MenuUI:BtnStart");
  EXPECT_TRUE(Step(root, 6).destinationElement);
  EXPECT_EQ(Step(root, 7).destination, "");
  EXPECT_FALSE(Step(root, 7).destinationElement);
}

TEST_F(CutsceneReaderTest, StepsReadTheirValuesWithTheirDefaults) {
  // The values are read in file order, as indexes 0 to 15.
  auto cutscene = LoadSteps(
      R"(<A Type="PlaySound" Sound="Click"/>)"
      R"(<A Type="PlaySound" Sound="Click" Volume="abc"/>)"
      R"(<A Type="BeginAnimation" Target="Logo" Animation="Spin"/>)"
      R"(<A Type="BeginAnimation" Target="Logo" Animation="Spin" IsLooping="yes"/>)"
      R"(<A Type="BeginAnimation" Target="Logo" Animation="Spin" IsLooping="1" FrameTime="0.1"/>)"
      R"(<A Type="BeginAnimation" Target="Logo" Animation="Spin" IsLooping="true"/>)"
      R"(<A Type="Play" Cutscene="Blink"/>)"
      R"(<A Type="Play" Cutscene="Blink" Endless="false" StopAll="0"/>)"
      R"(<A Type="Rotate" Target="Logo" TargetRotation="180" StartRotation="90" Time="2"/>)"
      R"(<A Type="Rotate" Target="Logo" TargetRotation="180"/>)"
      R"~(<A Type="Tint" Target="Logo" Colour="(1,0,0)" Time="0.5"/>)~"
      R"~(<A Type="MoveTo" Target="Logo" TargetPosition="(2.5,-1)" Time="3"/>)~"
      R"(<A Type="Fade" Target="Logo" Alpha="0.25" AffectChildren="true"/>)"
      R"(<A Type="StopIfConfigIsNotValue" ConfigAttrib="CHEAT_MODE" Value="true"/>)"
      R"(<A Type="Zoom" Zoom="  1.5x" Time="1e1"/>)"
      R"(<A Type="Stop"/>)");
  const auto& root = *cutscene->root;
  ASSERT_EQ(root.children.size(), 16u);
  // Volume defaults to 1 when absent, but an unreadable Volume gives 0 and a printed line.
  EXPECT_FLOAT_EQ(Step(root, 0).volume, 1.0f);
  EXPECT_FLOAT_EQ(Step(root, 1).volume, 0.0f);
  EXPECT_EQ(printed, "ERROR: Cutscene " + path +
                         ": \"PlaySound\" step: Volume \"abc\" is not a number; 0 is used\n"
                         "ERROR: Cutscene " + path +
                         ": \"BeginAnimation\" step: IsLooping \"yes\" is not a flag; false is used\n");
  // IsLooping defaults to true when absent. "1" counts as true, while "yes" gives false and prints
  // a line.
  EXPECT_TRUE(Step(root, 2).looping);
  EXPECT_FALSE(Step(root, 3).looping);
  EXPECT_TRUE(Step(root, 4).looping);
  EXPECT_FLOAT_EQ(Step(root, 4).frameTime, 0.1f);
  EXPECT_TRUE(Step(root, 5).looping);
  // With Endless absent, singleRun is false; with StopAll absent, stopAll is true. Endless="false"
  // turns singleRun on.
  EXPECT_FALSE(Step(root, 6).singleRun) << "endless when absent";
  EXPECT_TRUE(Step(root, 6).stopAll);
  EXPECT_TRUE(Step(root, 7).singleRun);
  EXPECT_FALSE(Step(root, 7).stopAll);
  EXPECT_EQ(Step(root, 7).cutscene, "Blink");
  // When StartRotation is given, the rotation starts there; without it, the rotation starts from
  // the current one.
  EXPECT_FALSE(Step(root, 8).startFromCurrent);
  EXPECT_FLOAT_EQ(Step(root, 8).startRotation, 90.0f);
  EXPECT_FLOAT_EQ(Step(root, 8).rotation, 180.0f);
  EXPECT_TRUE(Step(root, 9).startFromCurrent);
  // Three parts give an alpha of 0 because the last part, 0, repeats into the fourth.
  EXPECT_EQ(Step(root, 10).colour, (UIColour{1.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(Step(root, 11).pair.x, 2.5f);
  EXPECT_FLOAT_EQ(Step(root, 11).pair.y, -1.0f);
  EXPECT_FLOAT_EQ(Step(root, 11).time, 3.0f);
  EXPECT_FLOAT_EQ(Step(root, 12).alpha, 0.25f);
  EXPECT_TRUE(Step(root, 12).affectChildren);
  // Time reads as 0 when absent.
  EXPECT_FLOAT_EQ(Step(root, 12).time, 0.0f);
  // The NotValue form of the config check sets negate.
  EXPECT_TRUE(Step(root, 13).negate);
  EXPECT_EQ(Step(root, 13).configAttrib, "CHEAT_MODE");
  EXPECT_EQ(Step(root, 13).value, "true");
  // Leading spaces, trailing text and exponents are accepted, so "  1.5x" reads 1.5 and "1e1"
  // reads 10.
  EXPECT_FLOAT_EQ(Step(root, 14).zoom, 1.5f);
  EXPECT_FLOAT_EQ(Step(root, 14).time, 10.0f);
  EXPECT_EQ(Step(root, 15).cutscene, "");
}

TEST_F(CutsceneReaderTest, FadeScreenAppendsFourOverlayActionsToItsParent) {
  auto cutscene = LoadSteps(R"(<A Type="FadeScreen" FadeToBlack="false" Time="2"/><B Type="FadeScreen"/>)");
  struct Case {
    const char* type;
    float alpha;
    float time;
  };
  // Each FadeScreen becomes a Show, a ChangeImage to DefaultBlack, an instant Fade to the start
  // alpha, and a Fade over Time to the end alpha. FadeToBlack="false" goes from 1 to 0 over 2;
  // with both attributes absent it goes from 0 to 1 over 0.
  const Case cases[] = {{"Show", 0, 0},        {"ChangeImage", 0, 0}, {"Fade", 1, 0}, {"Fade", 0, 2},
                        {"Show", 0, 0},        {"ChangeImage", 0, 0}, {"Fade", 0, 0}, {"Fade", 1, 0}};
  const auto& root = *cutscene->root;
  ASSERT_EQ(root.children.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const CutsceneStep& step = Step(root, i);
    EXPECT_EQ(step.type, cases[i].type);
    // All four steps aim at the FadeOverlay element under MainCamera and leave its children
    // unaffected.
    EXPECT_EQ(step.target, "MainCamera:FadeOverlay");
    EXPECT_TRUE(step.elementTarget);
    EXPECT_FALSE(step.affectChildren);
    if (step.type == "Fade") {
      EXPECT_FLOAT_EQ(step.alpha, cases[i].alpha);
      EXPECT_FLOAT_EQ(step.time, cases[i].time);
    }
    if (step.type == "ChangeImage") {
      EXPECT_EQ(step.image, "DefaultBlack");
    }
  }
}

TEST_F(CutsceneReaderTest, UnknownTypesBuildNothingAndStepsWithoutTheirValuesAreSkipped) {
  // This step is appended after each case to show that one bad step does not stop the rest of the
  // file from being read.
  const std::string known = R"(<Z Type="Wait" Time="1"/>)";
  struct Case {
    const char* step;
    const char* message;
  };
  // Type matching is case-sensitive, so "wait" builds nothing. An unknown type builds nothing and
  // drops its children; neither case prints a line. A missing Type, or a missing required value,
  // skips the step and prints a line.
  const Case cases[] = {
      {R"(<A Type="wait" Time="1"/>)", ""},
      {R"(<A Type="Dance"><B Type="Wait"/></A>)", ""},
      {R"(<A Time="1"/>)", "a step <A> has no \"Type\"; the step is skipped"},
      {R"(<A Type="PlaySound" Volume="1"/>)", "a \"PlaySound\" step has no \"Sound\"; the step is skipped"},
      {R"(<A Type="StopIfConfigIsValue" ConfigAttrib="CHEAT_MODE"/>)",
       "a \"StopIfConfigIsValue\" step has no \"Value\"; the step is skipped"},
      {R"(<A Type="MoveTo" Target="Logo"/>)", "a \"MoveTo\" step has no \"TargetPosition\"; the step is skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    auto cutscene = LoadSteps(c.step + known);
    // A case with an empty message expects nothing printed.
    const std::string expected = *c.message ? "ERROR: Cutscene " + path + ": " + c.message + "\n" : "";
    EXPECT_EQ(printed, expected);
    ASSERT_EQ(cutscene->root->children.size(), 1u) << "the following step is still read";
    EXPECT_EQ(Step(*cutscene->root, 0).type, "Wait");
  }
}

TEST_F(CutsceneReaderTest, AnActionTypeWithoutAFactoryBuildsNothing) {
  // Registering returns the factory it replaces; a null factory makes Wait build nothing.
  CutsceneActionFactory wait = RegisterCutsceneAction("Wait", nullptr);
  auto cutscene = LoadSteps(R"(<A Type="Wait" Time="1"/><B Type="Show" Target="Logo"/>)");
  // The factory is restored before the asserts, so a failed ASSERT cannot leave Wait unregistered
  // for later tests.
  RegisterCutsceneAction("Wait", wait);
  ASSERT_EQ(cutscene->root->children.size(), 1u);
  EXPECT_EQ(Step(*cutscene->root, 0).type, "Show");
}

TEST_F(CutsceneReaderTest, HostileFilesArePrintedAndPassedOverWithBoundedMemory) {
  // Wraps inner in depth nested Sequence steps.
  auto nested = [](int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"(<S Type="Sequence">)";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "</S>";
    return text;
  };
  std::string manySteps;
  for (int i = 0; i < MAX_CUTSCENE_STEPS + 10; ++i) manySteps += R"(<A Type="Wait" Time="1"/>)";
  // The expected size of 1048597 in the message is these spaces plus the 21 bytes of the two tags,
  // just past the limit.
  std::string huge = "<Cutscene>" + std::string(MAX_CUTSCENE_FILE_BYTES, ' ') + "</Cutscene>";

  struct Case {
    const char* name;
    std::string file;
    std::string message;
    // Nodes in the whole tree, composites included.
    std::size_t nodes;
  };
  // The "cut short" file ends mid-attribute, and 200 levels of nesting is expected to fail in the
  // XML parser itself, so neither yields a node. Nesting past MAX_CUTSCENE_DEPTH leaves
  // MAX_CUTSCENE_DEPTH nodes. MAX_CUTSCENE_STEPS + 10 Waits keep only MAX_CUTSCENE_STEPS of them.
  const Case cases[] = {
      {"cut short", R"(<Cutscene><A Type="Wait" Time="1"/><B Type="Sho)", "Failed to load XML ", 0},
      {"nested beyond the parser", "<Cutscene>" + nested(200, R"(<A Type="Wait"/>)") + "</Cutscene>",
       "Failed to load XML ", 0},
      {"nested beyond the steps' limit", "<Cutscene>" + nested(MAX_CUTSCENE_DEPTH + 5, R"(<A Type="Wait"/>)") +
       "</Cutscene>", "steps nested deeper than 32 levels are skipped", MAX_CUTSCENE_DEPTH},
      {"larger than the limit", huge,
       ": it holds 1048597 bytes, more than the 1 MB its kind may hold; it is read as a cutscene without steps", 0},
      {"too many steps", "<Cutscene>" + manySteps + "</Cutscene>", "more than 4096 steps; the rest are skipped",
       MAX_CUTSCENE_STEPS},
      {"numbers out of range", R"(<Cutscene><A Type="Wait" Time="1e999"/><B Type="Zoom" Zoom="nan"/></Cutscene>)",
       "Time \"1e999\" is not a number; 0 is used", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cutscene = Load(c.file);
    // Each case prints one line, except the last, which prints one line for Time and one for Zoom.
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.name == std::string("numbers out of range") ? 2 : 1)
        << printed;
    // Counts every node below the root with an explicit stack instead of recursion, so a tree as
    // deep as the limit adds no call depth.
    std::size_t nodes = 0;
    std::vector<const L_BehaviorTree::TreeNode_Base*> open = {cutscene->root.get()};
    while (!open.empty()) {
      auto* composite = dynamic_cast<const TreeComposite_Base*>(open.back());
      open.pop_back();
      if (composite == nullptr) continue;
      for (const auto& child : composite->children) {
        ++nodes;
        open.push_back(child.get());
      }
    }
    EXPECT_EQ(nodes, c.nodes);
  }
  // Loaded again because the loop keeps no cutscene. 1e999 overflows a float and nan is not a
  // number, so both read as 0.
  auto outOfRange = Load(cases[5].file);
  EXPECT_FLOAT_EQ(Step(*outOfRange->root, 0).time, 0.0f);
  EXPECT_FLOAT_EQ(Step(*outOfRange->root, 1).zoom, 0.0f);
}

// A cutscene as large as it tells (64 GB, sparse) or a FIFO is not read: one line, and a cutscene
// without steps, as with a broken file. Nothing waits on the FIFO.
TEST_F(CutsceneReaderTest, ACutsceneNotReadHasNoStepsAndOneLine) {
  struct Case {
    const char* name;
    std::string made;
    const char* why;
  };
  const Case cases[] = {
      {"Sparse", WriteSparse(folder, "Cutscenes/Sparse.xml", R"(<Cutscene><A Type="Wait" Time="1"/></Cutscene>)"),
       "it holds 64 GB, more than the 1 MB its kind may hold"},
      {"Pipe", MakeFifo(folder, "Cutscenes/Pipe.xml"), "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case goes on only when its helper returned a non-empty string.
    ASSERT_FALSE(c.made.empty());
    auto cutscene = LoadNamed(c.name);
    EXPECT_EQ(printed, "ERROR: Failed to load XML " + path + ": " + c.why + "; it is read as a cutscene without steps\n");
    ASSERT_NE(cutscene, nullptr);
    // The name is kept even though nothing was read.
    EXPECT_EQ(cutscene->name, c.name);
    EXPECT_TRUE(cutscene->root->children.empty());
  }
}

TEST(CutsceneValues, NumbersAndFlagsReadAsTheFilesWriteThem) {
  tinyxml2::XMLDocument document;
  // N1 has a leading space, an exponent and trailing text; F5 and F6 try words other than a
  // lowercase true.
  document.Parse(R"(<A N1=" -1.5e1 s" N2="abc" N3="" N4="inf")"
                 R"( F1="7" F2="0" F3="true" F4="false" F5="True" F6="yes"/>)");
  const tinyxml2::XMLElement& element = *document.FirstChildElement();
  struct NumberCase {
    const char* name;
    float value;
  };
  // Only N1 gives a number. Text that doesn't start with a number, an empty value, infinity and an
  // absent attribute all read as 0.
  for (NumberCase c : {NumberCase{"N1", -15.0f}, {"N2", 0.0f}, {"N3", 0.0f}, {"N4", 0.0f}, {"Absent", 0.0f}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(ReadFloatAttribute(element, c.name), c.value);
  }
  struct FlagCase {
    const char* name;
    bool value;
  };
  // Any non-zero number and the exact word true read as true. "True", "yes" and an absent
  // attribute read as false.
  for (FlagCase c : {FlagCase{"F1", true}, {"F2", false}, {"F3", true}, {"F4", false}, {"F5", false}, {"F6", false},
                     {"Absent", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBoolAttribute(element, c.name), c.value);
  }
}

// Pairs read until a number fails and colours repeat their last part; whatever cannot be read is
// 0 and printed.
TEST_F(CutsceneReaderTest, PairsAndColoursReadAsTheFilesWriteThem) {
  struct PairCase {
    const char* text;
    float x;
    float y;
    bool printed;
  };
  // "(5)" keeps 5, sets y to 0 and prints a line, since one part is missing. Spaces around the
  // parts are accepted without a line.
  const PairCase pairs[] = {{"(2.5,-1)", 2.5f, -1.0f, false}, {"( 3 , 4 )", 3.0f, 4.0f, false},
                            {"(5)", 5.0f, 0.0f, true},        {"(x,y)", 0.0f, 0.0f, true},
                            {"", 0.0f, 0.0f, true}};
  for (const PairCase& c : pairs) {
    SCOPED_TRACE(c.text);
    auto cutscene = LoadSteps(std::string(R"(<A Type="MoveTo" Target="Logo" TargetPosition=")") + c.text + "\"/>");
    ASSERT_EQ(cutscene->root->children.size(), 1u);
    EXPECT_FLOAT_EQ(Step(*cutscene->root, 0).pair.x, c.x);
    EXPECT_FLOAT_EQ(Step(*cutscene->root, 0).pair.y, c.y);
    EXPECT_EQ(printed, c.printed ? "ERROR: Cutscene " + path + ": \"MoveTo\" step: TargetPosition \"" + c.text +
                                       "\" is not a pair; 0 for the parts not read is used\n"
                                 : "");
  }
  struct ColourCase {
    const char* text;
    UIColour colour;
    bool printed;
  };
  // An empty part, as in "(1,,0,1)", reads 0 and prints a line, but unlike a pair, the colour goes
  // on to read the parts after it.
  const ColourCase colours[] = {{"(0.5,1,0,1)", {0.5f, 1.0f, 0.0f, 1.0f}, false},
                                {"(1,0,0)", {1.0f, 0.0f, 0.0f, 0.0f}, false},
                                {"(0.3)", {0.3f, 0.3f, 0.3f, 0.3f}, false},
                                {"(1,,0,1)", {1.0f, 0.0f, 0.0f, 1.0f}, true},
                                {"", {0.0f, 0.0f, 0.0f, 0.0f}, true}};
  for (const ColourCase& c : colours) {
    SCOPED_TRACE(c.text);
    auto cutscene = LoadSteps(std::string(R"(<A Type="Tint" Target="Logo" Colour=")") + c.text + "\"/>");
    ASSERT_EQ(cutscene->root->children.size(), 1u);
    EXPECT_EQ(Step(*cutscene->root, 0).colour, c.colour);
    EXPECT_EQ(printed, c.printed ? "ERROR: Cutscene " + path + ": \"Tint\" step: Colour \"" + c.text +
                                       "\" is not a colour; 0 for the parts not read is used\n"
                                 : "");
  }
}

}  // namespace behavior_test
