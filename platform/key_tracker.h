#pragma once

#include <array>
#include <cstdint>

// The live up/down state of every virtual key and mouse button, as the events arrive, with a
// "pressed since the last poll" flag per key: what the game polls for its modifier keys.
class KeyTracker {
 public:
  void Record(int virtualKey, bool down);
  bool IsDown(int virtualKey) const;
  // 0x8000 set while the key is down, bit 0 set when it went down since the previous poll of
  // this key; the poll clears bit 0. 0 for codes outside 0..255.
  std::int16_t Poll(int virtualKey);
  void Clear();

 private:
  static constexpr int KEY_COUNT = 256;
  std::array<bool, KEY_COUNT> _down{};
  std::array<bool, KEY_COUNT> _pressedSincePoll{};
};
