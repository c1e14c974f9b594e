/*
 * Turns raw window messages into WindowEvents and hands each one to the subscribers of its
 * channel. OnWindowMessage first asks ChannelOf for the channel, and drops any message that has
 * none. It then fills in the fields that belong to that kind of message, using the viewport size
 * and the client-origin source that other parts set beforehand. Last, it emits the event on that
 * channel's Signal. ShutDown empties every channel, so events sent after it reach no one.
 */
#include "core/event_manager.h"

#include "core/diagnostics.h"
#include "core/key_names.h"
#include "platform/messages.h"

namespace EngineManagers {

EventManager& EventManager::Instance() {
  static EventManager manager;
  return manager;
}

int EventManager::ShutDown() {
  // Only the slots go; the channel objects stay in place, so subscribers may connect again later.
  for (Signal<WindowEvent>& channel : channels) channel.DisconnectAll();
  return 0;
}

int EventManager::ChannelOf(std::uint32_t message) {
  switch (message) {
    case WM_CLOSE: return CHANNEL_CLOSE;
    case WM_DESTROY: return CHANNEL_DESTROY;
    case WM_SIZE: return CHANNEL_SIZE;
    case WM_MOVE: return CHANNEL_MOVE;
    case WM_KEYDOWN: return CHANNEL_KEY_DOWN;
    case WM_KEYUP: return CHANNEL_KEY_UP;
    case WM_MOUSEMOVE: return CHANNEL_MOUSE_MOVE;
    case WM_MOUSEWHEEL: return CHANNEL_WHEEL;
    case WM_LBUTTONDBLCLK: return CHANNEL_LEFT_DOUBLE_CLICK;
    case WM_LBUTTONDOWN: return CHANNEL_LEFT_DOWN;
    case WM_LBUTTONUP: return CHANNEL_LEFT_UP;
    case WM_MBUTTONDBLCLK: return CHANNEL_MIDDLE_DOUBLE_CLICK;
    case WM_MBUTTONDOWN: return CHANNEL_MIDDLE_DOWN;
    case WM_MBUTTONUP: return CHANNEL_MIDDLE_UP;
    case WM_RBUTTONDBLCLK: return CHANNEL_RIGHT_DOUBLE_CLICK;
    case WM_RBUTTONDOWN: return CHANNEL_RIGHT_DOWN;
    case WM_RBUTTONUP: return CHANNEL_RIGHT_UP;
    // CHANNEL_COUNT doubles as "no channel", so callers must check for it before indexing
    // channels.
    default: return CHANNEL_COUNT;
  }
}

void EventManager::OnWindowMessage(std::uint32_t message, WindowEvent event) {
  const int channel = ChannelOf(message);
  if (channel == CHANNEL_COUNT) return;
  // The message is stamped on the event here, so a subscriber that serves several channels can
  // tell them apart.
  event.message = message;
  const auto lParam = static_cast<std::uint32_t>(event.lParam);
  switch (message) {
    case WM_MOVE: {
      // The origin is read at each move. With origin (40, 30) and a window at x = 100, y = 80, the
      // event gets (60, 50).
      const L_Math::IVector2D origin = _clientOrigin != nullptr ? _clientOrigin() : L_Math::IVector2D{};
      event.x = static_cast<double>(SignedLowWord(lParam) - origin.x);
      event.y = static_cast<double>(SignedHighWord(lParam) - origin.y);
      break;
    }
    // Size is taken from unsigned words, while move positions use the signed ones.
    case WM_SIZE:
      event.x = static_cast<double>(LowWord(lParam));
      event.y = static_cast<double>(HighWord(lParam));
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // Only these button and move messages are scaled by the viewport size, so a viewport change
      // takes effect from the next message. The double-click messages have channels but fall to
      // the default case, keeping whatever x and y they arrived with.
      event.x = NormalisedX(LowWord(lParam), _viewportWidth);
      event.y = NormalisedY(HighWord(lParam), _viewportHeight);
      break;
    case WM_MOUSEWHEEL:
      // The wheel amount comes from wParam, not lParam, and is signed: one direction is positive,
      // the other negative.
      event.wheelDelta = SignedHighWord(event.wParam);
      break;
    case WM_KEYDOWN:
      // Modifier state is updated before the combination is built, so the logged combination
      // includes the key just pressed.
      OnKeyDownModifiers(event.lParam);
      OnKeyDownCombination(event.lParam);
      Diagnostics::Info("Input") << LastKeyCombination();
      break;
    case WM_KEYUP:
      OnKeyUpModifiers(event.lParam);
      break;
    default:
      break;
  }
  // Emit is skipped when no slot is connected, but the event's fields have already been worked out
  // by this point.
  if (channels[channel].SlotCount() > 0) channels[channel].Emit(event);
}

void EventManager::SetViewportSize(int width, int height) {
  _viewportWidth = width;
  _viewportHeight = height;
}

}  // namespace EngineManagers
