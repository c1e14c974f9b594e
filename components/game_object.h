#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_handle.h"
#include "components/object_handle.h"
#include "components/type_hash.h"
#include "core/signal.h"

namespace EngineManagers {

class IComponent;
struct ComponentManager_Interface;

// One slot of the component system's object table: a named, typed container of components.
// Slots never move, so components and signal slots may keep its address.
class GameObject {
 public:
  GameObject() = default;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Both record a changed value in overrides; an equal value changes nothing.
  void SetName(const std::string& newName);
  void SetObjectTag(const std::string& newTag);

  // Creates a component of the type registered under typeName from a JSON description text and
  // attaches it. Nothing happens for an unknown type or a full pool.
  void AddObjectComponent(const std::string& typeName, const std::string& descriptionText);
  // The same from a parsed description. A description that is neither null nor a JSON object is
  // content gone wrong: a line says so and the component gets its defaults.
  void AddObjectComponentJson(const std::string& typeName, const Json::Value& componentDescription);

  // Applies a description in the full form (a stored object or prefab description): identity
  // keys, then the components in byte order of their names, then the layer.
  void LoadObjectDescription(const Json::Value& objectDescription);
  // Applies one in the override form: only what it names changes; a named component the object
  // has reads its values through Override, one it lacks is attached.
  void LoadObjectOverride(const Json::Value& objectDescription);
  // Creates a T with its member defaults and attaches it; the none handle when T is not registered
  // or its pool is full.
  template <typename T>
  ComponentHandle AddComponent() {
    return AddComponentOfType(TypeHash<T>());
  }

  // Null / false / nothing when the object has no T or T is not registered.
  template <typename T>
  T* GetComponent() {
    return static_cast<T*>(FindComponent(TypeHash<T>()));
  }
  template <typename T>
  bool HasComponent() {
    return FindComponent(TypeHash<T>()) != nullptr;
  }
  template <typename T>
  void RemoveComponent() {
    RemoveComponentOfType(TypeHash<T>());
  }

  // Emits the init signal, then marks the object initialised.
  void Initialise();
  // Emits an object event (sender + ":" + event) on the event signal.
  void EmitEvent(const std::string& text, std::intptr_t value);
  // Releases every component and frees the slot. Called while one of the object's own calls is
  // running (an Init, an event handler), the object stops being initialised at once and the rest
  // waits until that call returns, so running code never meets a released or reused component.
  void Release();
  bool IsReleasePending() const { return releasePending; }

  // Counts as one of the object's own calls for as long as it lives: a component that keeps
  // working on its own data after sending an event (whose handler may destroy the object) holds
  // one, and the release waits until the scope ends.
  class CallScope {
   public:
    explicit CallScope(GameObject& held) : object(held) { object.BeginCall(); }
    ~CallScope() { object.EndCall(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    GameObject& object;
  };

  std::string name = "_BADOBJECT_";
  std::string type;
  std::string tag;
  // Also a draw-order and input-priority key.
  std::int32_t layer = 0;
  // The identity keys as last loaded.
  Json::Value description;
  // Identity keys changed after loading.
  Json::Value overrides;
  // In attachment order.
  std::vector<ComponentEntry> components;
  bool inUse = false;
  std::int32_t id = -1;
  bool initialised = false;
  ObjectHandle handle;
  // Object events; the combiner stops an emission once the object is no longer initialised.
  Signal<const std::string&, std::intptr_t> eventSignal;
  Signal<GameObject*> initSignal;

 private:
  void Attach(ComponentManager_Interface& manager, ComponentHandle wrapper);
  ComponentHandle AddComponentOfType(std::uint32_t typeHash);
  IComponent* FindComponent(std::uint32_t typeHash);
  void RemoveComponentOfType(std::uint32_t typeHash);
  void BeginCall() { ++callDepth; }
  void EndCall();
  void ReleaseNow();

  friend class ComponentSystemManager;
  // Own calls (emissions, immediate Inits, releases) in progress.
  int callDepth = 0;
  bool releasePending = false;
};

// Splits "Sender_C:Event" at the first ':'; a text without one is both sender and event.
void SplitEventName(const std::string& text, std::string& sender, std::string& event);

// A new initialised object with copies of the source's components, named source name + "Clone";
// the none handle when the table is full.
ObjectHandle CloneObject(GameObject& source);

// Destroys an object, through the installed level hook when there is one.
void DestroyObject(GameObject& object);

}  // namespace EngineManagers
