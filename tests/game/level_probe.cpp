/*
 * A test component that records its Init and Shutdown calls in a shared journal and can change the
 * object population during those calls. Load reads the settings from JSON: a type to create in
 * Init and how many, a name to destroy in Init, and a name to create in Shutdown. Init works on
 * the current level and does nothing beyond journaling when there is none.
 */
#include "tests/game/level_probe.h"

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "game/level_system_manager.h"

namespace game_test {

// A static list, cleared by the fixture's SetUp.
std::vector<std::string>& ProbeJournal() {
  static std::vector<std::string> journal;
  return journal;
}

void LevelProbe_C::Init(EngineManagers::GameObject* object) {
  ProbeJournal().push_back(object->name + " Init");
  GameManagers::Level* level = GameManagers::LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return;
  // Objects are named after their type plus an index; a type X with count 2 gives X0 and X1.
  for (int i = 0; i < makeCount; ++i) {
    Json::Value typed;
    typed["ObjectType"] = makeInInit;
    level->CreateObject(makeInInit, makeInInit + std::to_string(i), "", typed, true, true);
  }
  if (destroyInInit.empty()) return;
  // Lookups see only initialised objects; the one to destroy may not be initialised yet.
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  // Walks every layer's handles directly, skipping handles with no object, and destroys only the
  // first object whose name matches.
  for (const auto& list : level->Objects().Layers()) {
    for (const EngineManagers::ObjectHandle handle : list.objects) {
      EngineManagers::GameObject* victim = system.GetObject(handle);
      if (victim == nullptr || victim->name != destroyInInit) continue;
      EngineManagers::DestroyObject(*victim);
      return;
    }
  }
}

void LevelProbe_C::Shutdown() {
  // With no owner, nothing is recorded or created.
  if (owner == nullptr) return;
  ProbeJournal().push_back(owner->name + " Shutdown");
  if (!makeInShutdown.empty()) {
    EngineManagers::ComponentSystemManager::Instance().CreateObject(true, makeInShutdown, "Probe", "");
  }
}

void LevelProbe_C::Load(const Json::Value& json) {
  makeInInit = json.get("_makeInInit", "").asString();
  makeCount = json.get("_makeCount", 0).asInt();
  destroyInInit = json.get("_destroyInInit", "").asString();
  makeInShutdown = json.get("_makeInShutdown", "").asString();
}

// Registers the component type under the name LevelProbe_C during static initialisation.
const std::int32_t LEVEL_PROBE_TYPE_ID = EngineManagers::RegisterComponentType<LevelProbe_C>("LevelProbe_C");

}  // namespace game_test
