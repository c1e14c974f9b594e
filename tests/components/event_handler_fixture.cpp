/*
 * Builds a fresh engine state for each test and tears it down afterwards. SetUp resets the
 * component system, event manager, input manager, frame time and pointer space, then loads the
 * handler manager. Tests create objects with MakeObject and attach listeners with Listen, whose
 * Record callback appends to the shared calls vector. Window messages go in through Send and
 * frames advance through Frame. Kinds and Names then read the recorded calls back in the order
 * they arrived.
 */
#include "event_handler_fixture.h"
#include "tests/core/collected_lines.h"

namespace event_handler_test {

// Casts the opaque object pointer back to its Listener. The call is recorded before action runs,
// so a call whose action destroys objects still shows up in calls. The return value is goesOn,
// which decides whether dispatch carries on past this listener.
bool Record(void* object, ObjectHandle owner, InputEvent event) {
  auto* listener = static_cast<Listener*>(object);
  listener->calls->push_back({listener->name, owner, event});
  if (listener->action) listener->action();
  return listener->goesOn;
}

void EventHandlerTest::SetUp() {
  system.StartUp();
  system.idCounter = 0;
  // The event manager is shut down before handlers.Load subscribes, so the subscription counts
  // checked by the tests come only from this Load.
  events.ShutDown();
  // The pixel constants in the tests assume this size: x = (px - 400) / 400 and y = (300 - py) /
  // 300. For example, (610, 150) maps to (0.525, 0.5).
  events.SetViewportSize(800, 600);
  input.keys.clear();
  input.mouseX = input.mouseY = input.mouseDeltaX = input.mouseDeltaY = 0.0f;
  input.movedThisFrame = false;
  input.StartUp();
  // Tick events carry this frame time in x, so the tests expect 0.05.
  TimeManager::Instance().frameTime = 0.05;
  // Tests may install their own pointer-space functions, so the manager's space is saved here,
  // reset to default and put back in TearDown.
  savedSpace = handlers.pointerSpace;
  handlers.pointerSpace = PointerSpace{};
  handlers.Load();
}

void EventHandlerTest::TearDown() {
  handlers.Unload();
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  system.StartUp();
  handlers.pointerSpace = savedSpace;
  input.ShutDown();
  events.ShutDown();
}

GameObject& EventHandlerTest::MakeObject(const std::string& name) {
  GameObject* object = system.GetObject(system.CreateObject(true, name, "Test", ""));
  EXPECT_NE(object, nullptr);
  object->AddComponent<EventHandler_C>();
  return *object;
}

Listener& EventHandlerTest::Listen(GameObject& object, std::int32_t kind, std::int32_t priority,
                                   const std::string& name, bool goesOn) {
  // listeners is a deque, so emplace_back keeps earlier Listener addresses valid. This matters
  // because each callback holds &listener.
  Listener& listener = listeners.emplace_back(Listener{name, &calls, goesOn, {}});
  Handler(object).AddListener(kind, priority, {&listener, Record});
  return listener;
}

void EventHandlerTest::PlaceBox(GameObject& object, L_Math::Vector2D position, L_Math::Vector2D scale, float rotation) {
  if (!object.HasComponent<Transform_C>()) object.AddComponent<Transform_C>();
  Transform_C& transform = *object.GetComponent<Transform_C>();
  transform._position = position;
  transform._scale = scale;
  transform._rotation = rotation;
}

void EventHandlerTest::Send(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  WindowEvent event;
  event.message = message;
  event.wParam = wParam;
  event.lParam = lParam;
  // Mouse moves go to the input manager first, and only then is the message dispatched.
  if (message == WM_MOUSEMOVE) input.OnMouseMove(event);
  // Every key-down prints the key combination.
  if (message == WM_KEYDOWN) CollectLines();
  events.OnWindowMessage(message, event);
  // Ends the line collection begun before the key-down was dispatched.
  if (message == WM_KEYDOWN) CollectedLines();
}

void EventHandlerTest::Frame() {
  handlers.Update();
  input.Update();
}

std::vector<std::int32_t> EventHandlerTest::Kinds() const {
  std::vector<std::int32_t> kinds;
  for (const Call& call : calls) kinds.push_back(call.event.kind);
  return kinds;
}

std::vector<std::string> EventHandlerTest::Names() const {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.listener);
  return names;
}

}  // namespace event_handler_test
