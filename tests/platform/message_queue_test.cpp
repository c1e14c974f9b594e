/*
 * Tests MessageQueue by pushing hand-built SDL events into SDL's own queue and draining them
 * through Peek, checking the Windows-style message, wParam and lParam each one becomes. The
 * fixture brings up video on the dummy driver once per suite and empties the queue before each
 * test. Its helpers build key, button, motion and window events. The tests cover key data bits,
 * the generic shift and ctrl codes, system keys, polled key state, mouse positions and button
 * masks, merged moves, wheel steps, window messages, redraw requests and a real hidden window.
 */
#include "platform/message_queue.h"

#include "platform/virtual_keys.h"
#include "platform/window_redraw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace message_queue_test {

// Real SDL events, pushed into SDL's own queue, come out as messages.
class MessageQueueTest : public testing::Test {
 protected:
  // The suite needs no display. Video may already be up for another suite of the program (on
  // the X server): the suite then uses that, and leaves it up as it found it.
  static void SetUpTestSuite() {
    // The variable must be set before SDL_InitSubSystem reads it, and the optional keeps it alive
    // until teardown resets it.
    videoDriver.emplace("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Later suites choose their driver as the game does.
    videoDriver.reset();
  }

  // Draining through Peek first, then Clear, keeps any event or message left by an earlier test
  // out of this test's TakeAll.
  void SetUp() override {
    Message ignored;
    while (queue.Peek(ignored)) {
    }
    queue.Clear();
  }

  // SDL_PushEvent returns 1 when queued, 0 when a filter drops it and a negative value on error.
  // An ASSERT inside a helper only leaves the helper, so the test itself runs on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // The repeat flag is what sets bit 30 (0x40000000) of the expected key data below.
  static void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    Push(event);
  }
  // Clicks defaults to 1; a test passes 2 to show that SDL's own count adds no double-click
  // message.
  static void PushButton(Uint8 button, bool down, int x, int y, Uint8 clicks = 1) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }
  static void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
  }
  static void PushWindow(Uint8 windowEvent, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
  }

  // Peek returns false once the queue is empty, so the loop ends with every message in the order
  // it was made.
  std::vector<Message> TakeAll() {
    std::vector<Message> messages;
    Message message;
    while (queue.Peek(message)) messages.push_back(message);
    return messages;
  }

  // The queue is process-wide, so it keeps its state between tests; this is why SetUp drains it.
  MessageQueue& queue = MessageQueue::Instance();
  static inline std::optional<ScopedEnvironment> videoDriver;
};

struct Expected {
  std::uint32_t message;
  std::uint32_t wParam;
  std::uint32_t lParam;
};

void ExpectMessages(const std::vector<Message>& messages, const std::vector<Expected>& expected) {
  ASSERT_EQ(messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i].message, expected[i].message);
    EXPECT_EQ(messages[i].wParam, expected[i].wParam);
    // The cast lets packed values such as 0xC01E0001 compare as plain 32-bit numbers, whatever the
    // width or sign of lParam.
    EXPECT_EQ(static_cast<std::uint32_t>(messages[i].lParam), expected[i].lParam);
  }
}

TEST_F(MessageQueueTest, KeysCarryVirtualKeyAndKeyData) {
  PushKey(SDL_SCANCODE_A, true);
  PushKey(SDL_SCANCODE_A, true, true);
  PushKey(SDL_SCANCODE_A, false);
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_KP_5, true);
  // Key data is the repeat count 1 in the low word and the scan code in bits 16 to 23 (0x1E for
  // A). A repeat adds 0x40000000 and a release adds 0xC0000000. Up is an extended key and adds
  // 0x01000000, which keypad 5 does not.
  ExpectMessages(TakeAll(), {
                                {WM_KEYDOWN, 'A', 0x001E0001u},
                                {WM_KEYDOWN, 'A', 0x401E0001u},
                                {WM_KEYUP, 'A', 0xC01E0001u},
                                {WM_KEYDOWN, VK_UP, 0x01480001u},
                                {WM_KEYDOWN, VK_NUMPAD0 + 5, 0x004C0001u},
                            });
}

TEST_F(MessageQueueTest, BothShiftsAndBothCtrlsSendTheGenericCodes) {
  PushKey(SDL_SCANCODE_LSHIFT, true);
  PushKey(SDL_SCANCODE_RSHIFT, true);
  PushKey(SDL_SCANCODE_LSHIFT, false);
  PushKey(SDL_SCANCODE_RCTRL, true);
  PushKey(SDL_SCANCODE_LCTRL, true);
  // Left and right shift differ only in their scan codes, 0x2A and 0x36. Right ctrl also carries
  // the extended bit 0x01000000.
  ExpectMessages(TakeAll(), {
                                {WM_KEYDOWN, VK_SHIFT, 0x002A0001u},
                                {WM_KEYDOWN, VK_SHIFT, 0x00360001u},
                                {WM_KEYUP, VK_SHIFT, 0xC02A0001u},
                                {WM_KEYDOWN, VK_CONTROL, 0x011D0001u},
                                {WM_KEYDOWN, VK_CONTROL, 0x001D0001u},
                            });
}

TEST_F(MessageQueueTest, AltAndF10AreSystemKeys) {
  PushKey(SDL_SCANCODE_F10, true);
  PushKey(SDL_SCANCODE_F10, false);
  PushKey(SDL_SCANCODE_LALT, true);
  PushKey(SDL_SCANCODE_F4, true);
  PushKey(SDL_SCANCODE_LALT, false);
  // While Alt is down, bit 29 (0x20000000) marks Alt's own press and F4's. F10 alone is a system
  // key without it, and Alt's release carries only the release bits.
  ExpectMessages(TakeAll(), {
                                {WM_SYSKEYDOWN, VK_F10, 0x00440001u},
                                {WM_SYSKEYUP, VK_F10, 0xC0440001u},
                                {WM_SYSKEYDOWN, VK_MENU, 0x20380001u},
                                {WM_SYSKEYDOWN, VK_F1 + 3, 0x203E0001u},
                                {WM_SYSKEYUP, VK_MENU, 0xC0380001u},
                            });
}

TEST_F(MessageQueueTest, PolledKeysReportDownAndPressedSinceTheLastPoll) {
  PushKey(SDL_SCANCODE_LSHIFT, true);
  PushKey(SDL_SCANCODE_TAB, true);
  PushKey(SDL_SCANCODE_TAB, false);
  TakeAll();
  // The high bit 0x8000 means the key is down and the low bit 1 means it was pressed since the
  // last poll. A second poll clears that low bit.
  EXPECT_EQ(static_cast<std::uint16_t>(queue.AsyncKeyState(VK_LSHIFT)), 0x8001u);
  EXPECT_EQ(static_cast<std::uint16_t>(queue.AsyncKeyState(VK_LSHIFT)), 0x8000u);
  // VK_SHIFT is polled for the first time here, so it still reports its own pressed bit.
  EXPECT_EQ(static_cast<std::uint16_t>(queue.AsyncKeyState(VK_SHIFT)), 0x8001u);
  EXPECT_EQ(queue.AsyncKeyState(VK_RSHIFT), 0);
  // A tap between two polls is still seen.
  EXPECT_EQ(queue.AsyncKeyState(VK_TAB), 1);
  EXPECT_EQ(queue.AsyncKeyState(VK_TAB), 0);
  PushKey(SDL_SCANCODE_LSHIFT, false);
  TakeAll();
  // After the release this is 0, because the earlier poll already consumed the pressed bit.
  EXPECT_EQ(queue.AsyncKeyState(VK_LSHIFT), 0);
}

TEST_F(MessageQueueTest, MouseMessagesCarryPixelPositionAndButtons) {
  PushMotion(10, 20);
  PushButton(SDL_BUTTON_LEFT, true, 10, 20);
  // SDL's own double click count makes no double-click message.
  PushButton(SDL_BUTTON_LEFT, false, 11, 20, 2);
  PushButton(SDL_BUTTON_LEFT, true, 11, 20, 2);
  PushButton(SDL_BUTTON_RIGHT, true, 300, 200);
  PushButton(SDL_BUTTON_MIDDLE, true, 1, 2);
  PushButton(SDL_BUTTON_MIDDLE, false, 1, 2);
  PushButton(SDL_BUTTON_X1, true, 1, 2);
  // wParam is the mask of buttons held after the event, so the left release carries 0. lParam is
  // (y << 16) | x. X1 makes no message: eight events give seven messages.
  ExpectMessages(TakeAll(), {
                                {WM_MOUSEMOVE, 0, (20u << 16) | 10u},
                                {WM_LBUTTONDOWN, MK_LBUTTON, (20u << 16) | 10u},
                                {WM_LBUTTONUP, 0, (20u << 16) | 11u},
                                {WM_LBUTTONDOWN, MK_LBUTTON, (20u << 16) | 11u},
                                {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, (200u << 16) | 300u},
                                {WM_MBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, (2u << 16) | 1u},
                                {WM_MBUTTONUP, MK_LBUTTON | MK_RBUTTON, (2u << 16) | 1u},
                            });
}

TEST_F(MessageQueueTest, QueuedMouseMovesMergeIntoTheNewest) {
  PushMotion(1, 1);
  PushMotion(2, 2);
  PushMotion(3, 4);
  PushKey(SDL_SCANCODE_B, true);
  PushMotion(5, 6);
  // Consecutive moves collapse into the last one. The key press ends the run, so the move after it
  // stays separate.
  ExpectMessages(TakeAll(), {
                                {WM_MOUSEMOVE, 0, (4u << 16) | 3u},
                                {WM_KEYDOWN, 'B', 0x00300001u},
                                {WM_MOUSEMOVE, 0, (6u << 16) | 5u},
                            });
}

TEST_F(MessageQueueTest, WheelDeltaIsInStepsOf120InTheHighWord) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // Each wheel step is 120, so y = -2 gives -240 in wParam's high word. With the normal direction
  // nothing is flipped.
  event.wheel.y = -2;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(event);
  event.wheel.y = 1;
  Push(event);
  const std::vector<Message> messages = TakeAll();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
  EXPECT_EQ(SignedHighWord(messages[0].wParam), -240);
  EXPECT_EQ(SignedHighWord(messages[1].wParam), 120);
}

TEST_F(MessageQueueTest, WindowCloseSizeAndMove) {
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
  PushWindow(SDL_WINDOWEVENT_MOVED, 100, 50);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_ENTER);
  // A size change gives SIZE_RESTORED with (height << 16) | width, a minimise gives SIZE_MINIMIZED
  // with lParam 0, and the pointer entering makes no message, so five events give four messages.
  ExpectMessages(TakeAll(), {
                                {WM_CLOSE, 0, 0},
                                {WM_SIZE, SIZE_RESTORED, (600u << 16) | 800u},
                                {WM_MOVE, 0, (50u << 16) | 100u},
                                {WM_SIZE, SIZE_MINIMIZED, 0},
                            });
}

TEST_F(MessageQueueTest, TheWindowSystemAsksForThePictureAgain) {
  struct Case {
    const char* what;
    Uint8 event;
    bool redraw;
  };
  const Case cases[] = {
      {"exposed", SDL_WINDOWEVENT_EXPOSED, true},          {"shown", SDL_WINDOWEVENT_SHOWN, true},
      {"restored", SDL_WINDOWEVENT_RESTORED, true},        {"maximised", SDL_WINDOWEVENT_MAXIMIZED, true},
      {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, true}, {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"resized", SDL_WINDOWEVENT_SIZE_CHANGED, true},     {"moved", SDL_WINDOWEVENT_MOVED, false},
      {"pointer entered", SDL_WINDOWEVENT_ENTER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The redraw counter is program-wide and never reset, so each case compares the difference
    // against the count taken before it.
    const unsigned before = Platform::WindowRedrawRequests();
    PushWindow(c.event, 800, 600);
    TakeAll();
    EXPECT_EQ(Platform::WindowRedrawRequests(), before + (c.redraw ? 1u : 0u));
  }
}

TEST_F(MessageQueueTest, EventsOfARealWindowComeThrough) {
  // The window is hidden and the driver is the dummy one. The first TakeAll drops the messages
  // from its creation, so only those from the resize are searched.
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  TakeAll();
  SDL_SetWindowSize(window, 640, 480);
  bool sized = false;
  // Resizing may bring other messages too, so the test only requires that one WM_SIZE carries 640
  // by 480.
  for (const Message& message : TakeAll()) {
    if (message.message == WM_SIZE && message.lParam == MakeLParam(640, 480)) sized = true;
  }
  EXPECT_TRUE(sized);
  SDL_DestroyWindow(window);
}

}  // namespace message_queue_test
