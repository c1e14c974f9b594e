#pragma once

#include <json/json.h>

#include <cstdint>
#include <vector>

#include "components/input_event.h"
#include "components/member_reflection.h"

namespace ComponentManagers {

class EventHandlerManager;

// Lets an object take part in input: its listeners receive input events of the kinds they
// registered for, and pointer events on the object's box.
class EventHandler_C : public EngineManagers::ReflectedComponent<EventHandler_C> {
 public:
  using Manager = EventHandlerManager;

  struct Registration {
    std::int32_t id = -1;
    std::int32_t kind = INPUT_NONE;
  };

  EventHandler_C() = default;
  explicit EventHandler_C(const Json::Value& json) { Load(json); }

  void Init(EngineManagers::GameObject*) override {}
  // Removes every listener this component registered.
  void Shutdown() override;
  // The description is not kept.
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;

  // Registers a listener for this component's object; returns its id, or -1 for a kind outside
  // 0..27.
  std::int32_t AddListener(std::int32_t kind, std::int32_t priority, ListenerCallback callback);
  // Drops the registration records of that id; the caller removes the listener itself.
  void ForgetListener(std::int32_t id);
  // Passes the event to every listener of its kind registered by a component of this object, in
  // list order, whatever they answer.
  void DeliverToOwner(InputEvent event);

  // A clone copies these, so they may name the source component's listeners.
  std::vector<Registration> registrations;
  // When false the listeners are passed over and the event goes on.
  bool _receiveEvents = true;

 private:
  EventHandlerManager& TheManager();
};

}  // namespace ComponentManagers
