#include "engine/engine_startup.h"

#include "engine/game_loop.h"
#include "core/game_state.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "engine/upper_managers.h"
#include "game/game_callbacks.h"
#include "platform/sound_decoder.h"

#include <string>

using EngineManagers::GlobalAttribManager;

int EngineStartUp() {
  // The sound decoder's process starts beside the window's and the resources' start-up.
  Platform::StartSoundDecoder();
  GlobalAttribManager& attributes = GlobalAttribManager::Instance();
  attributes.SetDefaultFilePath(GetExeFolder() + "/../Holbrax/Resources/Config.xml");
  attributes.InitUserConfig();
  EngineManagers::ReadEveryNumberSetting();

  EngineManagers::ResourceManager& resources = EngineManagers::ResourceManager::Instance();
  resources.SetResourceRoot(attributes.GetAttribute<std::string>("RELATIVE_RESOURCE_PATH"));
  resources.StartUp();

  const int frameRate = EngineManagers::ReadNumberSetting<int>("DEFAULT_FPS", 0);
  // Without a size the window takes the smallest the game fits in; the system manager fits the
  // size to the display for this run, leaving the saved one as it is.
  const int windowHeight =
      EngineManagers::ReadNumberSetting<int>("WIN_SIZE_HEIGHT", static_cast<int>(EngineManagers::WINDOW_HEIGHT_MIN));
  const int windowWidth =
      EngineManagers::ReadNumberSetting<int>("WIN_SIZE_WIDTH", static_cast<int>(EngineManagers::WINDOW_WIDTH_MIN));
  InstallUpperManagers();
  EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  // Nothing of the game can run without its window and drawing context.
  if (system.InitWindow(windowWidth, windowHeight, frameRate) != 0) return 1;

  if (attributes.HasAttribute("FULL_SCREEN") && attributes.GetAttribute<bool>("FULL_SCREEN", "Config")) {
    system.ToggleFullScreen();
  }

  GameStateMachine& states = GameStateMachine::Instance();
  states.current = states.next = states.previous = GAME_STATE_GAME;
  states.gameCallbacks = StageCallbacks{GameLoad, GameInit, GameUpdate, DoNothing, GameFree, DoNothing};
  InstallStageCallbacks();
  return 0;
}
