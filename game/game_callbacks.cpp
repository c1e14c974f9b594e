#include "game/game_callbacks.h"

#include <iostream>
#include <string>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "core/resource_manager.h"
#include "core/resource_tree.h"
#include "core/system_manager.h"
#include "game/cutscene_manager.h"
#include "game/level.h"
#include "game/level_system_manager.h"
#include "platform/virtual_keys.h"
#include "presentation/audio.h"
#include "presentation/audio_manager.h"
#include "render/graphics_wrapper.h"

namespace {

using GameManagers::Level;
using GameManagers::LevelSystemManager;

// Function keys follow each other in the virtual-key codes.
constexpr int KEY_F1 = VK_F1;
constexpr int KEY_F2 = VK_F1 + 1;
constexpr int KEY_F6 = VK_F1 + 5;

// A switch of the configuration is on when the key exists and reads exactly "true".
bool IsSwitchOn(const char* key) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  return attributes.HasAttribute(key) && attributes.GetAttribute<bool>(key, "Config");
}

std::uint8_t KeyStateOf(int virtualKey) { return EngineManagers::InputManager::Instance().Key(virtualKey).state; }

bool IsDown(int virtualKey) { return EngineManagers::InputManager::Instance().IsKeyDown(virtualKey); }

void SetTitle(bool debug, bool cheat) {
  const char* title = "Quorvane";
  if (debug && cheat) {
    title = "QUORVANE (DEBUG)";
  } else if (debug) {
    title = "Quorvane (Debug)";
  } else if (cheat) {
    title = "QUORVANE";
  }
  EngineManagers::SystemManager::Instance().SetWindowTitle(title);
}

// F6 full screen, F1 the main menu, F2 the stage select. True when the frame ends here.
bool DeveloperKeys(LevelSystemManager& levels) {
  if (KeyStateOf(KEY_F6) == KEY_PRESSED) EngineManagers::SystemManager::Instance().ToggleFullScreen();
  if (KeyStateOf(KEY_F1) == KEY_RELEASED) {
    levels.GoToStage("Stage_MainMenu");
    return true;
  }
  if (KeyStateOf(KEY_F2) == KEY_RELEASED) {
    levels.GoToStage("Stage_StageSelect");
    return true;
  }
  return false;
}

// Right Shift with Page Up wins the level, with Page Down goes back. True when the frame ends here.
bool CheatKeys(LevelSystemManager& levels, Level& level) {
  if (!IsDown(VK_RSHIFT)) return false;
  if (KeyStateOf(VK_PRIOR) == KEY_RELEASED) {
    const GameManagers::TargetObject target = GameManagers::FindTargetObject();
    if (EngineManagers::ComponentSystemManager::Instance().IsValid(target.object)) {
      level.SaveResults(target.nextLevel);
      return true;
    }
  } else if (KeyStateOf(VK_NEXT) == KEY_RELEASED && !levels.GetPreviousStageName().empty()) {
    EngineManagers::InputManager::Instance().ResetKeys();
    levels.GoToStage(levels.GetPreviousStageName());
    return true;
  }
  return false;
}

void ToggleCheatMode(bool wasOn, LevelSystemManager& levels) {
  std::cout << (wasOn ? "CHEAT OFF" : "CHEAT ON") << std::endl;
  EngineManagers::GlobalAttribManager::Instance().SetAttribute<bool>("CHEAT_MODE", !wasOn);
  Level* level = levels.GetCurrentLevel();
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  if (level != nullptr && system.IsValid(level->GetLevelObject())) {
    if (auto* audio = system.GetObject(level->GetLevelObject())->GetComponent<ComponentManagers::Audio_C>()) {
      const ResourceFile sound = EngineManagers::ResourceManager::Instance().FindFile("exclaimation", "ogg", "Sounds");
      if (sound.id != 0) audio->Play(ResourceFileFullPath(sound), false);
    }
  }
  // Cleared, so that holding the keys toggles once.
  EngineManagers::InputManager::Instance().ResetKeys();
  GameManagers::CutsceneManager::Instance().LoadAllCutscenes();
  if (level != nullptr) levels.GoToStage(levels.GetCurrentLevelName());
}

}  // namespace

void GameLoad() {
  const EngineManagers::ClientRect client = EngineManagers::SystemManager::Instance().GetClientRect();
  // A minimised window has no client area; the viewport keeps its last size until it returns.
  if (client.right <= client.left || client.bottom <= client.top) return;
  auto& graphics = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  graphics.SetViewport(client.left, client.top, client.right, client.bottom, false);
  graphics.SetDesignSize(graphics.ViewportWidth(), graphics.ViewportHeight());
}

void GameInit() { LevelSystemManager::Instance().StartLevel(""); }

void GameUpdate() {
  const bool debug = IsSwitchOn("DEBUG_MODE");
  const bool cheat = IsSwitchOn("CHEAT_MODE");
  SetTitle(debug, cheat);

  LevelSystemManager& levels = LevelSystemManager::Instance();
  Level* level = levels.GetCurrentLevel();
  if (debug && level != nullptr && DeveloperKeys(levels)) return;
  if (cheat && level != nullptr && level->GetState() == GameManagers::LEVEL_PLAYING && CheatKeys(levels, *level)) return;
  if (IsDown(VK_LSHIFT) && IsDown(VK_SPACE)) {
    ToggleCheatMode(cheat, levels);
    return;
  }
  if (level == nullptr) return;
  const GameManagers::LevelState state = level->GetState();
  if (state >= GameManagers::LEVEL_START_CUTSCENE && state <= GameManagers::LEVEL_LOST) {
    if (GameManagers::IStage* stage = levels.GetStage(levels.GetCurrentLevelName())) stage->Update();
  }
}

void GameFree() {
  LevelSystemManager& levels = LevelSystemManager::Instance();
  if (GameManagers::IStage* stage = levels.GetStage(levels.GetCurrentLevelName())) stage->Exit();
  if (Level* level = levels.GetCurrentLevel()) level->Unload();
}

bool IsCheatMode() { return IsSwitchOn("CHEAT_MODE"); }
