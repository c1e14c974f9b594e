#include <string>

#include "behavior/cutscene.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "core/resource_manager.h"
#include "game/cutscene_manager.h"
#include "game/level.h"
#include "game/level_system_manager.h"
#include "game/stages.h"
#include "platform/virtual_keys.h"
#include "presentation/audio_manager.h"
#include "presentation/user_interface.h"

namespace GameManagers {

namespace {

const std::string START_SCREEN = "StartScreenUI";

// One main menu per process: its first visit is the first of the run.
bool firstVisit = true;

// A mouse button or one of the skip keys went down this frame.
bool SkipAsked() {
  auto& input = EngineManagers::InputManager::Instance();
  if (input.IsButtonPressed(0)) return true;
  for (const int key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
    if (input.Key(key).state == KEY_PRESSED) return true;
  }
  return false;
}

void KeepMenuMusicPlaying() {
  auto* audio = EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  const std::string menu =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  if (!menu.empty() && !audio->IsMusicPlaying(menu)) audio->PlayMusic(menu);
}

void HideStartScreen() {
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return;
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  const EngineManagers::ObjectHandle startScreen = level->FindObjectByName(START_SCREEN);
  EngineManagers::GameObject* object = system.IsValid(startScreen) ? system.GetObject(startScreen) : nullptr;
  if (auto* ui = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::UI_C>()) ui->HideUI();
}

}  // namespace

bool Stage_MainMenu::IsFirstVisit() { return firstVisit; }

void Stage_MainMenu::SetFirstVisit(bool first) { firstVisit = first; }

void Stage_MainMenu::Enter() {
  // On the first visit the start screen stays, under the logo cutscene.
  if (!firstVisit) HideStartScreen();
}

void Stage_MainMenu::Update() {
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  if (cutscenes.GetPlayingCutsceneName() == LOGO_CUTSCENE) {
    Cutscene* logo = cutscenes.GetPlayingCutscene();
    if (logo != nullptr && (!firstVisit || SkipAsked())) cutscenes.FinishCutscene(*logo);
  } else {
    // The logo hides the start screen itself; without one (no file, or a logo that failed on its
    // way) the screen would stay black.
    if (firstVisit) HideStartScreen();
    firstVisit = false;
    KeepMenuMusicPlaying();
  }
}

}  // namespace GameManagers
