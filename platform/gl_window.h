#pragma once

#include <string>

struct SDL_Window;

namespace Platform {

// One window with an OpenGL 3.2 core context: double buffered, 24 colour bits, 16 depth bits,
// the debug flag in debug builds only (it slows some drivers down). The window owns the context; both go with Destroy.
class GlWindow {
 public:
  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow() { Destroy(); }

  // Creates the window with the given client size, makes its context current and asks for
  // vertical sync. False (and nothing left open) when SDL, the window or the context fails;
  // LastError says why.
  bool Create(const std::string& title, int clientWidth, int clientHeight, bool hidden = false);
  void Destroy();

  bool MakeCurrent();
  void SwapBuffers();
  // On: the swap waits for the display, adaptively (late frames swap at once) where the driver
  // offers that, else every frame. Off: swaps are unpaced, as benchmarks measure them, and so is
  // FramePeriod. False when the driver refuses; the swap then stays as it was, silently.
  bool SetVerticalSync(bool on);
  // Seconds the game should give each frame itself: 0 while the swap waits for the display
  // (the swap interval reads back non-zero) or pacing is off; else one refresh of the window's
  // display, or 1/60 s when the display does not say. A frame that was not swapped had no wait
  // from the display, so it gets the refresh whenever pacing is on.
  double FramePeriod(bool swapped = true) const;
  // On (the default, and with vertical sync asked for): FramePeriod paces where vertical sync is
  // not in effect. Benchmarks and tests that run frames as fast as they can turn it off.
  void SetFramePacing(bool on) { _framePacing = on; }
  // Sets the client size; the caller tells the graphics device about it.
  void Resize(int clientWidth, int clientHeight);
  void ClientSize(int& width, int& height) const;

  bool IsOpen() const { return _window != nullptr; }
  SDL_Window* Handle() const { return _window; }
  const std::string& LastError() const { return _lastError; }

 private:
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _ownsVideo = false;
  bool _framePacing = true;
  std::string _lastError;
};

}  // namespace Platform
