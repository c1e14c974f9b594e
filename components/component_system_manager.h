#pragma once

#include <json/json.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "components/component_manager_interface.h"
#include "components/game_object.h"
#include "components/object_handle.h"
#include "components/type_hash.h"
#include "core/core_manager.h"

namespace EngineManagers {

// The order of every manager pass: physics, collision, tile occupancy and behaviour first; user
// interface, animation and rendering (whose update draws the frame) last; the others by name.
bool CompareComponentOrder(const std::string& a, const std::string& b);

struct ComponentOrder {
  bool operator()(const std::string& a, const std::string& b) const { return CompareComponentOrder(a, b); }
};

// Owns the object table and every component manager for the whole run, and runs the passes.
class ComponentSystemManager : public ICoreManager {
 public:
  // Created on first use, which is the first type registration during static initialisation.
  static ComponentSystemManager& Instance();

  // Sizes the object table (1024 fresh slots) and stores, from the listed resource tree, the
  // description of every "object" file of the folder "Objects", then of every "prefab" file of
  // "Prefabs", under the file's name (also written into its "ObjectType"); a prefab replaces an
  // object of the same name.
  int StartUp() override;
  void Update() override {}
  // Releases every object, then deletes every component manager and forgets them; the stored
  // descriptions are emptied.
  int ShutDown() override;

  // A new object in the first free slot, without components, with layer 0 and no description or
  // overrides; the none handle (and nothing written) when every slot is in use.
  ObjectHandle CreateObject(bool initialise, const std::string& name, const std::string& type, const std::string& tag);
  // A new object built from the stored description of type (a type without one gets an empty
  // entry and makes a bare "NOTYPE" object), then patched by overrides in the override form when
  // they are not null. A non-empty name or tag wins over the description's and is recorded.
  ObjectHandle CreateFromDescription(bool initialise, const std::string& type, const std::string& name,
                                     const std::string& tag, const Json::Value& overrides);
  // Parses the text and loads it into the handle's object in the full or the override form; a
  // text that does not parse to a JSON object (or null) changes nothing and prints a line.
  void LoadObjectFromText(const std::string& text, ObjectHandle handle, bool overrideForm);
  // The stored description of a type; null when there is none.
  const Json::Value& GetDescription(const std::string& type) const;
  // The slot is initialised and its occupant is the handle's generation.
  bool IsValid(ObjectHandle handle) const;
  // The object in use under the handle, initialised or not; null for a stale or none handle.
  GameObject* GetObject(ObjectHandle handle);
  // The initialised object under the handle; null for a stale or none handle and for an object
  // not yet initialised or being released.
  GameObject* GetLiveObject(ObjectHandle handle) { return IsValid(handle) ? GetObject(handle) : nullptr; }
  // First initialised object of that exact name, in table order; the none handle if none.
  ObjectHandle FindObject(const std::string& name) const;
  // First initialised object of that exact object type, in table order; the none handle if none.
  ObjectHandle FindObjectByType(const std::string& type) const;
  // Every initialised object of that exact object type, in table order.
  std::vector<ObjectHandle> FindObjectsOfType(const std::string& type) const;

  ComponentManager_Interface* GetManager(const std::string& typeName) const;
  ComponentManager_Interface* FindManagerById(std::int32_t typeId) const;
  ComponentManager_Interface* FindManagerByTypeHash(std::uint32_t typeHash) const;
  // M's manager, or null when M's component type never registered.
  template <typename M>
  M* GetComponentManager() const {
    auto it = typeIds.find(TypeHash<typename M::ComponentType>());
    if (it == typeIds.end()) return nullptr;
    return dynamic_cast<M*>(FindManagerById(it->second));
  }

  // Enters a manager in the three tables and takes ownership; returns its type id. Two different
  // classes with the same type hash stop the program here, before anything runs.
  std::int32_t RegisterManager(std::uint32_t typeHash, const char* className, ComponentManager_Interface* manager);

  void CallManagersLoad();
  void CallManagersInit();
  void CallManagersUpdate();
  void CallManagersFree();
  void CallManagersUnload();
  void DestroyInitialisedObjects();

  // While a level is current, the level system destroys objects through this hook (it drops the
  // handle from its lists, then releases the object); null releases directly.
  void (*levelDestroyHook)(ObjectHandle handle) = nullptr;

  // Numbers objects (incremented first) and component wrappers (taken, then incremented); the
  // main loop sets it to 0 when a game state starts and ends.
  std::int32_t idCounter = 0;

 private:
  ComponentSystemManager() = default;
  ~ComponentSystemManager();

  std::vector<GameObject> objects;
  // Stored object and prefab descriptions by object type (the file's resource name).
  std::map<std::string, Json::Value> descriptions;
  std::unordered_map<std::uint32_t, std::int32_t> typeIds;
  std::unordered_map<std::uint32_t, ComponentManager_Interface*> managersByType;
  // Run-time class name under each hash, to catch collisions.
  std::unordered_map<std::uint32_t, std::string> classNames;
  std::map<std::string, ComponentManager_Interface*, ComponentOrder> managers;
};

// Registers component type T under its type name (base name + "_C") by creating its manager M;
// called from a static initialiser of T's module. Returns the type id.
template <typename T, typename M = typename T::Manager>
std::int32_t RegisterComponentType(const std::string& typeName) {
  return ComponentSystemManager::Instance().RegisterManager(TypeHash<T>(), typeid(T).name(), new M(typeName));
}

}  // namespace EngineManagers
