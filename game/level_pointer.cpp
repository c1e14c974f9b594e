// The level's pointer events: presses, releases, moves and held buttons over its tiles and the
// objects whose trigger areas lie under the pointer, sent as the level's own input kinds.

#include "components/component_system_manager.h"
#include "components/event_handler_manager.h"
#include "components/game_object.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "game/level.h"
#include "platform/messages.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/camera_manager.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace GameManagers {

namespace {

using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;
using L_Math::Vector2D;

// The mouse button of a button message, as input events number it; 0 for any other message.
std::int32_t ButtonOf(std::uint32_t message) {
  // The down and up messages of one button give the same code, so a release pairs with its press.
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return ComponentManagers::BUTTON_LEFT;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return ComponentManagers::BUTTON_RIGHT;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return ComponentManagers::BUTTON_MIDDLE;
    default: return 0;
  }
}

}  // namespace

// Uses the level's own camera when it has one, and the camera manager's conversion otherwise.
Vector2D Level::ScreenToWorld(float x, float y) const {
  if (const ComponentManagers::Camera_C* camera = GetCamera()) return camera->ScreenToWorld(x, y);
  return ComponentManagers::CameraManager::Get().ScreenToWorld(x, y);
}

Vector2D Level::ScreenToViewSpace(float x, float y) const {
  if (const ComponentManagers::Camera_C* camera = GetCamera()) return camera->ScreenToViewSpace(x, y);
  return ComponentManagers::CameraManager::Get().ScreenToViewSpace(x, y);
}

// Both outputs are -1 on a miss, which is also how the hovered tile fields mark no tile. The
// bounds check rejects indices past the grid: on a grid 20 wide, column 20 or column -1 gives
// false.
bool Level::TileAt(Vector2D worldPoint, std::int32_t& column, std::int32_t& row) const {
  column = -1;
  row = -1;
  const ComponentManagers::Tilemap_C* map = GetTilemap();
  if (map == nullptr || map->grid == nullptr) return false;
  const int x = map->WorldToTileX(worldPoint.x);
  const int y = map->WorldToTileY(worldPoint.y);
  if (x < 0 || y < 0 || x >= static_cast<int>(map->grid->width) || y >= static_cast<int>(map->grid->height)) {
    return false;
  }
  column = x;
  row = y;
  return true;
}

// Returns the first interface, in ascending layer order, that blocks events, sits on a visible
// layer and covers the view-space point. Moves, presses and held buttons stop at such a hit.
ObjectHandle Level::FindUIObjectAt(Vector2D viewPoint) const {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  for (const LevelObjects::LayerList& list : objects.Layers()) {
    for (const ObjectHandle handle : list.objects) {
      if (!system.IsValid(handle)) continue;
      const auto* ui = system.GetObject(handle)->GetComponent<ComponentManagers::UI_C>();
      if (ui != nullptr && ui->_blockEvents && ui->IsLayerVisible() && ui->IsPointOverUI(viewPoint.x, viewPoint.y)) {
        return handle;
      }
    }
  }
  return NONE_OBJECT;
}

ObjectHandle Level::FindTriggerOwnerAt(Vector2D worldPoint, int& areaIndex) const {
  return FindTriggerOwnerAt(worldPoint, areaIndex, NONE_OBJECT);
}

// The own trigger of passedOver is left out of the search, so an object can ask what else lies
// under a point. areaIndex is written only on a hit, and a trigger with no owner counts as none.
ObjectHandle Level::FindTriggerOwnerAt(Vector2D worldPoint, int& areaIndex, ObjectHandle passedOver) const {
  EngineManagers::GameObject* skipped = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(passedOver);
  const ComponentManagers::Trigger_C* own =
      skipped == nullptr ? nullptr : skipped->GetComponent<ComponentManagers::Trigger_C>();
  int found = -1;
  const ComponentManagers::Trigger_C* trigger = ComponentManagers::TriggerManager::Get().FindAtExcept(worldPoint, found, own);
  if (trigger == nullptr || trigger->owner == nullptr) return NONE_OBJECT;
  areaIndex = found;
  return trigger->owner->handle;
}

// The target goes in other, and the event's object is none. code carries the button or the trigger
// area, and x and y hold world or tile coordinates depending on the kind. data points at the
// caller's local area index, so it is only good while SendInput runs.
void Level::SendPointerEvent(std::int32_t kind, ObjectHandle target, std::int32_t code, float x, float y,
                             std::int32_t* areaIndex) const {
  ComponentManagers::InputEvent event;
  event.object = NONE_OBJECT;
  event.kind = kind;
  event.other = target;
  event.code = code;
  event.x = x;
  event.y = y;
  event.data = areaIndex;
  ComponentManagers::EventHandlerManager::Get().SendInput(kind, event);
}

// Works out the hover from scratch on each move: an interface under the pointer hides objects and
// tiles, and a trigger owner hides the tile. Entered events go out before exited ones. Exits for
// objects and the map use the position before the move, found by taking the mouse delta off the
// current one.
void Level::OnPointerMove(const WindowEvent& event) {
  const auto x = static_cast<float>(event.x);
  const auto y = static_cast<float>(event.y);
  const auto& input = EngineManagers::InputManager::Instance();
  const Vector2D world = ScreenToWorld(x, y);
  const Vector2D view = ScreenToViewSpace(x, y);
  const Vector2D previousWorld = ScreenToWorld(x - input.mouseDeltaX, y - input.mouseDeltaY);
  std::int32_t column = -1;
  std::int32_t row = -1;
  const bool onTile = TileAt(world, column, row);

  ObjectHandle newHovered = NONE_OBJECT;
  if (FindUIObjectAt(view) == NONE_OBJECT) {
    int area = -1;
    const ObjectHandle owner = FindTriggerOwnerAt(world, area);
    if (owner != NONE_OBJECT) {
      newHovered = owner;
      if (owner != hoveredObject) SendPointerEvent(POINTER_OBJECT_ENTERED, owner, area, world.x, world.y, nullptr);
    } else if (onTile) {
      if (column != hoveredTileX || row != hoveredTileY) {
        SendPointerEvent(POINTER_TILE_ENTERED, NONE_OBJECT, 0, static_cast<float>(column), static_cast<float>(row),
                         nullptr);
      }
      // Map entered follows tile entered only when no tile was hovered before, which means the
      // pointer came from off the grid.
      if (hoveredTileX == -1 && hoveredTileY == -1) {
        SendPointerEvent(POINTER_MAP_ENTERED, NONE_OBJECT, 0, world.x, world.y, nullptr);
      }
    }
  }
  // An object gone from under the pointer (burnt, blown up) is left too.
  if (hoveredObject != NONE_OBJECT && hoveredObject != newHovered) {
    SendPointerEvent(POINTER_OBJECT_EXITED, hoveredObject, 0, previousWorld.x, previousWorld.y, nullptr);
  }
  const bool hadTile = hoveredTileX != -1 || hoveredTileY != -1;
  // Because the tile is kept while it is covered, passing from tile 3,4 onto an object over tile
  // 3,4 sends no tile exit, and leaving the object back onto that tile sends no tile enter.
  if (hadTile && (!onTile || column != hoveredTileX || row != hoveredTileY)) {
    SendPointerEvent(POINTER_TILE_EXITED, NONE_OBJECT, 0, static_cast<float>(hoveredTileX),
                     static_cast<float>(hoveredTileY), nullptr);
  }
  if (hadTile && !onTile) SendPointerEvent(POINTER_MAP_EXITED, NONE_OBJECT, 0, previousWorld.x, previousWorld.y, nullptr);
  hoveredObject = newHovered;
  // The tile counts even when an interface or an object covered it.
  hoveredTileX = column;
  hoveredTileY = row;
}

// A blocking interface swallows the press; otherwise a trigger owner comes first, then a tile.
// Only a first press reports hitting nothing, so held repeats over empty space stay silent.
void Level::PointerPress(std::int32_t button, bool firstPress, float x, float y) {
  const Vector2D world = ScreenToWorld(x, y);
  if (FindUIObjectAt(ScreenToViewSpace(x, y)) != NONE_OBJECT) return;
  int area = -1;
  const ObjectHandle owner = FindTriggerOwnerAt(world, area);
  if (owner != NONE_OBJECT) {
    // Here code is the button, and the trigger area goes through data.
    SendPointerEvent(firstPress ? POINTER_OBJECT_PRESSED : POINTER_OBJECT_HELD, owner, button, world.x, world.y, &area);
    return;
  }
  std::int32_t column = -1;
  std::int32_t row = -1;
  if (TileAt(world, column, row)) {
    SendPointerEvent(firstPress ? POINTER_TILE_PRESSED : POINTER_TILE_HELD, NONE_OBJECT, button,
                     static_cast<float>(column), static_cast<float>(row), nullptr);
    return;
  }
  if (firstPress) SendPointerEvent(POINTER_NOTHING_PRESSED, NONE_OBJECT, button, world.x, world.y, nullptr);
}

void Level::OnPointerDown(const WindowEvent& event) {
  const std::int32_t button = ButtonOf(event.message);
  // A second press within the double-click time has the key state 2: a repeated press.
  const bool firstPress = button != 0 && EngineManagers::InputManager::Instance().Key(button).state == KEY_PRESSED;
  PointerPress(button, firstPress, static_cast<float>(event.x), static_cast<float>(event.y));
}

// Unlike presses, releases skip the interface check, so a release over an interface still reaches
// the object or tile beneath. A release over nothing sends no event.
void Level::OnPointerUp(const WindowEvent& event) {
  const std::int32_t button = ButtonOf(event.message);
  const Vector2D world = ScreenToWorld(static_cast<float>(event.x), static_cast<float>(event.y));
  int area = -1;
  const ObjectHandle owner = FindTriggerOwnerAt(world, area);
  if (owner != NONE_OBJECT) {
    SendPointerEvent(POINTER_OBJECT_RELEASED, owner, button, world.x, world.y, &area);
    return;
  }
  std::int32_t column = -1;
  std::int32_t row = -1;
  if (TileAt(world, column, row)) {
    SendPointerEvent(POINTER_TILE_RELEASED, NONE_OBJECT, button, static_cast<float>(column), static_cast<float>(row),
                     nullptr);
  }
}

void Level::SendHeldButtonEvents() {
  auto& input = EngineManagers::InputManager::Instance();
  static constexpr std::int32_t HELD_BUTTONS[] = {ComponentManagers::BUTTON_LEFT, ComponentManagers::BUTTON_RIGHT,
                                                  ComponentManagers::BUTTON_MIDDLE};
  // A negative result means no button is held; otherwise the result indexes HELD_BUTTONS, in the
  // order left, right, middle.
  const int held = input.GetHeldMouseButton();
  if (held < 0) return;
  // Uses the pointer's current position, so a held button follows the pointer across objects and
  // tiles.
  const Vector2D world = ScreenToWorld(input.mouseX, input.mouseY);
  if (FindUIObjectAt(ScreenToViewSpace(input.mouseX, input.mouseY)) != NONE_OBJECT) return;
  const std::int32_t button = HELD_BUTTONS[held];
  int area = -1;
  const ObjectHandle owner = FindTriggerOwnerAt(world, area);
  if (owner != NONE_OBJECT) {
    SendPointerEvent(POINTER_OBJECT_HELD, owner, button, world.x, world.y, &area);
    return;
  }
  std::int32_t column = -1;
  std::int32_t row = -1;
  if (TileAt(world, column, row)) {
    SendPointerEvent(POINTER_TILE_HELD, NONE_OBJECT, button, static_cast<float>(column), static_cast<float>(row),
                     nullptr);
  }
}

}  // namespace GameManagers
