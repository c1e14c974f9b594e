#pragma once

#include <functional>
#include <string>
#include <vector>

#include "components/object_handle.h"

namespace ComponentManagers {

// What the actor components need of the level system, which lives in a layer above: the level
// system installs each part when it starts (LevelHooks()). An unset part means the level system
// is not there; each says what is used instead. The level's tile map is reached through
// world/current_tilemap.h and its camera through UIManager::Get().hooks.levelCamera.
struct ActorLevelHooks {
  // Whether a level is current. Unset: none is.
  std::function<bool()> isLevelCurrent;
  // Creates an object from the stored description of the type, with that name and tag, no
  // override, initialised at once and not entered in the level's object list. Unset: the
  // component system creates it directly.
  std::function<EngineManagers::ObjectHandle(const std::string& type, const std::string& name,
                                             const std::string& tag)>
      createObject;
  // The current level's object of that name, of any type; none when there is none (or no level).
  // Unset: the first initialised object of that name in the object table.
  std::function<EngineManagers::ObjectHandle(const std::string& name)> findObjectByName;
  // The current level's initialised objects of that object type, in the level's order. Unset: the
  // initialised objects of that type in the object table, in table order.
  std::function<std::vector<EngineManagers::ObjectHandle>(const std::string& type)> objectsOfType;
  // The level's own object (its background, its sounds), which outlives every other object of the
  // level. Unset: none.
  std::function<EngineManagers::ObjectHandle()> levelObject;
  // The player character the player has selected; none when there is none. Unset: none.
  std::function<EngineManagers::ObjectHandle()> currentCharacter;
  // The level's main user-interface object, which holds the characters' buttons ("GameUI" in a
  // play level); none when the level names none. Unset: none.
  std::function<EngineManagers::ObjectHandle()> mainInterface;
  // The current level is won; nextLevel is the level that follows it (empty for none). Unset:
  // nothing happens.
  std::function<void(const std::string& nextLevel)> saveResults;
};

ActorLevelHooks& LevelHooks();

// The parts above, with their fall-backs.
bool IsLevelCurrent();
EngineManagers::ObjectHandle CreateLevelObject(const std::string& type, const std::string& name,
                                               const std::string& tag);
EngineManagers::ObjectHandle FindLevelObjectByName(const std::string& name);
std::vector<EngineManagers::ObjectHandle> LevelObjectsOfType(const std::string& type);
EngineManagers::ObjectHandle LevelObject();
EngineManagers::ObjectHandle CurrentCharacter();
EngineManagers::ObjectHandle MainInterfaceObject();
void SaveLevelResults(const std::string& nextLevel);

}  // namespace ComponentManagers
