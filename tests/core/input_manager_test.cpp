/*
 * Tests drive InputManager the way the game does: each window message goes to EventManager, which
 * hands it to the input manager's subscriptions, and Frame stands in for the end of a frame by
 * calling Update. Key and button states move through pressed, held, released and up across those
 * frame boundaries, with the double-click window counted down in TimeManager frame times. Mouse
 * positions are mapped from the 800 x 600 viewport set in SetUp to the range -1..1. Both managers
 * are singletons, so SetUp clears every field the tests read before StartUp subscribes again.
 */
#include "core/input_manager.h"

#include "core/event_manager.h"
#include "core/time_manager.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "tests/core/collected_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_manager_test {

using namespace EngineManagers;

class InputManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    events.ShutDown();
    // The mouse tests' numbers depend on this size: pixel (0, 0) maps to (-1, 1) and pixel (800,
    // 600) maps to (1, -1).
    events.SetViewportSize(800, 600);
    input.keys.clear();
    input.keyNames = {};
    input.mouseX = input.mouseY = input.mouseDeltaX = input.mouseDeltaY = 0.0f;
    input.movedThisFrame = false;
    MessageQueue::Instance().Clear();
    TimeManager::Instance().frameTime = 0.05;
    input.StartUp();
    CollectLines();
  }
  void TearDown() override {
    // Drains any output collected during the test so the next test's SetUp starts with an empty
    // collection.
    CollectedLines();
    input.ShutDown();
    events.ShutDown();
  }

  // As the window procedure hands a message on.
  void Send(std::uint32_t message, std::uint32_t wParam = 0, std::int32_t lParam = 0) {
    WindowEvent event;
    event.message = message;
    event.wParam = wParam;
    event.lParam = lParam;
    // Mouse moves reach the input manager directly, as well as through the event manager; other
    // messages go only through the event manager.
    if (message == WM_MOUSEMOVE) input.OnMouseMove(event);
    events.OnWindowMessage(message, event);
  }
  // End of a frame.
  void Frame() { input.Update(); }
  int State(int key) { return input.Key(key).state; }

  EventManager& events = EventManager::Instance();
  InputManager& input = InputManager::Instance();
};

// In the Windows key lParam layout, this is a repeat count of 1 with scan code 0x1E in bits 16 to
// 23.
constexpr std::int32_t KEY_DATA_A = 1 | (0x1E << 16);
constexpr std::int32_t REPEAT = static_cast<std::int32_t>(KEY_DATA_WAS_DOWN);
constexpr std::int32_t UP = static_cast<std::int32_t>(KEY_DATA_WAS_DOWN | KEY_DATA_GOING_UP);

TEST_F(InputManagerTest, KeyGoesPressedHeldReleasedUpAndIgnoresRepeats) {
  EXPECT_EQ(State('A'), KEY_UP);
  Send(WM_KEYDOWN, 'A', KEY_DATA_A);
  EXPECT_EQ(State('A'), KEY_PRESSED);
  EXPECT_TRUE(input.IsKeyDown('A'));
  Frame();
  EXPECT_EQ(State('A'), KEY_HELD);
  Send(WM_KEYDOWN, 'A', KEY_DATA_A | REPEAT);
  EXPECT_EQ(State('A'), KEY_HELD);
  Frame();
  EXPECT_EQ(State('A'), KEY_HELD);
  Send(WM_KEYUP, 'A', KEY_DATA_A | UP);
  EXPECT_EQ(State('A'), KEY_RELEASED);
  EXPECT_FALSE(input.IsKeyDown('A'));
  Frame();
  EXPECT_EQ(State('A'), KEY_UP);
}

TEST_F(InputManagerTest, KeyResetWhileHeldStaysUpUntilPressedAgain) {
  Send(WM_KEYDOWN, 'A', KEY_DATA_A);
  Frame();
  input.ResetKeys();
  // Because this message carries the was-down flag, it is only a repeat, and a repeat never brings
  // a reset key back. Only a fresh down without that flag presses the key again.
  Send(WM_KEYDOWN, 'A', KEY_DATA_A | REPEAT);
  Frame();
  EXPECT_EQ(State('A'), KEY_UP);
  Send(WM_KEYUP, 'A', KEY_DATA_A | UP);
  EXPECT_EQ(State('A'), KEY_UP);
  Send(WM_KEYDOWN, 'A', KEY_DATA_A);
  EXPECT_EQ(State('A'), KEY_PRESSED);
}

struct ClickLog {
  std::vector<std::string> calls;
};

void OnDoubleClick(void* object, WindowEvent event) {
  static_cast<ClickLog*>(object)->calls.push_back("double " + std::to_string(event.x));
}
void OnDown(void* object, WindowEvent) { static_cast<ClickLog*>(object)->calls.push_back("down"); }

TEST_F(InputManagerTest, SecondPressWithinTheWindowIsADoubleClickSentBeforeGameSubscribers) {
  // Four frames stay well inside the double-click window.
  TimeManager::Instance().frameTime = 0.03;
  ClickLog log;
  // The double-click channel is connected before the down channel, yet the expected log shows the
  // double click arriving between the two downs of the second press.
  events.channels[CHANNEL_LEFT_DOUBLE_CLICK].Connect(0.0f, &log, OnDoubleClick);
  events.channels[CHANNEL_LEFT_DOWN].Connect(0.0f, &log, OnDown);

  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(400, 300));
  EXPECT_EQ(State(VK_LBUTTON), KEY_PRESSED);
  // The timer starts at 0.2 s. With 0.03 s frames, the two frames before the second press leave it
  // still running.
  EXPECT_FLOAT_EQ(input.Key(VK_LBUTTON).doubleClickTimer, 0.2f);
  Frame();
  EXPECT_EQ(State(VK_LBUTTON), KEY_HELD);
  Send(WM_LBUTTONUP, 0, MakeLParam(400, 300));
  EXPECT_EQ(State(VK_LBUTTON), KEY_RELEASED);
  Frame();
  EXPECT_EQ(State(VK_LBUTTON), KEY_UP);

  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(0, 300));
  EXPECT_EQ(State(VK_LBUTTON), KEY_DOUBLE_CLICKED);
  EXPECT_FALSE(input.IsButtonPressed(0));
  EXPECT_FALSE(input.IsButtonDown(0));
  // Pixel x 0 is sent with the event as -1, already mapped from the viewport.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"down", "double -1.000000", "down"}));
  Frame();
  EXPECT_EQ(State(VK_LBUTTON), KEY_HELD);

  // A third press while the same timer runs is a double click too.
  Send(WM_LBUTTONUP);
  Frame();
  Send(WM_LBUTTONDOWN);
  EXPECT_EQ(State(VK_LBUTTON), KEY_DOUBLE_CLICKED);
  EXPECT_EQ(log.calls.size(), 5u);
}

TEST_F(InputManagerTest, PressAfterTheWindowIsAPlainPress) {
  Send(WM_RBUTTONDOWN);
  Frame();
  Send(WM_RBUTTONUP);
  // Six frames of 0.05 s come to 0.3 s, which is past the 0.2 s window.
  for (int frame = 0; frame < 5; ++frame) Frame();
  Send(WM_RBUTTONDOWN);
  EXPECT_EQ(State(VK_RBUTTON), KEY_PRESSED);
  EXPECT_TRUE(input.IsButtonPressed(2));
}

TEST_F(InputManagerTest, ButtonsAreNumberedLeftRightMiddle) {
  Send(WM_MBUTTONDOWN);
  EXPECT_EQ(State(VK_MBUTTON), KEY_PRESSED);
  EXPECT_TRUE(input.IsButtonDown(3));
  EXPECT_TRUE(input.IsButtonDown(0));
  EXPECT_FALSE(input.IsButtonDown(1));
  // When several buttons are held, left wins over right, and right wins over middle: 2, then 1,
  // then 0.
  EXPECT_EQ(input.GetHeldMouseButton(), 2);
  Send(WM_RBUTTONDOWN);
  EXPECT_EQ(input.GetHeldMouseButton(), 1);
  Send(WM_LBUTTONDOWN);
  EXPECT_EQ(input.GetHeldMouseButton(), 0);
  Send(WM_LBUTTONUP);
  Send(WM_RBUTTONUP);
  Send(WM_MBUTTONUP);
  EXPECT_EQ(input.GetHeldMouseButton(), -1);
}

TEST_F(InputManagerTest, PositionIsTakenOncePerFrameAndItsDeltaIsClamped) {
  Send(WM_MOUSEMOVE, 0, MakeLParam(0, 0));
  EXPECT_FLOAT_EQ(input.mouseX, -1.0f);
  EXPECT_FLOAT_EQ(input.mouseY, 1.0f);
  // The position is taken only once per frame, so this second move leaves mouseX at -1.
  Send(WM_MOUSEMOVE, 0, MakeLParam(400, 300));
  EXPECT_FLOAT_EQ(input.mouseX, -1.0f);
  Frame();
  EXPECT_EQ(input.mouseDeltaX, 0.0f);

  Send(WM_MOUSEMOVE, 0, MakeLParam(800, 600));
  EXPECT_FLOAT_EQ(input.mouseX, 1.0f);
  EXPECT_FLOAT_EQ(input.mouseY, -1.0f);
  // From -1 to 1 is a change of 2, which is clamped to 1. The next move, to pixel (600, 450), maps
  // to (0.5, -0.5) and gives deltas of -0.5 and 0.5.
  EXPECT_FLOAT_EQ(input.mouseDeltaX, 1.0f);
  EXPECT_FLOAT_EQ(input.mouseDeltaY, -1.0f);
  Frame();

  Send(WM_MOUSEMOVE, 0, MakeLParam(600, 450));
  EXPECT_FLOAT_EQ(input.mouseDeltaX, -0.5f);
  EXPECT_FLOAT_EQ(input.mouseDeltaY, 0.5f);
}

TEST_F(InputManagerTest, PolledShiftIsSeparateFromTheMessageShift) {
  KeyTracker& keyboard = MessageQueue::Instance().Keys();
  keyboard.Record(VK_LSHIFT, true);
  keyboard.Record(VK_SHIFT, true);
  Send(WM_KEYDOWN, VK_SHIFT, 1 | (0x2A << 16));
  EXPECT_EQ(State(VK_SHIFT), KEY_PRESSED);
  EXPECT_EQ(State(VK_LSHIFT), KEY_UP);
  Frame();
  EXPECT_EQ(State(VK_SHIFT), KEY_HELD);
  // The polled left shift is read only in Update, so it becomes pressed one frame after the
  // message shift does.
  EXPECT_EQ(State(VK_LSHIFT), KEY_PRESSED);
  Frame();
  EXPECT_EQ(State(VK_LSHIFT), KEY_HELD);

  keyboard.Record(VK_LSHIFT, false);
  Frame();
  EXPECT_EQ(State(VK_LSHIFT), KEY_RELEASED);
  Frame();
  EXPECT_EQ(State(VK_LSHIFT), KEY_UP);
}

TEST_F(InputManagerTest, ShutDownUnsubscribes) {
  input.ShutDown();
  Send(WM_KEYDOWN, 'A', KEY_DATA_A);
  EXPECT_EQ(State('A'), KEY_UP);
}

}  // namespace input_manager_test
