#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "components/object_handle.h"

namespace GameManagers {

// The objects a level lists, by layer and by object type, which the lookups and the unloading
// walk. It owns no object: adding and removing only changes the lists and their counts.
class LevelObjects {
 public:
  // One layer's objects, in the order they were added.
  struct LayerList {
    std::int32_t layer = 0;
    std::deque<EngineManagers::ObjectHandle> objects;
  };

  // A handle of no object is not listed.
  void Add(EngineManagers::ObjectHandle handle);
  // False when the object is gone or not listed; the counts change only on a removal.
  bool Remove(EngineManagers::ObjectHandle handle);
  // Empties the lists; the added and removed counts run on.
  void Clear();

  // Lookups see only initialised objects; none when nothing matches. An empty type name, or one
  // that lists nothing, searches every layer.
  EngineManagers::ObjectHandle FindByName(const std::string& name, const std::string& typeName) const;
  EngineManagers::ObjectHandle FindOfType(const std::string& typeName, const std::string& name) const;
  std::vector<EngineManagers::ObjectHandle> OfType(const std::string& typeName) const;
  bool Contains(EngineManagers::ObjectHandle handle) const;
  // Every listed handle, by ascending layer.
  std::vector<EngineManagers::ObjectHandle> InLayerOrder() const;

  // Sorted by ascending layer.
  const std::vector<LayerList>& Layers() const { return layers; }
  const std::map<std::string, std::deque<EngineManagers::ObjectHandle>>& Types() const { return types; }
  std::int32_t LiveCount() const { return liveCount; }
  std::int32_t AddedCount() const { return addedCount; }
  std::int32_t RemovedCount() const { return removedCount; }

 private:
  std::vector<LayerList> layers;
  std::map<std::string, std::deque<EngineManagers::ObjectHandle>> types;
  std::int32_t liveCount = 0;
  std::int32_t addedCount = 0;
  std::int32_t removedCount = 0;
};

}  // namespace GameManagers
