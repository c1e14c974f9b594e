#pragma once

#include "platform/gl_window.h"
#include "platform/messages.h"

#include <string>

struct SDL_Window;

namespace Platform {

// Brings up the window system for the game window, as registering a window class does. False,
// with the reason in error, when no display can be reached.
bool RegisterWindowClass(std::string& error);
void UnregisterWindowClass();
// What the display a new window opens on can show (its area less the desktop's panels), in
// pixels. False when the window system is not up or does not say.
bool DisplayUsableSize(int& width, int& height);
// Holds a reference of its own on the window system until the process ends, so the graphics
// driver is never unloaded before a leak checker looks at what the driver's data still holds.
void KeepWindowSystemUntilExit();

// The game window as its window procedure sees it: one SDL window with its OpenGL context, whose
// messages go to one procedure. Closing follows the desktop's default handling: the window is
// destroyed for the game at once (its procedure gets WM_DESTROY and it is no longer enabled),
// while the SDL window and its context stay, hidden, until Release, so that the graphics device
// can still free its objects at shut-down.
class DesktopWindow {
 public:
  using Procedure = void (*)(const Message& message);

  // The window with its context, shown, of width x height pixels. False (LastError says why)
  // when the window or its context cannot be made.
  bool Create(const std::string& title, int width, int height, Procedure procedure);
  // Hands a message to the window procedure; a destroyed window takes none.
  void Dispatch(const Message& message);
  // What the window itself does with a message after its procedure: a close destroys it.
  void DefaultProcedure(const Message& message);
  // The procedure gets WM_DESTROY, then the window is hidden and no longer enabled.
  void Destroy();
  // Created and not destroyed.
  bool IsEnabled() const { return _gl.IsOpen() && !_destroyed; }
  // Frees the SDL window and its context, destroyed or not.
  void Release();

  GlWindow& Gl() { return _gl; }
  SDL_Window* Handle() const { return _gl.Handle(); }
  const std::string& LastError() const { return _gl.LastError(); }

 private:
  GlWindow _gl;
  Procedure _procedure = nullptr;
  bool _destroyed = false;
};

}  // namespace Platform
