/*
 * Drives the handler manager end to end through the fixture, turning window messages into key,
 * mouse, wheel, tick and object input events. The tests check event order, button codes and
 * normalised coordinates. They also check box hit testing: edges are excluded, rotation is
 * ignored, and view space or world space is chosen per object. Further tests cover priority order,
 * consumption, objects destroyed mid-dispatch, and the manager's subscription to the event
 * channels.
 */
#include "components/event_handler_manager.h"

#include "event_handler_fixture.h"

namespace event_handler_test {

using Kinds_ = std::vector<std::int32_t>;
using Names_ = std::vector<std::string>;

// A repeat count of 1 sits in the low word, as in a Win32 keystroke lParam.
constexpr std::int32_t KEY_DATA_A = 1 | (0x1E << 16);
// The test expects the was-down flag to turn a key-down into a repeat; RELEASE adds the going-up
// flag on top.
constexpr std::int32_t REPEAT = KEY_DATA_A | static_cast<std::int32_t>(KEY_DATA_WAS_DOWN);
constexpr std::int32_t RELEASE = KEY_DATA_A | static_cast<std::int32_t>(KEY_DATA_WAS_DOWN | KEY_DATA_GOING_UP);

// Client pixels of an 800 x 600 viewport: (600, 150) is (0.5, 0.5).
const std::int32_t UPPER_RIGHT = MakeLParam(600, 150);

// Places delta as a 16-bit two's-complement value in the high word, as WM_MOUSEWHEEL carries it.
// For example, -240 becomes 0xFF10 << 16.
std::uint32_t WheelParam(int delta) { return static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << 16; }

TEST_F(EventHandlerTest, KeyGivesPressedThenRepeatedThenReleased) {
  GameObject& object = MakeObject("Keys");
  // One listener takes all three key kinds, so Kinds() records their order.
  for (std::int32_t kind : {INPUT_KEY_PRESSED, INPUT_KEY_REPEATED, INPUT_KEY_RELEASED}) Listen(object, kind, 0, "key");

  Send(WM_KEYDOWN, 'A', KEY_DATA_A);
  Frame();
  Send(WM_KEYDOWN, 'A', REPEAT);
  Frame();
  Send(WM_KEYDOWN, 'A', REPEAT);
  // The last repeat and the key-up arrive in the same frame; each still produces its own event.
  Send(WM_KEYUP, 'A', RELEASE);

  EXPECT_EQ(Kinds(), (Kinds_{INPUT_KEY_PRESSED, INPUT_KEY_REPEATED, INPUT_KEY_REPEATED, INPUT_KEY_RELEASED}));
  for (const Call& call : calls) {
    EXPECT_EQ(call.event.code, 'A');
    EXPECT_EQ(call.owner, object.handle);
    // Key events carry no object, other or data, unlike the object kinds.
    EXPECT_EQ(call.event.object, NONE_OBJECT);
    EXPECT_EQ(call.event.other, NONE_OBJECT);
    EXPECT_EQ(call.event.data, nullptr);
  }
}

// The object-held kind is listened for but never appears, because the pointer does not move
// between the press and the release.
TEST_F(EventHandlerTest, EachButtonGivesPressThenReleaseOnTheWindowAndOnTheObject) {
  struct Case {
    const char* button;
    std::uint32_t down;
    std::uint32_t up;
    std::int32_t code;
  };
  const Case cases[] = {
      {"left", WM_LBUTTONDOWN, WM_LBUTTONUP, BUTTON_LEFT},
      {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, BUTTON_RIGHT},
      {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, BUTTON_MIDDLE},
  };
  GameObject& object = MakeObject("Button");
  // A box centred on (0.5, 0.5) with size 0.5 spans 0.25 to 0.75, so UPPER_RIGHT hits its centre.
  PlaceBox(object, {0.5f, 0.5f}, {0.5f, 0.5f});
  for (std::int32_t kind :
       {INPUT_MOUSE_PRESSED, INPUT_MOUSE_RELEASED, INPUT_OBJECT_PRESSED, INPUT_OBJECT_HELD, INPUT_OBJECT_RELEASED}) {
    Listen(object, kind, 0, "button");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Calls are cleared per case, so each button's four events are checked alone.
    calls.clear();
    Send(c.down, 0, UPPER_RIGHT);
    Frame();
    Send(c.up, 0, UPPER_RIGHT);
    Frame();
    EXPECT_EQ(Kinds(),
              (Kinds_{INPUT_MOUSE_PRESSED, INPUT_OBJECT_PRESSED, INPUT_MOUSE_RELEASED, INPUT_OBJECT_RELEASED}));
    for (const Call& call : calls) {
      EXPECT_EQ(call.event.code, c.code);
      EXPECT_FLOAT_EQ(call.event.x, 0.5f);
      EXPECT_FLOAT_EQ(call.event.y, 0.5f);
    }
  }
}

TEST_F(EventHandlerTest, QuickSecondPressIsADoubleClickThenAHeldPress) {
  GameObject& object = MakeObject("Twice");
  PlaceBox(object, {0.5f, 0.5f}, {0.5f, 0.5f});
  for (std::int32_t kind : {INPUT_MOUSE_PRESSED, INPUT_MOUSE_DOUBLE_CLICKED, INPUT_MOUSE_HELD, INPUT_MOUSE_RELEASED,
                            INPUT_OBJECT_PRESSED, INPUT_OBJECT_HELD, INPUT_OBJECT_RELEASED}) {
    Listen(object, kind, 0, "twice");
  }
  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);
  Frame();
  Send(WM_LBUTTONUP, 0, UPPER_RIGHT);
  Frame();
  // Clearing here leaves only the calls of the second press. No Frame follows it, because Send
  // alone produces those calls.
  calls.clear();

  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);

  // The input manager sends the double click before the button-down reaches game code.
  ASSERT_EQ(Kinds(), (Kinds_{INPUT_MOUSE_DOUBLE_CLICKED, INPUT_MOUSE_HELD, INPUT_OBJECT_HELD}));
  // The double click carries code 0, while both held events carry the button.
  EXPECT_EQ(calls[0].event.code, 0);
  EXPECT_FLOAT_EQ(calls[0].event.x, 0.5f);
  EXPECT_EQ(calls[1].event.code, BUTTON_LEFT);
  EXPECT_EQ(calls[2].event.code, BUTTON_LEFT);
}

TEST_F(EventHandlerTest, MoveReachesObjectsOnlyWhileAButtonIsHeld) {
  GameObject& object = MakeObject("Dragged");
  PlaceBox(object, {0.5f, 0.5f}, {0.5f, 0.5f});
  Listen(object, INPUT_MOUSE_MOVED, 0, "move");
  Listen(object, INPUT_OBJECT_HELD, 0, "drag");

  // With no button down, a move gives only the mouse-moved kind with code 0.
  MoveTo(600, 150);
  Frame();
  EXPECT_EQ(Kinds(), Kinds_{INPUT_MOUSE_MOVED});
  EXPECT_EQ(calls[0].event.code, 0);
  EXPECT_FLOAT_EQ(calls[0].event.x, 0.5f);

  calls.clear();
  Send(WM_RBUTTONDOWN, 0, UPPER_RIGHT);
  Frame();
  MoveTo(610, 150);
  ASSERT_EQ(Kinds(), (Kinds_{INPUT_MOUSE_MOVED, INPUT_OBJECT_HELD}));
  EXPECT_EQ(calls[0].event.code, 0);
  EXPECT_EQ(calls[1].event.code, BUTTON_RIGHT);
  // Pixel 610 maps to (610 - 400) / 400 = 0.525.
  EXPECT_FLOAT_EQ(calls[1].event.x, 0.525f);
}

TEST_F(EventHandlerTest, WheelCarriesItsDeltaInX) {
  GameObject& object = MakeObject("Wheel");
  Listen(object, INPUT_WHEEL, 0, "wheel");
  // No Frame is needed, because each wheel message is delivered as it is sent.
  Send(WM_MOUSEWHEEL, WheelParam(120));
  Send(WM_MOUSEWHEEL, WheelParam(-240));
  ASSERT_EQ(Kinds(), (Kinds_{INPUT_WHEEL, INPUT_WHEEL}));
  EXPECT_FLOAT_EQ(calls[0].event.x, 120.0f);
  EXPECT_FLOAT_EQ(calls[1].event.x, -240.0f);
  // x carries the signed delta and y stays 0.
  EXPECT_FLOAT_EQ(calls[1].event.y, 0.0f);
}

TEST_F(EventHandlerTest, EveryFrameSendsATickAndOneHeldEventPerHeldButton) {
  GameObject& object = MakeObject("Holder");
  Listen(object, INPUT_TICK, 0, "tick");
  Listen(object, INPUT_MOUSE_HELD, 0, "held");
  // The move comes first so the input manager's pointer is at (-0.5, -0.5), the position the held
  // events report.
  MoveTo(200, 450);
  Send(WM_RBUTTONDOWN, 0, MakeLParam(200, 450));
  Frame();
  Frame();
  Send(WM_RBUTTONUP, 0, MakeLParam(200, 450));
  Frame();

  // Each Frame sends its tick before any held events. The third frame comes after the release, so
  // it gives only a tick.
  ASSERT_EQ(Kinds(), (Kinds_{INPUT_TICK, INPUT_MOUSE_HELD, INPUT_TICK, INPUT_MOUSE_HELD, INPUT_TICK}));
  EXPECT_FLOAT_EQ(calls[0].event.x, 0.05f);
  for (int i : {1, 3}) {
    EXPECT_EQ(calls[i].event.code, BUTTON_RIGHT);
    EXPECT_FLOAT_EQ(calls[i].event.x, -0.5f);
    EXPECT_FLOAT_EQ(calls[i].event.y, -0.5f);
  }
}

// With centre (0.5, 0) and size 1, the box covers pixels 400 to 800 in x and 450 to 150 in y.
// Pixel 401 maps to x 0.0025, so it lies inside.
TEST_F(EventHandlerTest, PointerOnTheEdgeOfABoxMissesIt) {
  struct Case {
    const char* where;
    int pixelX;
    int pixelY;
    bool hits;
  };
  // The box spans x 0..1 and y -0.5..0.5.
  const Case cases[] = {
      {"centre", 600, 300, true},     {"just inside the left edge", 401, 300, true},
      {"left edge", 400, 300, false}, {"right edge", 800, 300, false},
      {"top edge", 600, 150, false},  {"bottom edge", 600, 450, false},
      {"outside", 200, 300, false},
  };
  // A negative scale must give the same box as a positive one.
  for (L_Math::Vector2D scale : {L_Math::Vector2D{1.0f, 1.0f}, L_Math::Vector2D{-1.0f, -1.0f}}) {
    GameObject& object = MakeObject("Box");
    PlaceBox(object, {0.5f, 0.0f}, scale);
    Listen(object, INPUT_OBJECT_PRESSED, 0, "box");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.where) + (scale.x < 0 ? ", negative scale" : ""));
      calls.clear();
      Send(WM_LBUTTONDOWN, 0, MakeLParam(c.pixelX, c.pixelY));
      Send(WM_LBUTTONUP, 0, MakeLParam(c.pixelX, c.pixelY));
      // No frame passes between cases, so without this reset the next quick press would count as a
      // double click and give no object-pressed call.
      input.ResetKeys();
      EXPECT_EQ(calls.size(), c.hits ? 1u : 0u);
    }
    // Destroying the object leaves the second scale's box as the only one listening.
    DestroyObject(object);
  }
}

TEST_F(EventHandlerTest, RotatedObjectIsHitByItsUnrotatedBox) {
  GameObject& bar = MakeObject("Bar");
  // Unrotated the box spans x 0..1 and y -0.1..0.1; turned upright it would span the other way.
  PlaceBox(bar, {0.5f, 0.0f}, {1.0f, 0.2f}, 90.0f);
  Listen(bar, INPUT_OBJECT_PRESSED, 0, "bar");
  // Pixel (600, 210) maps to (0.5, 0.3).
  Send(WM_LBUTTONDOWN, 0, MakeLParam(600, 210));
  input.ResetKeys();
  EXPECT_TRUE(calls.empty()) << "(0.5, 0.3) lies only in the turned box";
  // Pixel (760, 300) maps to (0.9, 0). The press before it was reset, so this one counts as fresh.
  Send(WM_LBUTTONDOWN, 0, MakeLParam(760, 300));
  EXPECT_EQ(calls.size(), 1u) << "(0.9, 0) lies only in the unrotated box";
}

TEST_F(EventHandlerTest, ObjectsDrawnByTheInterfaceProgramAreTestedInViewSpace) {
  handlers.pointerSpace.screenToWorld = [](float x, float y) { return L_Math::Vector2D{x * 100.0f, y * 100.0f}; };
  handlers.pointerSpace.screenToViewSpace = [](float x, float y) { return L_Math::Vector2D{x * 10.0f, y * 10.0f}; };
  handlers.pointerSpace.drawnInViewSpace = [](GameObject& owner) { return owner.tag == "Interface"; };
  GameObject& panel = MakeObject("Panel");
  panel.tag = "Interface";
  GameObject& crate = MakeObject("Crate");
  Listen(panel, INPUT_OBJECT_PRESSED, 0, "panel");
  Listen(crate, INPUT_OBJECT_PRESSED, 0, "crate");

  // (0.5, 0.5) on screen is (5, 5) in view space and (50, 50) in the world.
  for (L_Math::Vector2D centre : {L_Math::Vector2D{5.0f, 5.0f}, L_Math::Vector2D{50.0f, 50.0f}}) {
    // At (5, 5) only the panel hits, since it is tested in view space while the crate is tested at
    // world (50, 50). At (50, 50) only the crate hits. This gives the order panel, then crate.
    PlaceBox(panel, centre, {2.0f, 2.0f});
    PlaceBox(crate, centre, {2.0f, 2.0f});
    Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);
    input.ResetKeys();
  }
  EXPECT_EQ(Names(), (Names_{"panel", "crate"}));
}

TEST_F(EventHandlerTest, ObjectWithoutABoxNeverReceivesObjectKinds) {
  GameObject& object = MakeObject("Boxless");
  for (std::int32_t kind : {INPUT_MOUSE_PRESSED, INPUT_OBJECT_PRESSED, INPUT_OBJECT_HELD, INPUT_OBJECT_RELEASED}) {
    Listen(object, kind, 0, "boxless");
  }
  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);
  Frame();
  // Without a transform the object gets no object kinds, not even on a held move.
  MoveTo(610, 150);
  Send(WM_LBUTTONUP, 0, UPPER_RIGHT);
  EXPECT_EQ(Kinds(), Kinds_{INPUT_MOUSE_PRESSED});
}

TEST_F(EventHandlerTest, HitTestRunsInPriorityOrderUntilConsumed) {
  GameObject& back = MakeObject("Back");
  GameObject& front = MakeObject("Front");
  GameObject& beside = MakeObject("Beside");
  PlaceBox(back, {0.5f, 0.5f}, {1.0f, 1.0f});
  PlaceBox(front, {0.5f, 0.5f}, {0.2f, 0.2f});
  PlaceBox(beside, {-0.5f, 0.5f}, {0.2f, 0.2f});
  // Listeners run from low priority to high. Front (1) comes before back (5), and beside (0) is
  // out of the pointer's reach.
  Listen(back, INPUT_OBJECT_PRESSED, 5, "back");
  Listen(beside, INPUT_OBJECT_PRESSED, 0, "beside");
  // Front answers false, so back is never reached on the first press.
  Listener& frontListener = Listen(front, INPUT_OBJECT_PRESSED, 1, "front", false);

  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);
  EXPECT_EQ(Names(), Names_{"front"});
  EXPECT_EQ(calls[0].owner, front.handle);

  calls.clear();
  frontListener.goesOn = true;
  input.ResetKeys();
  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);
  // Once front lets the event go on, back also gets it.
  EXPECT_EQ(Names(), (Names_{"front", "back"}));
}

TEST_F(EventHandlerTest, ObjectDestroyedDuringTheHitTestIsNotCalledEvenWhenItsSlotsAreReused) {
  GameObject& first = MakeObject("First");
  GameObject& doomed = MakeObject("Doomed");
  PlaceBox(first, {0.5f, 0.5f}, {1.0f, 1.0f});
  PlaceBox(doomed, {0.5f, 0.5f}, {1.0f, 1.0f});
  EventHandler_C* doomedHandler = &Handler(doomed);
  Listener& killer = Listen(first, INPUT_OBJECT_PRESSED, 0, "first");
  // Doomed runs at priority 1, after first's action has already destroyed it.
  Listen(doomed, INPUT_OBJECT_PRESSED, 1, "doomed");
  GameObject* successor = nullptr;
  killer.action = [&] {
    DestroyObject(doomed);
    // Takes the freed object slot and the freed component, and listens at once.
    successor = &MakeObject("Successor");
    PlaceBox(*successor, {0.5f, 0.5f}, {1.0f, 1.0f});
    // The successor listens at priority 1, right behind the running listener, but the ongoing hit
    // test must not reach it.
    Listen(*successor, INPUT_OBJECT_PRESSED, 1, "successor");
  };

  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);

  ASSERT_NE(successor, nullptr);
  EXPECT_EQ(&Handler(*successor), doomedHandler) << "the component was reused";
  EXPECT_EQ(Names(), Names_{"first"});
  calls.clear();
  killer.action = nullptr;
  input.ResetKeys();
  Send(WM_LBUTTONDOWN, 0, UPPER_RIGHT);
  // The next press reaches the successor normally.
  EXPECT_EQ(Names(), (Names_{"first", "successor"}));
}

TEST_F(EventHandlerTest, LoadSubscribesToTheThirteenInputChannelsAndUnloadLeavesThem) {
  const auto subscriptions = [&](int channel) {
    int count = 0;
    // Counts the slots of this channel whose object is the handler manager.
    for (const auto& slot : events.channels[channel].Slots()) count += slot.object == &handlers ? 1 : 0;
    return count;
  };
  for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
    SCOPED_TRACE(channel);
    // Channels from CHANNEL_KEY_DOWN onward hold exactly one subscription each; the channels below
    // it hold none.
    EXPECT_EQ(subscriptions(channel), channel >= CHANNEL_KEY_DOWN ? 1 : 0);
  }
  GameObject& object = MakeObject("Deaf");
  Listen(object, INPUT_KEY_PRESSED, 0, "key");
  handlers.Unload();
  for (int channel = 0; channel < CHANNEL_COUNT; ++channel) EXPECT_EQ(subscriptions(channel), 0);
  // After Unload a key-down reaches no listener, even though one is still registered.
  Send(WM_KEYDOWN, 'A', KEY_DATA_A);
  EXPECT_TRUE(calls.empty());
}

}  // namespace event_handler_test
