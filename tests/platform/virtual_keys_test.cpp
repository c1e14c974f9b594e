/*
 * Tests that key names follow from the scan code and extended flag in a key data word, that each
 * side's Shift, Ctrl or Alt key reports the generic virtual key with its sided key, and that every
 * scancode KeyInfoOf knows yields a non-empty name.
 */
#include "platform/virtual_keys.h"

#include "platform/messages.h"

#include <gtest/gtest.h>

namespace virtual_keys_test {

// Bit 0 is set, the scan code sits from bit 16 up, and KEY_DATA_EXTENDED is ORed in when extended;
// for example 0x1C, extended, gives 1 | 0x1C0000 | KEY_DATA_EXTENDED.
std::int32_t KeyData(int scanCode, bool extended) {
  return static_cast<std::int32_t>(1u | (static_cast<std::uint32_t>(scanCode) << 16) |
                                   (extended ? KEY_DATA_EXTENDED : 0u));
}

TEST(VirtualKeys, NamesComeFromScanCodeAndExtendedFlag) {
  struct Case {
    int scanCode;
    bool extended;
    const char* name;
  };
  // The same scan code names a different key when extended (0x1C is Enter or Num Enter, 0x49 is
  // Num 9 or Page Up), and 0x7F names nothing.
  const Case cases[] = {
      {0x1D, false, "Ctrl"},  {0x1D, true, "Right Ctrl"}, {0x2A, false, "Shift"},   {0x36, false, "Right Shift"},
      {0x38, false, "Alt"},   {0x1C, false, "Enter"},     {0x1C, true, "Num Enter"}, {0x01, false, "Esc"},
      {0x4C, false, "Num 5"}, {0x49, true, "Page Up"},    {0x49, false, "Num 9"},    {0x39, false, "Space"},
      {0x1E, false, "A"},     {0x0B, false, "0"},         {0x44, false, "F10"},      {0x7F, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyNameText(KeyData(c.scanCode, c.extended)), c.name);
  }
}

TEST(VirtualKeys, BothShiftAndBothCtrlKeysSendTheGenericCode) {
  struct Case {
    SDL_Scancode scancode;
    int virtualKey;
    int sidedKey;
  };
  // Keys without a side expect sidedKey 0.
  const Case cases[] = {
      {SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT},  {SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT},
      {SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL}, {SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL},
      {SDL_SCANCODE_LALT, VK_MENU, VK_LMENU},      {SDL_SCANCODE_A, 'A', 0},
      {SDL_SCANCODE_DELETE, VK_DELETE, 0},         {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scancode);
    KeyInfo info;
    ASSERT_TRUE(KeyInfoOf(c.scancode, info));
    EXPECT_EQ(info.virtualKey, c.virtualKey);
    EXPECT_EQ(info.sidedKey, c.sidedKey);
  }
  KeyInfo unknown;
  // A scancode with no entry makes KeyInfoOf return false.
  EXPECT_FALSE(KeyInfoOf(SDL_SCANCODE_AUDIOPLAY, unknown));
}

TEST(VirtualKeys, EveryKnownKeyHasAName) {
  // Scancodes KeyInfoOf rejects are skipped.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    KeyInfo info;
    if (!KeyInfoOf(static_cast<SDL_Scancode>(scancode), info)) continue;
    SCOPED_TRACE(scancode);
    EXPECT_FALSE(KeyNameText(KeyData(info.scanCode, info.extended)).empty());
  }
}

}  // namespace virtual_keys_test
