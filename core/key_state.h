#pragma once

#include <cstdint>

// States of one key or mouse button over the frames.
enum KeyStateValue : std::uint8_t {
  KEY_UP = 0,
  // Went down this frame.
  KEY_PRESSED = 1,
  // A mouse button went down again while its double-click timer ran.
  KEY_DOUBLE_CLICKED = 2,
  KEY_HELD = 3,
  // Went up this frame.
  KEY_RELEASED = 4,
};

struct KeyState {
  // Seconds left in which another press counts as a double click; 0 when not running.
  float doubleClickTimer = 0.0f;
  std::uint8_t state = KEY_UP;

  // Pressed or held; a double-clicked button counts as neither.
  bool IsDown() const { return state == KEY_PRESSED || state == KEY_HELD; }
};
