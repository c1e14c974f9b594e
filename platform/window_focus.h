#pragma once

struct SDL_Window;

namespace Platform {

// Who answers whether the game window is in front: the desktop, or a test that fixes it.
enum class ForegroundAnswer { Desktop, Front, Behind };

// True when the window is the one the desktop has in front (it holds the input focus); false for
// no window.
bool IsForegroundWindow(SDL_Window* window);

// Fixes the answer of IsForegroundWindow for every window until set back to Desktop.
void SetForegroundAnswer(ForegroundAnswer answer);

}  // namespace Platform
