/*
 * Runs the paused side of a play level: pausing and resuming time, music and camera, opening and
 * closing the pause menu and its how-to, options and confirmation pages, and handling presses
 * while paused. Each page change sets which interfaces catch pointer events, then queues a named
 * transition through the cutscene manager, and that transition does the showing and hiding.
 * pauseMenu is the state the file shares: the how-to page list, the settings panel bound to the
 * options interface, and the question the confirmation last asked, which ConfirmYes carries out
 * when Yes is pressed.
 */
#include <cstdint>
#include <string>

#include "core/enum_types.h"
#include "core/game_state.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "game/settings_panel.h"
#include "presentation/audio_manager.h"
#include "render/camera.h"
#include "render/renderer.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::ObjectHandle;

namespace {

// Other files read it only through the const PauseMenu(); the functions here pass its parts to the
// settings and how-to helpers.
PauseMenuState pauseMenu;

// Indexed by the Confirmation value, so the order must stay that of the enum. Restart is 2, which
// gives "Restart" and the background image "Confirmation_Background_Restart".
const char* const CONFIRMATION_TEXTS[] = {"Quit", "Default", "Restart", "Title", "StageSelect", "ClearSave"};

// Transitions join the queue behind whatever plays, so the element handlers wait for them.
void StartTransition(const std::string& name) { CutsceneManager::Instance().PlayCutscene(name, true, false); }

// A blocking interface takes the pointer events over its area; an unblocked one lets them through
// to what lies beneath. A gone object, or one without an interface, is skipped.
void SetBlocking(ObjectHandle interfaceObject, bool block) {
  if (ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject)) ui->_blockEvents = block;
}

// Visible means the interface's layer is shown. A gone object counts as hidden, so
// BackToPauseMenu's tests pass over it.
bool IsShown(ObjectHandle interfaceObject) {
  const ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject);
  return ui != nullptr && ui->IsLayerVisible();
}

void HideInterface(ObjectHandle interfaceObject) {
  if (ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject)) ui->HideUI();
}

// Only tracks that are playing get the fade volume, and volumesChanged tells the audio manager to
// apply it. Pausing passes PAUSED_MUSIC_VOLUME (0.3) and resuming passes 1.
void SetMusicFade(float volume) {
  auto* audio = play::Objects().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  for (ComponentManagers::MusicRecord& track : audio->preloadedMusic) {
    if (track.playing) track.fadeVolume = volume;
  }
  audio->volumesChanged = true;
}

// Turned off while paused, so a pointer resting at the screen's edge does not move the view behind
// the menu.
void SetEdgePanning(bool on) {
  Level* level = play::PlayLevel();
  if (ComponentManagers::Camera_C* camera = level == nullptr ? nullptr : level->GetCamera()) camera->edgePanning = on;
}

// Carries out the answered question. Default and ClearSave stay in the level; the others reload
// it, change the stage or end the game.
void ConfirmYes(Confirmation kind) {
  LevelSystemManager& levels = LevelSystemManager::Instance();
  switch (kind) {
    case Confirmation::Quit:
      GameStateMachine::Instance().next = GAME_STATE_QUIT;
      break;
    case Confirmation::Restart:
      levels.ReloadCurrentLevel();
      break;
    case Confirmation::Title:
      levels.GoToStage(MAIN_MENU);
      break;
    case Confirmation::StageSelect:
      levels.GoToStage(STAGE_SELECT);
      break;
    case Confirmation::Default:
      RestoreDefaultSettings(pauseMenu.settingsPanel);
      break;
    case Confirmation::ClearSave:
      ClearProgress();
      break;
    default:
      break;
  }
}

// Given to the settings panel as its wiring callback, so the panel's elements get the same enter,
// exit, press and double-click handlers as the play interfaces' own.
void WireSettingsElement(ComponentManagers::UI_Elem& element) { WireElement(element.GetHandle()); }

}  // namespace

const PauseMenuState& PauseMenu() { return pauseMenu; }

// The list is emptied first, so a level without a page interface does not keep the previous
// level's pages.
void LoadPausePages() {
  pauseMenu.howToPageList = {};
  if (ComponentManagers::UI_C* pages = play::InterfaceOf(Interfaces().howToPages)) {
    LoadHowToPages(pauseMenu.howToPageList, pages);
  }
}

// The panel is bound to the options interface before SetUpSettingsPanel fills it, and the callback
// wires each of its elements.
void SetUpPauseSettings(ObjectHandle optionsUI) {
  pauseMenu.settingsPanel = {optionsUI, WireSettingsElement};
  SetUpSettingsPanel(pauseMenu.settingsPanel);
}

// When entered is false the pointer has left, so the hint is cleared rather than shown for the
// element just left.
void HoverPauseSettings(EngineManagers::ComponentHandle element, bool entered) {
  if (entered) {
    ShowSettingsHint(pauseMenu.settingsPanel, element);
  } else {
    ClearSettingsHint(pauseMenu.settingsPanel);
  }
}

// A value outside the kinds gives an empty string, and OpenConfirmation then asks for
// "Confirmation_Background_" alone.
std::string ConfirmationText(Confirmation kind) {
  const auto index = static_cast<std::int32_t>(kind);
  if (index < 0 || index >= static_cast<std::int32_t>(std::size(CONFIRMATION_TEXTS))) return {};
  return CONFIRMATION_TEXTS[index];
}

// Does nothing without a level. A time scale of 0 stops the level's time. The cursor returns to
// the regular one, which drops any command cursor until ResumeLevel restores it.
void PauseLevel() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  level->SetState(LEVEL_PAUSED);
  SetEdgePanning(false);
  EngineManagers::TimeManager::Instance().timeScale = PAUSED_TIME_SCALE;
  SetMusicFade(PAUSED_MUSIC_VOLUME);
  level->SetCursor(CURSOR_REGULAR);
}

// Undoes PauseLevel for the view in force. The planning view resumes at PLANNING_TIME_SCALE (0.1)
// and shows its interface again, since OpenPauseMenu hid that layer; otherwise time runs at 1. An
// armed command gets its cursor back through SetCommandMode, without stopping the character.
void ResumeLevel() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  SetEdgePanning(true);
  level->SetState(LEVEL_PLAYING);
  if (WorldView().planningView) {
    EngineManagers::TimeManager::Instance().timeScale = PLANNING_TIME_SCALE;
    if (ComponentManagers::UI_C* planning = play::InterfaceOf(Interfaces().planningUI)) planning->ShowUI();
  } else {
    EngineManagers::TimeManager::Instance().timeScale = 1.0;
  }
  if (Commands().cursor) SetCommandMode(level->selectedCharacter, Commands().mode, false);
  SetMusicFade(1.0f);
}

// Pauses first, so no play frame runs under the menu. Then the pause interface catches pointer
// events, the HUD lets them through, and the planning view's layer stays hidden until ResumeLevel
// shows it.
void OpenPauseMenu() {
  const PlayInterfaces& interfaces = Interfaces();
  PauseLevel();
  SetBlocking(interfaces.pauseUI, true);
  SetBlocking(interfaces.gameUI, false);
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(interfaces.planningUI)) renderer->HideLayer("UI");
  StartTransition("ShowPauseMenuTransition");
  // An open hint card is put away, its children first, so it does not stand over the menu.
  if (ComponentManagers::UI_Elem* hint = play::NamedElement(interfaces.gameUI, "HintScreen")) {
    hint->ForEachChild(&ComponentManagers::UI_Elem::Hide, true);
    hint->Hide(false);
  }
}

// Every pause page stops catching events, whether or not it is shown. The HUD then catches them
// again before the hide transition is queued.
void ClosePauseMenu() {
  const PlayInterfaces& interfaces = Interfaces();
  ResumeLevel();
  for (const ObjectHandle ui : {interfaces.pauseUI, interfaces.pauseHowToPlayUI, interfaces.pauseOptionsUI, interfaces.confirmationUI}) {
    SetBlocking(ui, false);
  }
  SetBlocking(interfaces.gameUI, true);
  StartTransition("HidePauseMenuTransition");
}

// How-to and options are sibling pages: opening one makes the other stop blocking.
void OpenPauseHowTo() {
  SetBlocking(Interfaces().pauseHowToPlayUI, true);
  SetBlocking(Interfaces().pauseOptionsUI, false);
  StartTransition("PauseMenuHelpTransition");
}

void OpenPauseOptions() {
  SetBlocking(Interfaces().pauseOptionsUI, true);
  SetBlocking(Interfaces().pauseHowToPlayUI, false);
  StartTransition("PauseMenuOptionsTransition");
}

// The way back depends on which page is up, tested in this order: the how-to pages, then the
// options, else the confirmation's out transition. When none of the three is shown, every sub-page
// is hidden outright and the confirmation's out transition still plays.
void BackToPauseMenu() {
  const PlayInterfaces& interfaces = Interfaces();
  for (const ObjectHandle ui : {interfaces.pauseOptionsUI, interfaces.pauseHowToPlayUI, interfaces.confirmationUI}) SetBlocking(ui, false);
  std::string transition = "ConfirmationOutTransition";
  if (IsShown(interfaces.howToPages)) {
    transition = "PauseMenuHelpToMainTransition";
  } else if (IsShown(interfaces.pauseOptionsUI)) {
    transition = "PauseMenuOptionsToMainTransition";
  } else if (!IsShown(interfaces.confirmationUI)) {
    for (const ObjectHandle ui : {interfaces.pauseOptionsUI, interfaces.pauseHowToPlayUI, interfaces.howToPages, interfaces.confirmationUI}) {
      HideInterface(ui);
    }
  }
  StartTransition(transition);
}

void ShowHintScreen() {
  PauseLevel();
  StartTransition("ShowHintScreenTransition");
}

void HideHintScreen() {
  ResumeLevel();
  StartTransition("HideHintScreenTransition");
}

// The transition is queued before the images change. The background's image name ends in the
// question's text, so Title gives "Confirmation_Background_Title". The kind is kept for
// ConfirmYes.
void OpenConfirmation(Confirmation kind) {
  const PlayInterfaces& interfaces = Interfaces();
  StartTransition("ConfirmationTransition");
  SetBlocking(interfaces.confirmationUI, true);
  play::SheetImage(play::NamedElement(interfaces.confirmationUI, "Background"), "Confirmation_Background_" + ConfirmationText(kind));
  // No is the default answer: it shows lit, as the main menu's questions show it.
  play::SheetImage(play::NamedElement(interfaces.confirmationUI, "BtnNo"), "Btn_No_Hover");
  pauseMenu.confirmation = kind;
}

// Reached from the HUD's RESTART without the pause menu: it pauses the level and asks the
// question. ResetRetryButton undoes both once the question is answered.
void ConfirmRetry() {
  PauseLevel();
  OpenConfirmation(Confirmation::Restart);
}

// Puts RESTART's plain image back and resumes the level that ConfirmRetry paused.
void ResetRetryButton() {
  Level* level = play::PlayLevel();
  if (level != nullptr) play::SheetImage(play::NamedElement(level->GetMainUIObject(), "RetryBtn"), "Btn_Restart");
  ResumeLevel();
}

// Presses are tested in tiers: HUD elements first, then the confirmation while it is up, then the
// menu's and pages' buttons. Anything else goes to the settings panel.
void PausedElementDown(EngineManagers::ComponentHandle element) {
  const PlayInterfaces& interfaces = Interfaces();
  const ComponentManagers::UI_Elem* pressed = play::ElementOf(element);
  const std::string name = pressed == nullptr ? std::string() : pressed->GetName();
  const bool menuShown = IsShown(interfaces.pauseUI);
  // Paused, the play interface answers only to put the hint card away. "?" and RESTART, left in
  // view beside the menu, the card or RESTART's question, must not resume the level under them.
  if (pressed != nullptr && pressed->owner == play::InterfaceOf(interfaces.gameUI)) {
    const ComponentManagers::UI_Elem* hint = play::NamedElement(interfaces.gameUI, "HintScreen");
    if ((name == "HintBtn" || name == "HintScreen") && hint != nullptr && hint->visible) HideHintScreen();
    return;
  }

  // While the question is up only its two buttons count, and the menu under it ignores presses.
  if (IsShown(interfaces.confirmationUI)) {
    if (name != "BtnYes" && name != "BtnNo") return;
    StartTransition("ConfirmationOutTransition");
    // Without the menu the question came from RESTART, which paused the level.
    if (!menuShown) ResetRetryButton();
    // Yes runs the question after the out transition is queued and, for RESTART's question, after
    // the level has been resumed. No only closes the question.
    if (name == "BtnYes") ConfirmYes(pauseMenu.confirmation);
    return;
  }

  if (name == "BtnResume") {
    ClosePauseMenu();
  } else if (name == "BtnHowTo") {
    OpenPauseHowTo();
  } else if (name == "BtnSettings") {
    OpenPauseOptions();
  } else if (name == "BtnRestart") {
    OpenConfirmation(Confirmation::Restart);
  } else if (name == "BtnReturnToTitle") {
    OpenConfirmation(Confirmation::Title);
  } else if (name == "BtnReturnToStageSelect") {
    OpenConfirmation(Confirmation::StageSelect);
  } else if (name == "BtnBack") {
    BackToPauseMenu();
  } else if (name == "BtnPrev") {
    ShowPreviousHowToPage(pauseMenu.howToPageList, play::InterfaceOf(interfaces.howToPages));
  } else if (name == "BtnNext") {
    ShowNextHowToPage(pauseMenu.howToPageList, play::InterfaceOf(interfaces.howToPages));
  } else if (name == "BtnDefault") {
    OpenConfirmation(Confirmation::Default);
  } else if (name == "BtnReset") {
    OpenConfirmation(Confirmation::ClearSave);
  } else {
    // Window mode, volumes, mutes, auto-save and pan speed: the panel's own buttons.
    PressSettingsElement(pauseMenu.settingsPanel, element);
  }
}

}  // namespace GameManagers
