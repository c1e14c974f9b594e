#include "game/game_callbacks.h"

#include <string>

#include "components/component_system_manager.h"
#include "core/resource_manager.h"
#include "core/resource_tree.h"
#include "core/system_manager.h"
#include "presentation/audio_manager.h"
#include "render/graphics_wrapper.h"

void GameLoad() {
  const EngineManagers::ClientRect client = EngineManagers::SystemManager::Instance().GetClientRect();
  // A minimised window has no client area; the viewport keeps its last size until it returns.
  if (client.right <= client.left || client.bottom <= client.top) return;
  auto& graphics = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  graphics.SetViewport(client.left, client.top, client.right, client.bottom, false);
  graphics.SetDesignSize(graphics.ViewportWidth(), graphics.ViewportHeight());
}

void GameInit() {}

void GameUpdate() {
  // Until the main menu exists, its music plays from here the way the menu will start it: again
  // whenever it is not playing.
  auto* audio = EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  const std::string menu =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  if (!menu.empty() && !audio->IsMusicPlaying(menu)) audio->PlayMusic(menu);
}

void GameFree() {}
