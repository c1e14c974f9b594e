/*
 * Destroys a game object after a count-down, or when its animation reports that it has ended, and
 * provides the manager that ticks every active component on each update. The two underscored
 * members are read and saved by name through a member table, and each load or override copies
 * _startTime into remaining. DestroyNow runs the optional end callback first. It then destroys the
 * object only if the object still carries the same handle and is not already being released.
 */
#include "presentation/timed_destruction.h"

#include <utility>

#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "core/json_io.h"
#include "core/time_manager.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

const SavedMembers<TimedDestruction_C>& TimedDestructionMembers() {
  // Built once on first use; the defaults are 1 second and no animation trigger.
  static const SavedMembers<TimedDestruction_C> members = {
      Reflected<&TimedDestruction_C::_startTime>("_startTime", 1.0f),
      Reflected<&TimedDestruction_C::_destroyOnAnimationFinish>("_destroyOnAnimationFinish", false),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t TIMED_DESTRUCTION_TYPE_ID =
    RegisterComponentType<TimedDestruction_C>(std::string("TimedDestruction") + "_C");
const bool TIMED_DESTRUCTION_MEMBERS_REGISTERED = RegisterSavedMembers(TimedDestructionMembers());

}  // namespace

TimedDestruction_C::TimedDestruction_C(const Json::Value& json) { Load(json); }

void TimedDestruction_C::Load(const Json::Value& json) {
  // Keeps the whole description it was loaded from.
  description = json;
  ReadSavedMembers(TimedDestructionMembers(), *this, json, false);
  remaining = _startTime;
}

void TimedDestruction_C::Override(const Json::Value& json) {
  // Keeps the override description apart from the original one.
  overrides = json;
  ReadSavedMembers(TimedDestructionMembers(), *this, json, true);
  remaining = _startTime;
}

void TimedDestruction_C::Save(Json::Value& json) { WriteSavedMembers(TimedDestructionMembers(), *this, json); }

void TimedDestruction_C::HandleEvent(std::string event, std::intptr_t) {
  // Without the flag, every event is ignored before its name is split.
  if (!_destroyOnAnimationFinish) return;
  std::string sender;
  std::string eventName;
  SplitEventName(event, sender, eventName);
  if (sender == "Animation_C" && eventName == "AnimationEnded") DestroyNow();
}

void TimedDestruction_C::Countdown() {
  remaining -= static_cast<float>(TimeManager::Instance().scaledFrameTime);
  // After the first call reaches zero, later calls repeat DestroyNow, which returns early once the
  // object is released.
  if (remaining <= 0.0f) DestroyNow();
}

void TimedDestruction_C::DestroyNow() {
  GameObject* object = owner;
  if (object == nullptr || !object->inUse || object->IsReleasePending()) return;
  // Saved before the callback so that a reused object can be told apart afterwards.
  const ObjectHandle handle = object->handle;
  if (endCallback) endCallback(handle);
  // The callback may have destroyed the object itself.
  if (object->inUse && !object->IsReleasePending() && object->handle == handle) DestroyObject(*object);
}

TimedDestructionManager::TimedDestructionManager(std::string typeName)
    : ComponentManager_Base<TimedDestruction_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

void TimedDestructionManager::CountdownAll() {
  // Walks every used pool slot and skips the ones that are inactive.
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->Countdown();
  }
}

}  // namespace ComponentManagers
