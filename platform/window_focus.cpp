/*
 * Reports input focus from SDL's window flags unless a test has fixed the answer in one file-wide
 * value.
 */
#include "platform/window_focus.h"

#include <SDL.h>

namespace Platform {

namespace {

ForegroundAnswer fixedAnswer = ForegroundAnswer::Desktop;

}  // namespace

bool IsForegroundWindow(SDL_Window* window) {
  // A fixed answer wins even for a null window.
  if (fixedAnswer != ForegroundAnswer::Desktop) return fixedAnswer == ForegroundAnswer::Front;
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SetForegroundAnswer(ForegroundAnswer answer) { fixedAnswer = answer; }

}  // namespace Platform
