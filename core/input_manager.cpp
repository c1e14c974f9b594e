/*
 * Keeps a state for each key and mouse button, fed from two sides: window messages that arrive on
 * the event channels, and Update at the end of each frame, which moves every state on, runs down
 * the double-click timers and polls a few keys. Messages arrive only after StartUp has connected
 * this object to the channels, and ShutDown disconnects the same object and slot pairs. IsKeyDown,
 * IsButtonPressed and the other queries read the keys map, whose entries are made on first touch.
 * The mouse position is taken at most once per frame, guarded by movedThisFrame, which only Update
 * clears.
 */
#include "core/input_manager.h"

#include "core/event_manager.h"
#include "core/time_manager.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"

#include <algorithm>

namespace EngineManagers {

namespace {

// All eight channels route to OnMessage, which switches on the message itself; StartUp and
// ShutDown walk this same list, so every connection made is later removed.
constexpr int MESSAGE_CHANNELS[] = {CHANNEL_KEY_DOWN,    CHANNEL_KEY_UP,    CHANNEL_LEFT_DOWN,  CHANNEL_LEFT_UP,
                                    CHANNEL_MIDDLE_DOWN, CHANNEL_MIDDLE_UP, CHANNEL_RIGHT_DOWN, CHANNEL_RIGHT_UP};

// Keys whose state is also read by polling at the end of each frame, in polling order.
constexpr int POLLED_KEYS[] = {VK_LSHIFT, VK_RSHIFT, VK_TAB, VK_LCONTROL, VK_RCONTROL, VK_CAPITAL, VK_RETURN};

// Channel slots are plain functions that take an untyped object; these cast it back, so they must
// be connected with an InputManager as the object, as StartUp does.
void MessageSlot(void* object, WindowEvent event) { static_cast<InputManager*>(object)->OnMessage(event); }
void MouseMoveSlot(void* object, WindowEvent event) { static_cast<InputManager*>(object)->OnMouseMoveEvent(event); }

// The virtual-key code of button 1 left, 2 right, 3 middle.
int ButtonKey(int button) { return button == 3 ? VK_MBUTTON : button; }

// Positions lie in -1..1, so one move can change them by up to 2; the delta is clamped to one
// unit, e.g. a move from 0.9 to -0.8 gives -1.7, stored as -1.
float ClampUnit(double value) { return static_cast<float>(std::clamp(value, -1.0, 1.0)); }

}  // namespace

InputManager& InputManager::Instance() {
  static InputManager manager;
  return manager;
}

int InputManager::StartUp() {
  EventManager& events = EventManager::Instance();
  for (int channel : MESSAGE_CHANNELS) events.channels[channel].Connect(INPUT_PRIORITY, this, MessageSlot);
  events.channels[CHANNEL_MOUSE_MOVE].Connect(INPUT_PRIORITY, this, MouseMoveSlot);
  return 0;
}

int InputManager::ShutDown() {
  EventManager& events = EventManager::Instance();
  for (int channel : MESSAGE_CHANNELS) events.channels[channel].Disconnect(this, MessageSlot);
  events.channels[CHANNEL_MOUSE_MOVE].Disconnect(this, MouseMoveSlot);
  return 0;
}

void InputManager::Update() {
  const auto frameTime = static_cast<float>(TimeManager::Instance().frameTime);
  // The frame's transitions come before the polling below, so a key the polling marks pressed
  // stays pressed through the coming frame and becomes held only at the next update.
  for (auto& [code, key] : keys) {
    if (key.state == KEY_PRESSED || key.state == KEY_DOUBLE_CLICKED) {
      key.state = KEY_HELD;
    } else if (key.state == KEY_RELEASED) {
      key.state = KEY_UP;
    }
    // A timer at zero or below is set to 0 on the following update; ButtonDown only tests whether
    // it is positive. With frameTime 0.08 it reads 0.2, 0.12, 0.04, -0.04, so a press after two
    // updates is a double click and one after three is not.
    key.doubleClickTimer = key.doubleClickTimer > 0.0f ? key.doubleClickTimer - frameTime : 0.0f;
  }
  mouseDeltaX = 0.0f;
  mouseDeltaY = 0.0f;

  MessageQueue& queue = MessageQueue::Instance();
  for (int code : POLLED_KEYS) {
    const std::int16_t polled = queue.AsyncKeyState(code);
    KeyState& key = Key(code);
    // A zero reading releases only a held key; a reading with its low bit set marks the key
    // pressed, and any other nonzero reading leaves the state the messages set.
    if (polled == 0) {
      if (key.state == KEY_HELD) key.state = KEY_RELEASED;
    } else if ((polled & 1) != 0) {
      key.state = KEY_PRESSED;
    }
  }
  movedThisFrame = false;
}

void InputManager::OnMessage(WindowEvent event) {
  switch (event.message) {
    case WM_KEYDOWN: {
      // Auto-repeat changes nothing.
      if ((static_cast<std::uint32_t>(event.lParam) & KEY_DATA_WAS_DOWN) != 0) return;
      KeyState& key = Key(static_cast<int>(event.wParam));
      // Another down message while the key is held keeps it held, so a key stays down without
      // going back to pressed.
      if (key.state != KEY_HELD) key.state = KEY_PRESSED;
      break;
    }
    case WM_KEYUP: {
      KeyState& key = Key(static_cast<int>(event.wParam));
      if (key.state != KEY_UP) key.state = KEY_RELEASED;
      break;
    }
    case WM_LBUTTONDOWN: ButtonDown(VK_LBUTTON, WM_LBUTTONDBLCLK, event); break;
    case WM_MBUTTONDOWN: ButtonDown(VK_MBUTTON, WM_MBUTTONDBLCLK, event); break;
    case WM_RBUTTONDOWN: ButtonDown(VK_RBUTTON, WM_RBUTTONDBLCLK, event); break;
    case WM_LBUTTONUP: ButtonUp(VK_LBUTTON); break;
    case WM_MBUTTONUP: ButtonUp(VK_MBUTTON); break;
    case WM_RBUTTONUP: ButtonUp(VK_RBUTTON); break;
    default: break;
  }
}

void InputManager::ButtonDown(int virtualKey, std::uint32_t doubleClickMessage, const WindowEvent& event) {
  KeyState& button = Key(virtualKey);
  if (button.state == KEY_HELD) return;
  if (button.doubleClickTimer > 0.0f) {
    // The timer keeps running, so a third quick press is a double click too.
    button.state = KEY_DOUBLE_CLICKED;
    // Sent from here, so it reaches its subscribers before the lower-priority subscribers of
    // the button-down channel see this press.
    EventManager::Instance().OnWindowMessage(doubleClickMessage, event);
  } else {
    button.state = KEY_PRESSED;
    // Opens the window for a second press; Update runs it down by each frame's time.
    button.doubleClickTimer = DOUBLE_CLICK_TIME;
  }
}

void InputManager::ButtonUp(int virtualKey) {
  KeyState& button = Key(virtualKey);
  if (button.state != KEY_UP) button.state = KEY_RELEASED;
}

void InputManager::OnMouseMove(WindowEvent event) {
  // Only the first move of a frame is taken; later ones are dropped until Update clears the flag.
  if (movedThisFrame) return;
  const EventManager& events = EventManager::Instance();
  const auto lParam = static_cast<std::uint32_t>(event.lParam);
  // The pixel coordinates sit in lParam's low and high words and are scaled by the viewport size
  // through NormalisedX and NormalisedY.
  TakePosition(NormalisedX(LowWord(lParam), events.ViewportWidth()),
               NormalisedY(HighWord(lParam), events.ViewportHeight()));
}

void InputManager::OnMouseMoveEvent(WindowEvent event) {
  if (movedThisFrame) return;
  TakePosition(event.x, event.y);
}

void InputManager::TakePosition(double x, double y) {
  const auto newX = static_cast<float>(x);
  const auto newY = static_cast<float>(y);
  mouseDeltaX = ClampUnit(static_cast<double>(newX) - mouseX);
  mouseDeltaY = ClampUnit(static_cast<double>(newY) - mouseY);
  mouseX = newX;
  mouseY = newY;
  movedThisFrame = true;
}

bool InputManager::IsButtonDown(int button) {
  if (button == 0) return IsButtonDown(1) || IsButtonDown(2) || IsButtonDown(3);
  return IsKeyDown(ButtonKey(button));
}

bool InputManager::IsButtonPressed(int button) {
  if (button == 0) return IsButtonPressed(1) || IsButtonPressed(2) || IsButtonPressed(3);
  // Only KEY_PRESSED counts, so a press that ButtonDown turned into KEY_DOUBLE_CLICKED is not
  // reported.
  return Key(ButtonKey(button)).state == KEY_PRESSED;
}

int InputManager::GetHeldMouseButton() {
  // Numbers the buttons 0, 1, 2 for left, right, middle, unlike the 1, 2, 3 of IsButtonDown; left
  // wins when several are down.
  if (IsKeyDown(VK_LBUTTON)) return 0;
  if (IsKeyDown(VK_RBUTTON)) return 1;
  if (IsKeyDown(VK_MBUTTON)) return 2;
  return -1;
}

void InputManager::ResetKeys() {
  // Entries are reset to a default KeyState, not erased, so the map still only grows.
  for (auto& [code, key] : keys) key = KeyState{};
}

}  // namespace EngineManagers
