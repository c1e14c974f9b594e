#include "game/actor_hooks.h"

#include <json/json.h>

#include <string>
#include <vector>

#include "actors/item.h"
#include "actors/level_hooks.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "behavior/human_support.h"
#include "components/component_system_manager.h"
#include "game/level.h"
#include "game/level_system_manager.h"

namespace GameManagers {

using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

namespace {

Level* CurrentLevel() { return LevelSystemManager::Instance().GetCurrentLevel(); }

// The first item, in the item manager's order, whose behaviour is a target.
TargetObject FindTargetItem() {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  auto* items = system.GetComponentManager<ComponentManagers::ItemManager>();
  if (items == nullptr) return {};
  for (const ObjectHandle owner : items->GetOwners()) {
    EngineManagers::GameObject* object = system.GetLiveObject(owner);
    const auto* item = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::Item_C>();
    if (item == nullptr || item->behaviour == nullptr || item->GetItemType() != ITEM_TYPE_TARGET) continue;
    return {owner, item->behaviour->GetExtraInfo()};
  }
  return {};
}

}  // namespace

void InstallActorHooks() {
  ComponentManagers::ActorLevelHooks& hooks = ComponentManagers::LevelHooks();
  hooks.isLevelCurrent = [] { return CurrentLevel() != nullptr; };
  hooks.createObject = [](const std::string& type, const std::string& name, const std::string& tag) {
    Level* level = CurrentLevel();
    if (level == nullptr) {
      return EngineManagers::ComponentSystemManager::Instance().CreateFromDescription(true, type, name, tag,
                                                                                      Json::Value());
    }
    // Listed by layer and type, so lookups find it and the unload destroys it, but not owned.
    return level->CreateObject(type, name, tag, Json::Value(), true, true);
  };
  hooks.findObjectByName = [](const std::string& name) {
    const Level* level = CurrentLevel();
    return level == nullptr ? NONE_OBJECT : level->FindObjectByName(name);
  };
  hooks.objectsOfType = [](const std::string& type) {
    const Level* level = CurrentLevel();
    return level == nullptr ? std::vector<ObjectHandle>{} : level->GetObjectsOfType(type);
  };
  hooks.levelObject = [] {
    const Level* level = CurrentLevel();
    return level == nullptr ? NONE_OBJECT : level->GetLevelObject();
  };
  hooks.currentCharacter = [] {
    const Level* level = CurrentLevel();
    return level == nullptr ? NONE_OBJECT : level->selectedCharacter;
  };
  hooks.mainInterface = [] {
    const Level* level = CurrentLevel();
    return level == nullptr ? NONE_OBJECT : level->GetMainUIObject();
  };
  hooks.saveResults = [](const std::string& nextLevel) {
    if (Level* level = CurrentLevel()) level->SaveResults(nextLevel);
  };
  SetTargetObjectFinder(FindTargetItem);
  L_BehaviorTree::GetHumanTreeHooks().isLevelOver = [] {
    const Level* level = CurrentLevel();
    return level != nullptr && (level->GetState() == LEVEL_WON || level->GetState() == LEVEL_LOST);
  };
}

void RemoveActorHooks() {
  ComponentManagers::LevelHooks() = {};
  SetTargetObjectFinder(nullptr);
  L_BehaviorTree::GetHumanTreeHooks() = {};
}

}  // namespace GameManagers
