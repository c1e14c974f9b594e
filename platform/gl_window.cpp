/*
 * Creates and owns one SDL window with its OpenGL context, and answers for its size, buffer swaps
 * and frame pacing. Create must succeed before the other calls do anything. Destroy releases the
 * context, then the window, then the video subsystem reference, and may run any number of times.
 */
#include "platform/gl_window.h"

#include <SDL.h>

namespace Platform {

bool GlWindow::Create(const std::string& title, int clientWidth, int clientHeight, bool hidden) {
  // Clearing any earlier window first lets Create be called again on the same object.
  Destroy();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    _lastError = SDL_GetError();
    return false;
  }
  // SDL counts subsystem initialisations, so this reference is the one Destroy gives back.
  _ownsVideo = true;

  // These attributes apply to the next window and context, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#ifdef NDEBUG
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             clientWidth, clientHeight, flags);
  if (_window == nullptr) {
    _lastError = SDL_GetError();
    Destroy();
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (_context == nullptr) {
    _lastError = SDL_GetError();
    Destroy();
    return false;
  }
  if (!MakeCurrent()) return false;
  // Without a frame limiter the game would otherwise draw as fast as it can.
  SetVerticalSync(true);
  return true;
}

void GlWindow::Destroy() {
  if (_context != nullptr) {
    // The context is released from the thread before it is deleted.
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    _context = nullptr;
  }
  if (_window != nullptr) {
    SDL_DestroyWindow(_window);
    _window = nullptr;
  }
  if (_ownsVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _ownsVideo = false;
  }
}

bool GlWindow::MakeCurrent() {
  if (_window == nullptr || SDL_GL_MakeCurrent(_window, _context) != 0) {
    _lastError = SDL_GetError();
    return false;
  }
  return true;
}

void GlWindow::SwapBuffers() {
  if (_window != nullptr) SDL_GL_SwapWindow(_window);
}

bool GlWindow::SetVerticalSync(bool on) {
  if (_context == nullptr) return false;
  _framePacing = on;
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // -1 asks for adaptive sync; where the driver refuses it, plain sync on every frame is tried.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

double GlWindow::FramePeriod(bool swapped) const {
  constexpr double FALLBACK_RATE = 60.0;
  // A non-zero interval read back means the swap already waited for the display.
  if (!_framePacing || _context == nullptr || (swapped && SDL_GL_GetSwapInterval() != 0)) return 0.0;
  SDL_DisplayMode mode;
  // A 144 Hz mode, for example, gives about 6.9 ms per frame.
  if (SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
  const int display = SDL_GetWindowDisplayIndex(_window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return 1.0 / mode.refresh_rate;
  }
  return 1.0 / FALLBACK_RATE;
}

void GlWindow::Resize(int clientWidth, int clientHeight) {
  if (_window != nullptr) SDL_SetWindowSize(_window, clientWidth, clientHeight);
}

void GlWindow::ClientSize(int& width, int& height) const {
  width = 0;
  height = 0;
  // The drawable size is in pixels, which on high-density displays can exceed the size given to
  // Resize.
  if (_window != nullptr) SDL_GL_GetDrawableSize(_window, &width, &height);
}

}  // namespace Platform
