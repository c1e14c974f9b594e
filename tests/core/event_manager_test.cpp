/*
 * Tests for EventManager, the singleton that turns window messages into WindowEvents and emits
 * each one on the Signal channel that ChannelOf picks for it. Probe subscribers and the Record
 * callback log which subscriber ran and what it received, in order. The fixture shuts the manager
 * down before and after each test, so every test starts with no slots connected, an 800 x 600
 * viewport and no client origin source. The tests cover channel numbering, priority order, mouse
 * scaling, the size, move and wheel payloads, and subscribers that emit, connect, disconnect or
 * shut the manager down while a channel is emitting.
 */
#include "core/event_manager.h"

#include "core/input_manager.h"
#include "platform/messages.h"
#include "tests/core/collected_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace event_manager_test {

using namespace EngineManagers;

// Every Probe shares one calls list, so the order across subscribers shows, and each one keeps the
// events it received.
struct Probe {
  Probe(std::vector<std::string>* callList, std::string probeName) : calls(callList), name(std::move(probeName)) {}
  std::vector<std::string>* calls;
  std::string name;
  std::vector<WindowEvent> events;
};

// The callback form that Connect takes: object is the pointer given at Connect and must point to a
// Probe.
void Record(void* object, WindowEvent event) {
  auto* probe = static_cast<Probe*>(object);
  probe->calls->push_back(probe->name);
  probe->events.push_back(event);
}

class EventManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Shutting down first drops any slot an earlier test left connected, since ShutDown frees
    // every slot.
    events.ShutDown();
    events.SetViewportSize(800, 600);
    // A null source clears any origin an earlier test set; the move test sets its own.
    events.SetClientOriginSource(nullptr);
    InputManager::Instance().keyNames = {};
  }
  void TearDown() override { events.ShutDown(); }

  EventManager& events = EventManager::Instance();
  std::vector<std::string> calls;
};

// Only wParam and lParam are set here; OnWindowMessage fills in the message, as the priority test
// checks.
WindowEvent MessageEvent(std::uint32_t wParam, std::int32_t lParam) {
  WindowEvent event;
  event.wParam = wParam;
  event.lParam = lParam;
  return event;
}

// The 17 listed messages get channels 0 to 16, and every other message, unlisted ones included,
// gets 17.
TEST_F(EventManagerTest, EveryChanneledMessageHasItsOwnChannel) {
  struct Case {
    std::uint32_t message;
    int channel;
  };
  const Case cases[] = {
      {WM_CLOSE, 0},          {WM_DESTROY, 1},        {WM_SIZE, 2},           {WM_MOVE, 3},
      {WM_KEYDOWN, 4},        {WM_KEYUP, 5},          {WM_MOUSEMOVE, 6},      {WM_MOUSEWHEEL, 7},
      {WM_LBUTTONDBLCLK, 8},  {WM_LBUTTONDOWN, 9},    {WM_LBUTTONUP, 10},     {WM_MBUTTONDBLCLK, 11},
      {WM_MBUTTONDOWN, 12},   {WM_MBUTTONUP, 13},     {WM_RBUTTONDBLCLK, 14}, {WM_RBUTTONDOWN, 15},
      {WM_RBUTTONUP, 16},     {WM_SYSKEYDOWN, 17},    {WM_QUIT, 17},          {0, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(EventManager::ChannelOf(c.message), c.channel);
  }
}

// Higher priority runs first, and of b and d, both at 10, d was connected later and so runs first:
// d10, b10, c5, a0.
TEST_F(EventManagerTest, SubscribersRunByPriorityNewestFirstAmongEquals) {
  Probe a{&calls, "a0"}, b{&calls, "b10"}, c{&calls, "c5"}, d{&calls, "d10"};
  Signal<WindowEvent>& channel = events.channels[CHANNEL_KEY_UP];
  channel.Connect(0.0f, &a, Record);
  channel.Connect(10.0f, &b, Record);
  channel.Connect(5.0f, &c, Record);
  channel.Connect(10.0f, &d, Record);
  events.OnWindowMessage(WM_KEYUP, MessageEvent('A', 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"d10", "b10", "c5", "a0"}));
  EXPECT_EQ(a.events.at(0).message, WM_KEYUP);
  EXPECT_EQ(a.events.at(0).wParam, static_cast<std::uint32_t>('A'));
}

TEST_F(EventManagerTest, MousePositionsAreScaledOverTheViewport) {
  struct Case {
    int px, py;
    double x, y;
  };
  // With the 800 x 600 viewport, x = px / 400 - 1 and y = 1 - py / 300. For example (400, 300)
  // gives (0, 0), and (1000, 0) gives (1.5, 1), so points outside the viewport are not clamped.
  const Case cases[] = {{0, 0, -1.0, 1.0}, {400, 300, 0.0, 0.0}, {800, 600, 1.0, -1.0}, {1000, 0, 1.5, 1.0}};
  const std::uint32_t messages[] = {WM_MOUSEMOVE,  WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                    WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP};
  for (std::uint32_t message : messages) {
    Probe probe{&calls, "probe"};
    Signal<WindowEvent>& channel = events.channels[EventManager::ChannelOf(message)];
    channel.Connect(0.0f, &probe, Record);
    for (const Case& c : cases) {
      SCOPED_TRACE(message);
      SCOPED_TRACE(c.px);
      events.OnWindowMessage(message, MessageEvent(0, MakeLParam(c.px, c.py)));
      EXPECT_DOUBLE_EQ(probe.events.back().x, c.x);
      EXPECT_DOUBLE_EQ(probe.events.back().y, c.y);
    }
    // The probe is destroyed at the end of each pass, so it is disconnected before its channel
    // could call it again.
    channel.Disconnect(&probe, Record);
  }
}

TEST_F(EventManagerTest, SizeMoveAndWheelCarryTheirNumbers) {
  Probe size{&calls, "size"}, move{&calls, "move"}, wheel{&calls, "wheel"};
  events.channels[CHANNEL_SIZE].Connect(0.0f, &size, Record);
  events.channels[CHANNEL_MOVE].Connect(0.0f, &move, Record);
  events.channels[CHANNEL_WHEEL].Connect(0.0f, &wheel, Record);
  // The window's client origin is (100, 50). The move event carries the new position less this
  // origin: 90 - 100 = -10 and 70 - 50 = 20.
  events.SetClientOriginSource([] { return L_Math::IVector2D{100, 50}; });

  // Size reports the client width and height unscaled, 800 and 600.
  events.OnWindowMessage(WM_SIZE, MessageEvent(SIZE_RESTORED, MakeLParam(800, 600)));
  events.OnWindowMessage(WM_MOVE, MessageEvent(0, MakeLParam(90, 70)));
  // The wheel amount sits in the high word of wParam: -2 * 120 = -240.
  events.OnWindowMessage(WM_MOUSEWHEEL, MessageEvent(static_cast<std::uint32_t>(MakeLParam(0, -2 * WHEEL_DELTA)), 0));

  EXPECT_EQ(size.events.at(0).x, 800.0);
  EXPECT_EQ(size.events.at(0).y, 600.0);
  EXPECT_EQ(move.events.at(0).x, -10.0);
  EXPECT_EQ(move.events.at(0).y, 20.0);
  EXPECT_EQ(wheel.events.at(0).wheelDelta, -240);
}

TEST_F(EventManagerTest, KeyDownPrintsTheCombinationEvenWithoutSubscribers) {
  // Starts capturing printed lines. The lParam below carries a repeat count of 1 and the scan code
  // in bits 16 to 23.
  CollectLines();
  // The scan code of A.
  events.OnWindowMessage(WM_KEYDOWN, MessageEvent('A', 1 | (0x1E << 16)));
  EXPECT_EQ(CollectedLines(), "A\n");
}

TEST_F(EventManagerTest, CloseAndDestroyReachNoSubscriberOfOtherChannels) {
  Probe probe{&calls, "probe"};
  // The probe goes on every channel from CHANNEL_SIZE up. Close and destroy use channels 0 and 1,
  // below that range, and WM_SYSKEYDOWN maps to 17, so none of the three messages may reach the
  // probe.
  for (int channel = CHANNEL_SIZE; channel < CHANNEL_COUNT; ++channel) {
    events.channels[channel].Connect(0.0f, &probe, Record);
  }
  events.OnWindowMessage(WM_CLOSE, WindowEvent{});
  events.OnWindowMessage(WM_DESTROY, WindowEvent{});
  events.OnWindowMessage(WM_SYSKEYDOWN, WindowEvent{});
  EXPECT_TRUE(calls.empty());
}

// A subscriber that, while its channel is emitting, emits on it again, connects a newcomer
// behind itself and disconnects a later subscriber.
struct Meddler {
  // The shared call log, the same one the probes write to.
  std::vector<std::string>* calls;
  // The probe the meddler disconnects on its first call.
  Probe* victim;
  // The probe the meddler connects at priority 1, between victim (5) and last (0).
  Probe* newcomer;
  // Counts calls, so that only the first one re-enters; the inner call only logs, which ends the
  // recursion.
  int depth = 0;
};

void Meddle(void* object, WindowEvent event) {
  auto* meddler = static_cast<Meddler*>(object);
  meddler->calls->push_back("meddler");
  EventManager& events = EventManager::Instance();
  if (meddler->depth++ == 0) {
    events.channels[CHANNEL_KEY_UP].Disconnect(meddler->victim, Record);
    events.channels[CHANNEL_KEY_UP].Connect(1.0f, meddler->newcomer, Record);
    events.OnWindowMessage(WM_KEYUP, event);
  }
}

TEST_F(EventManagerTest, SubscribersMayEmitConnectAndDisconnectDuringEmission) {
  Probe victim{&calls, "victim"}, newcomer{&calls, "newcomer"}, last{&calls, "last"};
  Meddler meddler{&calls, &victim, &newcomer};
  Signal<WindowEvent>& channel = events.channels[CHANNEL_KEY_UP];
  channel.Connect(0.0f, &last, Record);
  channel.Connect(5.0f, &victim, Record);
  channel.Connect(10.0f, &meddler, Meddle);

  // The order is meddler (10), victim (5), last (0). The outer call reaches the meddler, which
  // removes the victim, adds the newcomer and emits again. The inner emission runs meddler,
  // newcomer and last. The outer emission then resumes after the meddler and skips the removed
  // victim.
  events.OnWindowMessage(WM_KEYUP, MessageEvent('B', 0));
  // Inner emission: meddler, newcomer, last; then the outer one goes on behind the meddler.
  EXPECT_EQ(calls, (std::vector<std::string>{"meddler", "meddler", "newcomer", "last", "newcomer", "last"}));
  // Three slots remain: meddler, newcomer and last.
  EXPECT_EQ(channel.SlotCount(), 3u);
}

// Logs and then shuts the whole manager down from inside an emission.
void ShutDownEvents(void* object, WindowEvent) {
  static_cast<Probe*>(object)->calls->push_back("shutdown");
  EventManager::Instance().ShutDown();
}

TEST_F(EventManagerTest, ShutDownDuringEmissionSkipsTheRestAndFreesEverySlot) {
  Probe closer{&calls, "closer"}, later{&calls, "later"};
  Signal<WindowEvent>& channel = events.channels[CHANNEL_KEY_UP];
  channel.Connect(0.0f, &later, Record);
  channel.Connect(10.0f, &closer, ShutDownEvents);
  // The closer (10) runs before later (0); after ShutDown, later never runs and the channel holds
  // no slots.
  events.OnWindowMessage(WM_KEYUP, MessageEvent('C', 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"shutdown"}));
  EXPECT_EQ(channel.SlotCount(), 0u);
}

}  // namespace event_manager_test
