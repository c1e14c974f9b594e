/*
 * Toggles SDL's cursor visibility, skipped while SDL's video subsystem is not initialised.
 */
#include "platform/system_cursor.h"

#include <SDL.h>

namespace Platform {

void ShowSystemCursor(bool shown) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace Platform
