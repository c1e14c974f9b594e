#pragma once

// Input pushed into the game's window as the window system's own events: the events are queued in
// SDL's queue, taken by the message queue and dispatched to the window procedure one message a
// frame, as the main loop does.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

#include "core/input_manager.h"
#include "core/system_manager.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"

namespace WindowInput {

inline Uint32 WindowId() { return SDL_GetWindowID(EngineManagers::SystemManager::Instance().window.Handle()); }

// The pointer at that client pixel (from the top left).
inline SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = WindowId();
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

inline SDL_Event ButtonEvent(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = WindowId();
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = button;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Notches of the wheel: positive away from the user.
inline SDL_Event WheelEvent(int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = WindowId();
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return event;
}

inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = WindowId();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  return event;
}

namespace detail {

inline bool pushing = false;

// Pointer and key events reach the game only when a test pushes them. The X server reports its
// own pointer to a window it comes into, and the test programs share one server: another program
// that moves the real pointer (xdotool) over its window leaves it where every test window stands,
// and a report from there would land among the events a test pushes.
inline int OnlyPushedInput(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return pushing ? 1 : 0;
    default:
      return 1;
  }
}

}  // namespace detail

// Queues the events in order; from the first push on, the window system's own pointer and key
// events are dropped, and pointer moves it queued before are taken out.
inline void Push(std::initializer_list<SDL_Event> events) {
  // Setting a filter also cuts the queued events it refuses: it is set only once.
  SDL_EventFilter filter = nullptr;
  void* data = nullptr;
  if (SDL_GetEventFilter(&filter, &data) == SDL_FALSE || filter != detail::OnlyPushedInput) {
    SDL_SetEventFilter(detail::OnlyPushedInput, nullptr);
  }
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  detail::pushing = true;
  for (SDL_Event event : events) {
    event.common.timestamp = SDL_GetTicks();
    const int pushed = SDL_PushEvent(&event);
    EXPECT_EQ(pushed, 1) << SDL_GetError();
  }
  detail::pushing = false;
}

// Takes every queued message and dispatches it to the window procedure, with one frame of the
// test's main loop after each.
inline void DispatchAll(const std::function<void()>& frame) {
  Message message;
  while (MessageQueue::Instance().Peek(message)) {
    EngineManagers::SystemManager::Instance().DispatchMessage(message);
    frame();
  }
}

// The gestures of a test that drives the window: each pushes its events and runs frames until the
// messages are taken. A frame is the input manager's update unless the test runs more of the game.
class Driver {
 public:
  explicit Driver(std::function<void()> frame = [] { EngineManagers::InputManager::Instance().Update(); })
      : frameStep(std::move(frame)) {}

  void RunFrames() const { DispatchAll(frameStep); }
  void MoveTo(int x, int y) const {
    Push({Motion(x, y)});
    RunFrames();
  }
  void Button(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) const {
    Push({ButtonEvent(x, y, down, button)});
    RunFrames();
  }
  void Key(SDL_Scancode scancode, bool down) const {
    Push({KeyEvent(scancode, down)});
    RunFrames();
  }
  // A press and release of the key.
  void Tap(SDL_Scancode scancode) const {
    Push({KeyEvent(scancode, true), KeyEvent(scancode, false)});
    RunFrames();
  }
  // The pointer moved to the pixel, then a press and release of the button there.
  void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) const {
    Push({Motion(x, y), ButtonEvent(x, y, true, button), ButtonEvent(x, y, false, button)});
    RunFrames();
  }

 private:
  std::function<void()> frameStep;
};

}  // namespace WindowInput
