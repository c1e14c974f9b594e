#include "render/animation_desc.h"

#include <gtest/gtest.h>

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace {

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
  std::vector<AnimationSetDesc> sets;
  EXPECT_FALSE(ReadAnimationDescription(folder.Write("Anim.xml", TWO_SETS), sets));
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
  EXPECT_FLOAT_EQ(idle.animTime, 0.0f);

  // The second set names no set, so it carries the first one's name.
  EXPECT_EQ(sets[1].animSetName, "Hero");
  EXPECT_EQ(sets[1].renderTarget, "Overlay");
  ASSERT_EQ(sets[1].animDataVec.size(), 1u);
  EXPECT_EQ(sets[1].animDataVec[0].animType, 2);
}

TEST(AnimationDescription, ADeclarationOrCommentBeforeTheRootDoesNotHideTheSets) {
  TempFolder folder;
  const char* const prefixes[] = {"<?xml version=\"1.0\"?>\n", "<!-- sets -->\n",
                                  "<?xml version=\"1.0\"?><!-- a --><!-- b -->"};
  for (const char* prefix : prefixes) {
    SCOPED_TRACE(prefix);
    std::vector<AnimationSetDesc> sets;
    EXPECT_FALSE(ReadAnimationDescription(folder.Write("Anim.xml", prefix + std::string(TWO_SETS)),
                                          sets));
    EXPECT_EQ(sets.size(), 2u);
  }
}

TEST(AnimationDescription, NoFileOrNoElementReturnsTrueAndAppendsNothing) {
  TempFolder folder;
  struct Case { std::string path; };
  const Case cases[] = {{(folder.path / "missing.xml").string()},
                        {folder.Write("Empty.xml", "")},
                        {folder.Write("Comment.xml", "<!-- nothing -->")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<AnimationSetDesc> sets;
    EXPECT_TRUE(ReadAnimationDescription(c.path, sets));
    EXPECT_TRUE(sets.empty());
  }
}

TEST(AnimationDescription, ATimeThatIsNotANumberIsReportedAndKept) {
  TempFolder folder;
  const std::string path = folder.Write(
      "Anim.xml",
      "<A><S><animDataVec><E><animTime>1.5</animTime><animTime>slow</animTime></E></animDataVec>"
      "</S></A>");
  std::vector<AnimationSetDesc> sets;
  CollectLines();
  ReadAnimationDescription(path, sets);
  const std::string printed = CollectedLines();
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].animDataVec.size(), 1u);
  EXPECT_FLOAT_EQ(sets[0].animDataVec[0].animTime, 1.5f);
  EXPECT_NE(printed.find(path), std::string::npos) << printed;
  EXPECT_NE(printed.find("animTime \"slow\""), std::string::npos) << printed;
}
