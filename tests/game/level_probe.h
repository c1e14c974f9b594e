#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component.h"
#include "components/component_manager_base.h"
#include "components/limits.h"

namespace game_test {

// What the probes did, in order: "<object name> Init" and "<object name> Shutdown".
std::vector<std::string>& ProbeJournal();

// A component for level tests: writes its object's Init and Shutdown into the journal and, as
// its description asks, makes level objects in its Init, destroys an object by name in its Init,
// or makes a plain object in its Shutdown.
class LevelProbe_C : public EngineManagers::IComponent {
 public:
  class Manager : public EngineManagers::ComponentManager_Base<LevelProbe_C> {
   public:
    explicit Manager(std::string typeName)
        : ComponentManager_Base(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}
    void OnLoad() override {}
    void OnInit() override {}
    void OnUpdate() override {}
    void OnFree() override {}
    void OnUnload() override {}
  };

  LevelProbe_C() = default;
  explicit LevelProbe_C(const Json::Value& json) { Load(json); }

  void Init(EngineManagers::GameObject* object) override;
  void Shutdown() override;
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override { Load(json); }
  void Save(Json::Value&) override {}
  bool IsRegistered() override { return typeId != -1; }
  EngineManagers::MemberMap* GetMembers() override { return nullptr; }

  // Level objects of this type made (initialised) in Init.
  std::string makeInInit;
  int makeCount = 0;
  // Destroyed by name in Init.
  std::string destroyInInit;
  // A plain object of this name made in Shutdown.
  std::string makeInShutdown;
};

}  // namespace game_test
