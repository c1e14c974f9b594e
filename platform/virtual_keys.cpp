/*
 * Maps keys between SDL scancodes, virtual-key codes, scan codes and display names through one
 * fixed table. KeyInfoOf looks a row up by SDL scancode and fills the caller's KeyInfo;
 * KeyNameText goes the other way, from a packed key-data word to the row whose scan code and
 * extended flag both match. Both walk the table from the top and take the first match, so row
 * order decides which row wins if two ever match.
 */
#include "platform/virtual_keys.h"

#include "platform/messages.h"

namespace {

// One key of the table. Left and right Ctrl, Shift and Alt share one virtualKey and differ in
// sidedKey; every other row leaves sidedKey 0.
struct KeyRow {
  // The key as SDL reports it, and the only field KeyInfoOf searches by.
  SDL_Scancode scancode;
  // The code the game's input works with; Num Enter shares VK_RETURN with Enter.
  int virtualKey;
  int sidedKey;
  std::uint8_t scanCode;
  // Tells apart rows that share a scan code, such as Enter and Num Enter, Ctrl and Right Ctrl, or
  // Up and Num 8; KeyNameText needs both to match.
  bool extended;
  // The English text KeyNameText returns; Backslash and the non-US backslash key both show a
  // backslash.
  const char* name;
};

// Marks the rows whose key carries the extended flag, so the table's flag column reads EXT or
// false.
constexpr bool EXT = true;

// Every key the game knows: one row gives its code, scan code and English name.
constexpr KeyRow KEYS[] = {
    {SDL_SCANCODE_A, 'A', 0, 0x1E, false, "A"},
    {SDL_SCANCODE_B, 'B', 0, 0x30, false, "B"},
    {SDL_SCANCODE_C, 'C', 0, 0x2E, false, "C"},
    {SDL_SCANCODE_D, 'D', 0, 0x20, false, "D"},
    {SDL_SCANCODE_E, 'E', 0, 0x12, false, "E"},
    {SDL_SCANCODE_F, 'F', 0, 0x21, false, "F"},
    {SDL_SCANCODE_G, 'G', 0, 0x22, false, "G"},
    {SDL_SCANCODE_H, 'H', 0, 0x23, false, "H"},
    {SDL_SCANCODE_I, 'I', 0, 0x17, false, "I"},
    {SDL_SCANCODE_J, 'J', 0, 0x24, false, "J"},
    {SDL_SCANCODE_K, 'K', 0, 0x25, false, "K"},
    {SDL_SCANCODE_L, 'L', 0, 0x26, false, "L"},
    {SDL_SCANCODE_M, 'M', 0, 0x32, false, "M"},
    {SDL_SCANCODE_N, 'N', 0, 0x31, false, "N"},
    {SDL_SCANCODE_O, 'O', 0, 0x18, false, "O"},
    {SDL_SCANCODE_P, 'P', 0, 0x19, false, "P"},
    {SDL_SCANCODE_Q, 'Q', 0, 0x10, false, "Q"},
    {SDL_SCANCODE_R, 'R', 0, 0x13, false, "R"},
    {SDL_SCANCODE_S, 'S', 0, 0x1F, false, "S"},
    {SDL_SCANCODE_T, 'T', 0, 0x14, false, "T"},
    {SDL_SCANCODE_U, 'U', 0, 0x16, false, "U"},
    {SDL_SCANCODE_V, 'V', 0, 0x2F, false, "V"},
    {SDL_SCANCODE_W, 'W', 0, 0x11, false, "W"},
    {SDL_SCANCODE_X, 'X', 0, 0x2D, false, "X"},
    {SDL_SCANCODE_Y, 'Y', 0, 0x15, false, "Y"},
    {SDL_SCANCODE_Z, 'Z', 0, 0x2C, false, "Z"},
    {SDL_SCANCODE_1, '1', 0, 0x02, false, "1"},
    {SDL_SCANCODE_2, '2', 0, 0x03, false, "2"},
    {SDL_SCANCODE_3, '3', 0, 0x04, false, "3"},
    {SDL_SCANCODE_4, '4', 0, 0x05, false, "4"},
    {SDL_SCANCODE_5, '5', 0, 0x06, false, "5"},
    {SDL_SCANCODE_6, '6', 0, 0x07, false, "6"},
    {SDL_SCANCODE_7, '7', 0, 0x08, false, "7"},
    {SDL_SCANCODE_8, '8', 0, 0x09, false, "8"},
    {SDL_SCANCODE_9, '9', 0, 0x0A, false, "9"},
    {SDL_SCANCODE_0, '0', 0, 0x0B, false, "0"},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0, 0x1C, false, "Enter"},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0, 0x01, false, "Esc"},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0, 0x0E, false, "Backspace"},
    {SDL_SCANCODE_TAB, VK_TAB, 0, 0x0F, false, "Tab"},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0, 0x39, false, "Space"},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0, 0x0C, false, "-"},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0, 0x0D, false, "="},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0, 0x1A, false, "["},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0, 0x1B, false, "]"},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0, 0x2B, false, "\\"},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0, 0x56, false, "\\"},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0, 0x27, false, ";"},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0, 0x28, false, "'"},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0, 0x29, false, "`"},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0, 0x33, false, ","},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0, 0x34, false, "."},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0, 0x35, false, "/"},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0, 0x3A, false, "Caps Lock"},
    {SDL_SCANCODE_F1, VK_F1, 0, 0x3B, false, "F1"},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0, 0x3C, false, "F2"},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0, 0x3D, false, "F3"},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0, 0x3E, false, "F4"},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0, 0x3F, false, "F5"},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0, 0x40, false, "F6"},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0, 0x41, false, "F7"},
    {SDL_SCANCODE_F8, VK_F1 + 7, 0, 0x42, false, "F8"},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0, 0x43, false, "F9"},
    {SDL_SCANCODE_F10, VK_F10, 0, 0x44, false, "F10"},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0, 0x57, false, "F11"},
    {SDL_SCANCODE_F12, VK_F1 + 11, 0, 0x58, false, "F12"},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0, 0x37, EXT, "Prnt Scrn"},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0, 0x46, false, "Scroll Lock"},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0, 0x45, false, "Pause"},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0, 0x52, EXT, "Insert"},
    {SDL_SCANCODE_HOME, VK_HOME, 0, 0x47, EXT, "Home"},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0, 0x49, EXT, "Page Up"},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0, 0x53, EXT, "Delete"},
    {SDL_SCANCODE_END, VK_END, 0, 0x4F, EXT, "End"},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0, 0x51, EXT, "Page Down"},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0, 0x4D, EXT, "Right"},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0, 0x4B, EXT, "Left"},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0, 0x50, EXT, "Down"},
    {SDL_SCANCODE_UP, VK_UP, 0, 0x48, EXT, "Up"},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0, 0x45, EXT, "Num Lock"},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0, 0x35, EXT, "Num /"},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0, 0x37, false, "Num *"},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0, 0x4A, false, "Num -"},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0, 0x4E, false, "Num +"},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0, 0x1C, EXT, "Num Enter"},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0, 0x4F, false, "Num 1"},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0, 0x50, false, "Num 2"},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0, 0x51, false, "Num 3"},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0, 0x4B, false, "Num 4"},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0, 0x4C, false, "Num 5"},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0, 0x4D, false, "Num 6"},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0, 0x47, false, "Num 7"},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0, 0x48, false, "Num 8"},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0, 0x49, false, "Num 9"},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0, 0x52, false, "Num 0"},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0, 0x53, false, "Num Del"},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0, 0x5D, EXT, "Application"},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL, 0x1D, false, "Ctrl"},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT, 0x2A, false, "Shift"},
    {SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, 0x38, false, "Alt"},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0, 0x5B, EXT, "Left Windows"},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, 0x1D, EXT, "Right Ctrl"},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, 0x36, false, "Right Shift"},
    {SDL_SCANCODE_RALT, VK_MENU, VK_RMENU, 0x38, EXT, "Right Alt"},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0, 0x5C, EXT, "Right Windows"},
};

}  // namespace

// Copies the first row with this SDL scancode into info; for a key the table lacks, info is left
// untouched and false is returned, so callers must check the result.
bool KeyInfoOf(SDL_Scancode scancode, KeyInfo& info) {
  for (const KeyRow& row : KEYS) {
    if (row.scancode == scancode) {
      info = KeyInfo{row.virtualKey, row.sidedKey, row.scanCode, row.extended};
      return true;
    }
  }
  return false;
}

// Bits 16 to 23 of keyData give the scan code and the KEY_DATA_EXTENDED bit the extended flag; all
// other bits are ignored. An empty text when no row matches both.
std::string KeyNameText(std::int32_t keyData) {
  const auto data = static_cast<std::uint32_t>(keyData);
  // Example: keyData 0x001C0000 gives scan code 0x1C, named "Num Enter" when KEY_DATA_EXTENDED is
  // also set and "Enter" otherwise.
  const auto scanCode = static_cast<std::uint8_t>((data >> 16) & 0xFFu);
  const bool extended = (data & KEY_DATA_EXTENDED) != 0;
  for (const KeyRow& row : KEYS) {
    if (row.scanCode == scanCode && row.extended == extended) return row.name;
  }
  return "";
}
