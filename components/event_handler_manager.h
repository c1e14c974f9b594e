#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "components/component_manager_base.h"
#include "components/event_handler.h"
#include "components/input_event.h"
#include "core/vector2d.h"
#include "core/window_event.h"

namespace ComponentManagers {

// One registered listener.
struct EventListener {
  // From the manager's counter; -1 once removed.
  std::int32_t id = -1;
  // The component that registered it; null once removed.
  EventHandler_C* component = nullptr;
  // The list it is in; INPUT_NONE once removed.
  std::int32_t kind = INPUT_NONE;
  ListenerCallback callback;
  // Lists run in ascending priority.
  std::int32_t priority = 0;

  bool IsRemoved() const { return component == nullptr && id == -1; }
};

// How the hit test turns a pointer position (-1..1 across the viewport) into the space of an
// object's box. The renderer side installs it; unset, positions are taken as world points.
struct PointerSpace {
  L_Math::Vector2D (*screenToWorld)(float x, float y) = nullptr;
  L_Math::Vector2D (*screenToViewSpace)(float x, float y) = nullptr;
  // True when the object is drawn by the interface program, so its box lies in view space.
  bool (*drawnInViewSpace)(EngineManagers::GameObject& owner) = nullptr;
};

// Turns window messages into input events and passes them to the listeners of each kind, in
// ascending priority until one consumes the event; pointer presses, drags and releases also go
// to the listeners whose object's box holds the pointer.
class EventHandlerManager : public EngineManagers::ComponentManager_Base<EventHandler_C> {
 public:
  explicit EventHandlerManager(std::string typeName);
  // Empties the pools while the lists that the components' Shutdown touches still exist.
  ~EventHandlerManager() override;

  // The manager registered for EventHandler_C.
  static EventHandlerManager& Get();

  // Subscribes to the key, mouse and wheel channels; listener ids start again from 1.
  void OnLoad() override;
  void OnInit() override {}
  // The frame tick, and one held event per held mouse button.
  void OnUpdate() override;
  // Forgets every listener; ids start again from 1.
  void OnFree() override;
  void OnUnload() override;

  // Returns the new listener's id; -1 (and nothing registered) for a kind outside 0..27.
  std::int32_t AddListener(EventHandler_C* component, std::int32_t kind, std::int32_t priority, void* callbackObject,
                           ListenerCallback::Function callbackFunction);
  // Marks the first listener of that kind with that id and component as removed; it leaves the
  // list at the next purge. Nothing when none matches.
  void RemoveListener(EventHandler_C* component, std::int32_t kind, std::int32_t listenerId);
  // Passes the event to the listeners of that kind in order until one consumes it.
  void SendInput(std::int32_t kind, InputEvent event);
  // Every listener of the event's kind registered by a component of that owner, whatever they
  // answer.
  void DeliverToOwner(EngineManagers::GameObject* owner, const InputEvent& event);

  // Subscribed to the window-event channels; the object is the manager.
  static void HandleWindowEvent(void* manager, WindowEvent event);

  // Live and removed-but-not-purged records of a kind, in call order.
  const std::list<EventListener>& Listeners(std::int32_t kind) const { return lists[kind]; }

  // Constant-initialised, so the renderer side may install it from a static initialiser.
  static inline PointerSpace pointerSpace;

 private:
  using ListenerList = std::list<EventListener>;

  void OnWindowEvent(const WindowEvent& windowEvent);
  void HitTest(std::int32_t objectKind, InputEvent event);
  // Pointer position in the space of the owner's box.
  static L_Math::Vector2D PointerPoint(EngineManagers::GameObject& owner, float x, float y);
  // Calls the listener unless it was removed, its component is dead or silenced, or its owner is
  // no longer initialised; true when the event goes on.
  bool Invoke(const EventListener& listener, const InputEvent& event);
  // Whether the record stands, unremoved, in its kind's live list (a hit-test copy may outlive it).
  bool IsStillListed(const EventListener& listener) const;
  void Purge(ListenerList& list);

  std::array<ListenerList, INPUT_KIND_COUNT> lists;
  std::int32_t listenerCounter = 0;
  // Dispatches in progress; records are only erased at depth 0, so a running walk never meets a
  // freed node.
  int dispatchDepth = 0;
};

}  // namespace ComponentManagers
