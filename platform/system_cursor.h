#pragma once

namespace Platform {

// Shows or hides the desktop's mouse pointer over the game window. Nothing happens before the
// window system is up.
void ShowSystemCursor(bool shown);

}  // namespace Platform
