/*
 * Forwards each level request to the function the level system installed in the single
 * ActorLevelHooks, and otherwise falls back: object creation and lookups go to the component
 * system directly, while the level, character and interface objects become none, the level counts
 * as not current and saving does nothing. LevelHooks returns a function-local static, built on its
 * first call, that the level system fills in.
 */
#include "actors/level_hooks.h"

#include <json/json.h>

#include "components/component_system_manager.h"

namespace ComponentManagers {

using EngineManagers::ComponentSystemManager;
using EngineManagers::ObjectHandle;

ActorLevelHooks& LevelHooks() {
  static ActorLevelHooks hooks;
  return hooks;
}

bool IsLevelCurrent() {
  const ActorLevelHooks& hooks = LevelHooks();
  // False both when the hook is unset and when it reports no level.
  return hooks.isLevelCurrent && hooks.isLevelCurrent();
}

ObjectHandle CreateLevelObject(const std::string& type, const std::string& name, const std::string& tag) {
  const ActorLevelHooks& hooks = LevelHooks();
  if (hooks.createObject) return hooks.createObject(type, name, tag);
  // The direct fall-back creates the object with an empty override description.
  return ComponentSystemManager::Instance().CreateFromDescription(true, type, name, tag, Json::Value());
}

ObjectHandle FindLevelObjectByName(const std::string& name) {
  const ActorLevelHooks& hooks = LevelHooks();
  if (hooks.findObjectByName) return hooks.findObjectByName(name);
  return ComponentSystemManager::Instance().FindObject(name);
}

std::vector<ObjectHandle> LevelObjectsOfType(const std::string& type) {
  const ActorLevelHooks& hooks = LevelHooks();
  if (hooks.objectsOfType) return hooks.objectsOfType(type);
  return ComponentSystemManager::Instance().FindObjectsOfType(type);
}

ObjectHandle LevelObject() {
  const ActorLevelHooks& hooks = LevelHooks();
  // Without the hook there is no level object, so callers such as the TNT sound skip it.
  return hooks.levelObject ? hooks.levelObject() : EngineManagers::NONE_OBJECT;
}

ObjectHandle CurrentCharacter() {
  const ActorLevelHooks& hooks = LevelHooks();
  return hooks.currentCharacter ? hooks.currentCharacter() : EngineManagers::NONE_OBJECT;
}

ObjectHandle MainInterfaceObject() {
  const ActorLevelHooks& hooks = LevelHooks();
  return hooks.mainInterface ? hooks.mainInterface() : EngineManagers::NONE_OBJECT;
}

void SaveLevelResults(const std::string& nextLevel) {
  const ActorLevelHooks& hooks = LevelHooks();
  if (hooks.saveResults) hooks.saveResults(nextLevel);
}

}  // namespace ComponentManagers
