#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "components/component.h"
#include "components/component_manager_base.h"
#include "components/game_object.h"
#include "components/limits.h"

namespace components_test {

using namespace EngineManagers;

// What the probes did, in order: "<type> <what>".
std::vector<std::string>& Journal();
// While set, every probe destroys its object from inside its Init.
bool& DestroyInEveryInit();

// A component that writes what happens to it into the journal and can be told to destroy its
// object from inside its own calls.
class Probe : public IComponent {
 public:
  Probe() = default;
  explicit Probe(const Json::Value& json) { Load(json); }

  void Init(GameObject* object) override;
  void OnCreate() override { createdWithOwner = owner != nullptr; }
  void Shutdown() override { Journal().push_back(name + " Shutdown"); }
  void HandleEvent(std::string event, std::intptr_t eventValue) override;
  void Load(const Json::Value& json) override { value = json.get("_value", 7).asInt(); }
  void Override(const Json::Value& json) override { value = json.get("_value", value).asInt(); }
  void Save(Json::Value& json) override { json["_value"] = value; }
  bool IsRegistered() override { return typeId != -1; }
  MemberMap* GetMembers() override { return nullptr; }

  int value = 7;
  bool destroyInInit = false;
  bool destroyOnEvent = false;
  bool createdWithOwner = false;
  std::intptr_t lastValue = 0;
  int eventsSeen = 0;
  // What the component saw of its object right after destroying it from inside its own call.
  bool sawSiblingAfterDestroy = false;
};

template <typename C>
class ProbeManager : public ComponentManager_Base<C> {
 public:
  explicit ProbeManager(std::string typeName) : ComponentManager_Base<C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}
  void OnLoad() override { Journal().push_back(this->name + " Load"); }
  void OnInit() override { Journal().push_back(this->name + " Init pass"); }
  void OnUpdate() override { Journal().push_back(this->name + " Update"); }
  void OnFree() override { Journal().push_back(this->name + " Free"); }
  void OnUnload() override { Journal().push_back(this->name + " Unload"); }
};

// A manager whose hooks do nothing, for test component types.
template <typename C>
class QuietManager : public ComponentManager_Base<C> {
 public:
  explicit QuietManager(std::string typeName) : ComponentManager_Base<C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}
  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override {}
  void OnFree() override {}
  void OnUnload() override {}
};

// One probe class per letter, each with its own manager.
template <char LETTER>
class ProbeOf : public Probe {
 public:
  using Probe::Probe;
  using Manager = ProbeManager<ProbeOf>;
};
using Alpha_C = ProbeOf<'A'>;
using Beta_C = ProbeOf<'B'>;
using Gamma_C = ProbeOf<'G'>;
// Never registered.
using Stray_C = ProbeOf<'S'>;

// Type ids returned by the static registrations.
extern const std::int32_t GAMMA_TYPE_ID;
extern const std::int32_t ALPHA_TYPE_ID;
extern const std::int32_t BETA_TYPE_ID;

}  // namespace components_test

#include <gtest/gtest.h>

#include "components/component_system_manager.h"

namespace components_test {

// Each test starts from a fresh object table and leaves every pool empty.
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    system.StartUp();
    system.idCounter = 0;
  }
  void TearDown() override {
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.StartUp();
    Journal().clear();
  }

  GameObject& Make(const std::string& name, bool initialise = false) {
    ObjectHandle handle = system.CreateObject(initialise, name, "Probe", "");
    GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr);
    return *object;
  }

  ComponentSystemManager& system = ComponentSystemManager::Instance();
};

}  // namespace components_test
