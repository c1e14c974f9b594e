/*
 * Keeps two flags per code 0..255. Record sets the pressed flag only on an up-to-down change, so
 * repeats of a held key add nothing.
 */
#include "platform/key_tracker.h"

namespace {
bool InRange(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }
}  // namespace

void KeyTracker::Record(int virtualKey, bool down) {
  if (!InRange(virtualKey)) return;
  if (down && !_down[virtualKey]) _pressedSincePoll[virtualKey] = true;
  _down[virtualKey] = down;
}

bool KeyTracker::IsDown(int virtualKey) const { return InRange(virtualKey) && _down[virtualKey]; }

std::int16_t KeyTracker::Poll(int virtualKey) {
  if (!InRange(virtualKey)) return 0;
  std::uint16_t result = _down[virtualKey] ? 0x8000u : 0u;
  if (_pressedSincePoll[virtualKey]) result |= 1u;
  _pressedSincePoll[virtualKey] = false;
  // A press and release between polls gives 0x0001; a key held throughout gives 0x8000, which
  // reads as negative.
  return static_cast<std::int16_t>(result);
}

void KeyTracker::Clear() {
  _down.fill(false);
  _pressedSincePoll.fill(false);
}
