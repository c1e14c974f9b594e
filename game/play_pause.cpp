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

const char* const CONFIRMATION_TEXTS[] = {"Quit", "Default", "Restart", "Title", "StageSelect", "ClearSave"};

// Transitions join the queue behind whatever plays, so the element handlers wait for them.
void StartTransition(const std::string& name) { CutsceneManager::Instance().PlayCutscene(name, true, false); }

void SetBlocking(ObjectHandle interfaceObject, bool block) {
  if (ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject)) ui->_blockEvents = block;
}

bool IsShown(ObjectHandle interfaceObject) {
  const ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject);
  return ui != nullptr && ui->IsLayerVisible();
}

void HideInterface(ObjectHandle interfaceObject) {
  if (ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject)) ui->HideUI();
}

void SetMusicFade(float volume) {
  auto* audio = play::Objects().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  for (ComponentManagers::MusicRecord& track : audio->preloadedMusic) {
    if (track.playing) track.fadeVolume = volume;
  }
  audio->volumesChanged = true;
}

void SetEdgePanning(bool on) {
  Level* level = play::PlayLevel();
  if (ComponentManagers::Camera_C* camera = level == nullptr ? nullptr : level->GetCamera()) camera->edgePanning = on;
}

void ConfirmYes(std::int32_t kind) {
  LevelSystemManager& levels = LevelSystemManager::Instance();
  switch (kind) {
    case CONFIRM_QUIT:
      GameStateMachine::Instance().next = GAME_STATE_QUIT;
      break;
    case CONFIRM_RESTART:
      levels.ReloadCurrentLevel();
      break;
    case CONFIRM_TITLE:
      levels.GoToStage(MAIN_MENU);
      break;
    case CONFIRM_STAGE_SELECT:
      levels.GoToStage(STAGE_SELECT);
      break;
    case CONFIRM_DEFAULT:
      RestoreDefaultSettings(PlayState().settingsPanel);
      break;
    case CONFIRM_CLEAR_SAVE:
      ClearProgress();
      break;
    default:
      break;
  }
}

}  // namespace

std::string ConfirmationText(std::int32_t kind) {
  if (kind < 0 || kind >= static_cast<std::int32_t>(std::size(CONFIRMATION_TEXTS))) return {};
  return CONFIRMATION_TEXTS[kind];
}

void PauseLevel() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  level->SetState(LEVEL_PAUSED);
  SetEdgePanning(false);
  EngineManagers::TimeManager::Instance().timeScale = PAUSED_TIME_SCALE;
  SetMusicFade(PAUSED_MUSIC_VOLUME);
  level->SetCursor(CURSOR_REGULAR);
}

void ResumeLevel() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  PlayStageState& state = PlayState();
  SetEdgePanning(true);
  level->SetState(LEVEL_PLAYING);
  if (state.planningView) {
    EngineManagers::TimeManager::Instance().timeScale = PLANNING_TIME_SCALE;
    if (ComponentManagers::UI_C* planning = play::InterfaceOf(state.planningUI)) planning->ShowUI();
  } else {
    EngineManagers::TimeManager::Instance().timeScale = 1.0;
  }
  if (state.commandCursor) SetCommandMode(level->selectedCharacter, state.commandMode, false);
  SetMusicFade(1.0f);
}

void OpenPauseMenu() {
  PlayStageState& state = PlayState();
  PauseLevel();
  SetBlocking(state.pauseUI, true);
  SetBlocking(state.gameUI, false);
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(state.planningUI)) renderer->HideLayer("UI");
  StartTransition("ShowPauseMenuTransition");
  if (ComponentManagers::UI_Elem* hint = play::NamedElement(state.gameUI, "HintScreen")) {
    hint->ForEachChild(&ComponentManagers::UI_Elem::Hide, true);
    hint->Hide(false);
  }
}

void ClosePauseMenu() {
  PlayStageState& state = PlayState();
  ResumeLevel();
  for (const ObjectHandle ui : {state.pauseUI, state.pauseHowToPlayUI, state.pauseOptionsUI, state.confirmationUI}) {
    SetBlocking(ui, false);
  }
  SetBlocking(state.gameUI, true);
  StartTransition("HidePauseMenuTransition");
}

void OpenPauseHowTo() {
  SetBlocking(PlayState().pauseHowToPlayUI, true);
  SetBlocking(PlayState().pauseOptionsUI, false);
  StartTransition("PauseMenuHelpTransition");
}

void OpenPauseOptions() {
  SetBlocking(PlayState().pauseOptionsUI, true);
  SetBlocking(PlayState().pauseHowToPlayUI, false);
  StartTransition("PauseMenuOptionsTransition");
}

void BackToPauseMenu() {
  PlayStageState& state = PlayState();
  for (const ObjectHandle ui : {state.pauseOptionsUI, state.pauseHowToPlayUI, state.confirmationUI}) SetBlocking(ui, false);
  std::string transition = "ConfirmationOutTransition";
  if (IsShown(state.howToPages)) {
    transition = "PauseMenuHelpToMainTransition";
  } else if (IsShown(state.pauseOptionsUI)) {
    transition = "PauseMenuOptionsToMainTransition";
  } else if (!IsShown(state.confirmationUI)) {
    for (const ObjectHandle ui : {state.pauseOptionsUI, state.pauseHowToPlayUI, state.howToPages, state.confirmationUI}) {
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

void OpenConfirmation(std::int32_t kind) {
  PlayStageState& state = PlayState();
  StartTransition("ConfirmationTransition");
  SetBlocking(state.confirmationUI, true);
  play::SheetImage(play::NamedElement(state.confirmationUI, "Background"), "Confirmation_Background_" + ConfirmationText(kind));
  // No is the default answer: it shows lit, as the main menu's questions show it.
  play::SheetImage(play::NamedElement(state.confirmationUI, "BtnNo"), "Btn_No_Hover");
  state.confirmationKind = kind;
}

void ConfirmRetry() {
  PauseLevel();
  OpenConfirmation(CONFIRM_RESTART);
}

void ResetRetryButton() {
  Level* level = play::PlayLevel();
  if (level != nullptr) play::SheetImage(play::NamedElement(level->mainUIObject, "RetryBtn"), "Btn_Restart");
  ResumeLevel();
}

void PausedElementDown(EngineManagers::ComponentHandle element) {
  PlayStageState& state = PlayState();
  const ComponentManagers::UI_Elem* pressed = play::ElementOf(element);
  const std::string name = pressed == nullptr ? std::string() : pressed->GetName();
  if (name == "HintBtn" || name == "HintScreen") {
    HideHintScreen();
  } else if (name == "RetryBtn") {
    ResetRetryButton();
  }

  if (IsShown(state.confirmationUI)) {
    if (name != "BtnYes" && name != "BtnNo") return;
    StartTransition("ConfirmationOutTransition");
    if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(state.pauseUI);
        renderer == nullptr || !renderer->IsLayerVisible("UI")) {
      ResetRetryButton();
    }
    if (name == "BtnYes") ConfirmYes(state.confirmationKind);
    return;
  }

  if (name == "BtnResume") {
    ClosePauseMenu();
  } else if (name == "BtnHowTo") {
    OpenPauseHowTo();
  } else if (name == "BtnSettings") {
    OpenPauseOptions();
  } else if (name == "BtnRestart") {
    OpenConfirmation(CONFIRM_RESTART);
  } else if (name == "BtnReturnToTitle") {
    OpenConfirmation(CONFIRM_TITLE);
  } else if (name == "BtnReturnToStageSelect") {
    OpenConfirmation(CONFIRM_STAGE_SELECT);
  } else if (name == "BtnBack") {
    BackToPauseMenu();
  } else if (name == "BtnPrev") {
    ShowPreviousHowToPage(state.howToPageList, play::InterfaceOf(state.howToPages));
  } else if (name == "BtnNext") {
    ShowNextHowToPage(state.howToPageList, play::InterfaceOf(state.howToPages));
  } else if (name == "BtnDefault") {
    OpenConfirmation(CONFIRM_DEFAULT);
  } else if (name == "BtnReset") {
    OpenConfirmation(CONFIRM_CLEAR_SAVE);
  } else {
    // Window mode, volumes, mutes, auto-save and pan speed: the panel's own buttons.
    PressSettingsElement(state.settingsPanel, element);
  }
}

}  // namespace GameManagers
