#pragma once

// The game's window with the graphics device and the font library started on it, as the game
// starts them. The device's start-up text is not the test's output.

#include <gtest/gtest.h>

#include <string>

#include "core/system_manager.h"
#include "render/font_manager.h"
#include "render/font_wrapper.h"
#include "render/graphics_wrapper.h"
#include "render/renderer_manager.h"
#include "tests/core/collected_lines.h"
#include "tests/core/game_window.h"

class DeviceWindow {
 public:
  DeviceWindow(const char* title, int width, int height) : window(title, width, height) {
    if (!window.ok) {
      error = window.error;
      return;
    }
    // Images another suite's device made are gone with it.
    ComponentManagers::RendererManager::Get().imageCache.clear();
    CollectLines();
    const int started = EngineManagers::GraphicsWrapper_OpenGL::Instance().StartUp(
        EngineManagers::SystemManager::Instance().window.Gl(), 0, 0, width, height);
    CollectedLines();
    if (started != 0) {
      error = "the graphics device did not start (" + std::to_string(started) + ")";
      return;
    }
    deviceStarted = true;
    EngineManagers::FontWrapper::Instance().StartUp();
    ok = true;
  }
  ~DeviceWindow() {
    if (deviceStarted) {
      EngineManagers::FontManager::Instance().ClearFonts();
      EngineManagers::FontWrapper::Instance().ShutDown();
      EngineManagers::GraphicsWrapper_OpenGL::Instance().ShutDown();
    }
    ComponentManagers::RendererManager::Get().imageCache.clear();
  }
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  // See GameWindow::Reset.
  void Reset() const { window.Reset(); }

  bool ok = false;
  std::string error;

 private:
  GameWindow window;
  bool deviceStarted = false;
};
