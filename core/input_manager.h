#pragma once

#include "core/core_manager.h"
#include "core/key_names.h"
#include "core/key_state.h"
#include "core/window_event.h"

#include <cstdint>
#include <map>

namespace EngineManagers {

// Another press within this many seconds is a double click.
constexpr float DOUBLE_CLICK_TIME = 0.2f;
// Priority of the input manager on the window-event channels, ahead of game code (0).
constexpr float INPUT_PRIORITY = 10.0f;

// Per-frame state of every key and mouse button (buttons under their virtual-key codes: 1 left,
// 2 right, 4 middle), double clicks and the mouse position in -1..1 across the viewport.
class InputManager final : public ICoreManager {
 public:
  static InputManager& Instance();

  // Subscribes to the key, button and mouse-move channels.
  int StartUp() override;
  // The end-of-frame step: pressed keys become held, released ones up, timers run down and the
  // polled modifier keys are read.
  void Update() override;
  int ShutDown() override;

  void OnMessage(WindowEvent event);
  // Takes the position from the pixel position in lParam; at most once per frame.
  void OnMouseMove(WindowEvent event);
  // Takes the position from the event's already scaled x and y; at most once per frame.
  void OnMouseMoveEvent(WindowEvent event);

  // The state of a key, made up (state up) the first time it is asked for.
  KeyState& Key(int virtualKey) { return keys[virtualKey]; }
  bool IsKeyDown(int virtualKey) { return Key(virtualKey).IsDown(); }
  // Button 1 left, 2 right, 3 middle; 0 any of them.
  bool IsButtonDown(int button);
  // Like IsButtonDown, but only the frame the button went down (a double click does not count).
  bool IsButtonPressed(int button);
  // 0 left, else 1 right, else 2 middle is down; -1 none.
  int GetHeldMouseButton();
  // Every key up with its timer stopped.
  void ResetKeys();

  // Only grows: a key, once touched, keeps its entry.
  std::map<std::int32_t, KeyState> keys;
  // The last position taken, x -1 left to 1 right, y 1 top to -1 bottom.
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  // The change of position taken this frame, each in [-1, 1]; 0 after each update.
  float mouseDeltaX = 0.0f;
  float mouseDeltaY = 0.0f;
  bool movedThisFrame = false;
  KeyNameRecord keyNames;

 private:
  InputManager() = default;
  void ButtonDown(int virtualKey, std::uint32_t doubleClickMessage, const WindowEvent& event);
  void ButtonUp(int virtualKey);
  void TakePosition(double x, double y);
};

}  // namespace EngineManagers
