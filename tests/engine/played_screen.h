#pragma once

// What the played tests read off the screen: the boxes in screen units of interface elements and
// of objects' pictures, and the frame the game draws now.

#include <cmath>
#include <ostream>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/system_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/frame_readback.h"
#include "render/renderer_manager.h"
#include "tests/engine/running_game.h"

namespace engine_test {

// A rectangle in screen units (-1..1 across the view, y upward).
struct Box {
  float left;
  float bottom;
  float right;
  float top;

  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
  bool InView() const { return left >= -1.0f && right <= 1.0f && bottom >= -1.0f && top <= 1.0f; }
  bool Contains(L_Math::Vector2D point) const {
    return point.x > left && point.x < right && point.y > bottom && point.y < top;
  }
  Box Shifted(float x, float y) const { return {left + x, bottom + y, right + x, top + y}; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.left << ".." << box.right << ", " << box.bottom << ".." << box.top << ")";
}

inline Box ElementBox(const ComponentManagers::UI_Elem& element) {
  const L_Math::Vector2D at = element.GetPosition(false);
  const L_Math::Vector2D size = element.GetScale(false);
  return {at.x - std::abs(size.x) / 2.0f, at.y - std::abs(size.y) / 2.0f, at.x + std::abs(size.x) / 2.0f,
          at.y + std::abs(size.y) / 2.0f};
}

// The window pixel of a point in screen units.
inline void PixelOf(float x, float y, int& pixelX, int& pixelY) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  pixelX = static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(system.width));
  pixelY = static_cast<int>((1.0f - y) * 0.5f * static_cast<float>(system.height));
}

// The point in screen units of a window pixel.
inline L_Math::Vector2D ScreenOfPixel(int pixelX, int pixelY) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  return {static_cast<float>(pixelX) / static_cast<float>(system.width) * 2.0f - 1.0f,
          1.0f - static_cast<float>(pixelY) / static_cast<float>(system.height) * 2.0f};
}

// The window pixel of a point of a shown element of a level interface (the object named `ui`), as
// a fraction of its box from the bottom left; false when the element is missing or hidden.
inline bool PixelInElement(RunningGame& game, const char* ui, const char* name, float across, float up, int& pixelX,
                           int& pixelY) {
  EngineManagers::GameObject* object =
      EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->FindObjectByName(ui));
  auto* interface = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::UI_C>();
  const ComponentManagers::UI_Elem* element =
      interface == nullptr ? nullptr : interface->ElementFromHandle(interface->GetElement(name));
  if (element == nullptr || !element->visible) return false;
  const Box box = ElementBox(*element);
  PixelOf(box.left + (box.right - box.left) * across, box.bottom + (box.top - box.bottom) * up, pixelX, pixelY);
  return true;
}

// Frames at most for the pan Home starts (a tenth of a second).
constexpr int FRAMES_TO_PAN = 30;

// What the level's camera shows: its place and zoom.
struct View {
  L_Math::Vector2D position;
  float zoom = 0.0f;
};

inline std::ostream& operator<<(std::ostream& out, const View& v) {
  return out << "(" << v.position.x << ", " << v.position.y << ") at zoom " << v.zoom;
}

inline View ViewOf(const ComponentManagers::Camera_C& camera) { return {camera.GetPosition(), camera._zoom}; }

// The object's picture (its transform's box) on screen through the level's camera as it is now.
inline Box ScreenBox(RunningGame& game, EngineManagers::GameObject& object) {
  const ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  const auto* transform = object.GetComponent<ComponentManagers::Transform_C>();
  const L_Math::Vector2D at = transform->_position;
  const float halfW = std::abs(transform->_scale.x) / 2.0f;
  const float halfH = std::abs(transform->_scale.y) / 2.0f;
  const L_Math::Vector2D low = camera.WorldToScreen(at.x - halfW, at.y - halfH);
  const L_Math::Vector2D high = camera.WorldToScreen(at.x + halfW, at.y + halfH);
  return {low.x, low.y, high.x, high.y};
}

// The frame as the game draws it now, read back.
inline L_Shader::FramePixels DrawnFrame() {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  renderers.DrawFrame();
  L_Shader::FramePixels frame = L_Shader::ReadBackFrame(system.width, system.height);
  renderers.EndFrame();
  return frame;
}

}  // namespace engine_test
