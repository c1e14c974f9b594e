#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "components/input_event.h"

namespace EngineManagers {
class GameObject;
}

namespace ComponentManagers {

// The input kind that tells an object's listeners its blackboard entries changed. The event's
// data points to the key (a std::string, valid during the delivery), or is null after an erase.
constexpr std::int32_t INPUT_BLACKBOARD_CHANGED = 27;

// Texts kept per object and key, under "<object id>:<key>". Owned by the BehaviorManager.
class Blackboard {
 public:
  // Inserts or replaces the entry, then notifies the object.
  void Set(EngineManagers::GameObject& owner, const std::string& key, const std::string& value);
  // False (out unchanged) when the object has no such entry.
  bool Get(const EngineManagers::GameObject& owner, const std::string& key, std::string& out) const;
  // Erases every entry of the object (the whole id before the first ':' must match), then
  // notifies it.
  void EraseObject(EngineManagers::GameObject& owner);

  // Ordered byte-wise by key.
  const std::map<std::string, std::string>& Entries() const { return entries; }

 private:
  std::map<std::string, std::string> entries;
};

}  // namespace ComponentManagers
