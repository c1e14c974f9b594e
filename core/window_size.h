#pragma once

namespace EngineManagers {

// A window's outer size in pixels.
struct WindowSize {
  int width = 0;
  int height = 0;

  bool operator==(const WindowSize&) const = default;
};

// The size the window opens at on this display: the saved size (already within its range), but
// no larger than the display can show, where the window could not be seen whole; never below the
// smallest size the game's screens fit in, which a display smaller than that gets. Each side is
// fitted on its own. The saved size stays the player's: this is for the one start.
WindowSize FitWindowToDisplay(WindowSize saved, WindowSize display);

}  // namespace EngineManagers
