#pragma once

// What the played tests read off the screen: the boxes in screen units of interface elements and
// of objects' pictures, and the frame the game draws now.

#include <cmath>
#include <ostream>

#include "components/game_object.h"
#include "components/transform.h"
#include "core/system_manager.h"
#include "presentation/ui_elem.h"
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
