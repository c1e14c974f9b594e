/*
 * Runs the window's life and the engine's fixed start-up and shut-down order. InitWindow registers
 * the window class, fits the requested size to the display and hands over to StartUpWindow, which
 * creates the window, starts the time, event and input managers, then the upper managers, and only
 * then shows the window. ShutDown goes the other way: upper managers first, then the core
 * managers, then the window and its class. WindowProc is the single entry for window messages,
 * feeding mouse moves to input, a chosen set of messages to events, and every message to the
 * default procedure.
 */
#include "core/system_manager.h"

#include "core/debug_manager.h"
#include "core/diagnostics.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "core/window_size.h"
#include "platform/message_box.h"

#include <SDL.h>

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
      // Besides the six listed messages, every message numbered from WM_MOUSEMOVE to WM_MOUSEWHEEL
      // inclusive is forwarded.
      return message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL;
  }
}

L_Math::IVector2D ClientOrigin() {
  // Reads the window afresh on each call; with no window it gives (0,0).
  const ClientRect client = SystemManager::Instance().GetClientRect();
  return L_Math::IVector2D{client.left, client.top};
}

void Log(const char* text) { Diagnostics::Report(Diagnostics::Severity::DEBUG, "Start-up", text); }

// The line goes out first: the box waits for the user, and without a display it fails at once.
void TellWindowFailure(const char* text, const char* caption) {
  Diagnostics::Failure("Window") << caption << ' ' << text;
  Platform::ShowMessageBox(text, caption);
}

}  // namespace

SystemManager& SystemManager::Instance() {
  static SystemManager manager;
  return manager;
}

int SystemManager::InitWindow(int windowWidth, int windowHeight, int rate) {
  // Stored first because FitToDisplay and StartUpWindow read the size from these members.
  width = windowWidth;
  height = windowHeight;
  frameRate = rate;
  fullScreen = false;
  std::string error;
  if (!Platform::RegisterWindowClass(error)) {
    Diagnostics::Failure("Window") << "Window system: " << error;
    TellWindowFailure("Call to RegisterClassEx failed!", "Darn!");
    return 1;
  }
  // Set only after success, so ShutDown unregisters the class only when it was registered here.
  classRegistered = true;
  FitToDisplay();
  return StartUpWindow() ? 0 : 1;
}

void SystemManager::FitToDisplay() {
  WindowSize display;
  // When the display's usable size is unknown, the requested size is used as is.
  if (!Platform::DisplayUsableSize(display.width, display.height)) return;
  const WindowSize fitted = FitWindowToDisplay(WindowSize{width, height}, display);
  if (fitted == WindowSize{width, height}) return;
  // Not printed: a player whose saved size is for a larger display would get the line at every
  // start on this one, and the window itself shows what was done.
  Diagnostics::Debug("Start-up") << "Window " << width << " x " << height << " fitted to the display's "
                                 << display.width << " x " << display.height << ": " << fitted.width << " x "
                                 << fitted.height << " for this start";
  width = fitted.width;
  height = fitted.height;
}

bool SystemManager::StartUpWindow() {
  // WindowProc is static and reaches the manager through Instance(), since the window takes a
  // plain function.
  if (!window.Create(GAME_TITLE, width, height, WindowProc)) {
    Diagnostics::Failure("Window") << "Window: " << window.LastError();
    TellWindowFailure("Call to CreateWindow failed!", "Shit.");
    return false;
  }
  FitOuterSize();

  TimeManager::Instance().StartUp();
  Log("TimeManager StartUp");
  Log("DebugManager StartUp");
  EventManager::Instance().StartUp();
  // ShutDown clears this source again before it stops the event manager.
  EventManager::Instance().SetClientOriginSource(ClientOrigin);
  Log("EventManager StartUp");
  InputManager::Instance().StartUp();
  Log("InputManager StartUp");

  // A failed upper start-up returns false before the window is shown, with no message box from
  // this function.
  if (upperManagers.startUp != nullptr && !upperManagers.startUp()) return false;
  SDL_ShowWindow(window.Handle());
  return true;
}

void SystemManager::FitOuterSize() {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  // A nonzero answer means the frame could not be read, and the size stays as it is.
  if (SDL_GetWindowBordersSize(window.Handle(), &top, &left, &bottom, &right) != 0) return;
  // Also kept when the frame is as large as the window: 800 wide with borders of 8 and 8 gives a
  // 784 wide drawable, but 16 wide with the same borders is left alone.
  if (top + left + bottom + right == 0 || width <= left + right || height <= top + bottom) return;
  window.Gl().Resize(width - left - right, height - top - bottom);
}

void SystemManager::Update() {
  // Comparing first avoids setting the title every frame.
  if (window.IsEnabled() && title != SDL_GetWindowTitle(window.Handle())) {
    SDL_SetWindowTitle(window.Handle(), title.c_str());
  }
  if (upperManagers.update != nullptr) upperManagers.update();
}

int SystemManager::ShutDown() {
  // The upper managers started after the core ones, so they stop before them.
  if (upperManagers.shutDown != nullptr) upperManagers.shutDown();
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
  // The flag is cleared afterwards, so a second ShutDown does not unregister again.
  if (classRegistered) Platform::UnregisterWindowClass();
  classRegistered = false;
  return 0;
}

void SystemManager::ToggleFullScreen() {
  SDL_Window* handle = window.Handle();
  if (handle == nullptr) return;
  if (!fullScreen) {
    // The flag is read before restoring, which would clear it; restoring first makes the saved
    // rectangle the normal windowed placement.
    wasMaximised = (SDL_GetWindowFlags(handle) & SDL_WINDOW_MAXIMIZED) != 0;
    if (wasMaximised) SDL_RestoreWindow(handle);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(handle, &x, &y);
    SDL_GetWindowSize(handle, &w, &h);
    // Stored as edges: position (100,50) with size 800x600 gives right 900 and bottom 650, and
    // leaving full screen turns it back into 800x600 at (100,50).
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
  // The drawable size is in pixels and can differ from the window size on high-density displays,
  // while the position is in window coordinates.
  SDL_GL_GetDrawableSize(handle, &w, &h);
  return ClientRect{x, y, x + w, y + h};
}

void SystemManager::WindowProc(const Message& message) {
  const WindowEvent event{message.message, message.wParam, message.lParam};
  if (message.message == WM_MOUSEMOVE) InputManager::Instance().OnMouseMove(event);
  if (IsForwarded(message.message)) EventManager::Instance().OnWindowMessage(message.message, event);
  // Every message, forwarded or not, ends in the default procedure.
  Instance().window.DefaultProcedure(message);
}

}  // namespace EngineManagers
