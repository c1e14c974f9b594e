/*
 * Keeps this component's side of listener registration. Each listener added through the manager is
 * recorded by id and kind, so Shutdown can remove them all. Calls go to the manager set by the
 * component's pool, or else to the registered one.
 */
#include "components/event_handler.h"

#include <algorithm>

#include "components/event_handler_manager.h"
#include "components/game_object.h"

namespace ComponentManagers {

void EventHandler_C::Shutdown() {
  // Each pass takes the front record, and ForgetListener erases every record with that id, front
  // included. The vector therefore shrinks on every pass, and no iterator is held across the
  // erase.
  while (!registrations.empty()) {
    Registration first = registrations.front();
    TheManager().RemoveListener(this, first.kind, first.id);
    ForgetListener(first.id);
  }
}

std::int32_t EventHandler_C::AddListener(std::int32_t kind, std::int32_t priority, ListenerCallback callback) {
  std::int32_t id = TheManager().AddListener(this, kind, priority, callback.object, callback.function);
  // An id of -1 means the kind was rejected, so nothing is recorded.
  if (id != -1) registrations.push_back({id, kind});
  return id;
}

void EventHandler_C::ForgetListener(std::int32_t id) {
  std::erase_if(registrations, [id](const Registration& registration) { return registration.id == id; });
}

void EventHandler_C::DeliverToOwner(InputEvent event) { TheManager().DeliverToOwner(owner, event); }

EventHandlerManager& EventHandler_C::TheManager() {
  // Set by the pool that placed the component (a clone keeps its source's).
  if (manager != nullptr) return static_cast<EventHandlerManager&>(*manager);
  return EventHandlerManager::Get();
}

}  // namespace ComponentManagers
