#include <iostream>
#include <string>

#include "components/component_system_manager.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "core/resource_manager.h"
#include "game/cutscene_manager.h"
#include "game/level.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "game/stages.h"
#include "platform/virtual_keys.h"
#include "presentation/audio_manager.h"

namespace GameManagers {

namespace {

const std::string ENDING_UI = "EndingUI";

// A click, Enter, Space or Escape ends the closing cutscene early.
bool EndingSkipAsked() {
  auto& input = EngineManagers::InputManager::Instance();
  if (input.IsButtonPressed(0)) return true;
  for (const int key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
    if (input.Key(key).state == KEY_PRESSED) return true;
  }
  return false;
}

void PlayEndingMusic() {
  auto* audio = EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  const std::string music =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  if (!music.empty() && !audio->IsMusicPlaying(music)) audio->PlayMusic(music);
}

// Asked once: the level fades out over the following frames.
bool leaving = false;

}  // namespace

void Stage_FinalCutscene::Enter() {
  leaving = false;
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return;
  level->SetMainUI(level->FindObjectByName(ENDING_UI));
  PlayEndingMusic();
}

void Stage_FinalCutscene::Update() {
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr || leaving) return;
  // The level is played once its start cutscene, the ending itself, is over.
  if (level->GetState() == LEVEL_PLAYING || EndingSkipAsked()) {
    leaving = true;
    CutsceneManager::Instance().StopAllCutscenes();
    LevelSystemManager::Instance().GoToStage(MAIN_MENU);
  }
}

void Stage_FinalCutscene::Exit() { leaving = false; }

}  // namespace GameManagers
