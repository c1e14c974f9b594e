#pragma once

#include <cstdint>

// One window message as the event channels pass it on, by value.
struct WindowEvent {
  std::uint32_t message = 0;
  // For key messages the virtual-key code and the key data.
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
  // Mouse messages: the position in -1..1 across the viewport, y upward. Size: the new client
  // width and height. Move: the offset of the client origin. Unset for close, destroy and keys.
  double x = 0.0;
  double y = 0.0;
  // Wheel only: 120 per notch, positive away from the user.
  std::int32_t wheelDelta = 0;
};

// A client pixel (from the top left) in -1..1 across a viewport of the given size, y upward.
// Pixels outside the viewport's size come out beyond ±1.
inline double NormalisedX(double pixelX, double viewportWidth) { return (pixelX / viewportWidth - 0.5) * 2.0; }
inline double NormalisedY(double pixelY, double viewportHeight) {
  return ((1.0 - pixelY / viewportHeight) - 0.5) * 2.0;
}
