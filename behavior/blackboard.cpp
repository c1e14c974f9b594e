/*
 * Keeps every object's texts in one ordered map under "<id>:<key>". After each Set or EraseObject,
 * it delivers an INPUT_BLACKBOARD_CHANGED event to the object's event handler, carrying the key,
 * or null for a whole erase.
 */
#include "behavior/blackboard.h"

#include "components/event_handler.h"
#include "components/game_object.h"

namespace ComponentManagers {

using EngineManagers::GameObject;

namespace {

std::string IdText(const GameObject& owner) { return std::to_string(owner.id); }

// Only an object with an event handler has listeners to tell.
void Notify(GameObject& owner, std::string* key) {
  EventHandler_C* handler = owner.GetComponent<EventHandler_C>();
  if (handler == nullptr) return;
  InputEvent event;
  event.object = owner.handle;
  event.kind = INPUT_BLACKBOARD_CHANGED;
  event.code = -1;
  event.data = key;
  handler->DeliverToOwner(event);
}

}  // namespace

void Blackboard::Set(GameObject& owner, const std::string& key, const std::string& value) {
  entries[IdText(owner) + ":" + key] = value;
  // The event points at this local copy, which is valid only until Notify returns.
  std::string keyText = key;
  Notify(owner, &keyText);
}

bool Blackboard::Get(const GameObject& owner, const std::string& key, std::string& out) const {
  auto found = entries.find(IdText(owner) + ":" + key);
  if (found == entries.end()) return false;
  out = found->second;
  return true;
}

void Blackboard::EraseObject(GameObject& owner) {
  // Every key is "<id>:<key>", so one object's entries stand together from "<id>:" on.
  const std::string prefix = IdText(owner) + ":";
  auto first = entries.lower_bound(prefix);
  auto last = first;
  while (last != entries.end() && last->first.compare(0, prefix.size(), prefix) == 0) ++last;
  entries.erase(first, last);
  Notify(owner, nullptr);
}

}  // namespace ComponentManagers
