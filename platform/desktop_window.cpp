#include "platform/desktop_window.h"

#include <SDL.h>

namespace Platform {

bool RegisterWindowClass(std::string& error) {
  // Nothing here posts a quit when the window closes: closing destroys the window, which ends
  // the game. Interrupt and terminate signals keep their default action and end the process.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void UnregisterWindowClass() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DisplayUsableSize(int& width, int& height) {
  // A window placed by the window system opens on the first display.
  SDL_Rect usable{};
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
  if (usable.w <= 0 || usable.h <= 0) return false;
  width = usable.w;
  height = usable.h;
  return true;
}

void KeepWindowSystemUntilExit() { SDL_InitSubSystem(SDL_INIT_VIDEO); }

bool DesktopWindow::Create(const std::string& title, int width, int height, Procedure procedure) {
  _destroyed = false;
  _procedure = procedure;
  return _gl.Create(title, width, height);
}

void DesktopWindow::Dispatch(const Message& message) {
  if (IsEnabled() && _procedure != nullptr) _procedure(message);
}

void DesktopWindow::DefaultProcedure(const Message& message) {
  if (message.message == WM_CLOSE) Destroy();
}

void DesktopWindow::Destroy() {
  if (!IsEnabled()) return;
  _destroyed = true;
  if (_procedure != nullptr) _procedure(Message{WM_DESTROY, 0, 0});
  SDL_HideWindow(_gl.Handle());
}

void DesktopWindow::Release() {
  _gl.Destroy();
  _destroyed = false;
  _procedure = nullptr;
}

}  // namespace Platform
