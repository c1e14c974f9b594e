#pragma once

#include <cstdint>

#include "components/object_handle.h"

namespace ComponentManagers {

// What an input event is about; the event handler manager keeps one listener list per kind.
enum InputEventKind : std::int32_t {
  // Every frame; x = the unscaled frame time in seconds.
  INPUT_TICK = 0,
  INPUT_MOUSE_MOVED = 1,
  INPUT_MOUSE_PRESSED = 2,
  INPUT_MOUSE_DOUBLE_CLICKED = 3,
  // A second press of a double click, and every frame per held button.
  INPUT_MOUSE_HELD = 4,
  INPUT_MOUSE_RELEASED = 5,
  // x = the wheel delta.
  INPUT_WHEEL = 6,
  INPUT_KEY_PRESSED = 7,
  // Auto-repeat while a key is held.
  INPUT_KEY_REPEATED = 8,
  INPUT_KEY_RELEASED = 9,
  // Sent only to objects whose box holds the pointer.
  INPUT_OBJECT_PRESSED = 10,
  INPUT_OBJECT_HELD = 11,
  INPUT_OBJECT_RELEASED = 12,
  // 13..27 belong to game code; the engine never makes them.
  INPUT_FIRST_GAME_KIND = 13,
  INPUT_KIND_COUNT = 28,
  // Marks a removed listener; not a list.
  INPUT_NONE = 28,
};

inline bool IsInputKind(std::int32_t kind) { return kind >= 0 && kind < INPUT_KIND_COUNT; }

// Mouse buttons as input events and key states number them.
constexpr std::int32_t BUTTON_LEFT = 1;
constexpr std::int32_t BUTTON_RIGHT = 2;
constexpr std::int32_t BUTTON_MIDDLE = 4;

// One input event, passed by value to each listener.
struct InputEvent {
  // The none handle in every event the engine makes.
  EngineManagers::ObjectHandle object;
  std::int32_t kind = INPUT_NONE;
  EngineManagers::ObjectHandle other;
  // Key events: the virtual-key code; mouse buttons: BUTTON_*; otherwise 0.
  std::int32_t code = 0;
  // Pointer events: the position in -1..1 across the viewport, y upward. Wheel: x = the delta.
  // Tick: x = the frame time.
  float x = 0.0f;
  float y = 0.0f;
  // Game kinds may carry data (a text, for example); null in engine events.
  void* data = nullptr;
};

// What a listener calls: the object given at registration, the handle of the registering
// component's owner and the event. True lets the event go on to the next listener; false
// consumes it.
struct ListenerCallback {
  using Function = bool (*)(void* object, EngineManagers::ObjectHandle owner, InputEvent event);

  void* object = nullptr;
  Function function = nullptr;
};

}  // namespace ComponentManagers
