#pragma once

#include <gtest/gtest.h>

#include <string>

#include "components/component_system_manager.h"
#include "components/game_object.h"

namespace RenderTest {

// The component passes the main loop runs when a game state starts and when it ends; the end also
// empties the object table for the next test.
inline void EnterGameState(EngineManagers::ComponentSystemManager& system) {
  system.CallManagersLoad();
  system.CallManagersInit();
}

inline void LeaveGameState(EngineManagers::ComponentSystemManager& system) {
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  system.CallManagersUnload();
  system.StartUp();
}

// A fresh object table per test; every pool is emptied afterwards.
class ComponentFixture : public ::testing::Test {
 protected:
  void SetUp() override { system.StartUp(); }
  void TearDown() override {
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.StartUp();
  }

  // An object with the named components, each from its JSON text, then initialised.
  EngineManagers::GameObject& MakeObject(std::initializer_list<std::pair<const char*, const char*>> components,
                                         bool initialise = true) {
    const EngineManagers::ObjectHandle handle = system.CreateObject(false, "Thing", "Test", "");
    EngineManagers::GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr);
    for (const auto& [typeName, json] : components) object->AddObjectComponent(typeName, json);
    if (initialise) object->Initialise();
    return *object;
  }

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
};

}  // namespace RenderTest
