#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/time_manager.h"
#include "presentation/ui_manager.h"
#include "tests/world/tile_world_fixture.h"
#include "tests/world/world_fixture.h"

namespace ActorTest {

// Descriptions of the four effect objects: a transform each, nothing to draw.
inline void WriteEffectPrefabs(const TempFolder& folder) {
  for (const char* type : {"MiniFire", "MiniElectric", "MiniWind", "MiniInteract"}) {
    folder.Write(std::string("Prefabs/") + type + ".prefab",
                 R"({"Components": {"Transform_C": {"_scale": {"Type": "Vector2D", "X": 8, "Y": 4}}}})");
  }
}

inline std::string Vec(float x, float y) {
  return R"({"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) + "}";
}

inline std::string Placed(float x, float y, float sx, float sy) {
  return R"({"_position": )" + Vec(x, y) + R"(, "_scale": )" + Vec(sx, sy) + "}";
}

inline std::string ItemJson(const std::string& type, const std::string& state = "ACTIVATED",
                            const std::string& extra = "") {
  return R"({"_itemType": {"Enum": "ITEM_TYPE", "Value": ")" + type +
         R"("}, "_objectState": {"Enum": "ITEM_STATE", "Value": ")" + state + R"("}, "_extraInfo": ")" + extra + "\"}";
}

// A fresh object table and resource tree per test with the effect descriptions, a clock the test
// moves, and no level system: every seam is emptied afterwards.
class ActorFixture : public WorldTest::TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    WorldTest::Ticks() = 0;
    time.SetClock(WorldTest::FakeCounter, 1'000'000);
    time.timeScale = 1.0;
    PassFrame(0.016);
    ComponentManagers::LevelHooks() = {};
    WriteEffectPrefabs(folder);
    std::srand(1);
  }
  void TearDown() override {
    ComponentManagers::LevelHooks() = {};
    ComponentManagers::UIManager::Get().hooks = {};
    TileWorldFixture::TearDown();
  }

  // Lists the test's tree and stores its object and prefab descriptions; call after writing files.
  void UseResources() {
    ListResources();
    system.StartUp();
  }

  void PassFrame(double seconds) {
    WorldTest::Ticks() += static_cast<std::int64_t>(seconds * 1'000'000.0 + 0.5);
    time.Update();
  }

  static ComponentManagers::Interactable_C& InteractableOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::Interactable_C>();
  }
  static ComponentManagers::Item_C& ItemOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::Item_C>();
  }

  // The live effect objects, in the order they were made.
  std::vector<EngineManagers::GameObject*> Effects() {
    std::vector<EngineManagers::GameObject*> live;
    for (const EngineManagers::ObjectHandle handle : ComponentManagers::InteractableManager::Get().effectObjects) {
      if (EngineManagers::GameObject* object = system.GetObject(handle)) live.push_back(object);
    }
    return live;
  }

  EngineManagers::TimeManager& time = EngineManagers::TimeManager::Instance();
};

}  // namespace ActorTest
