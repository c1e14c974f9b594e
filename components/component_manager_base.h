#pragma once

#include <json/json.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "components/component.h"
#include "components/component_manager_interface.h"
#include "components/component_system_manager.h"
#include "components/component_wrapper.h"
#include "components/factory.h"
#include "components/game_object.h"
#include "components/limits.h"

namespace EngineManagers {

// The manager of one component type: its component pool, its wrapper pool and the five passes.
// A concrete manager supplies the five hooks.
template <typename T>
class ComponentManager_Base : public ComponentManager_Interface {
 public:
  using ComponentType = T;
  using Wrapper = Component_Wrapper<T>;

  ComponentManager_Base(std::string typeName, int capacity)
      : ComponentManager_Interface(std::move(typeName)), wrappers(capacity), components(capacity), typeId(id) {}
  // A live wrapper releases its component through the component pool, so the wrappers go first:
  // left to the member destructors, the component pool would already be gone.
  ~ComponentManager_Base() override {
    wrappers.Clear();
    components.Clear();
  }

  ComponentHandle CloneComponent(GameObject* owner, ComponentHandle source) override {
    if (components.IsFull() || wrappers.IsFull()) return {};
    T* original = static_cast<T*>(GetComponent(source));
    ComponentHandle copyHandle = components.CreateCopy(*original);
    T& copy = components.At(copyHandle.index);
    copy.typeId = typeId;
    ComponentHandle wrapper = MakeWrapper(owner, copyHandle, copy);
    // A cloned object is initialised once all its components exist, so always through the signal.
    owner->eventSignal.Connect(0.0f, &copy, ComponentEventThunk);
    owner->initSignal.Connect(0.0f, &copy, ComponentInitThunk);
    return wrapper;
  }

  // The handle must name one of this manager's wrappers (its pool is WrapperPool()).
  IComponent* GetComponent(ComponentHandle wrapper) override {
    return static_cast<L_Factory::Factory<Wrapper>*>(wrapper.pool)->At(wrapper.index).Component();
  }

  ComponentHandle CreateComponent(GameObject* owner, const Json::Value& description) override {
    if constexpr (std::is_constructible_v<T, const Json::Value&>) {
      if (components.IsFull() || wrappers.IsFull()) return {};
      return Finish(owner, components.Create(description));
    } else {
      return CreateComponent(owner);
    }
  }

  ComponentHandle CreateComponent(GameObject* owner) override {
    if (components.IsFull() || wrappers.IsFull()) return {};
    return Finish(owner, components.Create());
  }

  void DestroyComponent(IComponent* component) override {
    if (component == nullptr) return;
    for (int i = 0; i < wrappers.Used(); ++i) {
      Wrapper& wrapper = wrappers.At(i);
      if (wrapper.IsActive() && wrapper.Component() == component) {
        wrappers.Release({i, &wrappers});
        return;
      }
    }
  }

  std::vector<ObjectHandle> GetOwners() override {
    std::vector<ObjectHandle> owners;
    for (int i = 0; i < wrappers.Used(); ++i) {
      Wrapper& wrapper = wrappers.At(i);
      if (wrapper.IsActive() && wrapper.owner != nullptr) owners.push_back(wrapper.owner->handle);
    }
    return owners;
  }

  void Load() override { OnLoad(); }
  void Init() override { OnInit(); }
  void Update() override { OnUpdate(); }
  void Unload() override { OnUnload(); }

  // End of a game state: every live component leaves its object, then both pools are emptied.
  void Free() override {
    OnFree();
    for (int i = 0; i < wrappers.Used(); ++i) {
      Wrapper& wrapper = wrappers.At(i);
      if (wrapper.IsActive() && wrapper.owner != nullptr) wrapper.owner->template RemoveComponent<T>();
    }
    wrappers.Clear();
    components.Clear();
  }

  const L_Factory::Factory_Base* WrapperPool() const override { return &wrappers; }

  virtual void OnLoad() = 0;
  virtual void OnInit() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnFree() = 0;
  virtual void OnUnload() = 0;

  L_Factory::Factory<Wrapper> wrappers;
  L_Factory::Factory<T> components;
  const std::int32_t typeId;

 private:
  ComponentHandle Finish(GameObject* owner, ComponentHandle componentHandle) {
    T& component = components.At(componentHandle.index);
    component.typeId = typeId;
    component.name = name;
    return MakeWrapper(owner, componentHandle, component);
  }

  ComponentHandle MakeWrapper(GameObject* owner, ComponentHandle componentHandle, T& component) {
    std::int32_t& counter = ComponentSystemManager::Instance().idCounter;
    ComponentHandle wrapper = wrappers.Create(componentHandle, owner, counter++);
    wrappers.At(wrapper.index).SetActive(true);
    component.manager = this;
    return wrapper;
  }
};

}  // namespace EngineManagers
