// Gives the input-event hit test the camera's conversions and tells it which objects are drawn
// by the interface program; installed before main, once this library is linked.

#include "components/event_handler_manager.h"
#include "components/game_object.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"

namespace ComponentManagers {

namespace {

L_Math::Vector2D ScreenToWorld(float x, float y) { return CameraManager::Get().ScreenToWorld(x, y); }

L_Math::Vector2D ScreenToViewSpace(float x, float y) { return CameraManager::Get().ScreenToViewSpace(x, y); }

// The layer "Default" (or the first layer) is drawn by the interface program. A renderer
// without layers has no program, so its object is tested in the world.
bool DrawnInViewSpace(EngineManagers::GameObject& owner) {
  Renderer_C* renderer = owner.GetComponent<Renderer_C>();
  if (renderer == nullptr) return false;
  const RenderLayer* layer = renderer->FindLayer("Default");
  return layer != nullptr && layer->programIndex == EngineManagers::PROGRAM_UI;
}

const bool POINTER_SPACE_INSTALLED = [] {
  EventHandlerManager::pointerSpace = {ScreenToWorld, ScreenToViewSpace, DrawnInViewSpace};
  return true;
}();

}  // namespace

}  // namespace ComponentManagers
