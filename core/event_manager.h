#pragma once

#include "core/core_manager.h"
#include "core/signal.h"
#include "core/vector2d.h"
#include "core/window_event.h"

#include <cstdint>

namespace EngineManagers {

// The window-event channels, one per message the game cares about.
enum WindowChannel : int {
  CHANNEL_CLOSE = 0,
  CHANNEL_DESTROY,
  CHANNEL_SIZE,
  CHANNEL_MOVE,
  CHANNEL_KEY_DOWN,
  CHANNEL_KEY_UP,
  CHANNEL_MOUSE_MOVE,
  CHANNEL_WHEEL,
  CHANNEL_LEFT_DOUBLE_CLICK,
  CHANNEL_LEFT_DOWN,
  CHANNEL_LEFT_UP,
  CHANNEL_MIDDLE_DOUBLE_CLICK,
  CHANNEL_MIDDLE_DOWN,
  CHANNEL_MIDDLE_UP,
  CHANNEL_RIGHT_DOUBLE_CLICK,
  CHANNEL_RIGHT_DOWN,
  CHANNEL_RIGHT_UP,
  // Also the answer for a message without a channel.
  CHANNEL_COUNT
};

// Completes each window message into a WindowEvent and emits it at once on its channel.
// Subscribers connect to `channels` directly.
class EventManager final : public ICoreManager {
 public:
  static EventManager& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  // Frees every slot of every channel.
  int ShutDown() override;

  // The channel of a message, or CHANNEL_COUNT when it has none.
  static int ChannelOf(std::uint32_t message);
  void OnWindowMessage(std::uint32_t message, WindowEvent event);

  // Written by the graphics device whenever its viewport changes: the size, in pixels, across
  // which mouse positions are scaled to -1..1.
  void SetViewportSize(int width, int height);
  int ViewportWidth() const { return _viewportWidth; }
  int ViewportHeight() const { return _viewportHeight; }
  // Where the window's owner expects the client area on screen, asked at each move message,
  // which gives its offset from there. Unset: the screen origin.
  using ClientOriginFunction = L_Math::IVector2D (*)();
  void SetClientOriginSource(ClientOriginFunction source) { _clientOrigin = source; }

  Signal<WindowEvent> channels[CHANNEL_COUNT];

 private:
  EventManager() = default;

  int _viewportWidth = 1;
  int _viewportHeight = 1;
  ClientOriginFunction _clientOrigin = nullptr;
};

}  // namespace EngineManagers
