#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/time_manager.h"
#include "core/vector2d.h"
#include "platform/messages.h"

namespace event_handler_test {

using namespace EngineManagers;
using namespace ComponentManagers;

// One call a listener received.
struct Call {
  std::string listener;
  ObjectHandle owner;
  InputEvent event;
};

// The object behind a test listener's callback.
struct Listener {
  std::string name;
  std::vector<Call>* calls = nullptr;
  // The answer: true lets the event go on.
  bool goesOn = true;
  // Run inside the callback, after the call is recorded.
  std::function<void()> action;
};

bool Record(void* object, ObjectHandle owner, InputEvent event);

// Objects with event handlers, the input manager and the manager's window subscription, as a game
// state has them; messages go in the way the window procedure hands them on.
class EventHandlerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An initialised object with an event handler.
  GameObject& MakeObject(const std::string& name);
  EventHandler_C& Handler(GameObject& object) { return *object.GetComponent<EventHandler_C>(); }
  Listener& Listen(GameObject& object, std::int32_t kind, std::int32_t priority, const std::string& name,
                   bool goesOn = true);
  // Gives the object a transform, so a box centred on position, of size |scale|.
  void PlaceBox(GameObject& object, L_Math::Vector2D position, L_Math::Vector2D scale, float rotation = 0.0f);

  void Send(std::uint32_t message, std::uint32_t wParam = 0, std::int32_t lParam = 0);
  void MoveTo(int pixelX, int pixelY) { Send(WM_MOUSEMOVE, 0, MakeLParam(pixelX, pixelY)); }
  // The manager update pass, then the input manager's end-of-frame step.
  void Frame();

  std::vector<std::int32_t> Kinds() const;
  std::vector<std::string> Names() const;

  ComponentSystemManager& system = ComponentSystemManager::Instance();
  EventManager& events = EventManager::Instance();
  InputManager& input = InputManager::Instance();
  EventHandlerManager& handlers = EventHandlerManager::Get();
  std::vector<Call> calls;
  std::deque<Listener> listeners;
  PointerSpace savedSpace;
};

}  // namespace event_handler_test
