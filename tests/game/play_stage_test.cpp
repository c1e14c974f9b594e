// The play stage in the play test room, headless, run by the level system as the game runs it:
// entering, selection and commands by key, the planning view, pausing, the retry question, the
// death rule, the HUD buttons and the markers.

#include <gtest/gtest.h>

#include <string>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/status.h"
#include "core/enum_types.h"
#include "core/time_manager.h"
#include "game/stages.h"
#include "presentation/audio_manager.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/game/play_fixture.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tilemap.h"

namespace game_test {
namespace {

using namespace GameManagers;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

class PlayStage : public PlayFixture {
 protected:
  // Dereferences the found object's transform directly, so the name must belong to an object in
  // the current level that has a Transform_C.
  L_Math::Vector2D PositionOf(const std::string& name) {
    return Named(name).GetComponent<ComponentManagers::Transform_C>()->_position;
  }
  // Takes a handle rather than a name because the markers tested here are reached through the slot
  // and play-object records, not by name.
  bool LayerShown(ObjectHandle object, const std::string& layer) {
    auto* renderer = system.GetObject(object)->GetComponent<ComponentManagers::Renderer_C>();
    return renderer->IsLayerVisible(layer);
  }
  // Builds the button name from the character, so "Firey" reads the image of the "Image" child of
  // GameUI's "FireyBtn".
  std::string Portrait(const std::string& character) {
    return ChildOfElement(Element("GameUI", character + "Btn"), "Image")->GetImageName();
  }
  // The tests below expect 1.0 while playing normally, 0.1 in the planning view and 0.0 while
  // paused.
  double TimeScale() { return EngineManagers::TimeManager::Instance().timeScale; }
};

TEST_F(PlayStage, EnterBuildsTheHudMarkersAndObjectiveWithNothingSelected) {
  // Collection wraps only StartPlaying, so the count of one shows that entering the stage
  // announced itself exactly once.
  CollectLines();
  StartPlaying();
  const std::string out = CollectedLines();
  EXPECT_EQ(Count(out, "Stage 0 started!"), 1) << out;

  EXPECT_EQ(Current().GetMainUIObject(), Handle("GameUI"));
  EXPECT_EQ(Interfaces().gameUI, Handle("GameUI"));
  EXPECT_EQ(Slot(SLOT_FIREY).character, Handle("Firey"));
  EXPECT_EQ(Slot(SLOT_SPARKY).character, Handle("Sparky"));
  EXPECT_EQ(Slot(SLOT_WINDY).character, Handle("Windy"));
  EXPECT_EQ(Current().selectedCharacter, NONE_OBJECT);
  EXPECT_FALSE(Element("GameUI", "PopupArea")->visible);
  EXPECT_FALSE(Shown("PauseUI"));
  EXPECT_FALSE(Shown("ConfirmationUI"));
  EXPECT_FALSE(Shown("PlanningUI"));
  EXPECT_FALSE(Element("GameUI", "HintScreen")->visible);
  // All seven markers (a flag and a pointer per character plus the win spinner) must exist and
  // start with their Default layer hidden.
  for (const ObjectHandle marker : {Slot(SLOT_FIREY).flag, Slot(SLOT_SPARKY).flag, Slot(SLOT_WINDY).flag, Slot(SLOT_FIREY).pointer,
                                    Slot(SLOT_SPARKY).pointer, Slot(SLOT_WINDY).pointer, PlayObjects().winSpinner}) {
    ASSERT_TRUE(system.IsValid(marker));
    EXPECT_FALSE(LayerShown(marker, "Default"));
  }
  // The marker floats two thirds of the exit's height above its centre.
  const L_Math::Vector2D exit = PositionOf("Exit");
  // The exit's vertical scale is its height; with a height of 3 the marker would sit 2 units above
  // the exit's centre.
  const float height = Named("Exit").GetComponent<ComponentManagers::Transform_C>()->_scale.y;
  EXPECT_FLOAT_EQ(PositionOf("TargetImage").x, exit.x);
  EXPECT_FLOAT_EQ(PositionOf("TargetImage").y, exit.y + height * 2.0f / 3.0f);
  EXPECT_TRUE(system.IsValid(PlayObjects().objectiveArrow));
  // The unpowered exit shows its marker grey and half transparent.
  const auto* marker = Named("TargetImage").GetComponent<ComponentManagers::Renderer_C>();
  // The renderer was fetched through a const pointer, so it is cast back to call GetLayerColor;
  // element 3 of the returned colour is the one compared with 0.5.
  EXPECT_EQ((*const_cast<ComponentManagers::Renderer_C*>(marker)->GetLayerColor("Default"))[3], 0.5f);
  // The camera starts on Firey (who may have settled on his floor since).
  EXPECT_FLOAT_EQ(Current().GetCamera()->GetPosition().x, PositionOf("Firey").x);
  // Only the vertical position is allowed to drift, by up to 15 units, since settling on a floor
  // moves a character down, not sideways.
  EXPECT_NEAR(Current().GetCamera()->GetPosition().y, PositionOf("Firey").y, 15.0f);
}

// Key '2' selects Windy and key '3' Sparky, so the number keys do not follow the SLOT_ order used
// elsewhere.
TEST_F(PlayStage, NumberKeysSelectAndTheCommandKeysArmAndDisarm) {
  StartPlaying();
  Press('1');
  EXPECT_EQ(Current().selectedCharacter, Handle("Firey"));
  EXPECT_EQ(Hud().popupOwner, Handle("Firey"));
  EXPECT_EQ(Portrait("Firey"), "Icon_Firey_Selected");
  Press('2');
  EXPECT_EQ(Current().selectedCharacter, Handle("Windy"));
  EXPECT_EQ(Portrait("Firey"), "Icon_Firey_Idle");
  EXPECT_EQ(Portrait("Windy"), "Icon_Windy_Selected");
  Press('3');
  EXPECT_EQ(Current().selectedCharacter, Handle("Sparky"));

  Press('Q');
  EXPECT_EQ(Commands().mode, CommandMode::Skill);
  EXPECT_TRUE(Commands().cursor);
  EXPECT_EQ(Current().GetCursorKind(), CURSOR_SPARK);
  EXPECT_EQ(Element("GameUI", "SkillImage")->GetImageName(), "SelChar_Sparky_Ability_Active");
  Press('E');
  EXPECT_EQ(Commands().mode, CommandMode::Interact);
  EXPECT_EQ(Current().GetCursorKind(), CURSOR_INTERACT);
  // The unit is put into a moving action first so that the effect of S, returning it to idle, can
  // be seen.
  UnitOf("Sparky").currentAction.action = ACTION_TYPE_MOVING;
  Press('S');
  EXPECT_EQ(Commands().mode, CommandMode::None);
  EXPECT_FALSE(Commands().cursor);
  EXPECT_EQ(UnitOf("Sparky").currentAction.action, ACTION_TYPE_IDLE);

  // Q during the cooldown arms nothing.
  UnitOf("Sparky").cooldownTimer = 2.0f;
  CollectLines();
  Press('Q');
  EXPECT_NE(CollectedLines().find("In cooldown!"), std::string::npos);
  EXPECT_EQ(Commands().mode, CommandMode::None);
  // While cooling the skill image is grey and counts down with one decimal.
  ComponentManagers::UI_Elem* skill = Element("GameUI", "SkillImage");
  EXPECT_EQ(skill->colour[0], 0.5f);
  // With the timer at 2.0 the countdown reads like "2.0", so the decimal point sits at index 1.
  EXPECT_EQ(ChildOfElement(skill, "CoolDownTime")->GetText().find('.'), 1u);
  UnitOf("Sparky").cooldownTimer = 0.0f;
  // A frame is needed before the skill image reflects the cleared timer; without the Step the grey
  // colour would still be in place.
  Step();
  EXPECT_EQ(skill->colour[0], 1.0f);
  EXPECT_EQ(ChildOfElement(skill, "CoolDownTime")->GetText(), "");
}

TEST_F(PlayStage, ZSlowsTimeWithWiresAndPauseKeepsThePlanningView) {
  StartPlaying();
  Press('Z');
  EXPECT_TRUE(WorldView().planningView);
  EXPECT_DOUBLE_EQ(TimeScale(), 0.1);
  EXPECT_TRUE(Shown("PlanningUI"));
  // The planning view also fills the tilemap's shown wires, which the second Z press empties
  // again.
  EXPECT_FALSE(Current().GetTilemap()->shownWires.empty());

  Press(VK_ESCAPE);
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED);
  EXPECT_DOUBLE_EQ(TimeScale(), 0.0);
  // The pause menu appears through a transition, so it is only checked as shown once the cutscenes
  // have run out.
  SettleCutscenes();
  EXPECT_TRUE(Shown("PauseUI"));
  PressElement("PauseUI", "BtnResume");
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  // Resuming from the pause returns to the planning view's 0.1, not to full speed.
  EXPECT_DOUBLE_EQ(TimeScale(), 0.1);
  EXPECT_TRUE(Shown("PlanningUI"));
  SettleCutscenes();
  EXPECT_FALSE(Shown("PauseUI"));

  Press('Z');
  EXPECT_FALSE(WorldView().planningView);
  EXPECT_DOUBLE_EQ(TimeScale(), 1.0);
  EXPECT_FALSE(Shown("PlanningUI"));
  EXPECT_TRUE(Current().GetTilemap()->shownWires.empty());
}

TEST_F(PlayStage, RetryThenNoResumesAndPressesWaitForCutscenes) {
  StartPlaying();
  PressElement("GameUI", "RetryBtn");
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED);
  // The question's transition is queued: nothing answers until it ends.
  PressElement("ConfirmationUI", "BtnNo");
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED);
  SettleCutscenes();
  EXPECT_TRUE(Shown("ConfirmationUI"));
  EXPECT_EQ(Element("ConfirmationUI", "Background")->GetImageName(), "Confirmation_Background_Restart");
  PressElement("ConfirmationUI", "BtnNo");
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  EXPECT_DOUBLE_EQ(TimeScale(), 1.0);
  // Answering no also puts the retry button back to its plain image.
  EXPECT_EQ(Element("GameUI", "RetryBtn")->GetImageName(), "Btn_Restart");
  SettleCutscenes();
  EXPECT_FALSE(Shown("ConfirmationUI"));

  // Escape pauses; while its transition is queued the resume button does nothing.
  KeyMessage(VK_ESCAPE, true);
  Step();
  KeyMessage(VK_ESCAPE, false);
  ASSERT_TRUE(CutsceneManager::Instance().IsAnyCutscenePlaying());
  PressElement("PauseUI", "BtnResume");
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED);
}

TEST_F(PlayStage, TheSelectedCharactersDeathHandsOverThenTheLastOneLosesTheLevel) {
  StartPlaying();
  Press('1');
  UnitOf("Firey")._health = 0.0f;
  // Death is noticed during the frame, and the selection passes from Firey to Sparky rather than
  // ending the level.
  Step();
  EXPECT_EQ(Current().selectedCharacter, Handle("Sparky"));
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  // From the next frame the dead one's button shows it dead.
  Step();
  EXPECT_EQ(Portrait("Firey"), "Icon_Firey_Dead");
  EXPECT_TRUE(ChildOfElement(Element("GameUI", "FireyBtn"), "Overlay")->visible);

  UnitOf("Windy")._health = 0.0f;
  UnitOf("Sparky")._health = 0.0f;
  Step();
  EXPECT_EQ(Current().GetState(), LEVEL_LOST);
  EXPECT_EQ(Current().selectedCharacter, NONE_OBJECT);
  // The end screen is created one frame after the level is lost, hence the invalid handle here and
  // the valid one after the next Step.
  EXPECT_FALSE(system.IsValid(LevelEnd().endScreen));
  Step();
  ASSERT_TRUE(system.IsValid(LevelEnd().endScreen));
  EXPECT_EQ(system.GetObject(LevelEnd().endScreen)->name, "LoseLevelUI");
  // Once the lose screen is up, GameUI's UI layer is hidden.
  EXPECT_FALSE(Named("GameUI").GetComponent<ComponentManagers::Renderer_C>()->IsLayerVisible("UI"));
}

TEST_F(PlayStage, WithoutASelectionDeathsDoNotEndTheLevel) {
  StartPlaying();
  // No key is pressed, so nothing is selected when all three characters die.
  for (const char* name : {"Firey", "Sparky", "Windy"}) UnitOf(name)._health = 0.0f;
  Step();
  Step();
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
}

TEST_F(PlayStage, HudButtonsKeepTheSelectedPortraitAndShowHealth) {
  StartPlaying();
  Press('3');
  UnitOf("Sparky")._maxHealth = 4.0f;
  // Health 1 of 4 gives a bar scaled to 0.25; its centre at -0.375 is -0.5 + 0.25 / 2, which keeps
  // the bar's left edge where a full bar of width 1 would start.
  UnitOf("Sparky")._health = 1.0f;
  Step();
  EXPECT_EQ(Portrait("Sparky"), "Icon_Sparky_Selected");
  EXPECT_EQ(Portrait("Firey"), "Icon_Firey_Idle");
  // The health text is hidden on the selected character's button and shown on the others.
  EXPECT_FALSE(ChildOfElement(Element("GameUI", "SparkyBtn"), "Text")->visible);
  EXPECT_TRUE(ChildOfElement(Element("GameUI", "FireyBtn"), "Text")->visible);
  ComponentManagers::UI_Elem* bar = ChildOfElement(Element("GameUI", "SparkyBtn"), "Healthbar");
  EXPECT_FLOAT_EQ(bar->GetScale(true).x, 0.25f);
  EXPECT_FLOAT_EQ(bar->GetPosition(true).x, -0.375f);
  // The pop-up shows the selected character on its own background.
  EXPECT_TRUE(Element("GameUI", "PopupArea")->visible);
  EXPECT_EQ(Element("GameUI", "PopupArea")->GetImageName(), "HUD_Selected_Sparky");
}

TEST_F(PlayStage, ARightPressOnAFreeTileSetsTheDestinationAndTheFlagFollowsTheOrder) {
  StartPlaying();
  Press('1');
  ComponentManagers::Tilemap_C& map = *Current().GetTilemap();
  // In the test room, tile (9, 10) is free floor and tile (9, 11) below it is a wall.
  const L_Math::Vector2D tile = map.TileToWorld(9, 10);
  const L_Math::Vector2D screen = Current().GetCamera()->WorldToScreen(tile.x, tile.y);
  // The press is converted through the camera to screen coordinates, and the Step lets the stage
  // handle the down and up messages.
  Message(WM_RBUTTONDOWN, screen.x, screen.y);
  Message(WM_RBUTTONUP, screen.x, screen.y);
  Step();
  ComponentManagers::Unit_C& firey = UnitOf("Firey");
  ASSERT_NE(firey.currentAction.targetTile, nullptr);
  EXPECT_EQ(firey.currentAction.targetTile, map.grid->TileAt(9, 10));

  // A press on a wall moves no one.
  firey.currentAction.targetTile = nullptr;
  const L_Math::Vector2D wall = Current().GetCamera()->WorldToScreen(map.TileToWorld(9, 11).x, map.TileToWorld(9, 11).y);
  Message(WM_RBUTTONDOWN, wall.x, wall.y);
  Message(WM_RBUTTONUP, wall.x, wall.y);
  Step();
  EXPECT_EQ(firey.currentAction.targetTile, nullptr);

  // The flag shows on the floor under the destination while the character carries the order
  // out, in its colour; not once it is idle.
  firey.finalAction.targetTile = map.grid->TileAt(9, 8);
  firey.actionState.action = ACTION_TYPE_MOVING;
  // The markers are updated by a direct call rather than a frame, so only the fields set above
  // drive the result.
  UpdateCharacterMarkers(Handle("Firey"));
  EXPECT_TRUE(LayerShown(Slot(SLOT_FIREY).flag, "Default"));
  EXPECT_EQ(system.GetObject(Slot(SLOT_FIREY).flag)->GetComponent<ComponentManagers::Transform_C>()->_position,
            map.TileToWorld(9, 10));
  // Element 1 of the flag colour is 0 for Firey.
  EXPECT_EQ((*system.GetObject(Slot(SLOT_FIREY).flag)->GetComponent<ComponentManagers::Renderer_C>()->GetLayerColor(
                "Default"))[1],
            0.0f);
  firey.actionState.action = ACTION_TYPE_IDLE;
  UpdateCharacterMarkers(Handle("Firey"));
  EXPECT_FALSE(LayerShown(Slot(SLOT_FIREY).flag, "Default"));
}

TEST_F(PlayStage, ALeftPressArmedWithASkillCastsOnTheGuard) {
  StartPlaying();
  Press('1');
  Press('Q');
  ASSERT_EQ(Commands().mode, CommandMode::Skill);
  const L_Math::Vector2D guard = PositionOf("Guard");
  const L_Math::Vector2D screen = Current().GetCamera()->WorldToScreen(guard.x, guard.y);
  // The mouse is moved onto the guard and a frame stepped before the left press, so the cursor is
  // already over the guard when the press arrives.
  Message(WM_MOUSEMOVE, screen.x, screen.y);
  Step();
  Message(WM_LBUTTONDOWN, screen.x, screen.y);
  Message(WM_LBUTTONUP, screen.x, screen.y);
  Step();
  ComponentManagers::Unit_C& firey = UnitOf("Firey");
  EXPECT_EQ(firey.currentAction.target, Handle("Guard"));
  EXPECT_EQ(firey.currentAction.action, ACTION_TYPE_USE_SKILL);
  // Casting the skill disarms the command mode.
  EXPECT_EQ(Commands().mode, CommandMode::None);
}

TEST_F(PlayStage, ThePauseMenusSettingsPanelHintsAndActs) {
  StartPlaying();
  Press(VK_ESCAPE);
  SettleCutscenes();
  PressElement("PauseUI", "BtnSettings");
  SettleCutscenes();
  ASSERT_TRUE(Shown("PauseOptionsUI"));
  // The pause menu stays up behind the panel with its page cleared.
  EXPECT_TRUE(Shown("PauseUI"));
  EXPECT_FALSE(Element("PauseUI", "BtnResume")->visible);
  // Hovering a panel button shows its hint in Sparky's bubble; leaving it clears the bubble.
  GameManagers::OnElementEnter(Element("PauseOptionsUI", "BtnReset")->GetHandle());
  ComponentManagers::UI_Elem* bubble = Element("PauseOptionsUI", "SparkyBubble");
  EXPECT_TRUE(bubble->visible);
  EXPECT_NE(ChildOfElement(bubble, "Text")->GetText().find("Deletes all your data"), std::string::npos);
  GameManagers::OnElementExit(Element("PauseOptionsUI", "BtnReset")->GetHandle());
  EXPECT_FALSE(bubble->visible);
  // A panel button acts through the panel; the reset asks first.
  auto& audio = *system.GetComponentManager<ComponentManagers::AudioManager>();
  const float music = audio.musicVolume;
  ComponentManagers::UI_Elem* louder =
      ChildOfElement(Element("PauseOptionsUI", "BGMVolumeArea"), "BtnVolUp");
  // A single press on the music volume-up button raises the volume by 0.1, compared with a
  // tolerance of 1e-5.
  GameManagers::OnElementDown(louder->GetHandle());
  EXPECT_NEAR(audio.musicVolume, music + 0.1f, 1e-5f);
  // Reset does not act at once: it opens the confirmation question with the clear-save background.
  PressElement("PauseOptionsUI", "BtnReset");
  SettleCutscenes();
  EXPECT_TRUE(Shown("ConfirmationUI"));
  EXPECT_EQ(Element("ConfirmationUI", "Background")->GetImageName(), "Confirmation_Background_ClearSave");
  PressElement("ConfirmationUI", "BtnNo");
  SettleCutscenes();
  EXPECT_FALSE(Shown("ConfirmationUI"));
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED) << "a question from the pause menu leaves it paused";
  PressElement("PauseOptionsUI", "BtnBack");
  SettleCutscenes();
  EXPECT_TRUE(Element("PauseUI", "BtnResume")->visible);
  EXPECT_FALSE(Shown("PauseOptionsUI"));
}

TEST_F(PlayStage, EnteringALevelWithoutGameUIClearsThePreviousInterface) {
  StartPlaying();
  ASSERT_TRUE(system.IsValid(Interfaces().gameUI));
  // The level loses its interface; entering it again must not keep the old handle.
  Current().DestroyObject(Handle("GameUI"));
  Step();
  // A fresh stage object is exited and then entered, so Enter runs against a level that has no
  // GameUI.
  Stage_0_0 stage;
  stage.Exit();
  stage.Enter();
  EXPECT_EQ(Interfaces().gameUI, NONE_OBJECT);
  // Without it, the stage's update does nothing: Escape no longer pauses.
  Press(VK_ESCAPE);
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  // This second Exit leaves the stage that was entered above.
  stage.Exit();
}

}  // namespace
}  // namespace game_test
