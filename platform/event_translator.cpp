/*
 * Turns each SDL event into one engine message or none. Translate picks a translator by event
 * type, and the key and button translators first record the change in the shared KeyTracker. Flags
 * built afterwards by MouseKeyFlags and the Alt test therefore see the state that includes this
 * event. Window events may also ask for a redraw, whether or not they make a message.
 */
#include "platform/event_translator.h"

#include "platform/key_tracker.h"
#include "platform/virtual_keys.h"
#include "platform/window_redraw.h"

#include <SDL_video.h>

bool EventTranslator::Translate(const SDL_Event& event, Message& message) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(event.key, message);
    case SDL_MOUSEMOTION:
      // The flags come from the tracker as earlier events left it, so a move while the left button
      // is held carries MK_LBUTTON.
      message = Message{WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(event.motion.x, event.motion.y)};
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateButton(event.button, message);
    case SDL_MOUSEWHEEL:
      return TranslateWheel(event.wheel, message);
    case SDL_WINDOWEVENT:
      return TranslateWindow(event.window, message);
    case SDL_QUIT:
      message = Message{WM_QUIT, 0, 0};
      return true;
    default:
      return false;
  }
}

bool EventTranslator::TranslateKey(const SDL_KeyboardEvent& key, Message& message) {
  KeyInfo info;
  if (!KeyInfoOf(key.keysym.scancode, info)) return false;
  const bool down = key.state == SDL_PRESSED;
  const int physicalKey = info.sidedKey != 0 ? info.sidedKey : info.virtualKey;
  // Read before Record, so a press of a key already down, or one SDL marks as a repeat, counts as
  // held.
  const bool wasDown = _keys.IsDown(physicalKey) || key.repeat != 0;

  _keys.Record(physicalKey, down);
  if (info.sidedKey != 0) {
    // The generic code stays down while either side is held; each right code follows its left one.
    const int left = info.sidedKey & ~1;
    // Clearing bit 0 maps either side to the left code: 0xA1 and 0xA0 both give 0xA0, and left + 1
    // is the right.
    _keys.Record(info.virtualKey, _keys.IsDown(left) || _keys.IsDown(left + 1));
  }

  // Read after the generic code is updated: releasing Alt makes altHeld false, yet Alt is still a
  // system key, so it arrives as WM_SYSKEYUP without the Alt bit.
  const bool altHeld = _keys.IsDown(VK_MENU);
  // Alt, F10 and keys pressed with Alt (but not with Ctrl) are system keys.
  const bool systemKey = info.virtualKey == VK_MENU || info.virtualKey == VK_F10 ||
                         (altHeld && !_keys.IsDown(VK_CONTROL));

  // The repeat count is always 1 and the scan code sits in bits 16-23; a release sets bits 30 and
  // 31 whatever the earlier state.
  std::uint32_t data = 1u | (static_cast<std::uint32_t>(info.scanCode) << 16);
  if (info.extended) data |= KEY_DATA_EXTENDED;
  if (altHeld) data |= KEY_DATA_ALT_HELD;
  if (down && wasDown) data |= KEY_DATA_WAS_DOWN;
  if (!down) data |= KEY_DATA_WAS_DOWN | KEY_DATA_GOING_UP;

  std::uint32_t code = down ? WM_KEYDOWN : WM_KEYUP;
  if (systemKey) code = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  message = Message{code, static_cast<std::uint32_t>(info.virtualKey), static_cast<std::int32_t>(data)};
  return true;
}

bool EventTranslator::TranslateButton(const SDL_MouseButtonEvent& button, Message& message) {
  const bool down = button.state == SDL_PRESSED;
  int virtualKey = 0;
  std::uint32_t code = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      virtualKey = VK_LBUTTON;
      code = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      virtualKey = VK_RBUTTON;
      code = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      virtualKey = VK_MBUTTON;
      code = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      return false;
  }
  // Every press is a plain down: the input manager makes double clicks itself.
  _keys.Record(virtualKey, down);
  // The button was recorded just above, so a left press carries MK_LBUTTON and its release no
  // longer does.
  message = Message{code, MouseKeyFlags(), MakeLParam(button.x, button.y)};
  return true;
}

bool EventTranslator::TranslateWheel(const SDL_MouseWheelEvent& wheel, Message& message) {
  // A flipped wheel reports y inverted, so negating restores the physical direction; a purely
  // horizontal scroll gives 0 and no message.
  int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  if (steps == 0) return false;
  // The wheel message carries the cursor in screen coordinates.
  int left = 0, top = 0;
  // With no window for the ID, left and top stay 0 and the position stays window-relative.
  if (SDL_Window* window = SDL_GetWindowFromID(wheel.windowID)) SDL_GetWindowPosition(window, &left, &top);
  // Masked to 16 bits for the high word: one notch down, -120, becomes 0xFF88, which
  // SignedHighWord reads back as -120.
  const std::uint32_t delta = static_cast<std::uint32_t>(steps * WHEEL_DELTA) & 0xFFFFu;
  message = Message{WM_MOUSEWHEEL, (delta << 16) | MouseKeyFlags(), MakeLParam(left + wheel.mouseX, top + wheel.mouseY)};
  return true;
}

bool EventTranslator::TranslateWindow(const SDL_WindowEvent& window, Message& message) {
  switch (window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Only a redraw request; of these events, only SIZE_CHANGED also makes a message in the
      // second switch.
      Platform::RequestWindowRedraw();
      break;
    default:
      break;
  }
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      message = Message{WM_CLOSE, 0, 0};
      return true;
    case SDL_WINDOWEVENT_MOVED:
      message = Message{WM_MOVE, 0, MakeLParam(window.data1, window.data2)};
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      SDL_Window* sdlWindow = SDL_GetWindowFromID(window.windowID);
      // The maximised state is read from the window at translation time; the event does not carry
      // it.
      const bool maximised = sdlWindow != nullptr && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MAXIMIZED) != 0;
      message = Message{WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED, MakeLParam(window.data1, window.data2)};
      return true;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      message = Message{WM_SIZE, SIZE_MINIMIZED, 0};
      return true;
    default:
      return false;
  }
}

std::uint32_t EventTranslator::MouseKeyFlags() const {
  std::uint32_t flags = 0;
  if (_keys.IsDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (_keys.IsDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (_keys.IsDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (_keys.IsDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (_keys.IsDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}
