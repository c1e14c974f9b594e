#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <string>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"

namespace ComponentManagers {

class TimedDestructionManager;

// Destroys its object after a time, or, when asked, as soon as the object's animation ends.
// Other components may read and write the remaining time directly.
class TimedDestruction_C : public EngineManagers::ReflectedComponent<TimedDestruction_C> {
 public:
  using Manager = TimedDestructionManager;

  TimedDestruction_C() = default;
  explicit TimedDestruction_C(const Json::Value& description);

  void Init(EngineManagers::GameObject*) override {}
  void Shutdown() override {}
  // Both restart the count-down from _startTime.
  void Load(const Json::Value& description) override;
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  // "Animation_C:AnimationEnded" destroys the object when _destroyOnAnimationFinish is set.
  void HandleEvent(std::string event, std::intptr_t value) override;

  // One step of the count-down with the scaled frame time; destroys the object at 0 or less.
  void Countdown();
  // The end callback, then the destruction of the object; nothing once the object is on its way
  // out already.
  void DestroyNow();

  // Seconds from loading to destruction; setting it by name does not restart the count-down.
  float _startTime = 1.0f;
  bool _destroyOnAnimationFinish = false;
  // Seconds left.
  float remaining = 1.0f;
  // Called with the object's handle just before the component destroys it; may be empty.
  std::function<void(EngineManagers::ObjectHandle)> endCallback;
};

class TimedDestructionManager : public EngineManagers::ComponentManager_Base<TimedDestruction_C> {
 public:
  explicit TimedDestructionManager(std::string typeName);

  // TimedDestruction_C::Countdown of every live component, in pool order.
  void CountdownAll();

  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override { CountdownAll(); }
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
