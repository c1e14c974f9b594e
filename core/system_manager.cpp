#include "core/system_manager.h"

#include "components/component_system_manager.h"
#include "core/debug_manager.h"
#include "core/editor_manager.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_system_manager.h"
#include "platform/message_box.h"
#include "render/font_manager.h"
#include "render/font_wrapper.h"
#include "render/graphics_wrapper.h"

#include <SDL.h>

#include <iostream>

namespace EngineManagers {

namespace {

// The messages the game's event channels take.
bool IsForwarded(std::uint32_t message) {
  switch (message) {
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_KEYUP:
      return true;
    default:
      return message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL;
  }
}

L_Math::IVector2D ClientOrigin() {
  const ClientRect client = SystemManager::Instance().GetClientRect();
  return L_Math::IVector2D{client.left, client.top};
}

void Log(const char* text) { DebugManager::Instance().Log(text); }

}  // namespace

SystemManager& SystemManager::Instance() {
  static SystemManager manager;
  return manager;
}

int SystemManager::InitWindow(int windowWidth, int windowHeight, int rate) {
  width = windowWidth;
  height = windowHeight;
  frameRate = rate;
  fullScreen = false;
  std::string error;
  if (!Platform::RegisterWindowClass(error)) {
    std::cerr << "Window system: " << error << std::endl;
    Platform::ShowMessageBox("Call to RegisterClassEx failed!", "Darn!");
    return 1;
  }
  classRegistered = true;
  return StartUpWindow() ? 0 : 1;
}

bool SystemManager::StartUpWindow() {
  if (!window.Create(GAME_TITLE, width, height, WindowProc)) {
    std::cerr << "Window: " << window.LastError() << std::endl;
    Platform::ShowMessageBox("Call to CreateWindow failed!", "Shit.");
    return false;
  }
  FitOuterSize();

  TimeManager::Instance().StartUp();
  Log("TimeManager StartUp");
  Log("DebugManager StartUp");
  EventManager::Instance().StartUp();
  EventManager::Instance().SetClientOriginSource(ClientOrigin);
  Log("EventManager StartUp");
  InputManager::Instance().StartUp();
  Log("InputManager StartUp");

  // The pixel format (double-buffered RGBA, 24 colour and 16 depth bits) was requested with the
  // window's context.
  int clientWidth = 0;
  int clientHeight = 0;
  window.Gl().ClientSize(clientWidth, clientHeight);
  if (GraphicsWrapper_OpenGL::Instance().StartUp(window.Gl(), 0, 0, clientWidth, clientHeight) == -1) {
    std::cerr << "Graphics: no usable OpenGL 3.2 context on the window" << std::endl;
    return false;
  }
  Log("GraphicsWrapper StartUp");
  FontWrapper::Instance().StartUp();
  Log("FontWrapper StartUp");
  Log("FontManager StartUp");
  Log("EditorManager StartUp");
  ComponentSystemManager::Instance().StartUp();
  Log("ComponentSystemManager StartUp");
  GameManagers::LevelSystemManager::Instance().StartUp();
  Log("LevelSystem StartUp");
  GameManagers::CutsceneManager::Instance().StartUp();
  Log("CutsceneSystem StartUp");
  SDL_ShowWindow(window.Handle());
  return true;
}

void SystemManager::FitOuterSize() {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window.Handle(), &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == 0 || width <= left + right || height <= top + bottom) return;
  window.Gl().Resize(width - left - right, height - top - bottom);
}

void SystemManager::Update() {
  if (window.IsEnabled() && title != SDL_GetWindowTitle(window.Handle())) {
    SDL_SetWindowTitle(window.Handle(), title.c_str());
  }
  // The renderer's manager updates last and draws the frame.
  ComponentSystemManager::Instance().CallManagersUpdate();
  GameManagers::LevelSystemManager::Instance().Update();
}

int SystemManager::ShutDown() {
  GameManagers::CutsceneManager::Instance().ShutDown();
  Log("CutsceneSystem ShutDown");
  GameManagers::LevelSystemManager::Instance().ShutDown();
  Log("LevelSystem ShutDown");
  ComponentSystemManager::Instance().ShutDown();
  Log("ComponentSystemManager ShutDown");
  Log("EditorManager ShutDown");
  FontManager::Instance().ClearFonts();
  Log("FontManager ShutDown");
  FontWrapper::Instance().ShutDown();
  Log("FontWrapper ShutDown");
  GraphicsWrapper_OpenGL::Instance().ShutDown();
  Log("GraphicsWrapper ShutDown");
  InputManager::Instance().ShutDown();
  Log("InputManager ShutDown");
  ResourceManager::Instance().ShutDown();
  Log("ResourceManager ShutDown");
  EventManager::Instance().SetClientOriginSource(nullptr);
  EventManager::Instance().ShutDown();
  Log("EventManager ShutDown");
  DebugManager::Instance().ShutDown();
  TimeManager::Instance().ShutDown();
  // The window goes with its context, now that nothing draws any more.
  window.Release();
  if (classRegistered) Platform::UnregisterWindowClass();
  classRegistered = false;
  return 0;
}

void SystemManager::ToggleFullScreen() {
  SDL_Window* handle = window.Handle();
  if (handle == nullptr) return;
  if (!fullScreen) {
    wasMaximised = (SDL_GetWindowFlags(handle) & SDL_WINDOW_MAXIMIZED) != 0;
    if (wasMaximised) SDL_RestoreWindow(handle);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(handle, &x, &y);
    SDL_GetWindowSize(handle, &w, &h);
    savedRect = ClientRect{x, y, x + w, y + h};
    SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(handle);
    fullScreen = true;
  } else {
    SDL_SetWindowFullscreen(handle, 0);
    SDL_SetWindowPosition(handle, savedRect.left, savedRect.top);
    SDL_SetWindowSize(handle, savedRect.right - savedRect.left, savedRect.bottom - savedRect.top);
    if (wasMaximised) SDL_MaximizeWindow(handle);
    SDL_ShowWindow(handle);
    fullScreen = false;
  }
}

ClientRect SystemManager::GetClientRect() const {
  SDL_Window* handle = window.Handle();
  if (handle == nullptr) return ClientRect{};
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(handle, &x, &y);
  SDL_GL_GetDrawableSize(handle, &w, &h);
  return ClientRect{x, y, x + w, y + h};
}

void SystemManager::WindowProc(const Message& message) {
  const WindowEvent event{message.message, message.wParam, message.lParam};
  if (message.message == WM_MOUSEMOVE) InputManager::Instance().OnMouseMove(event);
  if (IsForwarded(message.message)) EventManager::Instance().OnWindowMessage(message.message, event);
  Instance().window.DefaultProcedure(message);
}

}  // namespace EngineManagers
