/*
 * Indexes the handles of a level's objects twice: a vector of per-layer lists kept in ascending
 * layer order, and a map from object type to handles, both in the order they were added. Add and
 * Remove file a handle by the layer and type its object has at that moment, and the type map
 * decides whether a handle is listed. Lookups pass each handle through the component system's
 * validity check, so handles of released objects stay listed but are never returned. Neither index
 * is pruned: a layer or type whose last handle is removed keeps an empty list.
 */
#include "game/level_objects.h"

#include <algorithm>

#include "components/component_system_manager.h"
#include "components/game_object.h"

namespace GameManagers {

namespace {

using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

// Any object of the handle, released or not yet initialised included; null for none.
GameObject* ObjectOf(ObjectHandle handle) { return EngineManagers::ComponentSystemManager::Instance().GetObject(handle); }

// The object of a handle that is still valid (initialised, same generation); null otherwise.
const GameObject* LiveObjectOf(ObjectHandle handle) {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  return system.IsValid(handle) ? system.GetObject(handle) : nullptr;
}

}  // namespace

// There is no duplicate check: a handle added twice is listed twice and counted twice.
void LevelObjects::Add(ObjectHandle handle) {
  GameObject* object = ObjectOf(handle);
  if (object == nullptr) return;
  // The binary search keeps the layers sorted. With layers -100 and 1 listed, an object on layer 0
  // gets a new list between them.
  auto place = std::lower_bound(layers.begin(), layers.end(), object->layer,
                                [](const LayerList& list, std::int32_t layer) { return list.layer < layer; });
  if (place == layers.end() || place->layer != object->layer) place = layers.insert(place, LayerList{object->layer, {}});
  place->objects.push_back(handle);
  types[object->type].push_back(handle);
  ++liveCount;
  ++addedCount;
}

bool LevelObjects::Remove(ObjectHandle handle) {
  GameObject* object = ObjectOf(handle);
  if (object == nullptr) return false;
  // Membership is judged by the type list, so an object whose type changed since it was added is
  // not found and nothing is removed.
  auto typeList = types.find(object->type);
  if (typeList == types.end()) return false;
  auto inType = std::find(typeList->second.begin(), typeList->second.end(), handle);
  if (inType == typeList->second.end()) return false;
  typeList->second.erase(inType);
  // Its layer's list first; another one only if the layer was changed since it was added.
  auto layer = std::find_if(layers.begin(), layers.end(), [&](const LayerList& list) { return list.layer == object->layer; });
  auto erase = [&](LayerList& list) {
    auto found = std::find(list.objects.begin(), list.objects.end(), handle);
    if (found == list.objects.end()) return false;
    list.objects.erase(found);
    return true;
  };
  if (layer == layers.end() || !erase(*layer)) {
    for (LayerList& list : layers) {
      if (erase(list)) break;
    }
  }
  --liveCount;
  ++removedCount;
  return true;
}

void LevelObjects::Clear() {
  layers.clear();
  types.clear();
  liveCount = 0;
}

// A type name that lists objects confines the search to that type, returning none even if an
// object with the same name lies elsewhere. Otherwise the first match in ascending layer order
// wins.
ObjectHandle LevelObjects::FindByName(const std::string& name, const std::string& typeName) const {
  if (!typeName.empty()) {
    auto list = types.find(typeName);
    if (list != types.end()) {
      for (const ObjectHandle handle : list->second) {
        const GameObject* object = LiveObjectOf(handle);
        if (object != nullptr && object->name == name) return handle;
      }
      return NONE_OBJECT;
    }
  }
  for (const LayerList& list : layers) {
    for (const ObjectHandle handle : list.objects) {
      const GameObject* object = LiveObjectOf(handle);
      if (object != nullptr && object->name == name) return handle;
    }
  }
  return NONE_OBJECT;
}

ObjectHandle LevelObjects::FindOfType(const std::string& typeName, const std::string& name) const {
  auto list = types.find(typeName);
  if (list == types.end()) return NONE_OBJECT;
  for (const ObjectHandle handle : list->second) {
    const GameObject* object = LiveObjectOf(handle);
    // An empty name returns the type's first initialised object in the order they were added.
    if (object != nullptr && (name.empty() || object->name == name)) return handle;
  }
  return NONE_OBJECT;
}

std::vector<ObjectHandle> LevelObjects::OfType(const std::string& typeName) const {
  std::vector<ObjectHandle> found;
  auto list = types.find(typeName);
  if (list == types.end()) return found;
  for (const ObjectHandle handle : list->second) {
    if (LiveObjectOf(handle) != nullptr) found.push_back(handle);
  }
  return found;
}

bool LevelObjects::Contains(ObjectHandle handle) const {
  // Unlike the lookups, any listed handle counts here, released objects included.
  const GameObject* object = ObjectOf(handle);
  if (object == nullptr) return false;
  auto list = types.find(object->type);
  return list != types.end() && std::find(list->second.begin(), list->second.end(), handle) != list->second.end();
}

std::vector<ObjectHandle> LevelObjects::InLayerOrder() const {
  std::vector<ObjectHandle> order;
  order.reserve(static_cast<std::size_t>(liveCount));
  for (const LayerList& list : layers) order.insert(order.end(), list.objects.begin(), list.objects.end());
  return order;
}

}  // namespace GameManagers
