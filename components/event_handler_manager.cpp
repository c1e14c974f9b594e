/*
 * Turns window messages into typed input events and dispatches them through per-kind listener
 * lists kept sorted by priority. OnLoad connects HandleWindowEvent to the input channels.
 * OnWindowEvent classifies each message, and SendInput walks that kind's list until a callback
 * returns false. Pointer presses, holds and releases then also go to HitTest for the matching
 * object kinds, and OnUpdate adds tick and held-button events each frame. Removal only marks a
 * record. Purge erases marked records only while dispatchDepth is zero, so nested sends never free
 * a node that an outer walk still holds.
 */
#include "components/event_handler_manager.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/rect.h"
#include "core/time_manager.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// Here beside the type's registration, which runs first.
const SavedMembers<EventHandler_C>& EventHandlerMembers() {
  // A function-local static, built on first use, so the table exists whenever the registration
  // below or a Load asks for it.
  static const SavedMembers<EventHandler_C> members = {
      Reflected<&EventHandler_C::_receiveEvents>("_receiveEvents", true),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t EVENT_HANDLER_TYPE_ID = RegisterComponentType<EventHandler_C>("EventHandler_C");
// Runs after the type registration above because namespace-scope initialisers in one file run top
// to bottom.
const bool EVENT_HANDLER_MEMBERS_REGISTERED = RegisterSavedMembers(EventHandlerMembers());

// The manager listens on every input channel, from key down to right button up, after the input
// manager (priority 10) has updated the key and button states it reads.
constexpr float WINDOW_EVENT_PRIORITY = 0.0f;
// OnLoad and OnUnload connect every channel number from this one through LAST_INPUT_CHANNEL
// inclusive.
constexpr int FIRST_INPUT_CHANNEL = CHANNEL_KEY_DOWN;
constexpr int LAST_INPUT_CHANNEL = CHANNEL_RIGHT_UP;

// The held button as input events number it; 0 when none is held.
std::int32_t HeldButtonCode(InputManager& input) {
  // GetHeldMouseButton numbers left, right and middle as 0, 1 and 2, unlike the 1-based numbers
  // OnUpdate passes to IsButtonDown.
  switch (input.GetHeldMouseButton()) {
    case 0:
      return BUTTON_LEFT;
    case 1:
      return BUTTON_RIGHT;
    case 2:
      return BUTTON_MIDDLE;
    default:
      return 0;
  }
}

}  // namespace

// Load and Override read the same member table and differ only in the final flag passed to
// ReadSavedMembers.
void EventHandler_C::Load(const Json::Value& json) { ReadSavedMembers(EventHandlerMembers(), *this, json, false); }

void EventHandler_C::Override(const Json::Value& json) { ReadSavedMembers(EventHandlerMembers(), *this, json, true); }

void EventHandler_C::Save(Json::Value& json) { WriteSavedMembers(EventHandlerMembers(), *this, json); }

EventHandlerManager::EventHandlerManager(std::string typeName)
    : ComponentManager_Base<EventHandler_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

EventHandlerManager::~EventHandlerManager() {
  wrappers.Clear();
  components.Clear();
}

EventHandlerManager& EventHandlerManager::Get() {
  EventHandlerManager* manager = ComponentSystemManager::Instance().GetComponentManager<EventHandlerManager>();
  // Get must only be used once the component system holds a manager of this type.
  assert(manager != nullptr);
  return *manager;
}

void EventHandlerManager::OnLoad() {
  listenerCounter = 0;
  EventManager& events = EventManager::Instance();
  for (int channel = FIRST_INPUT_CHANNEL; channel <= LAST_INPUT_CHANNEL; ++channel) {
    // OnUnload passes the same object and function to Disconnect, and that pair identifies the
    // connection.
    events.channels[channel].Connect(WINDOW_EVENT_PRIORITY, this, HandleWindowEvent);
  }
}

void EventHandlerManager::OnUnload() {
  EventManager& events = EventManager::Instance();
  for (int channel = FIRST_INPUT_CHANNEL; channel <= LAST_INPUT_CHANNEL; ++channel) {
    events.channels[channel].Disconnect(this, HandleWindowEvent);
  }
}

void EventHandlerManager::OnFree() {
  listenerCounter = 0;
  for (ListenerList& list : lists) {
    // Every record is marked first and then purged. If a dispatch is running, Purge leaves the
    // marked records in place, and Invoke skips them until a later purge.
    for (EventListener& listener : list) listener = EventListener{};
    Purge(list);
  }
}

void EventHandlerManager::OnUpdate() {
  // The tick is built only when someone listens; its x carries the frame time.
  if (!lists[INPUT_TICK].empty()) {
    InputEvent tick;
    tick.kind = INPUT_TICK;
    tick.x = static_cast<float>(TimeManager::Instance().frameTime);
    SendInput(INPUT_TICK, tick);
  }
  if (lists[INPUT_MOUSE_HELD].empty()) return;
  InputManager& input = InputManager::Instance();
  // Button numbers of the input manager's queries, with the codes events carry.
  const std::pair<int, std::int32_t> buttons[] = {{1, BUTTON_LEFT}, {2, BUTTON_RIGHT}, {3, BUTTON_MIDDLE}};
  // Each held button is sent separately, so a listener consuming one button's event does not stop
  // the others.
  for (auto [button, code] : buttons) {
    if (!input.IsButtonDown(button)) continue;
    InputEvent held;
    held.kind = INPUT_MOUSE_HELD;
    held.code = code;
    held.x = input.mouseX;
    held.y = input.mouseY;
    SendInput(INPUT_MOUSE_HELD, held);
  }
}

std::int32_t EventHandlerManager::AddListener(EventHandler_C* component, std::int32_t kind, std::int32_t priority,
                                              void* callbackObject, ListenerCallback::Function callbackFunction) {
  if (!IsInputKind(kind)) return -1;
  ListenerList& list = lists[kind];
  // Pre-incremented, so the first id after a reset is 1.
  std::int32_t listenerId = ++listenerCounter;
  auto it = list.begin();
  while (it != list.end() && it->priority < priority) ++it;
  list.insert(it, EventListener{listenerId, component, kind, {callbackObject, callbackFunction}, priority});
  return listenerId;
}

void EventHandlerManager::RemoveListener(EventHandler_C* component, std::int32_t kind, std::int32_t listenerId) {
  if (!IsInputKind(kind)) return;
  for (EventListener& listener : lists[kind]) {
    // Only a record matching both id and component is marked. The node stays, so a walk in
    // progress keeps a valid position.
    if (listener.id == listenerId && listener.component == component) {
      listener = EventListener{};
      return;
    }
  }
}

void EventHandlerManager::SendInput(std::int32_t kind, InputEvent event) {
  if (!IsInputKind(kind)) return;
  ListenerList& list = lists[kind];
  // The first purge clears marks left by earlier dispatches. The second removes records that this
  // walk's callbacks marked. Inside a nested send both do nothing, because the depth is above
  // zero.
  Purge(list);
  ++dispatchDepth;
  // std::list keeps every node in place while callbacks insert and mark; nothing is erased
  // before the walk ends.
  for (const EventListener& listener : list) {
    // Invoke answers true for skipped listeners, so only a live callback returning false ends the
    // walk.
    if (!Invoke(listener, event)) break;
  }
  --dispatchDepth;
  Purge(list);
}

void EventHandlerManager::DeliverToOwner(GameObject* owner, const InputEvent& event) {
  if (owner == nullptr || !IsInputKind(event.kind)) return;
  // Held as a copy: a callback that releases the owner sets its slot to -1, so afterwards no
  // listener's owner handle matches.
  ObjectHandle ownerHandle = owner->handle;
  ++dispatchDepth;
  // No purge here, and callback answers are ignored.
  for (const EventListener& listener : lists[event.kind]) {
    if (listener.component == nullptr || listener.component->owner == nullptr) continue;
    if (listener.component->owner->handle == ownerHandle) Invoke(listener, event);
  }
  --dispatchDepth;
}

bool EventHandlerManager::Invoke(const EventListener& listener, const InputEvent& event) {
  EventHandler_C* component = listener.component;
  if (listener.IsRemoved() || component == nullptr) return true;
  // A component released by an earlier callback, or one of an object being destroyed.
  if (!component->inUse || component->owner == nullptr || !component->owner->initialised) return true;
  if (!component->_receiveEvents) return true;
  // The callback gets the owner's handle; returning false consumes the event.
  return listener.callback.function(listener.callback.object, component->owner->handle, event);
}

void EventHandlerManager::HandleWindowEvent(void* manager, WindowEvent event) {
  static_cast<EventHandlerManager*>(manager)->OnWindowEvent(event);
}

void EventHandlerManager::OnWindowEvent(const WindowEvent& windowEvent) {
  InputManager& input = InputManager::Instance();
  InputEvent event;
  const auto pointerAt = [&](std::int32_t code) {
    event.code = code;
    event.x = static_cast<float>(windowEvent.x);
    event.y = static_cast<float>(windowEvent.y);
  };
  // A button the input manager reports as just pressed gives a pressed event; any other state
  // gives held.
  const auto pressedOrHeld = [&](std::int32_t code) {
    pointerAt(code);
    event.kind = input.Key(code).state == KEY_PRESSED ? INPUT_MOUSE_PRESSED : INPUT_MOUSE_HELD;
  };
  switch (EventManager::ChannelOf(windowEvent.message)) {
    case CHANNEL_KEY_DOWN:
      event.code = static_cast<std::int32_t>(windowEvent.wParam);
      // A key-down for a key whose state is not just-pressed is reported as a repeat.
      event.kind = input.Key(event.code).state == KEY_PRESSED ? INPUT_KEY_PRESSED : INPUT_KEY_REPEATED;
      break;
    case CHANNEL_KEY_UP:
      event.code = static_cast<std::int32_t>(windowEvent.wParam);
      event.kind = INPUT_KEY_RELEASED;
      break;
    case CHANNEL_MOUSE_MOVE:
      pointerAt(0);
      event.kind = INPUT_MOUSE_MOVED;
      break;
    case CHANNEL_WHEEL:
      // Only the wheel delta is carried, in x; code and position keep their defaults.
      event.x = static_cast<float>(windowEvent.wheelDelta);
      event.kind = INPUT_WHEEL;
      break;
    case CHANNEL_LEFT_DOUBLE_CLICK:
    case CHANNEL_MIDDLE_DOUBLE_CLICK:
    case CHANNEL_RIGHT_DOUBLE_CLICK:
      // All three double clicks share one kind with code 0, so the button is not told apart.
      pointerAt(0);
      event.kind = INPUT_MOUSE_DOUBLE_CLICKED;
      break;
    case CHANNEL_LEFT_DOWN:
      pressedOrHeld(BUTTON_LEFT);
      break;
    case CHANNEL_MIDDLE_DOWN:
      pressedOrHeld(BUTTON_MIDDLE);
      break;
    case CHANNEL_RIGHT_DOWN:
      pressedOrHeld(BUTTON_RIGHT);
      break;
    case CHANNEL_LEFT_UP:
      pointerAt(BUTTON_LEFT);
      event.kind = INPUT_MOUSE_RELEASED;
      break;
    case CHANNEL_MIDDLE_UP:
      pointerAt(BUTTON_MIDDLE);
      event.kind = INPUT_MOUSE_RELEASED;
      break;
    case CHANNEL_RIGHT_UP:
      pointerAt(BUTTON_RIGHT);
      event.kind = INPUT_MOUSE_RELEASED;
      break;
    default:
      // Messages of any other channel are dropped without an event.
      return;
  }
  // The plain event goes out first, and the object hit test below runs whether or not a listener
  // consumed it.
  SendInput(event.kind, event);

  switch (event.kind) {
    case INPUT_MOUSE_PRESSED:
      HitTest(INPUT_OBJECT_PRESSED, event);
      break;
    case INPUT_MOUSE_HELD:
      HitTest(INPUT_OBJECT_HELD, event);
      break;
    case INPUT_MOUSE_RELEASED:
      HitTest(INPUT_OBJECT_RELEASED, event);
      break;
    case INPUT_MOUSE_MOVED:
      // A move counts as a drag only when IsButtonDown(0) holds. Its code then comes from
      // HeldButtonCode instead of the 0 set by pointerAt.
      if (!input.IsButtonDown(0)) break;
      event.code = HeldButtonCode(input);
      HitTest(INPUT_OBJECT_HELD, event);
      break;
    default:
      break;
  }
}

void EventHandlerManager::HitTest(std::int32_t objectKind, InputEvent event) {
  event.kind = objectKind;
  // A copy, so that callbacks adding or removing listeners do not change this visit.
  ListenerList visit = lists[objectKind];
  // Records already marked are dropped from the copy before the visit.
  std::erase_if(visit, [](const EventListener& listener) { return listener.IsRemoved(); });
  for (const EventListener& listener : visit) {
    EventHandler_C* component = listener.component;
    // The copy does not see marks made by earlier callbacks of this visit.
    if (!component->inUse || component->owner == nullptr || !IsStillListed(listener)) continue;
    GameObject& owner = *component->owner;
    Transform_C* transform = owner.GetComponent<Transform_C>();
    // An object without a transform can never be hit.
    if (transform == nullptr) continue;
    // The unrotated box: rotation is not taken into account.
    float halfWidth = std::fabs(transform->_scale.x) / 2.0f;
    float halfHeight = std::fabs(transform->_scale.y) / 2.0f;
    L_Math::Vector2D centre = transform->_position;
    L_Math::Vector2D point = PointerPoint(owner, event.x, event.y);
    // Strict comparisons make the edges miss. With scale (4, 2) at (0, 0) the box is x in (-2, 2)
    // and y in (-1, 1), so the point (2, 0) misses.
    bool inside = point.x > centre.x - halfWidth && point.x < centre.x + halfWidth && point.y > centre.y - halfHeight &&
                  point.y < centre.y + halfHeight;
    // Only a hit listener that returns false stops the visit; misses never do.
    if (inside && !Invoke(listener, event)) break;
  }
}

bool EventHandlerManager::IsStillListed(const EventListener& listener) const {
  for (const EventListener& live : lists[listener.kind]) {
    // Identity is the id and component pair, since a marked record has both cleared.
    if (live.id == listener.id && live.component == listener.component) return true;
  }
  return false;
}

L_Math::Vector2D EventHandlerManager::PointerPoint(GameObject& owner, float x, float y) {
  // The view-space conversion applies only when the owner is drawn in view space. Otherwise the
  // world conversion applies if installed, and failing both the position passes through unchanged.
  if (pointerSpace.drawnInViewSpace != nullptr && pointerSpace.drawnInViewSpace(owner)) {
    return pointerSpace.screenToViewSpace(x, y);
  }
  if (pointerSpace.screenToWorld != nullptr) return pointerSpace.screenToWorld(x, y);
  return {x, y};
}

void EventHandlerManager::Purge(ListenerList& list) {
  // Erasing during a walk would free a node a loop is standing on.
  if (dispatchDepth > 0) return;
  list.remove_if([](const EventListener& listener) { return listener.IsRemoved(); });
}

}  // namespace ComponentManagers
