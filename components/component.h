#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace EngineManagers {

class GameObject;
struct ComponentManager_Interface;
// Member reflection: the descriptor of one serialised member and a type's map of them.
struct MemberDescriptor;
struct MemberMap;

// Base of every component. A component lives by value in its type's pool, belongs to one object
// and is reached through handles.
class IComponent {
 public:
  IComponent() = default;
  IComponent(const IComponent&) = default;
  IComponent& operator=(const IComponent&) = default;
  virtual ~IComponent() = default;

  virtual void Init(GameObject* object) = 0;
  // Runs when the pool places the component: before it has an owner when newly created, with the
  // source's values when cloned.
  virtual void OnCreate() {}
  virtual void Shutdown() = 0;
  // The value is pointer-sized: some events pass the address of a message.
  virtual void HandleEvent(std::string event, std::intptr_t value);
  virtual void Load(const Json::Value& description) = 0;
  virtual void Override(const Json::Value& description) = 0;
  virtual void Save(Json::Value& description) = 0;
  virtual void OnMemberChanged(std::string member);
  virtual void StoreOverride(const MemberDescriptor& member);
  virtual bool IsRegistered() { return false; }
  virtual MemberMap* GetMembers() = 0;
  virtual void* GetMemberAddress(const MemberDescriptor& member);
  virtual void SetMember(const MemberDescriptor& member, const void* value);

  // Emits name + ":" + event on the owner's event signal; nothing without an owner.
  void SendEvent(std::intptr_t value, const std::string& event);

  // Pool element protocol: the element is occupied while inUse; releasing clears it first.
  bool IsLive() const { return inUse; }
  void ReleaseInPool() {
    inUse = false;
    Shutdown();
  }

  // Copy of the description last loaded (types that keep one).
  Json::Value description;
  // Per-instance values in override form.
  Json::Value overrides;
  bool inUse = true;
  GameObject* owner = nullptr;
  std::int32_t typeId = 0;
  // Type name, base name + "_C"; the sender part of object events.
  std::string name;
  bool initialised = false;
  ComponentManager_Interface* manager = nullptr;
};

// What an object's signals call for a component (the slot object is the component).
void ComponentEventThunk(void* component, const std::string& event, std::intptr_t value);
void ComponentInitThunk(void* component, GameObject* object);

}  // namespace EngineManagers
