#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_handle.h"
#include "components/object_handle.h"

namespace EngineManagers {

class GameObject;
class IComponent;

// The untyped face of a component type's manager, through which the component system drives it.
struct ComponentManager_Interface {
  // Takes the next manager id (1, 2, 3 ... in order of construction).
  explicit ComponentManager_Interface(std::string typeName);
  ComponentManager_Interface(const ComponentManager_Interface&) = delete;
  ComponentManager_Interface& operator=(const ComponentManager_Interface&) = delete;
  virtual ~ComponentManager_Interface() = default;

  // Wrapper handle of a copy of the source component, given to the owner and connected to it;
  // the none handle when a pool is full.
  virtual ComponentHandle CloneComponent(GameObject* owner, ComponentHandle source) = 0;
  // The component a live wrapper handle names.
  virtual IComponent* GetComponent(ComponentHandle wrapper) = 0;
  // Wrapper handle of a new component built from the description (not connected); the none handle
  // when a pool is full.
  virtual ComponentHandle CreateComponent(GameObject* owner, const Json::Value& description) = 0;
  // The same with the type's member defaults.
  virtual ComponentHandle CreateComponent(GameObject* owner) = 0;
  virtual void DestroyComponent(IComponent* component) = 0;
  virtual std::vector<ObjectHandle> GetOwners() = 0;
  virtual void Load() = 0;
  virtual void Init() = 0;
  virtual void Update() = 0;
  virtual void Free() = 0;
  virtual void Unload() = 0;
  // The pool whose handles objects keep: an entry belongs to this type when its pool is this one.
  virtual const L_Factory::Factory_Base* WrapperPool() const = 0;

  const std::int32_t id;
  // The component type name, base name + "_C".
  const std::string name;
};

}  // namespace EngineManagers
