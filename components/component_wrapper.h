#pragma once

#include <cstdint>

#include "components/component_handle.h"
#include "components/factory.h"

namespace EngineManagers {

class GameObject;

// Ties one live component (in the manager's Factory<T>) to its owner; objects hold handles of
// wrappers, not of components.
template <typename T>
class Component_Wrapper {
 public:
  // Also gives the component its owner.
  Component_Wrapper(ComponentHandle componentHandle, GameObject* componentOwner, std::int32_t wrapperId)
      : handle(componentHandle), id(wrapperId), owner(componentOwner) {
    auto* pool = dynamic_cast<L_Factory::Factory<T>*>(handle.pool);
    pool->At(handle.index).owner = owner;
  }
  Component_Wrapper(const Component_Wrapper&) = default;
  // Reusing a pool element copies the references only; the element stays inactive until the
  // manager activates it.
  Component_Wrapper& operator=(const Component_Wrapper& other) {
    handle = other.handle;
    id = other.id;
    owner = other.owner;
    return *this;
  }
  virtual ~Component_Wrapper() = default;

  virtual void SetActive(bool isActive) { active = isActive; }
  virtual bool IsActive() const { return active; }

  // The handle always names an element of the manager's pool of T, so no run-time check is needed.
  T* Component() const { return &static_cast<L_Factory::Factory<T>*>(handle.pool)->At(handle.index); }

  // Pool element protocol.
  bool IsLive() const { return IsActive(); }
  void ReleaseInPool() {
    SetActive(false);
    if (handle.index != -1) {
      handle.pool->Release(handle);
      handle.index = -1;
    }
  }

  ComponentHandle handle;
  std::int32_t id = 0;
  GameObject* owner = nullptr;
  bool active = true;
};

}  // namespace EngineManagers
