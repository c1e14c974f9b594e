// The play stage's edges in the play test room, headless: winning through the powered exit, the
// warnings that the level is lost, the how-to pages, the pop-up of things that are not
// interactable, the press sound, the map's edges, the camera's start and leaving the stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "core/enum_types.h"
#include "core/event_manager.h"
#include "game/stages.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "presentation/audio.h"
#include "presentation/audio_manager.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/game/play_fixture.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace game_test {
namespace {

using namespace GameManagers;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

class PlayFlow : public PlayFixture {
 protected:
  ComponentManagers::Interactable_C& Use(const std::string& name) {
    return *Named(name).GetComponent<ComponentManagers::Interactable_C>();
  }
  bool Flashing() {
    for (const std::string& name : CutsceneManager::Instance().GetEndless()) {
      if (name == "FlashRetryCutscene") return true;
    }
    return false;
  }
  // Sounds the level object was asked to play, by file name; the requests are then dropped.
  std::vector<std::string> LevelSounds() {
    std::vector<std::string> names;
    auto* audio = system.GetObject(Current().GetLevelObject())->GetComponent<ComponentManagers::Audio_C>();
    if (audio == nullptr) return names;
    for (const ComponentManagers::SoundRecord& record : audio->sounds) {
      names.push_back(std::filesystem::path(record.path).stem().string());
    }
    audio->sounds.clear();
    return names;
  }
  // A right press on the tile as the tile map's own listener gets it.
  void RightPressAt(ComponentManagers::Tilemap_C& map, int x, int y) {
    const L_Math::Vector2D world = map.TileToWorld(x, y);
    const L_Math::Vector2D screen = Current().GetCamera()->WorldToScreen(world.x, world.y);
    ComponentManagers::InputEvent event;
    event.kind = ComponentManagers::INPUT_OBJECT_PRESSED;
    event.code = ComponentManagers::BUTTON_RIGHT;
    event.x = screen.x;
    event.y = screen.y;
    OnLevelPressed(event);
  }
};

TEST_F(PlayFlow, PoweringTheExitAndUsingItShowsTheWinScreen) {
  StartPlaying();
  Press('1');
  EXPECT_EQ(Named("Exit").GetComponent<ComponentManagers::Item_C>()->GetObjectState(), ITEM_STATE_DEACTIVATED);
  // Sparky lives and the generator is whole: no warning yet.
  Step();
  EXPECT_FALSE(Flashing());
  Use("Generator").InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, Handle("Sparky"));
  EXPECT_EQ(Named("Exit").GetComponent<ComponentManagers::Item_C>()->GetObjectState(), ITEM_STATE_ACTIVATED);
  Use("Exit").InteractFrom(INTERACTION_TYPE_REGULAR, 0, Handle("Firey"));
  EXPECT_EQ(Current().GetState(), LEVEL_WON);
  EXPECT_EQ(Current().GetNextLevelName(), "Test_Next");
  Step();
  ASSERT_TRUE(system.IsValid(LevelEnd().endScreen));
  EngineManagers::GameObject& screen = *system.GetObject(LevelEnd().endScreen);
  EXPECT_EQ(screen.name, "WinLevelUI");
  auto* ui = screen.GetComponent<ComponentManagers::UI_C>();
  auto text = [ui](const char* name) { return ui->ElementFromHandle(ui->GetElement(name))->GetText(); };
  auto image = [ui](const char* name) { return ui->ElementFromHandle(ui->GetElement(name))->GetImageName(); };
  EXPECT_EQ(text("StageBonus"), "500");
  EXPECT_EQ(text("StageName"), "Play test room");
  EXPECT_EQ(image("FireyIcon"), "Firey_Alive");
  EXPECT_TRUE(ui->ElementFromHandle(ui->GetElement("StageCompleteIcon"))->visible);
  EXPECT_FALSE(ui->ElementFromHandle(ui->GetElement("WinItem"))->visible);
  // The camera settles on the exit and the characters stand still; the spinner turns.
  EXPECT_EQ(Current().GetCamera()->_zoom, 3.0f);
  EXPECT_TRUE(Current().GetCamera()->unbounded);
  bool spinning = false;
  for (const std::string& name : CutsceneManager::Instance().GetEndless()) spinning |= name == "WinSpinnerAnimation";
  EXPECT_TRUE(spinning);
  // The screen stays the one made.
  Step();
  EXPECT_EQ(LevelEnd().endScreen, screen.handle);
}

TEST_F(PlayFlow, TheRetryButtonFlashesOnceTheExitCanNoLongerBePowered) {
  StartPlaying();
  Step();
  EXPECT_FALSE(Flashing());
  UnitOf("Sparky")._health = 0.0f;
  Step();
  EXPECT_TRUE(Flashing());
  // Started once, however long the reason lasts.
  Step();
  int count = 0;
  for (const std::string& name : CutsceneManager::Instance().GetEndless()) count += name == "FlashRetryCutscene";
  EXPECT_EQ(count, 1);
}

TEST_F(PlayFlow, ABrokenGeneratorFlashesTheRetryButton) {
  StartPlaying();
  Named("Generator").GetComponent<ComponentManagers::Item_C>()->SetObjectState(ITEM_STATE_BROKEN);
  Step();
  EXPECT_TRUE(Flashing());
}

TEST_F(PlayFlow, HowToPagesGoInNumberOrderAndWrap) {
  for (const char* page : {"Tutorial10", "Tutorial2", "Tutorial1"}) {
    Write(std::string("Textures/Images/") + page + ".png", "not an image");
  }
  StartPlaying();
  EXPECT_EQ(PauseMenu().howToPageList.images, (std::vector<std::string>{"Tutorial1", "Tutorial2", "Tutorial10"}));
  ComponentManagers::UI_Elem* content = Element("HowToPages", "Content");
  EXPECT_EQ(content->GetImageName(), "Tutorial1");
  // Through the pause menu's how-to page buttons.
  PauseLevel();
  PressElement("PauseHowToPlayUI", "BtnPrev");
  EXPECT_EQ(content->GetImageName(), "Tutorial10");
  PressElement("PauseHowToPlayUI", "BtnNext");
  EXPECT_EQ(content->GetImageName(), "Tutorial1");
  PressElement("PauseHowToPlayUI", "BtnNext");
  PressElement("PauseHowToPlayUI", "BtnNext");
  EXPECT_EQ(content->GetImageName(), "Tutorial10");
}

TEST_F(PlayFlow, WithoutHowToPagesNoneIsShownAndThePageButtonsDoNothing) {
  std::filesystem::remove(tree.path / "Textures/Images/Tutorial1.png");
  StartPlaying();
  EXPECT_TRUE(PauseMenu().howToPageList.images.empty());
  ComponentManagers::UI_Elem* content = Element("HowToPages", "Content");
  const std::string shown = content->GetImageName();
  PauseLevel();
  PressElement("PauseHowToPlayUI", "BtnPrev");
  PressElement("PauseHowToPlayUI", "BtnNext");
  EXPECT_EQ(PauseMenu().howToPageList.index, 0);
  EXPECT_EQ(content->GetImageName(), shown);
}

TEST_F(PlayFlow, APopupOwnerWithoutInteractableShowsNoDescription) {
  StartPlaying();
  // A plain object that can be pressed: a picture but nothing to interact with.
  const ObjectHandle crate = Current().CreateObject("MoveFlag", "Crate", "", Json::Value(), true, true);
  system.GetObject(crate)->GetComponent<ComponentManagers::Renderer_C>()->ShowLayer("Default");
  SetPopupOwner(crate);
  Step();
  ComponentManagers::UI_Elem* text = Element("GameUI", "DescText");
  EXPECT_EQ(text->GetText(), "");
  EXPECT_FALSE(text->visible);
  EXPECT_FALSE(Element("GameUI", "SkillImage")->visible);
  EXPECT_EQ(Element("GameUI", "PopupArea")->GetImageName(), "HUD_Selected_Others");
}

TEST_F(PlayFlow, PressesPlayTheButtonSoundButNotDuringACutsceneNorWithoutSounds) {
  Write("Sounds/ButtonHover.ogg", "");
  StartPlaying();
  LevelSounds();
  PressElement("GameUI", "FireyBtn");
  EXPECT_EQ(LevelSounds(), std::vector<std::string>{"ButtonHover"});
  EXPECT_EQ(Current().selectedCharacter, Handle("Firey"));

  CutsceneManager::Instance().PlayCutscene("ConfirmationTransition", true, false);
  PressElement("GameUI", "HintBtn");
  EXPECT_TRUE(LevelSounds().empty());
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  SettleCutscenes();

  // A level object without sounds: the press still acts.
  system.GetObject(Current().GetLevelObject())->RemoveComponent<ComponentManagers::Audio_C>();
  PressElement("GameUI", "SparkyBtn");
  EXPECT_EQ(Current().selectedCharacter, Handle("Sparky"));
}

// A next level without a file, or whose file cannot be read, is told in one line, each time NEXT
// STAGE is pressed in a run, and the main menu follows.
TEST_F(PlayFlow, InTheWonStateNextGoesOnOrReportsALevelThatCannotBeEntered) {
  WriteLevel("Broken", "\x93\x1f\xc4 not a level");
  struct Case {
    const char* next;
    std::string begin;
    std::string end;
  };
  const Case cases[] = {
      {"Nowhere", "ERROR: Couldn't load next level: Nowhere", "Nowhere"},
      {"Broken", "ERROR: Level Broken is not entered: ",
       "/Levels/Broken.level does not hold a JSON object (cut short, nested too deep or no object at all); "
       "the main menu follows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    std::string out;
    for (int press = 0; press < 2; ++press) {
      TearDown();
      started = false;
      StartPlaying();
      Current().SaveResults(c.next);
      Step();
      // The win screen's own cutscene holds the buttons back until it ends.
      SettleCutscenes();
      // Printed as the game prints, where a line told once a run shows only once.
      testing::internal::CaptureStdout();
      PressElement(system.GetObject(LevelEnd().endScreen)->name, "BtnNext");
      out += testing::internal::GetCapturedStdout();
      EXPECT_EQ(levels.GetPendingLevelName(), "Stage_MainMenu");
    }
    EXPECT_EQ(CountLines(out, c.begin, c.end), 2) << out;
    EXPECT_EQ(Count(out, " is not entered: ") + Count(out, "Couldn't load next level"), 2)
        << "one line a press\n" << out;
  }
}

TEST_F(PlayFlow, MapEdgesNeitherMoveFireyNorLoseTheFlag) {
  StartPlaying();
  Press('1');
  ComponentManagers::Tilemap_C& map = *Current().GetTilemap();
  // Firey on the bottom row has no floor under him: a right press moves him nowhere.
  Named("Firey").GetComponent<ComponentManagers::TileOccupant_C>()->MoveToTile(2, 11);
  UnitOf("Firey").currentAction.targetTile = nullptr;
  RightPressAt(map, 5, 10);
  EXPECT_EQ(UnitOf("Firey").currentAction.targetTile, nullptr);

  // A destination on the top row (a wall) keeps its flag on the map.
  Named("Firey").GetComponent<ComponentManagers::TileOccupant_C>()->MoveToTile(2, 10);
  UnitOf("Firey").finalAction.targetTile = map.grid->TileAt(5, 0);
  UnitOf("Firey").actionState.action = ACTION_TYPE_MOVING;
  UpdateCharacterMarkers(Handle("Firey"));
  EXPECT_EQ(system.GetObject(Slot(SLOT_FIREY).flag)->GetComponent<ComponentManagers::Transform_C>()->_position,
            map.TileToWorld(5, 0));
}

TEST_F(PlayFlow, TutorialFourStartsOnSparkyAndOthersOnFirey) {
  const std::string room = ReadWholeFile((tree.path / "Levels/Test_Play.level").string());
  std::string tutorial = room;
  tutorial.replace(tutorial.find("\"Test_Play\""), 11, "\"Tutorial_04\"");
  WriteLevel("Tutorial_04", tutorial);
  SetConfig("STARTING_LEVEL", "Tutorial_04");
  Start();
  ASSERT_EQ(levels.GetCurrentLevelName(), "Tutorial_04");
  EXPECT_EQ(Current().GetCamera()->GetPosition(),
            Named("Sparky").GetComponent<ComponentManagers::Transform_C>()->_position);
}

TEST_F(PlayFlow, ExitFadesTheMusicAndTheWheelStopsZooming) {
  StartPlaying();
  auto* audio = system.GetComponentManager<ComponentManagers::AudioManager>();
  for (const char* path : {"/music/Level.wav", "/music/Rumble.ogg"}) {
    ComponentManagers::MusicRecord track;
    track.path = path;
    track.playing = true;
    audio->preloadedMusic.push_back(track);
  }
  ComponentManagers::Camera_C& camera = *Current().GetCamera();
  const float zoom = camera._zoom;
  Stage_0_0 stage;
  CollectLines();
  stage.Exit();
  EXPECT_NE(CollectedLines().find("Stage 0 ended!"), std::string::npos);
  for (const ComponentManagers::MusicRecord& track : audio->preloadedMusic) {
    if (track.playing) {
      EXPECT_EQ(track.fadeState, ComponentManagers::FADE_OUT) << track.path;
    }
  }
  WindowEvent wheel;
  wheel.message = WM_MOUSEWHEEL;
  wheel.wheelDelta = 120;
  EngineManagers::EventManager::Instance().channels[EngineManagers::CHANNEL_WHEEL].Emit(wheel);
  EXPECT_EQ(camera._zoom, zoom);
  stage.Enter();
  // The manager outlives the test: its made-up tracks would meet the next test's sound library.
  std::erase_if(audio->preloadedMusic,
                [](const ComponentManagers::MusicRecord& track) { return track.path.starts_with("/music/"); });
}

}  // namespace
}  // namespace game_test
