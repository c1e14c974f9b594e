/*
 * Implements a game object's component bookkeeping and lifetime. A component is created through
 * the manager registered for its type, then attached: recorded in components and connected to the
 * event signal. It is initialised at once, or queued on the init signal until Initialise runs.
 * BeginCall and EndCall count the object's own calls in progress, and a Release during one only
 * marks the object; ReleaseNow does the real work once the count returns to zero. Free functions
 * split event names, clone objects and route destruction through an optional level hook.
 */
#include "components/game_object.h"

#include "components/component.h"
#include "components/component_manager_interface.h"
#include "components/component_system_manager.h"
#include "components/factory.h"
#include "components/object_description.h"
#include "core/diagnostics.h"
#include "core/json_io.h"

namespace EngineManagers {

void GameObject::SetName(const std::string& newName) {
  if (newName == name) return;
  // The change is kept under the "ObjectName" key of overrides; SetObjectTag uses "ObjectTag".
  overrides["ObjectName"] = newName;
  name = newName;
}

void GameObject::SetObjectTag(const std::string& newTag) {
  if (newTag == tag) return;
  overrides["ObjectTag"] = newTag;
  tag = newTag;
}

void GameObject::AddObjectComponent(const std::string& typeName, const std::string& descriptionText) {
  Json::Value parsed;
  // An empty text skips parsing and passes a null value.
  if (!descriptionText.empty()) parsed = ParseJson(descriptionText);
  AddObjectComponentJson(typeName, parsed);
}

void GameObject::AddObjectComponentJson(const std::string& typeName, const Json::Value& componentDescription) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().GetManager(typeName);
  if (manager == nullptr) return;
  const Json::Value& usable = UsableComponentDescription(*this, typeName, componentDescription);
  ComponentHandle wrapper;
  try {
    wrapper = manager->CreateComponent(this, usable);
  } catch (const Json::Exception& error) {
    // A member of the wrong JSON type is a content error, not a reason to stop the game.
    Diagnostics::Error("Objects") << "ERROR: Object " << name << " (" << type << "): " << typeName
                                  << " has a member of the wrong type (" << error.what() << "); its defaults are used";
    // The retry sits outside the try, so an exception from it propagates to the caller.
    wrapper = manager->CreateComponent(this, Json::Value::nullSingleton());
  }
  // A full pool gives the none handle, and nothing is attached.
  if (!wrapper.IsNone()) Attach(*manager, wrapper);
}

ComponentHandle GameObject::AddComponentOfType(std::uint32_t typeHash) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().FindManagerByTypeHash(typeHash);
  if (manager == nullptr) return {};
  ComponentHandle wrapper = manager->CreateComponent(this);
  if (!wrapper.IsNone()) Attach(*manager, wrapper);
  return wrapper;
}

void GameObject::Attach(ComponentManager_Interface& manager, ComponentHandle wrapper) {
  IComponent* component = manager.GetComponent(wrapper);
  components.push_back({component->typeId, wrapper});
  eventSignal.Connect(0.0f, component, ComponentEventThunk);
  // Before Initialise, Init waits on the init signal. Afterwards it runs at once inside a counted
  // call, so a Release that Init triggers is deferred.
  if (!initialised) {
    initSignal.Connect(0.0f, component, ComponentInitThunk);
    return;
  }
  BeginCall();
  component->Init(this);
  component->initialised = true;
  EndCall();
}

IComponent* GameObject::FindComponent(std::uint32_t typeHash) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().FindManagerByTypeHash(typeHash);
  if (manager == nullptr) return nullptr;
  for (const ComponentEntry& entry : components) {
    // Matches by wrapper pool, so the earliest attached component of that type is returned.
    if (entry.handle.pool == manager->WrapperPool()) return manager->GetComponent(entry.handle);
  }
  return nullptr;
}

void GameObject::RemoveComponentOfType(std::uint32_t typeHash) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().FindManagerByTypeHash(typeHash);
  if (manager == nullptr) return;
  ComponentHandle removed;
  // Every entry from this manager's pool leaves the list. removed ends as the last of them, and
  // that is the component disconnected and destroyed below.
  std::erase_if(components, [&](const ComponentEntry& entry) {
    if (entry.handle.pool != manager->WrapperPool()) return false;
    removed = entry.handle;
    return true;
  });
  if (removed.IsNone()) return;
  IComponent* component = manager->GetComponent(removed);
  eventSignal.Disconnect(component, ComponentEventThunk);
  initSignal.Disconnect(component, ComponentInitThunk);
  manager->DestroyComponent(component);
}

void GameObject::Initialise() {
  BeginCall();
  initSignal.Emit(this);
  // An Init that destroyed the object leaves it uninitialised (and released once the call ends).
  if (!releasePending) initialised = true;
  EndCall();
}

void GameObject::EmitEvent(const std::string& text, std::intptr_t value) {
  BeginCall();
  eventSignal.Emit(text, value);
  EndCall();
}

void GameObject::EndCall() {
  // Only the outermost call's end carries out a deferred release.
  if (--callDepth == 0 && releasePending) ReleaseNow();
}

void GameObject::Release() {
  if (!inUse) return;
  if (callDepth > 0) {
    // Clearing initialised at once lets dispatch and signal code skip the object before the
    // deferred release runs.
    releasePending = true;
    initialised = false;
    return;
  }
  ReleaseNow();
}

void GameObject::ReleaseNow() {
  // A Shutdown may touch the list (or ask for release again), so each entry leaves it first.
  BeginCall();
  while (!components.empty()) {
    ComponentHandle wrapper = components.back().handle;
    components.pop_back();
    // Components are released in reverse attachment order through the pool their handle names.
    if (!wrapper.IsNone()) wrapper.pool->Release(wrapper);
  }
  // Decremented directly, because EndCall would re-enter ReleaseNow when a Shutdown asked for
  // release again.
  --callDepth;
  releasePending = false;
  inUse = false;
  initialised = false;
  // A slot of -1 stops stale copies of the handle from matching this object.
  handle.slot = -1;
  initSignal.DisconnectAll();
  eventSignal.DisconnectAll();
}

void SplitEventName(const std::string& text, std::string& sender, std::string& event) {
  // Only the first colon splits, so "Door_C:open:fast" gives sender "Door_C" and event
  // "open:fast".
  std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    sender = text;
    event = text;
    return;
  }
  sender = text.substr(0, colon);
  event = text.substr(colon + 1);
}

ObjectHandle CloneObject(GameObject& source) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  ObjectHandle cloneHandle = system.CreateObject(false, source.name + "Clone", source.type, "");
  GameObject* clone = system.GetObject(cloneHandle);
  // A full object table gives the none handle.
  if (clone == nullptr) return NONE_OBJECT;
  clone->layer = source.layer;
  // By index: a component's OnCreate may attach to the source.
  for (std::size_t i = 0; i < source.components.size(); ++i) {
    ComponentEntry entry = source.components[i];
    ComponentManager_Interface* manager = system.FindManagerById(entry.typeId);
    if (manager == nullptr || entry.handle.IsNone()) continue;
    ComponentHandle wrapper = manager->CloneComponent(clone, entry.handle);
    // Entries are appended directly instead of through Attach, and the Initialise call below then
    // runs the clone's init signal.
    if (!wrapper.IsNone()) clone->components.push_back({entry.typeId, wrapper});
  }
  clone->Initialise();
  return cloneHandle;
}

void DestroyObject(GameObject& object) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // The hook takes the handle and decides what happens; without one, Release applies at once or is
  // deferred.
  if (system.levelDestroyHook != nullptr) {
    system.levelDestroyHook(object.handle);
  } else {
    object.Release();
  }
}

}  // namespace EngineManagers
