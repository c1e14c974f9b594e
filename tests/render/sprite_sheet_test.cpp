/*
 * Checks reading sprite sheet descriptions. A TextureAtlas XML file becomes a SpriteSheet whose
 * frames are keyed by name without extension, with positions and sizes given as fractions of the
 * sheet. LoadSpriteSheet finds a description by name under SpriteSheets in the resource tree,
 * while LoadSpriteSheetFile reads a given path. Both return a ReadResult: the sheet plus a list of
 * problems met along the way, and nothing is printed. Frame queries match names exactly or by
 * prefix or suffix.
 */
#include "render/sprite_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/resource_root.h"

namespace {

// Frame names in the order the query returned them, so the order is compared too.
std::vector<std::string> Names(const std::vector<SpriteFrame>& frames) {
  std::vector<std::string> names;
  for (const SpriteFrame& frame : frames) names.push_back(frame.name);
  return names;
}

// A sheet whose frames are all zero-sized, for tests that only look at which names a query
// returns.
SpriteSheet SheetWithKeys(std::initializer_list<const char*> keys) {
  SpriteSheet sheet;
  for (const char* key : keys) sheet.frames[key] = SpriteFrame{key, 0.0f, 0.0f, 0.0f, 0.0f};
  return sheet;
}

}  // namespace

TEST(SpriteSheet, ReadsFramesAsFractionsOfTheSheet) {
  TempFolder folder;
  const std::string path = folder.Write(
      "Hero.xml",
      R"(<TextureAtlas imagePath="Sprites/Hero.png" width="256" height="128">)"
      R"(<sprite n="Walk0001.png" x="64" y="32" w="32" h="32"/></TextureAtlas>)");

  // Coordinates are divided by the sheet size: 64/256 = 0.25, 32/128 = 0.25, 32/256 = 0.125,
  // 32/128 = 0.25. The image path loses its ".png" and the frame key loses its extension.
  SpriteSheet sheet = LoadSpriteSheetFile(path, "Hero", "").value;
  EXPECT_EQ(sheet.name, "Hero");
  EXPECT_EQ(sheet.imagePath, "Sprites/Hero");
  EXPECT_EQ(sheet.width, 256u);
  EXPECT_EQ(sheet.height, 128u);
  ASSERT_EQ(sheet.frames.size(), 1u);
  const SpriteFrame& frame = sheet.frames.at("Walk0001");
  EXPECT_EQ(frame.name, "Walk0001");
  EXPECT_FLOAT_EQ(frame.x, 0.25f);
  EXPECT_FLOAT_EQ(frame.y, 0.25f);
  EXPECT_FLOAT_EQ(frame.w, 0.125f);
  EXPECT_FLOAT_EQ(frame.h, 0.25f);

  // A non-empty third argument replaces the image path read from the file.
  EXPECT_EQ(LoadSpriteSheetFile(path, "Hero", "Hero.png").value.imagePath, "Hero.png");
}

TEST(SpriteSheet, FramesStartAtTheFirstSpriteAndLaterKeysReplaceEarlier) {
  TempFolder folder;
  const std::string path = folder.Write(
      "S.xml",
      R"(<TextureAtlas imagePath="S.png" width="100" height="100">)"
      R"(<frame n="Before.png" x="1"/><sprite n="A.png" x="10"/><other n="After.png" x="20"/>)"
      R"(<sprite n="A.bmp" x="50"/></TextureAtlas>)");

  SpriteSheet sheet = LoadSpriteSheetFile(path, "S", "").value;
  // The element before the first sprite is not read, yet "other" after it is read, at x 20/100 =
  // 0.2.
  EXPECT_EQ(sheet.frames.count("Before"), 0u);
  ASSERT_EQ(sheet.frames.count("After"), 1u);
  EXPECT_FLOAT_EQ(sheet.frames.at("After").x, 0.2f);
  ASSERT_EQ(sheet.frames.count("A"), 1u);
  // "A.bmp" comes later and has the same key as "A.png", so its x of 50/100 = 0.5 wins.
  EXPECT_FLOAT_EQ(sheet.frames.at("A").x, 0.5f);
}

TEST(SpriteSheet, FrameQueriesByPrefixSuffixAndExactName) {
  const SpriteSheet sheet = SheetWithKeys({"Walk0001", "Walk0002", "Walk1", "WalkFast0001"});
  using Names_t = std::vector<std::string>;
  // As the expected names show, an exact query for "Walk" accepts "Walk0001" but rejects "Walk1"
  // and "WalkFast0001". A non-exact query accepts any name beginning with the prefix.
  EXPECT_EQ(Names(sheet.FindSprites(true, "Walk")), (Names_t{"Walk0001", "Walk0002"}));
  EXPECT_EQ(Names(sheet.FindSprites(false, "Walk")),
            (Names_t{"Walk0001", "Walk0002", "Walk1", "WalkFast0001"}));
  EXPECT_EQ(Names(sheet.FindSpritesBySuffix(false, "0001")), (Names_t{"Walk0001", "WalkFast0001"}));
  // An empty prefix, not exact, matches every frame.
  EXPECT_EQ(Names(sheet.FindSprites(false, "")).size(), 4u);

  const SpriteSheet numbered = SheetWithKeys({"Walk1001", "Walk1"});
  EXPECT_TRUE(numbered.FindSprites(true, "Walk").empty());
  // Query "Walk1" matches "Walk1" itself and "Walk1001", while "Walk" matches neither; results
  // come back in key order.
  EXPECT_EQ(Names(numbered.FindSprites(true, "Walk1")), (Names_t{"Walk1", "Walk1001"}));
}

TEST(SpriteSheet, FrameOffsetsFollowTheExactQuery) {
  SpriteSheet sheet;
  sheet.frames["Run01"] = SpriteFrame{"Run01", 0.5f, 0.25f, 0.1f, 0.1f};
  sheet.frames["Run02"] = SpriteFrame{"Run02", 0.75f, 0.5f, 0.1f, 0.1f};
  // Offsets follow the exact query's matches in key order, so index 1 is Run02 at (0.75, 0.5).
  const std::vector<L_Math::Vector2D> offsets = sheet.GetFrameOffsets(true, "Run");
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_FLOAT_EQ(offsets[1].x, 0.75f);
  EXPECT_FLOAT_EQ(offsets[1].y, 0.5f);
}

TEST(SpriteSheet, MalformedDescriptionsGiveEmptySheetsOrSkipEntries) {
  TempFolder folder;
  struct Case {
    const char* text;
    const char* expectedName;
    size_t frames;
    const char* problem;  // part of the one problem's text
  };
  // Each case yields exactly one problem. A missing or non-positive size reads no frames; a sprite
  // without n is skipped while the others stay; an x that is not a number still leaves the frame
  // in the sheet.
  const Case cases[] = {
      {"", "", 0, "no TextureAtlas"},
      {R"(<Other width="4" height="4"><sprite n="A.png"/></Other>)", "", 0, "no TextureAtlas"},
      {R"(<TextureAtlas imagePath="a.png" height="4"><sprite n="A.png" x="1"/></TextureAtlas>)",
       "S", 0, "not positive"},
      {R"(<TextureAtlas imagePath="a.png" width="4" height="0"><sprite n="A.png"/></TextureAtlas>)",
       "S", 0, "not positive"},
      {R"(<TextureAtlas imagePath="a.png" width="4" height="4"><sprite x="1"/>)"
       R"(<sprite n="B.png" x="2"/></TextureAtlas>)",
       "S", 1, "no n attribute"},
      {R"(<TextureAtlas imagePath="a.png" width="4" height="4"><sprite n="B.png" x="two"/>)"
       R"(</TextureAtlas>)",
       "S", 1, "sprite x \"two\" is not a number"},
      {R"(<TextureAtlas width="4" height="4"/>)", "S", 0, "no imagePath"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = folder.Write("S.xml", c.text);
    // Lines are collected around the load so the test can require that nothing was printed.
    CollectLines();
    const ReadResult<SpriteSheet> read = LoadSpriteSheetFile(path, "S", "");
    EXPECT_EQ(CollectedLines(), "");
    const SpriteSheet& sheet = read.value;
    EXPECT_EQ(sheet.name, c.expectedName);
    EXPECT_EQ(sheet.frames.size(), c.frames);
    ASSERT_EQ(read.problems.size(), 1u) << Diagnostics::Printed(read.problems);
    EXPECT_NE(read.problems[0].text.find(c.problem), std::string::npos) << read.problems[0].text;
    // Every problem's text names the file it came from.
    EXPECT_NE(read.problems[0].text.find(path), std::string::npos) << read.problems[0].text;
    // Frames kept despite a bad attribute must still hold finite numbers.
    for (const auto& [key, frame] : sheet.frames) {
      EXPECT_TRUE(std::isfinite(frame.x) && std::isfinite(frame.w));
    }
  }
}

TEST(SpriteSheet, NoDescriptionGivesAnEmptyNameAndKeepsTheImagePath) {
  // An empty path is not a problem: the sheet stays empty with width 0, and only the given image
  // path is kept.
  const ReadResult<SpriteSheet> read = LoadSpriteSheetFile("", "Hero", "Hero.png");
  EXPECT_TRUE(read.problems.empty());
  const SpriteSheet& sheet = read.value;
  EXPECT_EQ(sheet.name, "");
  EXPECT_EQ(sheet.imagePath, "Hero.png");
  EXPECT_EQ(sheet.width, 0u);
  EXPECT_TRUE(sheet.frames.empty());
}

TEST(SpriteSheet, DescriptionsAreFoundByNameInSpriteSheets) {
  TempFolder folder;
  folder.Write("SpriteSheets/Units/Hero.xml",
               R"(<TextureAtlas imagePath="Hero.png" width="10" height="10">)"
               R"(<sprite n="Idle0001.png" x="5"/></TextureAtlas>)");
  // A root-level Hero.xml also exists, yet the one nested in SpriteSheets/Units is the one read:
  // its frame x is 5/10 = 0.5 and its image path "Hero.png" becomes "Hero".
  folder.Write("Hero.xml", "<TextureAtlas width=\"1\" height=\"1\"/>");
  // The resource tree stays listed only while this object lives, so every load must happen inside
  // this scope.
  ScopedResourceRoot listing(folder.path);

  const SpriteSheet hero = LoadSpriteSheet("Hero", "").value;
  EXPECT_EQ(hero.name, "Hero");
  EXPECT_EQ(hero.imagePath, "Hero");
  ASSERT_EQ(hero.frames.count("Idle0001"), 1u);
  EXPECT_FLOAT_EQ(hero.frames.at("Idle0001").x, 0.5f);

  // A name with no description gives an empty sheet that keeps the given image path.
  const SpriteSheet missing = LoadSpriteSheet("Villain", "Villain.png").value;
  EXPECT_EQ(missing.name, "");
  EXPECT_EQ(missing.imagePath, "Villain.png");
  EXPECT_TRUE(missing.frames.empty());
}

TEST(SpriteSheet, TheSheetComesBackWithTheProblemsMetAndNothingIsPrinted) {
  TempFolder folder;
  folder.Write("SpriteSheets/Good.xml",
               R"(<TextureAtlas imagePath="Good.png" width="4" height="4"><sprite n="A.png" w="2"/></TextureAtlas>)");
  folder.Write("SpriteSheets/Broken.xml", "<TextureAtlas");
  folder.Write("SpriteSheets/Stray.xml",
               R"(<TextureAtlas imagePath="S.png" width="4" height="4"><sprite n="A.png" w="2"/></TextureAtlas><)");
  folder.Write("SpriteSheets/Other.xml", R"(<Atlas imagePath="O.png"/>)");
  folder.Write("SpriteSheets/Faulty.xml", R"(<TextureAtlas width="4" height="wide"/>)");
  ScopedResourceRoot listing(folder.path);
  struct Case {
    const char* sheet;
    const char* name;  // the sheet's name as read
    std::size_t frames;
    // The end of each problem's text, in order; each begins "Sprite sheet: " or "Content: ".
    std::vector<std::string> problems;
  };
  // Problems come back in order. Faulty.xml shows that a missing imagePath and a non-numeric
  // height are reported before the size check that then stops frame reading. Stray.xml shows that
  // frames parsed before a syntax error are kept.
  const std::vector<Case> cases = {
      {"Good", "Good", 1, {}},
      {"Missing", "", 0, {}},
      {"Broken", "", 0,
       {"Broken.xml: it is malformed at line 1 (XML_ERROR_PARSING_ELEMENT), with no TextureAtlas element before "
        "that; the sheet is empty"}},
      {"Stray", "Stray", 1, {"Stray.xml: it is malformed at line 1 (XML_ERROR_PARSING); what parsed before that is "
                             "read: 1 frame"}},
      {"Other", "", 0, {"Other.xml: no TextureAtlas element; the sheet is empty"}},
      {"Faulty", "Faulty", 0,
       {"Faulty.xml: TextureAtlas has no imagePath; none used",
        "Faulty.xml: TextureAtlas height \"wide\" is not a number; kept 0",
        "Faulty.xml: TextureAtlas width 4 or height 0 is not positive; no frames read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    CollectLines();
    const ReadResult<SpriteSheet> read = LoadSpriteSheet(c.sheet, "");
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_EQ(read.value.name, c.name);
    EXPECT_EQ(read.value.frames.size(), c.frames);
    ASSERT_EQ(read.problems.size(), c.problems.size()) << Diagnostics::Printed(read.problems);
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      // Every problem listed here carries ERROR severity.
      EXPECT_EQ(read.problems[i].severity, Diagnostics::Severity::ERROR);
      EXPECT_TRUE(read.problems[i].text.ends_with(c.problems[i])) << read.problems[i].text;
    }
  }
}
