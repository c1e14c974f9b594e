// Pointer input of an interface: the filters, the dispatch to its elements, the blocking rule, the
// point test of the level's cursor and keyboard navigation.

#include <algorithm>

#include "components/game_object.h"
#include "components/transform.h"
#include "core/input_manager.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/graphics_wrapper.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ComponentHandle;
using L_Math::Matrix4;
using L_Math::Vector2D;

bool NoneEmpty(const UI_Elem& element, std::initializer_list<int> lists) {
  return std::any_of(lists.begin(), lists.end(),
                     [&](int list) { return !element.callbacks[static_cast<std::size_t>(list)].empty(); });
}

bool TakesPart(const UI_Elem& element) { return element.receivesEvents && element.visible; }

// Whether the element is drawn: its quad (a picture, or a plain colour that is not clear) or its text.
bool IsShown(const UI_Elem& element) {
  if (!element.visible) return false;
  if (!element.text.empty()) return true;
  const bool quad = !element.showImage || element.externalImage || !element.imageName.empty();
  return quad && element.colour[3] > 0.0f;
}

}  // namespace

Matrix4 UI_C::GameSpaceMatrix(const Camera_C* camera) const {
  Matrix4 viewProjection;
  L_Math::Matrix4Product(viewProjection, camera->GetProjectionMatrix(), camera->GetViewMatrix());
  return viewProjection;
}

bool UI_C::MapPointer(const InputEvent& event, Vector2D& ownerPoint, Vector2D& elementPoint) const {
  ownerPoint = {event.x, event.y};
  elementPoint = ownerPoint;
  if (!_inGameSpace) return true;
  const Camera_C* camera = UIManager::Get().LevelCamera();
  if (camera == nullptr) return false;
  // The inverse of the drawing: projection x view, then the owner's position.
  Matrix4 inverse;
  float determinant = 0.0f;
  L_Math::Matrix4Inverse(inverse, determinant, GameSpaceMatrix(camera));
  if (determinant == 0.0f) return false;
  ownerPoint = TransformPoint(inverse, ownerPoint.x, ownerPoint.y);
  const Transform_C* transform = owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
  elementPoint = transform == nullptr ? ownerPoint : ownerPoint - transform->_position;
  return true;
}

bool UI_C::OnInputEvent(InputEvent event) {
  const UIHooks& hooks = UIManager::Get().hooks;
  if (hooks.levelState) {
    const int state = hooks.levelState();
    if (state == LEVEL_STATE_LOADING || state == LEVEL_STATE_FADING_OUT) return true;
  }
  if (owner == nullptr || !IsLayerVisible() || keyboardMode) return true;
  const Transform_C* transform = owner->GetComponent<Transform_C>();
  if (transform == nullptr) return true;
  Vector2D point;
  Vector2D elementPoint;
  if (!MapPointer(event, point, elementPoint)) return true;
  // The owner's scale is its half extent.
  const Vector2D centre = transform->_position;
  const Vector2D half = transform->_scale;
  const bool inside = point.x > centre.x - half.x && point.x < centre.x + half.x && point.y > centre.y - half.y &&
                      point.y < centre.y + half.y;
  const bool passes = inside ? DispatchEvent(event) : true;
  // A release still reaches whatever a press began on.
  return passes && (!modal || event.kind == INPUT_MOUSE_RELEASED);
}

bool UI_C::DispatchEvent(InputEvent event) {
  Vector2D ownerPoint;
  Vector2D point;
  if (!MapPointer(event, ownerPoint, point)) return true;
  UIManager& uiManager = UIManager::Get();
  bool handled = false;
  // By index: callbacks may change the element list while the walk goes on.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ComponentHandle handle = elements[i];
    UI_Elem* element = uiManager.Element(handle);
    if (element == nullptr || !TakesPart(*element)) continue;
    const bool inside = element->BoxContains(point);
    switch (event.kind) {
      case INPUT_MOUSE_MOVED:
        if (!NoneEmpty(*element, {UI_EVENT_ENTER, UI_EVENT_HOVER, UI_EVENT_EXIT})) break;
        if (inside) {
          const bool wasHovered = element->hovered;
          element->FireEvent(wasHovered ? UI_EVENT_HOVER : UI_EVENT_ENTER, event);
          if (UI_Elem* still = uiManager.Element(handle)) still->hovered = true;
          handled = true;
        } else if (element->hovered) {
          element->FireEvent(UI_EVENT_EXIT, event);
          if (UI_Elem* still = uiManager.Element(handle)) still->hovered = false;
        }
        break;
      case INPUT_MOUSE_PRESSED:
      case INPUT_MOUSE_DOUBLE_CLICKED: {
        const int list = event.kind == INPUT_MOUSE_PRESSED ? UI_EVENT_PRESS : UI_EVENT_DOUBLE_CLICK;
        if (!inside || !NoneEmpty(*element, {list})) break;
        element->pressed = true;
        element->FireEvent(list, event);
        handled = true;
        break;
      }
      case INPUT_MOUSE_HELD:
        if (!inside || !NoneEmpty(*element, {UI_EVENT_PRESS_AGAIN})) break;
        element->FireEvent(UI_EVENT_PRESS_AGAIN, event);
        handled = true;
        break;
      case INPUT_MOUSE_RELEASED:
        // Wherever the pointer is: the release ends a press begun on the element.
        if (!element->pressed || !NoneEmpty(*element, {UI_EVENT_RELEASE})) break;
        element->FireEvent(UI_EVENT_RELEASE, event);
        if (UI_Elem* still = uiManager.Element(handle)) still->pressed = false;
        break;
      default:
        break;
    }
  }
  if (!_blockEvents) return true;
  if (handled) return false;
  // An element that reacts to input covers what lies behind it, callbacks or not; the root does
  // not.
  for (const ComponentHandle handle : elements) {
    if (handle == root) continue;
    const UI_Elem* element = uiManager.Element(handle);
    if (element != nullptr && TakesPart(*element) && element->BoxContains(point)) return false;
  }
  return true;
}

bool UI_C::IsPointOverUI(float x, float y) const {
  const Camera_C* camera = UIManager::Get().LevelCamera();
  if (camera == nullptr) return false;
  const auto& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  const float width = static_cast<float>(device.DesignWidth());
  const float height = static_cast<float>(device.DesignHeight());
  if (width == 0.0f || height == 0.0f) return false;
  // The projection's scale alone, whatever the interface's space.
  const Vector2D point{x * camera->_zoom / width, y * camera->_zoom / height};
  UIManager& uiManager = UIManager::Get();
  // Every element the player sees covers the world behind it, a panel as much as a button; the
  // root spans the whole view and draws nothing of its own.
  for (const ComponentHandle handle : elements) {
    if (handle == root) continue;
    const UI_Elem* element = uiManager.Element(handle);
    if (element != nullptr && IsShown(*element) && element->BoxContains(point)) return true;
  }
  return false;
}

InputEvent UI_C::MadeUpEvent(std::int32_t kind) const {
  const auto& input = EngineManagers::InputManager::Instance();
  InputEvent event;
  event.kind = kind;
  if (owner != nullptr) event.object = owner->handle;
  event.x = input.mouseX;
  event.y = input.mouseY;
  return event;
}

ComponentHandle UI_C::MoveFocus(int step) {
  UIManager& uiManager = UIManager::Get();
  // Elements released since the order was made are passed over.
  std::erase_if(tabOrder, [&](ComponentHandle handle) { return uiManager.Element(handle) == nullptr; });
  if (tabOrder.empty()) {
    ClearFocus();
    return {};
  }
  const auto count = static_cast<std::ptrdiff_t>(tabOrder.size());
  const auto current = std::find(tabOrder.begin(), tabOrder.end(), focus);
  std::ptrdiff_t next = 0;
  // Without a focus in the order, both directions start at the first entry.
  if (!focus.IsNone() && current != tabOrder.end()) next = ((current - tabOrder.begin()) + step + count) % count;
  const ComponentHandle candidate = tabOrder[static_cast<std::size_t>(next)];
  ClearFocus();
  focus = candidate;
  if (UI_Elem* element = uiManager.Element(focus)) element->FireEvent(UI_EVENT_ENTER, MadeUpEvent(INPUT_MOUSE_MOVED));
  if (UI_Elem* element = uiManager.Element(focus)) element->FireEvent(UI_EVENT_HOVER, MadeUpEvent(INPUT_MOUSE_MOVED));
  if (UI_Elem* element = uiManager.Element(focus)) element->hovered = true;
  return focus;
}

ComponentHandle UI_C::KeyboardFocusNext() { return MoveFocus(1); }

ComponentHandle UI_C::KeyboardFocusPrevious() { return MoveFocus(-1); }

void UI_C::ClearFocus() {
  if (focus.IsNone()) return;
  const ComponentHandle old = focus;
  focus = {};
  UIManager& uiManager = UIManager::Get();
  if (UI_Elem* element = uiManager.Element(old)) element->FireEvent(UI_EVENT_EXIT, MadeUpEvent(INPUT_MOUSE_MOVED));
  if (UI_Elem* element = uiManager.Element(old)) element->hovered = false;
}

void UI_C::KeyboardPressFocused() {
  UI_Elem* element = UIManager::Get().Element(focus);
  if (element == nullptr) return;
  if (!element->pressed) {
    element->FireEvent(UI_EVENT_PRESS, MadeUpEvent(INPUT_MOUSE_PRESSED));
    if (UI_Elem* still = UIManager::Get().Element(focus)) still->pressed = true;
  } else {
    element->FireEvent(UI_EVENT_PRESS_AGAIN, MadeUpEvent(INPUT_MOUSE_HELD));
  }
}

}  // namespace ComponentManagers
