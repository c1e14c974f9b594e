// The level record: what a level file builds, the lists and lookups, unloading, and level files
// gone wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "components/game_object.h"
#include "components/limits.h"
#include "components/transform.h"
#include "game/level_file.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/game/level_fixture.h"
#include "tests/game/level_probe.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"
#include "world/tilemap.h"

namespace game_test {

using namespace GameManagers;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

class LevelFile : public LevelFixture {
 protected:
  // Starts on the named level (its file written first) and loads it.
  void StartOn(const std::string& name, const std::string& json) {
    // Both the file and the STARTING_LEVEL setting are in place before Start(), which starts on
    // the level that setting names.
    WriteLevel(name, json);
    SetConfig("STARTING_LEVEL", name);
    Start();
  }
  GameObject& Object(ObjectHandle handle) {
    GameObject* object = system.GetObject(handle);
    // Records a failure, without stopping the test, when the handle names no live object.
    EXPECT_NE(object, nullptr);
    return *object;
  }
  // Index of the first journal entry equal to line. A line never written gives the journal's size,
  // so it compares as later than every written one.
  int Position(const std::string& line) {
    const auto& journal = ProbeJournal();
    return static_cast<int>(std::find(journal.begin(), journal.end(), line) - journal.begin());
  }
};

// With no "Level" header, the name comes from the file name, text fields are empty, numbers are
// zero and the limits are the default area. Objects are still built from the other members.
TEST_F(LevelFile, WithoutAHeaderTheLevelTakesTheDefaults) {
  StartOn("Prison_01", R"({"a": {"ObjectType": "Thing", "ObjectName": "Thing"}})");
  Level& level = Current();
  EXPECT_EQ(level.GetName(), "Prison_01");
  EXPECT_EQ(level.GetGameName(), "");
  EXPECT_EQ(level.GetStartCutscene(), "");
  EXPECT_EQ(level.GetBaseScore(), 0);
  EXPECT_EQ(level.GetTimeLimitSeconds(), 0.0f);
  const L_Math::Rect limits = level.GetLimits();
  // Rect is ordered left, top, right, bottom, so the default is 1280 by 720 units centred on the
  // origin.
  EXPECT_EQ(limits, (L_Math::Rect{-640.0f, 360.0f, 640.0f, -360.0f}));
  EXPECT_NE(level.FindObjectByName("Thing"), NONE_OBJECT);
}

// Each header field reaches its getter. The tint gives only "R", so the missing channels fill in
// as G 0, B 0 and A 1 on the level object's renderer layer "Default", which has z-order 200.
TEST_F(LevelFile, TheHeaderIsReadAtStartUpAndAtEachLoad) {
  StartOn("Prison_02", R"({"Level": {"LevelName": "Prison_02", "GameName": "Cells", "RankAScore": 1200,
      "RankBScore": 800, "BaseScore": 500, "BaseTimeLimit": 120.5, "StartCutscene": "Intro",
      "Limits": {"Left": -480, "Right": 480, "Top": 270, "Bottom": -270}, "BackgroundTint": {"R": 0.5}}})");
  Level& level = Current();
  EXPECT_EQ(level.GetGameName(), "Cells");
  EXPECT_EQ(level.GetRankAScore(), 1200);
  EXPECT_EQ(level.GetRankBScore(), 800);
  EXPECT_EQ(level.GetBaseScore(), 500);
  EXPECT_EQ(level.GetTimeLimitSeconds(), 120.5f);
  EXPECT_EQ(level.GetStartCutscene(), "Intro");
  EXPECT_EQ(level.GetLimits(), (L_Math::Rect{-480.0f, 270.0f, 480.0f, -270.0f}));
  auto* renderer = Object(level.GetLevelObject()).GetComponent<ComponentManagers::Renderer_C>();
  EXPECT_EQ(*renderer->GetLayerColor("Default"), (std::array<float, 4>{0.5f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(renderer->FindLayer("Default")->zOrder, 200);
}

// The map object's name is TilemapFileName when one is given and the level name otherwise, yet its
// _tilemapFile stays the level name in both cases. Its scale is tiles times 30, so 4 by 3 tiles
// gives 120 by 90.
TEST_F(LevelFile, TheMapIsNamedByTilemapFileNameButReadFromTheLevelName) {
  struct Case {
    const char* name;
    const char* file;
    const char* objectName;
  };
  const Case cases[] = {
      {"no name given", R"({"Level": {"LevelName": "Prison_01"}})", "Prison_01"},
      {"a name given", R"({"Level": {"LevelName": "Prison_01"}, "TilemapFileName": "Other"})", "Other"},
  };
  Write("Tilemaps/Prison_01.tilemap", R"(<Map><Properties XTiles="4" YTiles="3"/></Map>)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case tears the fixture down and clears started, so StartOn starts the level system
    // afresh.
    TearDown();
    started = false;
    StartOn("Prison_01", c.file);
    GameObject& map = Object(Current().GetTilemapObject());
    EXPECT_EQ(map.name, c.objectName);
    EXPECT_EQ(map.tag, "MainTilemap");
    EXPECT_EQ(map.layer, 1);
    EXPECT_EQ(map.GetComponent<ComponentManagers::Tilemap_C>()->_tilemapFile, "Prison_01");
    // A tile is 30 world units square.
    EXPECT_EQ(map.GetComponent<ComponentManagers::Transform_C>()->_scale, (L_Math::Vector2D{120.0f, 90.0f}));
    EXPECT_EQ(Current().GetTilemap(), map.GetComponent<ComponentManagers::Tilemap_C>());
  }
}

// The TilemapObj and CameraObj members override the level's own map and camera. Both loads, the
// first and the reload, must give the same overrides, counts and creation order.
TEST_F(LevelFile, LoadingTheLevelAgainBuildsTheSameObjectsWithTheOverrides) {
  Write("Tilemaps/Small.tilemap", R"(<Map><Properties XTiles="2" YTiles="2"/></Map>)");
  StartOn("Tutorial_02", R"({"Level": {"LevelName": "Tutorial_02"},
      "TilemapObj": {"Components": {"Tilemap_C": {"_tilemapFile": "Small"}}},
      "CameraObj": {"Components": {"Camera_C": {"_zoom": 3.0}}},
      "b": {"ObjectType": "Thing", "ObjectName": "Second"}, "a": {"ObjectType": "Thing", "ObjectName": "First"}})");
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    if (load == 1) {
      ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
      // The level is reloaded only once it is playing, and the test waits again so the checks see
      // the rebuilt objects.
      ASSERT_TRUE(levels.ReloadCurrentLevel());
      ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
    }
    Level& level = Current();
    EXPECT_EQ(level.GetTilemap()->_tilemapFile, "Small");
    EXPECT_EQ(level.GetCamera()->_zoom, 3.0f);
    const std::vector<ObjectHandle> things = level.GetObjectsOfType("Thing");
    ASSERT_EQ(things.size(), 2u);
    // Made in byte order of the member names.
    EXPECT_EQ(Object(things[0]).name, "First");
    EXPECT_EQ(Object(things[1]).name, "Second");
    // Level file objects, the map, the camera and the cursor, and the play stage's three move
    // flags, three pointers and win spinner; the level object is not listed.
    EXPECT_EQ(level.Objects().LiveCount(), 5 + 7);
  }
}

// A lookup by name alone goes through the layers in order, so "b" on layer -5 wins over "a" on
// layer 0 even though "a" is made first. A typed lookup walks the type list in creation order, and
// an unknown type falls back to the untyped search.
TEST_F(LevelFile, LookupsFollowLayersThenCreationAndSeeOnlyInitialisedObjects) {
  StartOn("Tutorial_03", R"({"Level": {"LevelName": "Tutorial_03"},
      "a": {"ObjectType": "Thing", "ObjectName": "Twin", "ObjectTag": "upper"},
      "b": {"ObjectType": "Thing", "ObjectName": "Twin", "ObjectTag": "lower", "ObjectLayer": -5},
      "c": {"ObjectType": "Other", "ObjectName": "Single"}})");
  Level& level = Current();
  const ObjectHandle lower = level.FindObjectByName("Twin");
  EXPECT_EQ(Object(lower).tag, "lower");
  EXPECT_EQ(Object(level.FindObjectByName("Twin", "Thing")).tag, "upper") << "the type list keeps creation order";
  EXPECT_EQ(level.FindObjectByName("Single", "NoSuchType"), level.FindObjectByName("Single"));
  EXPECT_EQ(level.FindObjectByName("Single", "Thing"), NONE_OBJECT);
  EXPECT_EQ(level.FindObjectOfType("Other"), level.FindObjectByName("Single"));
  EXPECT_EQ(level.FindObjectOfType("Thing", "Nobody"), NONE_OBJECT);
  EXPECT_EQ(level.FindObjectOfType("Nothing"), NONE_OBJECT);
  EXPECT_TRUE(level.ContainsObject(lower));

  // An object that is made but not yet initialised is seen by neither name nor type lookups until
  // Initialise() runs on it.
  const ObjectHandle hidden = level.CreateObject("Thing", "Hidden", "", Json::Value(), false, false);
  ASSERT_NE(hidden, NONE_OBJECT);
  EXPECT_EQ(level.FindObjectByName("Hidden"), NONE_OBJECT);
  EXPECT_EQ(level.GetObjectsOfType("Thing").size(), 2u);
  Object(hidden).Initialise();
  EXPECT_EQ(level.FindObjectByName("Hidden"), hidden);

  // This is the baseline for showing that destroying one object lowers the live count by one and
  // counts exactly one removal.
  const int live = level.Objects().LiveCount();
  level.DestroyObject(lower);
  EXPECT_FALSE(system.IsValid(lower));
  EXPECT_FALSE(level.ContainsObject(lower));
  EXPECT_EQ(level.Objects().LiveCount(), live - 1);
  EXPECT_EQ(level.Objects().RemovedCount(), 1);
  // With the layer -5 twin gone, the name lookup now finds the layer 0 one.
  EXPECT_EQ(Object(level.FindObjectByName("Twin")).tag, "upper");
  level.RemoveObject(lower);
  EXPECT_EQ(level.Objects().RemovedCount(), 1) << "a handle the lists do not hold changes nothing";
}

// Every file object exists before any Init runs, and Inits run by ascending layer: Back (-10),
// Front (0), Maker (3), Victim (4). Maker's Init makes three "Made" objects and destroys Victim
// before its turn.
TEST_F(LevelFile, ObjectsInitialiseLayerByLayerAfterAllExistAndInitsMayMakeOrDestroyObjects) {
  StartOn("Tutorial_04", R"({"Level": {"LevelName": "Tutorial_04"},
      "a": {"ObjectType": "Thing", "ObjectName": "Front", "Components": {"LevelProbe_C": {}}},
      "m": {"ObjectType": "Thing", "ObjectName": "Maker", "ObjectLayer": 3,
            "Components": {"LevelProbe_C": {"_makeInInit": "Made", "_makeCount": 3, "_destroyInInit": "Victim"}}},
      "v": {"ObjectType": "Thing", "ObjectName": "Victim", "ObjectLayer": 4, "Components": {"LevelProbe_C": {}}},
      "z": {"ObjectType": "Thing", "ObjectName": "Back", "ObjectLayer": -10, "Components": {"LevelProbe_C": {}}}})");
  Level& level = Current();
  EXPECT_LT(Position("Back Init"), Position("Front Init")) << "layer -10 before layer 0, whatever the names";
  EXPECT_LT(Position("Front Init"), Position("Maker Init"));
  // Position returns the journal's size for a line that is missing, so this checks that "Victim
  // Init" was never written.
  EXPECT_EQ(Position("Victim Init"), static_cast<int>(ProbeJournal().size())) << "destroyed before its turn";
  EXPECT_EQ(level.FindObjectByName("Victim"), NONE_OBJECT);
  EXPECT_EQ(level.GetObjectsOfType("Made").size(), 3u);
  for (const ObjectHandle made : level.GetObjectsOfType("Made")) EXPECT_TRUE(system.IsValid(made));
}

// Unloading shuts down the file objects, then the map, the camera and the objects made afterwards,
// each once. An object that a Shutdown makes outlives the unload, and a second unload does
// nothing.
TEST_F(LevelFile, UnloadingReleasesEveryObjectOnceInItsOrder) {
  StartOn("Tutorial_05", R"({"Level": {"LevelName": "Tutorial_05"},
      "TilemapObj": {"Components": {"Tilemap_C": {"_tilemapFile": "Tutorial_05"},
                                    "LevelProbe_C": {"_makeInShutdown": "Survivor"}}},
      "CameraObj": {"Components": {"LevelProbe_C": {}}},
      "a": {"ObjectType": "Thing", "ObjectName": "FileObject", "Components": {"LevelProbe_C": {}}}})");
  Level& level = Current();
  // This object is made after loading and given a probe, so its Shutdown is journaled, coming last
  // in the expected order.
  const ObjectHandle owned = level.CreateObject("Thing", "Owned", "", Json::Value(), false, true);
  ASSERT_NE(owned, NONE_OBJECT);
  system.GetObject(owned)->AddComponent<LevelProbe_C>();
  // The journal is cleared so that only what unloading writes is compared.
  ProbeJournal().clear();

  level.Unload();
  // The map object bears its map file's name, Tutorial_05, and the camera object is named
  // MainCamera.
  const std::vector<std::string> expected = {"FileObject Shutdown", "Tutorial_05 Shutdown", "MainCamera Shutdown",
                                             "Owned Shutdown"};
  EXPECT_EQ(ProbeJournal(), expected);
  EXPECT_FALSE(level.IsLoaded());
  EXPECT_EQ(level.GetState(), LEVEL_IDLE);
  EXPECT_TRUE(level.Objects().Layers().empty());
  EXPECT_TRUE(level.Objects().Types().empty());
  EXPECT_TRUE(level.OwnedObjects().empty());
  EXPECT_EQ(level.Objects().LiveCount(), 0);
  // The level object is left out of the live count, yet it also goes with the unload.
  for (const ObjectHandle gone : {level.GetTilemapObject(), level.GetCameraObject(), level.GetCursorObject(), level.GetLevelObject()}) {
    EXPECT_FALSE(system.IsValid(gone));
  }
  // Made by a Shutdown while the level went: nothing of the unloading releases it by mistake.
  const ObjectHandle survivor = system.FindObject("Survivor");
  EXPECT_TRUE(system.IsValid(survivor));
  level.Unload();
  EXPECT_EQ(ProbeJournal().size(), expected.size()) << "a second unload does nothing";
  EXPECT_TRUE(system.IsValid(survivor));
}

// With the object table full, both of the level's creators return NONE_OBJECT and leave the live
// count, the added count and the type lists untouched.
TEST_F(LevelFile, AFullObjectTableGivesTheNoneHandleAndListsNothing) {
  StartOn("Tutorial_06", R"({"Level": {"LevelName": "Tutorial_06"}})");
  Level& level = Current();
  std::vector<ObjectHandle> filler;
  // The table is filled through the system directly until it refuses. The OBJECT_SLOTS bound ends
  // the loop even if it never does.
  for (int i = 0; i < EngineManagers::OBJECT_SLOTS; ++i) {
    const ObjectHandle made = system.CreateObject(true, "Filler", "Filler", "");
    if (made == NONE_OBJECT) break;
    filler.push_back(made);
  }
  const int live = level.Objects().LiveCount();
  const int added = level.Objects().AddedCount();
  EXPECT_EQ(level.CreateObject("Thing", "TooMany", "", Json::Value(), false, true), NONE_OBJECT);
  EXPECT_EQ(level.CreateObjectOnLayer("Thing", "TooMany", "", Json::Value(), 2, false, true), NONE_OBJECT);
  EXPECT_EQ(level.Objects().LiveCount(), live);
  EXPECT_EQ(level.Objects().AddedCount(), added);
  EXPECT_EQ(level.GetObjectsOfType("Thing").size(), 0u);
  // The filler objects are released to give their slots back.
  for (const ObjectHandle made : filler) system.GetObject(made)->Release();
}

// A destroy asked for inside the object's own Init is held until that Init returns. Afterwards the
// object is gone from lookups and type lists and has been shut down exactly once.
TEST_F(LevelFile, ADestroyInsideAnObjectsOwnCallWaitsUntilTheCallReturns) {
  StartOn("Tutorial_07", R"({"Level": {"LevelName": "Tutorial_07"},
      "a": {"ObjectType": "Thing", "ObjectName": "Self", "Components": {"LevelProbe_C": {"_destroyInInit": "Self"}}}})");
  Level& level = Current();
  EXPECT_EQ(level.FindObjectByName("Self"), NONE_OBJECT);
  EXPECT_EQ(level.GetObjectsOfType("Thing").size(), 0u);
  EXPECT_EQ(std::count(ProbeJournal().begin(), ProbeJournal().end(), "Self Shutdown"), 1);
}

TEST_F(LevelFile, TheMainInterfaceItReplacesIsDestroyed) {
  StartOn("Tutorial_08", R"({"Level": {"LevelName": "Tutorial_08"},
      "a": {"ObjectType": "Thing", "ObjectName": "OldUI"}, "b": {"ObjectType": "Thing", "ObjectName": "NewUI"}})");
  Level& level = Current();
  const ObjectHandle oldUI = level.FindObjectByName("OldUI");
  const ObjectHandle newUI = level.FindObjectByName("NewUI");
  // Setting the same object twice must not destroy it. Setting a different one destroys the old
  // one and drops it from the level.
  level.SetMainUI(oldUI);
  level.SetMainUI(oldUI);
  EXPECT_TRUE(system.IsValid(oldUI)) << "setting the same one again keeps it";
  level.SetMainUI(newUI);
  EXPECT_FALSE(system.IsValid(oldUI));
  EXPECT_FALSE(level.ContainsObject(oldUI));
  EXPECT_EQ(level.GetMainUIObject(), newUI);
  // Limits given reversed are stored in order: left 100, top -50, right -100, bottom 50 become
  // left -100, top 50, right 100, bottom -50.
  level.SetLimits({100.0f, -50.0f, -100.0f, 50.0f});
  EXPECT_EQ(level.GetLimits(), (L_Math::Rect{-100.0f, 50.0f, 100.0f, -50.0f}));
}

// A number past the range of a double, which jsoncpp refuses with the whole file, is read as the
// largest double of its sign: the level is entered, and each reader meets the number as it meets
// one past a float's range.
TEST_F(LevelFile, ANumberPastTheRangeOfADoubleDoesNotKeepTheLevelOut) {
  // Lines printed from here on are collected for the checks below.
  CollectLines();
  StartOn("Tutorial_06", R"({"Level": {"LevelName": "Tutorial_06", "Limits": {"Left": 1e309}},
      "a": {"ObjectType": "Thing", "ObjectName": "Far",
            "Components": {"Transform_C": {"_position": {"Type": "Vector2D", "X": 1e309, "Y": -1e309}}}}})");
  const std::string out = CollectedLines();
  EXPECT_EQ(levels.GetCurrentLevelName(), "Tutorial_06");
  EXPECT_EQ(out.find("does not hold a JSON object"), std::string::npos) << out;
  // The limits' Left is rejected as not a number, so the default limits stay in place.
  EXPECT_NE(out.find("Tutorial_06.level \"Level\" \"Limits\": \"Left\" is not a number"), std::string::npos) << out;
  EXPECT_EQ(Current().GetLimits(), (L_Math::Rect{-640.0f, 360.0f, 640.0f, -360.0f}));
  const ObjectHandle far = Current().FindObjectByName("Far");
  ASSERT_NE(far, NONE_OBJECT) << out;
  const auto* transform = Object(far).GetComponent<ComponentManagers::Transform_C>();
  ASSERT_NE(transform, nullptr);
  // The largest double, narrowed to a float, becomes infinity, and Y keeps its negative sign.
  EXPECT_EQ(transform->_position.x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(transform->_position.y, -std::numeric_limits<float>::infinity());
}

// Level files cut short, nested too deep, of the wrong types or absurd: each is printed, naming
// the file and what was wrong, and the game goes on with what could be used.
TEST_F(LevelFile, BrokenLevelFilesArePrintedAndPassedOver) {
  struct Case {
    const char* name;
    std::string file;
    // Lines expected in what was printed.
    std::vector<std::string> lines;
    // Whether the level builds its objects.
    bool builds;
  };
  // Two thousand nested arrays, deeper than the reader accepts.
  const std::string deep = std::string(2000, '[') + std::string(2000, ']');
  // The first three cases fail before any field is read, and the level is not entered. The last
  // two keep the level: each bad field is printed and its default used, and a member that is not
  // an object makes no object. For example, 1e39 lies past a float's range.
  const std::vector<Case> cases = {
      {"cut short", R"({"Level": {"LevelName": "Broken", "Limits": {"Left": -)",
       {"Broken.level does not hold a JSON object"}, false},
      {"nested too deep", R"({"Level": )" + deep + "}", {"Broken.level does not hold a JSON object"}, false},
      {"no object", "[1, 2, 3]", {"Broken.level does not hold a JSON object"}, false},
      {"wrong types",
       R"({"Level": {"LevelName": 5, "GameName": ["x"], "RankAScore": 1.5, "Limits": "wide",
           "BaseTimeLimit": "soon", "BackgroundTint": {"R": "red"}, "Background": 7},
           "TilemapObj": [1], "CameraObj": "camera", "TilemapFileName": 3,
           "a": 5, "b": {"ObjectType": 7, "ObjectName": "Typed"}})",
       {"Broken.level \"Level\": \"LevelName\" is not a text; \"Broken\" is used",
        "\"GameName\" is not a text", "\"RankAScore\" is not a whole number", "\"Limits\" is not a JSON object",
        "\"BaseTimeLimit\" is not a number", "\"R\" is not a number", "\"Background\" is not a text",
        "\"TilemapObj\" is not a JSON object", "\"CameraObj\" is not a JSON object",
        "\"TilemapFileName\" is not a text", "\"a\" is not a JSON object; no object is made of it",
        "\"ObjectType\" is not a text"},
       true},
      {"absurd numbers",
       R"({"Level": {"Limits": {"Left": 1e39, "Right": -1e300}, "BaseTimeLimit": -5, "RankBScore": 99999999999,
           "BackgroundTint": {"A": 7}}})",
       {"\"Left\" is not a number", "\"Right\" is not a number", "\"BaseTimeLimit\" is not a number",
        "\"RankBScore\" is not a whole number", "\"A\" is not a number"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    started = false;
    CollectLines();
    StartOn("Broken", c.file);
    const std::string out = CollectedLines();
    // Each expected line is looked for as a substring of everything that was printed.
    for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    Level& level = *levels.GetLevel("Broken");
    EXPECT_EQ(level.IsLoaded(), c.builds);
    if (!c.builds) {
      // Not entered: the game opens on the main menu instead.
      EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
      EXPECT_NE(out.find("ERROR: Level Broken is not entered: "), std::string::npos) << out;
      EXPECT_TRUE(level.Objects().Layers().empty());
      continue;
    }
    EXPECT_EQ(level.GetName(), "Broken");
    // In the cases that build, every limit and time-limit field was rejected, so the defaults
    // stand and the map and camera objects are still made.
    EXPECT_EQ(level.GetLimits(), (L_Math::Rect{-640.0f, 360.0f, 640.0f, -360.0f}));
    EXPECT_EQ(level.GetTimeLimitSeconds(), 0.0f);
    EXPECT_TRUE(system.IsValid(level.GetTilemapObject()));
    EXPECT_TRUE(system.IsValid(level.GetCameraObject()));
    EXPECT_EQ(level.GetCamera()->_zoom, 2.0f) << "the camera object's own zoom";
  }
}

// A level as large as it tells (64 GB, sparse) or a FIFO is not read: one line, and the level has
// no objects and is not entered, as with a broken file. Nothing waits on the FIFO.
TEST_F(LevelFile, ALevelNotReadIsPrintedHasNoObjectsAndIsNotEntered) {
  // Each case writes a sound level file, then its shape turns the file into the bad form: a sparse
  // extension to 64 GB, or a FIFO put in its place.
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> shape;
    const char* why;
  };
  const Case cases[] = {
      {"made 64 GB sparse", [](const std::string& path) { return ExtendSparse(path); },
       "it holds 64 GB, more than the 16 MB its kind may hold"},
      {"a FIFO",
       [](const std::string& path) { return std::filesystem::remove(path) && mkfifo(path.c_str(), 0600) == 0; },
       "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    started = false;
    WriteLevel("Broken", R"({"Level": {"LevelName": "Broken"}, "a": {"ObjectType": "Camera"}})");
    // If the shaping failed, the case would only test an ordinary file, so the test stops here.
    ASSERT_TRUE(c.shape((tree.path / "Levels/Broken.level").string()));
    SetConfig("STARTING_LEVEL", "Broken");
    CollectLines();
    Start();
    const std::string out = CollectedLines();
    EXPECT_NE(out.find("Broken.level: " + std::string(c.why) + "; the level is not entered\n"), std::string::npos)
        << out;
    // No parse message appears, which shows the file was turned away before its contents were
    // read.
    EXPECT_EQ(out.find("Broken.level does not hold"), std::string::npos) << out;
    EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
    Level& level = *levels.GetLevel("Broken");
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_TRUE(level.Objects().Layers().empty());
  }
}

// Limits with no height or width, or running backwards, would need an endless zoom to fit the
// view in, and limits narrower or lower than a cell one beyond reason: they are printed with the
// level's name and the map's own extent is used.
TEST_F(LevelFile, LimitsThatEncloseLessThanACellAreReplacedByTheMapsExtent) {
  struct Case {
    const char* name;
    const char* limits;
    // The map file the level names; empty: one that is not there.
    const char* map;
    L_Math::Rect expected;
  };
  // A 4 x 3 map of 30-unit tiles around the origin.
  const L_Math::Rect mapExtent{-60.0f, 45.0f, 60.0f, -45.0f};
  // The map extent follows from 4 by 3 tiles of 30 units, which make 120 by 90, so it runs from
  // -60 to 60 across and from 45 to -45 down. In the cases, "lower than a cell" spans 14.9 - (-15)
  // = 29.9 units and "narrower" spans 129 - 100 = 29, both under 30.
  const Case cases[] = {
      {"no height", R"({"Left": -480, "Right": 480, "Top": 100, "Bottom": 100})", "Small", mapExtent},
      {"no width", R"({"Left": 7, "Right": 7, "Top": 270, "Bottom": -270})", "Small", mapExtent},
      {"left above right", R"({"Left": 300, "Right": -300, "Top": 270, "Bottom": -270})", "Small", mapExtent},
      {"bottom above top", R"({"Left": -300, "Right": 300, "Top": -270, "Bottom": 270})", "Small", mapExtent},
      {"one edge past the window's other", R"({"Top": -400})", "Small", mapExtent},
      {"only just wider than nothing", R"({"Left": 0, "Right": 1e-44, "Top": 270, "Bottom": -270})", "Small",
       mapExtent},
      {"lower than a cell", R"({"Left": -300, "Right": 300, "Top": 14.9, "Bottom": -15})", "Small", mapExtent},
      {"narrower than a cell", R"({"Left": 100, "Right": 129, "Top": 270, "Bottom": -270})", "Small", mapExtent},
      {"no map either", R"({"Left": 0, "Right": 0, "Top": 0, "Bottom": 0})", "Missing",
       L_Math::Rect{-640.0f, 360.0f, 640.0f, -360.0f}},
  };
  Write("Tilemaps/Small.tilemap", R"(<Map><Properties XTiles="4" YTiles="3"/></Map>)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    started = false;
    CollectLines();
    // The case's limits go into the header, and the case's map file name goes into TilemapObj's
    // Tilemap_C.
    StartOn("Flat", std::string(R"({"Level": {"LevelName": "Flat", "Limits": )") + c.limits +
                        R"(}, "TilemapObj": {"Components": {"Tilemap_C": {"_tilemapFile": ")" + c.map + R"("}}}})");
    const std::string out = CollectedLines();
    EXPECT_NE(out.find("Level file Flat.level \"Level\" \"Limits\": "), std::string::npos) << out;
    EXPECT_NE(out.find(" enclose less than a cell (narrower or lower than 30 units, or running backwards); "),
              std::string::npos)
        << out;
    // The message names the map's extent, or the window's extent when the named map file is not
    // there.
    EXPECT_NE(out.find(std::string(c.map) == "Missing" ? "the window's extent is used" : "its map's extent is used"),
              std::string::npos)
        << out;
    Level& level = Current();
    EXPECT_EQ(level.GetLimits(), c.expected);
    ComponentManagers::Camera_C* camera = level.GetCamera();
    ASSERT_NE(camera, nullptr);
    // Whatever extent replaces the limits, the fitted zoom must be finite and above zero. After
    // fitting and clamping, the view must lie inside the limits.
    const float fitted = camera->FittedZoom();
    EXPECT_TRUE(std::isfinite(fitted) && fitted > 0.0f) << fitted;
    camera->FitZoom();
    camera->ClampToLevel();
    EXPECT_LE(camera->HalfWidth(), (c.expected.right - c.expected.left) * 0.5f) << "the view fits in the level";
    EXPECT_LE(camera->HalfHeight(), (c.expected.top - c.expected.bottom) * 0.5f);
    // A slack of 0.01 allows for float rounding at the edges.
    EXPECT_GE(camera->GetPosition().x - camera->HalfWidth(), c.expected.left - 0.01f);
    EXPECT_LE(camera->GetPosition().y + camera->HalfHeight(), c.expected.top + 0.01f);
  }
}

// A LevelName that differs from its file's name is printed. GetName then gives the LevelName while
// the level is still looked up by its file name, and the main menu, which has no header, keeps its
// file name.
TEST_F(LevelFile, ALevelNameOtherThanTheFileNameIsPrinted) {
  WriteLevel("Prison_03", R"({"Level": {"LevelName": "Prison_Three"}})");
  CollectLines();
  Start();
  const std::string out = CollectedLines();
  EXPECT_NE(out.find("Level file Prison_03.level names its level \"Prison_Three\""), std::string::npos) << out;
  EXPECT_EQ(levels.GetLevel("Prison_03")->GetName(), "Prison_Three");
  EXPECT_EQ(levels.GetLevel("Stage_MainMenu")->GetName(), "Stage_MainMenu");
}

}  // namespace game_test

// ReadLevelDocument returns the parsed value and, on failure, one ERROR problem whose subject is
// the path. It writes the path and what was wrong into why, or empties why on success.
TEST(LevelDocument, TheReaderGivesTheDocumentOrTheProblemItMet) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    bool isObject;
    const char* problem;  // the end of the problem's text; null: none
  };
  const std::vector<Case> cases = {
      {"an object", R"({"Level": {"LevelName": "Read"}})", true, nullptr},
      {"no file", nullptr, false,
       "Read.level: it cannot be opened (No such file or directory); the level is not entered"},
      {"no object", "[1, 2]", false,
       "Read.level does not hold a JSON object (cut short, nested too deep or no object at all); the level is not "
       "entered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // A null text writes no file, so the path names nothing.
    const std::string path =
        c.text == nullptr ? (folder.path / "Read.level").string() : folder.Write("Read.level", c.text);
    CollectLines();
    // why is seeded with text, so a successful read has to empty it.
    std::string why = "left from before";
    const ReadResult<Json::Value> read = GameManagers::ReadLevelDocument(path, &why);
    // The reader hands its problems back and tells nothing itself.
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_EQ(read.value.isObject(), c.isObject);
    if (c.problem == nullptr) {
      EXPECT_TRUE(read.problems.empty());
      EXPECT_EQ(why, "");
      continue;
    }
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].severity, Diagnostics::Severity::ERROR);
    EXPECT_EQ(read.problems[0].subject, path);
    EXPECT_TRUE(read.problems[0].text.starts_with("ERROR: Level file " + path)) << read.problems[0].text;
    EXPECT_TRUE(read.problems[0].text.ends_with(c.problem)) << read.problems[0].text;
    // What was wrong, the path first, as the line tells it.
    EXPECT_EQ(read.problems[0].text, "ERROR: Level file " + why + "; the level is not entered");
  }
}
