// The level system manager: the starting level, the saved-results keys, stages by level name,
// asking for levels (known and unknown), the pointer messages it hands on.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/global_attrib_manager.h"
#include "game/cutscene_manager.h"
#include "game/stages.h"
#include "platform/messages.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera_manager.h"
#include "world/current_tilemap.h"
#include "tests/core/collected_lines.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;
using EngineManagers::GlobalAttribManager;

// The level file most tests here write for Tutorial_01, so that a play level exists beside the two
// menus; only its LevelName is checked by the tests.
const char* const PLAY_LEVEL = R"({"Level": {"LevelName": "Tutorial_01", "GameName": "First Steps"}})";
// Bytes that are no JSON: a level file that cannot be read.
const char* const UNREADABLE_LEVEL = "\x93\x1f\xc4\x07 PK\x03\x04 {\"Level\": \xff";
// The end of the error text for a level file that is not read as a JSON object; each test puts the
// file's path under Levels before it and what the system does instead after it.
const char* const NOT_JSON = " does not hold a JSON object (cut short, nested too deep or no object at all)";


// Adds one helper to the level fixture, used by the tests that send pointer messages to the main
// menu's map.
class LevelSystem : public LevelFixture {
 protected:
  // The menu's picture covers its map, and a press on the interface is the interface's: hidden, it
  // leaves the map to the pointer.
  void UncoverTheMenuMap() {
    // The ASSERT inside a void helper returns from the helper only, so the calling test goes on
    // even when MenuUI is not found.
    EngineManagers::GameObject* menu = system.GetLiveObject(Current().FindObjectByName("MenuUI"));
    ASSERT_NE(menu, nullptr);
    menu->GetComponent<ComponentManagers::UI_C>()->HideUI();
  }
};

TEST_F(LevelSystem, TheStartingLevelIsTheConfiguredOneOrElseTheMainMenu) {
  // One row per STARTING_LEVEL value: the level that must be entered, whether the unknown-level
  // log line appears, and the end of the printed reason, if any.
  struct Case {
    const char* name;
    const char* startingLevel;
    const char* expected;
    bool logged;
    // The end of the printed line that says why the starting level is not entered; none when it is.
    std::string printed;
  };
  // Editor and an empty value both fall back to the main menu silently; Nowhere_01 has no file and
  // is only logged; Broken has a file that is not JSON and is only printed, with the fallback
  // named at the end.
  const Case cases[] = {
      {"missing", "", "Stage_MainMenu", false, ""},
      {"the editor", "Editor", "Stage_MainMenu", false, ""},
      {"the stage select", "Stage_StageSelect", "Stage_StageSelect", false, ""},
      {"a play level", "Tutorial_01", "Tutorial_01", false, ""},
      {"a level without a file", "Nowhere_01", "Stage_MainMenu", true, ""},
      {"a level whose file cannot be read", "Broken", "Stage_MainMenu", false,
       std::string("/Levels/Broken.level") + NOT_JSON + "; the main menu is entered instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown and clearing started undo the previous row's start, so each row starts the game
    // afresh; the level files and the config are written again before each Start.
    TearDown();
    started = false;
    WriteLevel("Tutorial_01", PLAY_LEVEL);
    WriteLevel("Broken", UNREADABLE_LEVEL);
    SetConfig("STARTING_LEVEL", c.startingLevel);
    // Lines printed from here up to CollectedLines belong to this row's start only.
    CollectLines();
    Start();
    const std::string out = CollectedLines();
    EXPECT_EQ(levels.GetCurrentLevelName(), c.expected);
    ASSERT_NE(levels.GetCurrentLevel(), nullptr);
    EXPECT_TRUE(Current().IsLoaded());
    // No frame has run yet, so whichever level is entered is loaded and still in LEVEL_LOADING.
    EXPECT_EQ(Current().GetState(), LEVEL_LOADING);
    EXPECT_NE(levels.GetStage(c.expected), nullptr);
    // The log line keeps two spaces on each side of the name, and the search matches them exactly.
    EXPECT_EQ(LogText().find("Level  Nowhere_01  doesn't exist!") != std::string::npos, c.logged) << LogText();
    // A row with an empty printed field expects no refusal line at all; any other row expects
    // exactly one.
    EXPECT_EQ(Count(out, " is not entered: "), c.printed.empty() ? 0 : 1) << out;
    if (!c.printed.empty()) {
      EXPECT_EQ(CountLines(out, "ERROR: Level Broken is not entered: ", c.printed), 1) << out;
    }
  }
}

// The main menu is where every way back leads: without a level file of it that can be read the
// level system does not start, and says why in a failure line (standard error).
TEST_F(LevelSystem, WithoutAMainMenuThatCanBeReadTheLevelSystemDoesNotStart) {
  // One row per way the main menu's file can fail: its content, or none, and the reason that must
  // end the failure line.
  struct Case {
    const char* name;
    // The main menu's file; null: none.
    const char* file;
    std::string why;
  };
  // The main menu's level file in the test tree; the no-file row deletes it before Start.
  const std::string path = (tree.path / "Levels" / "Stage_MainMenu.level").string();
  const std::string unread = std::string("/Levels/Stage_MainMenu.level") + NOT_JSON;
  // The three unreadable rows share one reason, the file's path followed by NOT_JSON; only a
  // missing file gets a reason that names the Levels folder.
  const Case cases[] = {
      {"empty", "", unread},
      {"random bytes", UNREADABLE_LEVEL, unread},
      {"no object", "[1, 2]", unread},
      {"no file", nullptr, ": Levels holds no Stage_MainMenu.level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    started = false;
    if (c.file == nullptr) {
      std::filesystem::remove(path);
    } else {
      WriteLevel("Stage_MainMenu", c.file);
    }
    WriteLevel("Tutorial_01", PLAY_LEVEL);
    SetConfig("STARTING_LEVEL", "Tutorial_01");
    // Records every diagnostic raised during Start with its severity, so the failure line can be
    // picked out from other output.
    Diagnostics::Collector collector;
    Start();
    // The fixture's levelSystemStart counter must read 1 for every row, the same as when a level
    // is entered.
    EXPECT_EQ(levelSystemStart, 1);
    std::vector<std::string> failures;
    for (const Diagnostics::Record& record : collector.Records()) {
      if (record.severity == Diagnostics::Severity::FAILURE) failures.push_back(record.text);
    }
    // Exactly one FAILURE record per row; everything printed is shown when the count differs.
    ASSERT_EQ(failures.size(), 1u) << collector.Printed();
    // The failure line starts with a fixed text about the main menu and ends with the row's
    // reason.
    EXPECT_EQ(CountLines(failures[0], "Quorvane cannot start without its main menu: ", c.why), 1) << failures[0];
    // Nothing is entered, so there is no current level at all, not even a fallback.
    EXPECT_EQ(levels.GetCurrentLevel(), nullptr) << "no level is entered";
  }
}

// Whichever way a level is asked for (by name, by an interface's script, by a cutscene's step, by
// the switch a fade-out ends in), one place decides before anything is left: a level whose file
// cannot be read is not entered, the line says why, and the running level goes on as it was.
TEST_F(LevelSystem, ALevelWhoseFileCannotBeReadIsNotEnteredHoweverItIsAsked) {
  WriteLevel("Broken", UNREADABLE_LEVEL);
  // A cutscene whose single step asks for Broken, for the third way tried below.
  Write("Cutscenes/ToBroken.xml", R"(<Cutscene><S Type="GoToStage" Stage="Broken"/></Cutscene>)");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // The main menu's start button; its script is run below with Broken as the target.
  auto* menu = system.GetObject(Current().FindObjectByName("MenuUI"))->GetComponent<ComponentManagers::UI_C>();
  ComponentManagers::UI_Elem* start = menu->ElementFromHandle(menu->GetElement("BtnStart"));
  ASSERT_NE(start, nullptr);
  struct Way {
    const char* name;
    std::function<void()> ask;
  };
  // Each way asks once; the two that return a result must return false, and the cutscene way needs
  // one frame for its step to run.
  const Way ways[] = {
      {"by name", [&] { EXPECT_FALSE(levels.GoToStage("Broken")); }},
      {"by an interface's script", [&] { start->RunScript("GoTo:Broken"); }},
      {"by a cutscene's step",
       [&] {
         ASSERT_TRUE(CutsceneManager::Instance().PlayCutscene("ToBroken", true, false));
         Frame();
       }},
      {"by the switch a fade-out ends in", [&] { EXPECT_FALSE(levels.SwitchToLevel("Broken")); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    CollectLines();
    // Lines are collected around each single request, so each way is checked for its own line.
    way.ask();
    const std::string out = CollectedLines();
    // Here the reason ends with the running level going on, where a refused starting level names
    // the main menu instead.
    EXPECT_EQ(CountLines(out, "ERROR: Level Broken is not entered: ",
                         std::string("/Levels/Broken.level") + NOT_JSON + "; Stage_MainMenu goes on"),
              1)
        << out;
    // The refusal is reported once, not once by the way that asked and again where it is decided.
    EXPECT_EQ(Count(out, "is not entered"), 1) << out;
    EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
    EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
    // Nothing of the request is kept: the pending name is still the running level's, no previous
    // stage is recorded, no stage is made for Broken and the game state machine's next state is
    // unchanged.
    EXPECT_EQ(levels.GetPendingLevelName(), "Stage_MainMenu");
    EXPECT_EQ(levels.GetPreviousStageName(), "");
    EXPECT_EQ(levels.GetStage("Broken"), nullptr);
    EXPECT_EQ(GameStateMachine::Instance().next, GAME_STATE_GAME);
    Frame();
    // One more frame shows that no fade-out was queued by the refusal.
    EXPECT_EQ(Current().GetState(), LEVEL_PLAYING) << "no fade-out has begun";
  }
  // The menu still answers: another level is entered.
  ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_StageSelect");
}

TEST_F(LevelSystem, EveryLevelFileGetsBothSavedResultKeysUnlessItHasBoth) {
  WriteLevel("Tutorial_01", PLAY_LEVEL);
  // Tutorial_02 and Tutorial_03 hold an empty object with no Level header, yet they still get keys
  // and numbers as level files.
  WriteLevel("Tutorial_02", "{}");
  WriteLevel("Tutorial_03", "{}");
  // Both kept for Tutorial_01, only one for Tutorial_02, none for Tutorial_03.
  SetConfig("Tutorial_01_SCORE", "1200");
  SetConfig("Tutorial_01_TIME", "95");
  SetConfig("Tutorial_02_SCORE", "700");
  Start();
  auto& attributes = GlobalAttribManager::Instance();
  EXPECT_EQ(attributes.GetAttribute<int>("Tutorial_01_SCORE"), 1200);
  EXPECT_EQ(attributes.GetAttribute<int>("Tutorial_01_TIME"), 95);
  // Every key not given in the config, the main menu's own included, is added to the Levels table
  // as the string "0", once.
  for (const char* key : {"Tutorial_02_SCORE", "Tutorial_02_TIME", "Tutorial_03_SCORE", "Tutorial_03_TIME",
                          "Stage_MainMenu_SCORE"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(attributes.GetTables().at("Levels").count(key), 1u);
    EXPECT_EQ(attributes.GetTables().at("Levels").at(key), "0");
  }
  // Numbered in the order the files are listed, from 1.
  EXPECT_EQ(levels.GetLevel("Stage_MainMenu")->GetNumber() + levels.GetLevel("Stage_StageSelect")->GetNumber() +
                levels.GetLevel("Tutorial_01")->GetNumber() + levels.GetLevel("Tutorial_02")->GetNumber() +
                levels.GetLevel("Tutorial_03")->GetNumber(),
            1 + 2 + 3 + 4 + 5);
}

TEST_F(LevelSystem, AnUnknownLevelIsRefusedWithALogLineAndNothingChanges) {
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // GoToStage refuses a name with no level file and writes the log line instead.
  EXPECT_FALSE(levels.GoToStage("Nowhere_01"));
  EXPECT_NE(LogText().find("Level  Nowhere_01  doesn't exist!"), std::string::npos) << LogText();
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  EXPECT_EQ(levels.GetPendingLevelName(), "Stage_MainMenu");
  EXPECT_EQ(levels.GetStage("Nowhere_01"), nullptr);
  EXPECT_EQ(GameStateMachine::Instance().next, GAME_STATE_GAME);
  // SwitchToLevel refuses it as well, so no previous stage is recorded.
  EXPECT_FALSE(levels.SwitchToLevel("Nowhere_01"));
  EXPECT_EQ(levels.GetPreviousStageName(), "");
}

TEST_F(LevelSystem, APlayLevelGetsAPlayStageOfItsOwnTheFirstTimeAndKeepsIt) {
  WriteLevel("Tutorial_01", PLAY_LEVEL);
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // A play level has no stage until it is first asked for.
  EXPECT_EQ(levels.GetStage("Tutorial_01"), nullptr);
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  IStage* stage = levels.GetStage("Tutorial_01");
  ASSERT_NE(stage, nullptr);
  // The new stage is a Stage_0_0, yet a separate object from the one stored under the name
  // Stage_0_0.
  EXPECT_NE(dynamic_cast<Stage_0_0*>(stage), nullptr);
  EXPECT_NE(stage, levels.GetStage("Stage_0_0"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Tutorial_01");
  EXPECT_EQ(levels.GetPreviousStageName(), "Stage_MainMenu");
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  // Asking again reuses the stored stage instead of making another.
  EXPECT_EQ(levels.GetStage("Tutorial_01"), stage);
}

TEST_F(LevelSystem, ReloadingTheCurrentLevelLeavesAndEntersItsStageAndBuildsItAfresh) {
  WriteLevel("Tutorial_01", PLAY_LEVEL);
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  // The spy replaces Tutorial_01's stage after Start has entered the level, so the counts below
  // come from the reload alone: one exit, one enter.
  auto spy = std::make_unique<SpyStage>();
  SpyStage& stage = *spy;
  levels.stages["Tutorial_01"] = std::move(spy);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // The camera of the first build; after the reload its handle must be invalid, which shows the
  // level's objects were destroyed and made again.
  const EngineManagers::ObjectHandle oldCamera = Current().GetCameraObject();
  ASSERT_TRUE(levels.ReloadCurrentLevel());
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(stage.exits, 1);
  EXPECT_EQ(stage.enters, 1);
  EXPECT_FALSE(system.IsValid(oldCamera));
  EXPECT_TRUE(system.IsValid(Current().GetCameraObject()));
  // A reload records the level itself as the previous stage.
  EXPECT_EQ(levels.GetPreviousStageName(), "Tutorial_01");
}

TEST_F(LevelSystem, LeavingTheMainMenuAtTheStartHidesTheOverlayAndAPlayLevelShowsALoadingImage) {
  WriteLevel("Tutorial_01", PLAY_LEVEL);
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // Looked up each time from the current level's camera object, since the reload test shows each
  // build has a new camera.
  auto overlay = [&] {
    auto* ui = system.GetObject(Current().GetCameraObject())->GetComponent<ComponentManagers::UI_C>();
    return ui->ElementFromHandle(ui->GetElement("Overlay"));
  };
  ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
  // Going from the main menu to the stage select leaves the overlay hidden at once.
  EXPECT_FALSE(overlay()->visible);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  EXPECT_TRUE(overlay()->visible);
  // rfind from position 0 matches only at the start, so this checks that the image name begins
  // with Loading.
  EXPECT_EQ(overlay()->GetImageName().rfind("Loading", 0), 0u) << overlay()->GetImageName();
  EXPECT_EQ(overlay()->GetImageName(), levels.GetLoadingImage(false));
}

TEST_F(LevelSystem, WithoutLoadingImagesTheOverlayFadesAsAPlainQuad) {
  for (const char* image : {"Loading1", "Loading2", "Loading3"}) {
    // Removing the three loading images before Start leaves none to be found when the images are
    // listed.
    std::filesystem::remove(tree.path / "Textures" / "Images" / (std::string(image) + ".png"));
  }
  WriteLevel("Tutorial_01", PLAY_LEVEL);
  SetConfig("STARTING_LEVEL", "Tutorial_01");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_TRUE(levels.loadingImages.empty()) << "Tutorial1 is no loading image";
  // With no loading images, the image asked for is the empty string.
  EXPECT_EQ(levels.GetLoadingImage(true), "");
  ASSERT_TRUE(levels.ReloadCurrentLevel());
  auto* ui = system.GetObject(Current().GetCameraObject())->GetComponent<ComponentManagers::UI_C>();
  const ComponentManagers::UI_Elem& overlay = *ui->ElementFromHandle(ui->GetElement("Overlay"));
  EXPECT_TRUE(overlay.visible);
  EXPECT_EQ(overlay.GetImageName(), "");
  // With no image, the overlay is drawn as a plain quad that still fades.
  EXPECT_FALSE(overlay.showImage);
}

TEST_F(LevelSystem, SeveralPointerMovesInOneFrameAreHandledOnceWithTheLast) {
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ListenToPointerEvents();
  UncoverTheMenuMap();
  // The menu's map: 16 x 9 tiles of 30 world units around the origin; a world unit is a pixel.
  Message(WM_MOUSEMOVE, -0.3f, 0.0f);
  Message(WM_MOUSEMOVE, -0.2f, 0.1f);
  Message(WM_MOUSEMOVE, 0.01f, 0.01f);
  EXPECT_TRUE(seen.empty()) << "moves are handled by the frame, not by the message";
  Frame();
  // The one handled move gives two events, the tile entered and then the map entered.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, POINTER_TILE_ENTERED);
  EXPECT_EQ(seen[0].x, 8.0f);
  EXPECT_EQ(seen[0].y, 4.0f);
  EXPECT_EQ(seen[1].kind, POINTER_MAP_ENTERED);
}

TEST_F(LevelSystem, ButtonMessagesReachTheLevelWhileItLoadsAndWhileItFadesOut) {
  WriteLevel("Tutorial_01", PLAY_LEVEL);
  Start();
  ListenToPointerEvents();
  UncoverTheMenuMap();
  // No frame has run, so the level still loads while the press and release are sent.
  ASSERT_EQ(Current().GetState(), LEVEL_LOADING);
  Message(WM_LBUTTONDOWN, 0.01f, 0.01f);
  Message(WM_LBUTTONUP, 0.01f, 0.01f);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  // After GoToStage the level is fading out, and the right-button press is still handed on at
  // once.
  ASSERT_TRUE(levels.GoToStage("Tutorial_01"));
  Message(WM_RBUTTONDOWN, 0.01f, 0.01f);
  // Three events, one per button message, none dropped in either state.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, POINTER_TILE_PRESSED);
  EXPECT_EQ(seen[1].kind, POINTER_TILE_RELEASED);
  EXPECT_EQ(seen[2].kind, POINTER_TILE_PRESSED);
  EXPECT_EQ(seen[2].code, ComponentManagers::BUTTON_RIGHT);
}

TEST_F(LevelSystem, TheInterfaceScriptAndTheLayersBelowReachTheCurrentLevel) {
  // A level file that names a tilemap; once it is entered, the current tilemap object must be
  // named Map.
  WriteLevel("Tutorial_01", R"({"Level": {"LevelName": "Tutorial_01"}, "TilemapFileName": "Map"})");
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ComponentManagers::UIHooks& hooks = ComponentManagers::UIManager::Get().hooks;
  // Each hook is a callable that must be set once the level system has started.
  ASSERT_TRUE(hooks.currentLevelName && hooks.levelState && hooks.levelCamera && hooks.goToStage);
  EXPECT_EQ(hooks.currentLevelName(), "Stage_MainMenu");
  EXPECT_EQ(hooks.levelState(), LEVEL_PLAYING);
  EXPECT_EQ(hooks.levelCamera(), Current().GetCamera());
  EXPECT_EQ(ComponentManagers::CurrentTilemapObject(), Current().GetTilemapObject());

  // The menu's button runs "GoTo:Stage_StageSelect".
  auto* menu = system.GetObject(Current().FindObjectByName("MenuUI"))->GetComponent<ComponentManagers::UI_C>();
  // Running the script straight on the element takes the same path as a press and starts the
  // fade-out.
  EXPECT_TRUE(menu->ElementFromHandle(menu->GetElement("BtnStart"))->RunScript("GoTo:Stage_StageSelect"));
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_StageSelect");
  // The goToStage hook asks for a level as GoToStage does.
  hooks.goToStage("Tutorial_01");
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  L_Math::Rect limits;
  // The entered level hands its limits to the camera manager; only the left and top edges are
  // checked.
  ASSERT_TRUE(ComponentManagers::CameraManager::Get().GetLevelLimits(limits));
  EXPECT_EQ(limits.left, -640.0f);
  EXPECT_EQ(limits.top, 360.0f);
  EXPECT_EQ(system.GetObject(ComponentManagers::CurrentTilemapObject())->name, "Map");
}

}  // namespace game_test
