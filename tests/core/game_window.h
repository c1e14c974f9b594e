#pragma once

// The game's window opened for a test as the game opens it: the window class, the window with the
// system manager's window procedure, and (unless the test starts them itself) the event and input
// managers that the procedure feeds.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/system_manager.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"

class GameWindow {
 public:
  GameWindow(const char* title, int width, int height, bool startInput = true)
      : windowWidth(width), windowHeight(height), inputStarted(startInput) {
    using namespace EngineManagers;
    // A reference of our own keeps video up until the process ends, so the GL driver is never
    // unloaded before the leak check.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!Platform::RegisterWindowClass(error)) return;
    classRegistered = true;
    SystemManager& system = SystemManager::Instance();
    if (!system.window.Create(title, width, height, SystemManager::WindowProc)) {
      error = system.window.LastError();
      return;
    }
    if (inputStarted) {
      EventManager::Instance().StartUp();
      InputManager::Instance().StartUp();
    }
    MessageQueue::Instance().Clear();
    ok = true;
  }
  ~GameWindow() {
    using namespace EngineManagers;
    if (inputStarted) {
      InputManager::Instance().ShutDown();
      EventManager::Instance().ShutDown();
    }
    SystemManager::Instance().window.Release();
    // Video stays up (see above), so what the window system reported about this window (the
    // pointer's place when the window gained it) would otherwise reach the next test.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    if (classRegistered) Platform::UnregisterWindowClass();
    MessageQueue::Instance().Clear();
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Each test starts with the window's size as the system's, no message waiting and no key down.
  void Reset() const {
    EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
    ASSERT_TRUE(system.window.IsEnabled());
    system.width = windowWidth;
    system.height = windowHeight;
    MessageQueue::Instance().Clear();
    EngineManagers::InputManager::Instance().ResetKeys();
  }

  bool ok = false;
  std::string error;

 private:
  int windowWidth;
  int windowHeight;
  bool inputStarted;
  bool classRegistered = false;
};
