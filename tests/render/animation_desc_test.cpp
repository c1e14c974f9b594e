/*
 * Tests ReadAnimationDescription on XML written into a temporary folder. It reads sets and their
 * entries in file order, filling each field from a child element of the same name, and returns an
 * optional list together with the problems it met. A missing file, an empty file or one holding
 * only a comment gives no list and no problems. A time that does not parse is reported in the
 * returned problems while the earlier value stays. CollectLines and CollectedLines capture
 * anything printed during a read, so the tests can check that the reader prints nothing and leaves
 * reporting to Diagnostics::Printed.
 */
#include "render/animation_desc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace {

using Sets = std::optional<std::vector<AnimationSetDesc>>;

// Two sets, the first with two entries. Walk gives animType twice ("CLAMP", then a word the reader
// does not know), Idle gives "Clamp" in another case, and the second set gives no animSetName. The
// wrapper element names are not what the reader goes by: the time tests read the same shape under
// A, S and E.
const char* const TWO_SETS =
    "<AnimationSets>"
    "<Set><animSetName>Hero</animSetName><renderTarget>Default</renderTarget>"
    "<animDataVec>"
    "<Entry><animName>Walk</animName><animType>CLAMP</animType><animType>Sideways</animType>"
    "<animFrameName>Walk0</animFrameName><animTime>0.5</animTime>"
    "<activeTriggers>MOVE</activeTriggers><animDescFile>Walk.txt</animDescFile></Entry>"
    "<Entry><animName>Idle</animName><animType>Clamp</animType></Entry>"
    "</animDataVec></Set>"
    "<Set><renderTarget>Overlay</renderTarget>"
    "<animDataVec><Entry><animName>Burn</animName><animType>RESET</animType></Entry>"
    "</animDataVec></Set>"
    "</AnimationSets>";

}  // namespace

TEST(AnimationDescription, ReadsSetsAndEntriesInFileOrder) {
  TempFolder folder;
  const ReadResult<Sets> read = ReadAnimationDescription(folder.Write("Anim.xml", TWO_SETS));
  ASSERT_TRUE(read.value.has_value());
  EXPECT_TRUE(read.problems.empty());
  // Safe to dereference only after the has_value assertion above, which stops the test on failure.
  const std::vector<AnimationSetDesc>& sets = *read.value;
  ASSERT_EQ(sets.size(), 2u);

  EXPECT_EQ(sets[0].animSetName, "Hero");
  EXPECT_EQ(sets[0].renderTarget, "Default");
  ASSERT_EQ(sets[0].animDataVec.size(), 2u);
  const AnimationDesc& walk = sets[0].animDataVec[0];
  EXPECT_EQ(walk.animName, "Walk");
  EXPECT_EQ(walk.animType, 1);  // a later unknown word leaves CLAMP in place
  EXPECT_EQ(walk.animFrameName, "Walk0");
  EXPECT_FLOAT_EQ(walk.animTime, 0.5f);
  EXPECT_EQ(walk.activeTriggers, "MOVE");
  EXPECT_EQ(walk.animDescFile, "Walk.txt");
  const AnimationDesc& idle = sets[0].animDataVec[1];
  EXPECT_EQ(idle.animType, 0);  // "Clamp" is not "CLAMP"
  EXPECT_EQ(idle.activeTriggers, "");
  // An entry without animTime keeps 0.
  EXPECT_FLOAT_EQ(idle.animTime, 0.0f);

  // The second set names no set, so it carries the first one's name.
  EXPECT_EQ(sets[1].animSetName, "Hero");
  EXPECT_EQ(sets[1].renderTarget, "Overlay");
  ASSERT_EQ(sets[1].animDataVec.size(), 1u);
  // "RESET" gives 2, against 1 for "CLAMP" and 0 for an unmatched word.
  EXPECT_EQ(sets[1].animDataVec[0].animType, 2);
}

TEST(AnimationDescription, ADeclarationOrCommentBeforeTheRootDoesNotHideTheSets) {
  TempFolder folder;
  // Each prefix goes before the same document: the XML declaration alone, a comment alone, and a
  // declaration followed by two comments with no line breaks.
  const char* const prefixes[] = {"<?xml version=\"1.0\"?>\n", "<!-- sets -->\n",
                                  "<?xml version=\"1.0\"?><!-- a --><!-- b -->"};
  for (const char* prefix : prefixes) {
    // Names the prefix in any failure, since all three run in one test.
    SCOPED_TRACE(prefix);
    const ReadResult<Sets> read = ReadAnimationDescription(folder.Write("Anim.xml", prefix + std::string(TWO_SETS)));
    ASSERT_TRUE(read.value.has_value());
    EXPECT_EQ(read.value->size(), 2u);
  }
}

TEST(AnimationDescription, NoFileOrNoElementGivesNoListAndNoProblem) {
  TempFolder folder;
  // Only the path varies; the missing file's path is built without writing anything there.
  struct Case { std::string path; };
  const Case cases[] = {{(folder.path / "missing.xml").string()},
                        {folder.Write("Empty.xml", "")},
                        {folder.Write("Comment.xml", "<!-- nothing -->")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ReadResult<Sets> read = ReadAnimationDescription(c.path);
    // No value marks that there was nothing to read, as opposed to an empty list of sets.
    EXPECT_FALSE(read.value.has_value());
    EXPECT_TRUE(read.problems.empty());
  }
}

TEST(AnimationDescription, ATimeThatIsNotANumberIsReportedAndKept) {
  TempFolder folder;
  const std::string path = folder.Write(
      "Anim.xml",
      "<A><S><animDataVec><E><animTime>1.5</animTime><animTime>slow</animTime></E></animDataVec>"
      "</S></A>");
  // Captures printed lines from here on, so the next check shows the read printed none of its
  // problems.
  CollectLines();
  const ReadResult<Sets> read = ReadAnimationDescription(path);
  EXPECT_EQ(CollectedLines(), "");
  ASSERT_TRUE(read.value.has_value());
  const std::vector<AnimationSetDesc>& sets = *read.value;
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].animDataVec.size(), 1u);
  EXPECT_FLOAT_EQ(sets[0].animDataVec[0].animTime, 1.5f);
  // The problem names the file path, the bad text and the value kept, and ends with a newline.
  EXPECT_EQ(Diagnostics::Printed(read.problems), "Content: " + path + ": animTime \"slow\" is not a number; kept 1.5\n");
}

TEST(AnimationDescription, TheSetsComeBackWithTheProblemsMetAndNothingIsPrinted) {
  TempFolder folder;
  const std::string good = folder.Write("Good.xml", TWO_SETS);
  const std::string broken = folder.Write(
      "Broken.xml", "<A><S><animDataVec><E><animTime>x</animTime></E><E><animTime>y</animTime></E></animDataVec></S></A>");
  struct Case {
    const char* name;
    std::string path;
    // Number of sets expected.
    std::optional<std::size_t> sets;  // none: no list
    std::string problems;             // their lines
  };
  const std::vector<Case> cases = {
      {"a good file", good, 2u, ""},
      {"no file", (folder.path / "Missing.xml").string(), std::nullopt, ""},
      {"a broken file", broken, 1u,
       "Content: " + broken + ": animTime \"x\" is not a number; kept 0\n" + "Content: " + broken +
           ": animTime \"y\" is not a number; kept 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectLines();
    const ReadResult<Sets> read = ReadAnimationDescription(c.path);
    EXPECT_EQ(CollectedLines(), "");
    // Compares presence first, so a missing list when one was expected fails without
    // dereferencing.
    EXPECT_EQ(read.value.has_value(), c.sets.has_value());
    if (read.value && c.sets) {
      EXPECT_EQ(read.value->size(), *c.sets);
    }
    EXPECT_EQ(Diagnostics::Printed(read.problems), c.problems);
    // Every problem, not just the printed text, must be an ERROR about Content.
    for (const Diagnostics::Record& problem : read.problems) {
      EXPECT_EQ(problem.severity, Diagnostics::Severity::ERROR);
      EXPECT_EQ(problem.subject, "Content");
    }
  }
}
