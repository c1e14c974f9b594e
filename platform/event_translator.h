#pragma once

#include "platform/messages.h"

#include <SDL_events.h>

class KeyTracker;

// Turns SDL events from any SDL window into the messages the engine expects, with the original
// codes and parameter layouts. Records every key and button change in the key tracker.
class EventTranslator {
 public:
  explicit EventTranslator(KeyTracker& keys) : _keys(keys) {}

  // False when the event makes no message (unknown key, other buttons, events the game ignores).
  bool Translate(const SDL_Event& event, Message& message);

 private:
  bool TranslateKey(const SDL_KeyboardEvent& key, Message& message);
  bool TranslateButton(const SDL_MouseButtonEvent& button, Message& message);
  bool TranslateWheel(const SDL_MouseWheelEvent& wheel, Message& message);
  bool TranslateWindow(const SDL_WindowEvent& window, Message& message);
  // MK_* flags of the buttons and modifiers now down.
  std::uint32_t MouseKeyFlags() const;

  KeyTracker& _keys;
};
