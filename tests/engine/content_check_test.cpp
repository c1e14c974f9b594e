// The content check on small trees of the test's own: a sound tree passes, and each kind of fault
// is named with its file.

#include <gtest/gtest.h>
#include <lodepng.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/attribute_file.h"
#include "engine/content_check.h"
#include "engine/content_names.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace {

using ContentCheck::ContentNameLists;
using ContentCheck::ContentProblem;
using ContentCheck::ContentReport;
using ContentCheck::ProblemKind;

// The main menu level. Its exit's Item_C _extraInfo names Level_2, which is what makes Level_2
// reachable, and its Background needs Textures/Background.png.
const char* const MENU_LEVEL = R"({"Level": {"LevelName": "Stage_MainMenu", "Background": "Background"},
  "b_Exit": {"ObjectType": "Target", "ObjectName": "Exit",
             "Components": {"Item_C": {"_extraInfo": "Level_2"}}}})";
// The second level. StartCutscene needs Cutscenes/Intro.xml, and its exit carries no _extraInfo,
// so it leads nowhere further.
const char* const SECOND_LEVEL = R"({"Level": {"LevelName": "Level_2", "StartCutscene": "Intro"},
  "b_Exit": {"ObjectType": "Target", "ObjectName": "Exit"}})";
// The object that both levels' b_Exit entries name through ObjectType Target.
const char* const TARGET_OBJECT = R"({"ObjectName": "Target", "Components": {"Item_C": {
  "_itemType": {"Enum": "ITEM_TYPE", "Value": "TARGET"}}}})";
// One map serves both levels. ImageSheet and BackgroundSheet both name Tiles, which
// Textures/Tilemaps/Tiles.png supplies.
const char* const SMALL_MAP = R"(<Map><Properties XTiles="3" YTiles="3" XTileSize="32" YTileSize="32" ImageSheet="Tiles" BackgroundSheet="Tiles"/>
<Tiles><R0><Tile X="0" Y="0" ImageID="3" BackID="-1" CollisionID="1" EventID="0"/></R0></Tiles></Map>)";
// Only known step types are used, with one Wait nested inside a Parallel, so the sound tree has no
// cutscene faults.
const char* const INTRO_CUTSCENE = R"(<C><S Type="Wait" Time="0.5"/><S Type="Parallel"><S Type="Wait" Time="1"/></S></C>)";

// A fixture that gives each test a fresh TempFolder. SetUp writes a tree in which every name
// resolves: the menu's exit leads to Level_2, both exits name the Target object, each level has
// its tile map, Level_2's start cutscene is shipped, and the background and tile sheet exist as
// PNGs.
class ContentTreeCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here stops the test body from running on a half-written tree.
    ASSERT_TRUE(WriteAttributeFile((tree.path / "Config.xml").string(), {{"Config", {{"GRAVITY", "-20"}}}}));
    tree.Write("Levels/Stage_MainMenu.level", MENU_LEVEL);
    tree.Write("Levels/Level_2.level", SECOND_LEVEL);
    tree.Write("Objects/Target.object", TARGET_OBJECT);
    tree.Write("Tilemaps/Stage_MainMenu.tilemap", SMALL_MAP);
    tree.Write("Tilemaps/Level_2.tilemap", SMALL_MAP);
    tree.Write("Cutscenes/Intro.xml", INTRO_CUTSCENE);
    WritePng("Textures/Background.png");
    WritePng("Textures/Tilemaps/Tiles.png");
  }

  // lodepng writes the file itself, so the folder is made first. The image is 4 by 4 RGBA, which
  // is 64 bytes, each 200. The ASSERT returns only from this helper, not from the test.
  void WritePng(const std::string& relative) {
    std::filesystem::create_directories((tree.path / relative).parent_path());
    const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    ASSERT_EQ(lodepng::encode((tree.path / relative).string(), pixels, 4, 4), 0u);
  }

  // The menu level and the Target object are always required. extraNames are appended to them, and
  // expected becomes the list of names allowed to be absent.
  ContentReport Check(std::vector<std::string> extraNames = {}, std::vector<std::string> expected = {}) {
    ContentNameLists names;
    names.required = {"Level Stage_MainMenu", "Object Target"};
    names.required.insert(names.required.end(), extraNames.begin(), extraNames.end());
    names.expectedMissing = std::move(expected);
    return ContentCheck::CheckContentTree(tree.path.string(), names);
  }

  // Renders the report as text, so that a failing expectation shows every problem found.
  static std::string Describe(const ContentReport& report) {
    std::ostringstream text;
    ContentCheck::PrintContentReport(report, text);
    return text.str();
  }

  TempFolder tree;
};

// Kind and subject must match exactly, while detail only has to appear inside the problem's
// detail. An empty detail therefore matches any problem of that kind and subject, because find("")
// returns 0.
bool HasProblem(const ContentReport& report, ProblemKind kind, const std::string& subject, const std::string& detail) {
  return std::any_of(report.problems.begin(), report.problems.end(), [&](const ContentProblem& problem) {
    return problem.kind == kind && problem.subject == subject && problem.detail.find(detail) != std::string::npos;
  });
}

TEST_F(ContentTreeCheck, ATreeHoldingEverythingItNamesPasses) {
  const ContentReport report = Check();
  EXPECT_TRUE(report.Passed()) << Describe(report);
  // The number of files the check read from the untouched tree built by SetUp.
  EXPECT_EQ(report.filesRead, 8);
}

// Each fault is made alone, checked, and then undone before the next one, so one fault can never
// hide or cause another.
TEST_F(ContentTreeCheck, EachFaultIsNamedWithItsFile) {
  struct ContentFault {
    const char* what;
    const char* file;
    const char* contents;
    ProblemKind kind;
    const char* subject;
    const char* detail;
  };
  // A null contents deletes the file instead of writing it. The subject can differ from the file:
  // a deleted cutscene or tile map is reported against the level that names it.
  const ContentFault faults[] = {
      {"an object type without a file", "Levels/Level_2.level",
       R"({"Level": {"LevelName": "Level_2"}, "a_Ghost": {"ObjectType": "Ghost"}})", ProblemKind::MISSING,
       "Levels/Level_2.level", "no object or prefab of type Ghost"},
      {"an exit to no level", "Levels/Level_2.level",
       R"({"Level": {}, "b_Exit": {"ObjectType": "Target", "Components": {"Item_C": {"_extraInfo": "Nowhere"}}}})",
       ProblemKind::MISSING, "Levels/Level_2.level", "leads to Nowhere"},
      {"a start cutscene not shipped", "Cutscenes/Intro.xml", nullptr, ProblemKind::MISSING, "Levels/Level_2.level",
       "no start cutscene Intro"},
      {"a level without its map", "Tilemaps/Level_2.tilemap", nullptr, ProblemKind::MISSING, "Levels/Level_2.level",
       "no tile map"},
      {"a level that is not JSON", "Levels/Level_2.level", "{\"Level\": ", ProblemKind::BROKEN,
       "Levels/Level_2.level", "Level_2"},
      {"a level named unlike its file", "Levels/Level_2.level", R"({"Level": {"LevelName": "Other"}})",
       ProblemKind::BROKEN, "Levels/Level_2.level", "is not the file's name"},
      {"an unknown cutscene step", "Cutscenes/Intro.xml", R"(<C><S Type="Dance" Time="1"/></C>)",
       ProblemKind::BROKEN, "Cutscenes/Intro.xml", "unknown type \"Dance\""},
      {"a cutscene step on no object", "Cutscenes/Intro.xml", R"(<C><S Type="Show" Target="Ghost"/></C>)",
       ProblemKind::MISSING, "Cutscenes/Intro.xml", "no object named Ghost"},
      {"a button going to no level", "UI/Panel.xml", R"(<Panel><Btn OnClick="GoTo:Nowhere"/></Panel>)",
       ProblemKind::MISSING, "UI/Panel.xml", "goes to Nowhere"},
      {"an unknown component", "Objects/Target.object", R"({"Components": {"Wobble_C": {}}})", ProblemKind::BROKEN,
       "Objects/Target.object", "unknown component Wobble_C"},
      {"a sheet without its atlas element", "SpriteSheets/SS_Bad.xml", "<Atlas/>", ProblemKind::BROKEN,
       "SpriteSheets/SS_Bad.xml", "no TextureAtlas"},
      {"a tile map that does not parse", "Tilemaps/Level_2.tilemap", "<Map><Properties", ProblemKind::BROKEN,
       "Tilemaps/Level_2.tilemap", "Level_2.tilemap: Error"},
      {"an animation file without an element", "Animations/Anim_Bad.xml", "<!-- nothing -->", ProblemKind::BROKEN,
       "Animations/Anim_Bad.xml", "no root element"},
      {"an image that does not decode", "Textures/Tilemaps/Tiles.png", "not a picture", ProblemKind::BROKEN,
       "Textures/Tilemaps/Tiles.png", ""},
      {"a file nothing uses", "DescriptionText/Stray.txt", "Stray\nNobody reads this.", ProblemKind::UNUSED,
       "DescriptionText/Stray.txt", ""},
      {"a level nothing leads to", "Levels/Lost.level", R"({"Level": {"LevelName": "Lost"}})",
       ProblemKind::UNREACHABLE, "Levels/Lost.level", ""},
      {"a layout naming a sprite its sheet lacks", "UI/Panel.xml",
       R"(<Panel TexFile="Background" SpriteFile="SS_None"><Btn TextureName="Btn_Go"/></Panel>)", ProblemKind::MISSING,
       "UI/Panel.xml", "no sprite sheet SS_None"},
  };
  for (const ContentFault& fault : faults) {
    SCOPED_TRACE(fault.what);
    const std::string path = (tree.path / fault.file).string();
    // The old contents are read before the change. When they are empty, the fault added a new
    // file, so that file is removed again afterwards.
    const std::string kept = ReadWholeFile(path);
    if (fault.contents == nullptr) {
      std::filesystem::remove(path);
    } else {
      tree.Write(fault.file, fault.contents);
    }
    // Capture starts just before the check, so the expectation below sees only what the check
    // itself printed.
    CollectLines();
    const ContentReport report = Check();
    // Every problem is in the report; none is printed on the way.
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_FALSE(report.Passed());
    EXPECT_TRUE(HasProblem(report, fault.kind, fault.subject, fault.detail)) << Describe(report);
    // An empty kept removes the file; anything else is written back byte for byte.
    if (kept.empty()) {
      std::filesystem::remove(path);
    } else {
      tree.Write(fault.file, kept);
    }
  }
  // Once every fault is undone, the tree must pass again, which shows that each restore really
  // restored it.
  const ContentReport restored = Check();
  EXPECT_TRUE(restored.Passed()) << Describe(restored);
}

// A 20 KB WAV file whose header asks for 1 Hz: gigabytes once converted to the output rate.
std::string SlowWav() {
  // The result is a 44-byte header followed by 20000 zero bytes, which is a valid 16-bit mono PCM
  // file apart from its rate.
  constexpr std::uint32_t DATA_BYTES = 20000;
  std::string bytes = "RIFF";
  // Writes count bytes of value, lowest byte first. For example, 20036 is 0x4E44, so it becomes
  // 0x44, 0x4E, 0, 0.
  const auto put = [&](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // RIFF size is the file length minus 8: 44 + 20000 - 8 = 20036.
  put(36 + DATA_BYTES, 4);
  bytes += "WAVEfmt ";
  // Chunk size, PCM, one channel, 1 Hz, 2 bytes a second, 2 bytes a frame, 16 bits.
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(1, 4);
  put(2, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  // The data chunk's size, which matches the zero bytes appended below.
  put(DATA_BYTES, 4);
  return bytes + std::string(DATA_BYTES, '\0');
}

// Files that held numbers and sounds the game once trusted: each is named with what is wrong, the
// check fails, and its program ends with status 1 rather than aborting.
TEST_F(ContentTreeCheck, HostileNumbersSoundsAndSettingsAreNamedAndFailTheCheck) {
  // contents is a std::string because SlowWav's bytes contain zeros, and a const char* would end
  // at the first one.
  struct Hostile {
    const char* file;
    std::string contents;
    const char* detail;
  };
  const Hostile files[] = {
      {"Config.xml", "<GlobalAttribTable><Config><GRAVITY>abc</GRAVITY><WIND_SPEED>abc</WIND_SPEED></Config></GlobalAttribTable>",
       "setting GRAVITY is \"abc\", not a number"},
      {"Objects/Watcher.object", R"({"Components": {"Transform_C": {}, "Guard_C": {"_view": 2e9}}})",
       "Guard_C: _view 2e+09 reaches beyond any map"},
      {"Objects/Shooter.object", R"({"Components": {"Transform_C": {}, "Unit_C": {"_range": 1e30}}})",
       "Unit_C: _range 1e+30 reaches beyond any map"},
      {"Objects/Wide.object",
       R"({"Components": {"Transform_C": {}, "TileOccupant_C": {"_size": {"Type": "Vector2D", "X": 2e9, "Y": 1}}}})",
       "TileOccupant_C: _size (2e+09, 1) is beyond any map"},
      {"Objects/Sparks.object", R"({"Components": {"Transform_C": {}, "ParticleEmitter_C": {"_zOrder": 1e30}}})",
       "_zOrder 1e+30 is beyond the range of z-orders"},
      {"Objects/Misspelt.object",
       R"({"Components": {"Transform_C": {}, "Unit_C": {"_type": {"Enum": "UNIT_TYPE", "Value": "FIERY"}}}})",
       "_type names no UNIT_TYPE value"},
      {"Music/Slow.wav", SlowWav(), "does not decode: its sample rate 1 Hz is outside"},
  };
  // All hostile files are written at once, so a single check must name every one of them.
  for (const Hostile& hostile : files) tree.Write(hostile.file, hostile.contents);
  const ContentReport report = Check();
  EXPECT_FALSE(report.Passed());
  for (const Hostile& hostile : files) {
    SCOPED_TRACE(hostile.file);
    // Each is reported as BROKEN under its own path.
    EXPECT_TRUE(HasProblem(report, ProblemKind::BROKEN, hostile.file, hostile.detail)) << Describe(report);
  }

  // Runs the check program as a separate process with SDL's dummy audio driver, sending its
  // printed report to report.txt inside the tree.
  const std::string command = std::string("SDL_AUDIODRIVER=dummy \"") + QUORVANE_CONTENT_CHECK + "\" \"" +
                              tree.path.string() + "\" > \"" + (tree.path / "report.txt").string() + "\"";
  const int status = std::system(command.c_str());
  // A program that aborts or crashes ends by a signal, which WIFEXITED rejects. Exit status 1 is
  // the failing check ending normally.
  ASSERT_TRUE(WIFEXITED(status)) << "the check ended by a signal: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string printed = ReadWholeFile((tree.path / "report.txt").string());
  for (const Hostile& hostile : files) {
    SCOPED_TRACE(hostile.file);
    // The printed report only needs to mention each file; the exact wording was checked on the
    // report object above.
    EXPECT_NE(printed.find(hostile.file), std::string::npos) << printed;
  }
}

// Every kind of file the check reads, made as large as it tells (64 GB, sparse), is refused before
// it is read and named broken once, with its kind's bound; the check ends as it does on broken files.
TEST_F(ContentTreeCheck, EveryKindMadeAsLargeAsItTellsIsNamedBrokenOnceWithItsBound) {
  struct Kind {
    const char* file;
    // Written first when the tree does not hold the file.
    const char* contents;
    const char* bound;
  };
  // A non-null contents marks a file that SetUp does not write, so it is created first and then
  // grown.
  const Kind kinds[] = {
      {"Config.xml", nullptr, "1 MB"},
      {"Levels/Level_2.level", nullptr, "16 MB"},
      {"Objects/Target.object", nullptr, "1 MB"},
      {"Prefabs/Spark.prefab", R"({"Components": {}})", "1 MB"},
      {"Tilemaps/Level_2.tilemap", nullptr, "27 MB"},
      {"Cutscenes/Intro.xml", nullptr, "1 MB"},
      {"Textures/Tilemaps/Tiles.png", nullptr, "130 MB"},
      {"UI/Panel.xml", R"(<Panel/>)", "1 MB"},
      {"SpriteSheets/SS_Huge.xml", R"(<TextureAtlas imagePath="Background.png" width="4" height="4"/>)", "4 MB"},
      {"Animations/Anim_Huge.xml", "<A/>", "1 MB"},
      {"DescriptionText/Huge.txt", "Huge\nText.", "64 KB"},
  };
  for (const Kind& kind : kinds) {
    if (kind.contents != nullptr) tree.Write(kind.file, kind.contents);
    // Grows the file to the 64 GB the test names without writing data, so the disk is not filled.
    ASSERT_TRUE(ExtendSparse((tree.path / kind.file).string())) << kind.file;
  }
  const ContentReport report = Check();
  EXPECT_FALSE(report.Passed());
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.file);
    // A problem counts when its detail gives the 64 GB size and the kind's bound, and either its
    // subject is the file or its detail contains the file's base name. Exactly one such problem is
    // expected per kind.
    const std::string why = std::string("it holds 64 GB, more than the ") + kind.bound + " its kind may hold";
    const std::string name = std::filesystem::path(kind.file).filename().string();
    const auto named = std::count_if(report.problems.begin(), report.problems.end(), [&](const ContentProblem& problem) {
      return problem.detail.find(why) != std::string::npos &&
             (problem.subject == kind.file || problem.detail.find(name) != std::string::npos);
    });
    EXPECT_EQ(named, 1) << Describe(report);
  }
}

// Each required name begins with its kind. A Sprite names sheet:sprite, an Element names
// layout:path down the nesting, and "Sprite SS_GUI:Spin" passes with only Spin0001.png in the
// sheet.
TEST_F(ContentTreeCheck, RequiredNamesAreLookedUpByKind) {
  tree.Write("DescriptionText/Door.txt", "Door\nIt opens.");
  tree.Write("SpriteSheets/SS_GUI.xml",
             R"(<TextureAtlas imagePath="Background.png" width="4" height="4"><sprite n="Btn_Go.png" x="0" y="0" w="2" h="2"/>)"
             R"(<sprite n="Spin0001.png" x="2" y="0" w="2" h="2"/></TextureAtlas>)");
  tree.Write("UI/Menu.xml", R"(<Menu TexFile="Background" SpriteFile="SS_GUI"><Area><BtnGo TextureName="Btn_Go"/></Area></Menu>)");
  EXPECT_TRUE(Check({"Description Door", "Sprite SS_GUI:Btn_Go", "Sprite SS_GUI:Spin", "Element Menu:Area/BtnGo",
                     "Texture Tiles", "Cutscene Intro"})
                  .Passed());

  // Each of these fails. Btn_Stop is not in the sheet, BtnGo/Area reverses the nesting, "Image
  // Tiles" fails where "Texture Tiles" passed, and no sound Beep exists.
  const ContentReport report = Check({"Sprite SS_GUI:Btn_Stop", "Element Menu:BtnGo/Area", "Image Tiles", "Sound Beep"});
  for (const char* name : {"Sprite SS_GUI:Btn_Stop", "Element Menu:BtnGo/Area", "Image Tiles", "Sound Beep"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(HasProblem(report, ProblemKind::MISSING, name, "not in the tree")) << Describe(report);
  }
}

// Outro is both required and expected missing, so it is listed but does not fail the check. Intro
// was expected missing yet exists, so it is reported under nowPresent.
TEST_F(ContentTreeCheck, ExpectedMissingNamesAreListedAndThoseThatLandedAreNamed) {
  const ContentReport report = Check({"Cutscene Outro", "Cutscene Intro"}, {"Cutscene Outro", "Cutscene Intro"});
  EXPECT_TRUE(report.Passed()) << Describe(report);
  EXPECT_EQ(report.expectedMissing, std::vector<std::string>{"Cutscene Outro"});
  EXPECT_EQ(report.nowPresent, std::vector<std::string>{"Cutscene Intro"});

  // A name expected to be missing that is not also required is itself a BROKEN problem.
  const ContentReport stray = Check({}, {"Cutscene Outro"});
  EXPECT_TRUE(HasProblem(stray, ProblemKind::BROKEN, "Cutscene Outro", "not a required name"));
}

// A root that does not exist gives one MISSING problem, not one for each kind of file.
TEST_F(ContentTreeCheck, AMissingFolderIsOneProblem) {
  const ContentReport report = ContentCheck::CheckContentTree((tree.path / "absent").string(), {});
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].kind, ProblemKind::MISSING);
}

// Braces give alternatives, and an empty alternative is allowed. Brackets give numeric ranges that
// keep the zero padding, so 008-010 yields three three-digit names. The leftmost part varies
// slowest, as in T1a, T1b, T2a, T2b.
TEST(ContentNamePattern, ExpandsAlternativesAndRanges) {
  struct PatternCase {
    const char* pattern;
    std::vector<std::string> names;
  };
  const PatternCase cases[] = {
      {"Sound ouch", {"Sound ouch"}},
      {"Sprite Btn_{On,Off}{,_Hover}", {"Sprite Btn_On", "Sprite Btn_On_Hover", "Sprite Btn_Off", "Sprite Btn_Off_Hover"}},
      {"Image Volume_[008-010]", {"Image Volume_008", "Image Volume_009", "Image Volume_010"}},
      {"Cutscene T[1-2]{a,b}", {"Cutscene T1a", "Cutscene T1b", "Cutscene T2a", "Cutscene T2b"}},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(ContentCheck::ExpandNamePattern(c.pattern), c.names);
  }
}

// A set of the required names that is the same size as the list shows that no name is listed
// twice.
TEST(ShippedContentNames, EveryNameIsShippedAndRequiredOnlyOnce) {
  const ContentNameLists names = ContentCheck::ShippedContentNames();
  const std::set<std::string> required(names.required.begin(), names.required.end());
  EXPECT_EQ(required.size(), names.required.size());
  EXPECT_TRUE(names.expectedMissing.empty()) << "the game ships every name its code asks for";
}

}  // namespace
