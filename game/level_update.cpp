// The level's per-frame state machine: the loading screen and its fade-in, the start cutscene,
// the running states and the fade-out that ends in the switch to the next level.

#include <algorithm>
#include <deque>
#include <exception>
#include <iostream>
#include <string>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/input_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/level.h"
#include "game/level_limits.h"
#include "game/level_system_manager.h"
#include "game/stage.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"

namespace GameManagers {

namespace {


// The real frame time, capped: a long frame (a level loading) must not skip a fade.
float FadeStep() {
  return std::min(static_cast<float>(EngineManagers::TimeManager::Instance().frameTime), MAX_FADE_STEP);
}

// MINLOADTIME, read every frame; 0 when it is missing or no number.
float MinimumLoadTime() {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  if (!attributes.HasAttribute("MINLOADTIME")) return 0.0f;
  return EngineManagers::ReadNumberSetting<float>("MINLOADTIME", 0.0f);
}

}  // namespace

void Level::Update() {
  // Idle and loaded levels do nothing per frame; the four running states share one update.
  switch (state) {
    case LEVEL_LOADING: UpdateLoadingScreen(); break;
    case LEVEL_START_CUTSCENE: UpdateStartCutscene(); break;
    case LEVEL_PLAYING:
    case LEVEL_PAUSED:
    case LEVEL_WON:
    case LEVEL_LOST: UpdateRunning(); break;
    case LEVEL_FADING_OUT: UpdateFadeOut(); break;
    default: break;
  }
}

void Level::UpdateLoadingScreen() {
  LevelSystemManager& manager = LevelSystemManager::Instance();
  const std::string& previous = manager.GetPreviousStageName();
  // The loading screen is skipped for the first level after start-up, for the main menu reached
  // from stage select, and for any level reached from the main menu; these go straight to the
  // start cutscene.
  const bool skip = manager.noFade || (levelName == MAIN_MENU && previous == STAGE_SELECT) || previous == MAIN_MENU;
  if (skip) {
    // Cleared here, so only the first level of the run uses noFade.
    manager.noFade = false;
    if (ComponentManagers::UI_Elem* overlay = Overlay()) overlay->Hide(false);
    stateTimer = 0.0f;
    state = LEVEL_START_CUTSCENE;
    PlayStartCutscene();
    return;
  }
  const double sinceRequest = EngineManagers::TimeManager::Instance().GetTimeSinceStart() - loadStartTime;
  // The minimum counts from the request time set in GoToStage; until it has passed, the overlay
  // stays as the fade-out left it.
  if (sinceRequest < MinimumLoadTime()) return;
  if (stateTimer < fadeInTime) {
    if (ComponentManagers::UI_Elem* overlay = Overlay()) {
      overlay->Show(false);
      // The alpha falls linearly from 1 to 0: with a fadeInTime of 0.5 and a stateTimer of 0.25,
      // the overlay is half transparent.
      overlay->SetColour(1.0f, 1.0f, 1.0f, (fadeInTime - stateTimer) / fadeInTime, false);
    }
    // The timer advances after the colour is set, so the first fade frame shows the overlay fully
    // opaque.
    stateTimer += FadeStep();
    return;
  }
  if (ComponentManagers::UI_Elem* overlay = Overlay()) overlay->Hide(false);
  stateTimer = 0.0f;
  state = LEVEL_START_CUTSCENE;
  PlayStartCutscene();
}

void Level::PlayStartCutscene() {
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  // A start cutscene that is already playing is not started again; an empty name is still passed
  // on to PlayCutscene.
  if (cutscenes.GetPlayingCutsceneName() == startCutscene && !startCutscene.empty()) return;
  cutscenes.PlayCutscene(startCutscene, true, false);
}

void Level::UpdateStartCutscene() {
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  // Play waits until the start cutscene has run, also behind a cutscene queued before it (the
  // logo queued at start-up, when the game starts on this level): else it would run during play.
  const std::deque<std::string>& queue = cutscenes.GetQueue();
  // Waits only while a known start cutscene is still queued; a level without one, or with an
  // unknown name, goes straight to play.
  if (!startCutscene.empty() && cutscenes.HasCutscene(startCutscene) &&
      std::find(queue.begin(), queue.end(), startCutscene) != queue.end()) {
    cutscenes.Update();
    // The level's own cursor keeps following the pointer during the cutscene.
    MoveCursorToPointer();
    return;
  }
  state = LEVEL_PLAYING;
}

void Level::UpdateRunning() {
  CutsceneManager::Instance().Update();
  // Play time grows with the scaled frame time and only while PLAYING, so pausing, winning, losing
  // and slowed time all affect the saved seconds.
  if (state == LEVEL_PLAYING) playTime += static_cast<float>(EngineManagers::TimeManager::Instance().scaledFrameTime);
  MoveCursorToPointer();
  // While button 0 is down, the held events are sent every frame.
  if (EngineManagers::InputManager::Instance().IsButtonDown(0)) SendHeldButtonEvents();
}

void Level::MoveCursorToPointer() {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  // The cursor object may be absent; when it has a transform, that transform takes the raw mouse
  // coordinates each frame.
  if (!system.IsValid(cursorObject)) return;
  auto* transform = system.GetObject(cursorObject)->GetComponent<ComponentManagers::Transform_C>();
  if (transform == nullptr) return;
  const auto& input = EngineManagers::InputManager::Instance();
  transform->_position = {input.mouseX, input.mouseY};
}

void Level::UpdateFadeOut() {
  const std::string& pending = LevelSystemManager::Instance().GetPendingLevelName();
  // Leaving the main menu, or leaving stage select for the main menu, switches at once; every
  // other case fades over fadeOutTime first.
  const bool noFadeOut = levelName == MAIN_MENU || (levelName == STAGE_SELECT && pending == MAIN_MENU);
  if (!noFadeOut) {
    if (ComponentManagers::UI_C* ui = CameraUI()) ui->ShowUI();
    if (stateTimer < fadeOutTime) {
      if (ComponentManagers::UI_Elem* overlay = Overlay()) {
        overlay->Show(false);
        // The alpha rises from 0 to 1: halfway through fadeOutTime it is 0.5.
        overlay->SetColour(1.0f, 1.0f, 1.0f, 1.0f - (fadeOutTime - stateTimer) / fadeOutTime, false);
      }
      stateTimer += FadeStep();
      return;
    }
  }
  SwitchToPending();
}

void Level::SwitchToPending() {
  // The overlay is left fully opaque, so the next level's loading screen starts from a covered
  // screen.
  if (ComponentManagers::UI_Elem* overlay = Overlay()) overlay->SetColour(1.0f, 1.0f, 1.0f, 1.0f, false);
  stateTimer = 0.0f;
  // Idle makes Update skip this record while the restart loads the next level.
  state = LEVEL_IDLE;
  LevelSystemManager& manager = LevelSystemManager::Instance();
  // The pending name set by GoToStage goes through SwitchToLevel, which asks the game state
  // machine for the restart.
  manager.SwitchToLevel(manager.GetPendingLevelName());
}

}  // namespace GameManagers
