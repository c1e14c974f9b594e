#include "game/game_callbacks.h"

#include "core/system_manager.h"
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

void GameUpdate() {}

void GameFree() {}
