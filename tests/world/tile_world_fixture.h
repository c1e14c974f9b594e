#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "tests/platform/temp_folder.h"
#include "world/cell_registry.h"
#include "world/current_tilemap.h"
#include "world/tile.h"

namespace WorldTest {

using Cells = std::vector<std::pair<int, int>>;

// The (column, row) of each cell, in order.
inline Cells Positions(const std::vector<ComponentManagers::Tile*>& tiles) {
  Cells cells;
  for (const ComponentManagers::Tile* tile : tiles) cells.emplace_back(tile->x, tile->y);
  return cells;
}

// A tile-map file's text: the root element holds the given body.
inline std::string MapText(const std::string& body) { return "<Map>" + body + "</Map>"; }

// A fresh object table and a resource tree of the test's own; every pool, the cell registry and
// the current map's source are emptied afterwards.
class TileWorldFixture : public ::testing::Test {
 protected:
  void SetUp() override { system.StartUp(); }
  void TearDown() override {
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.StartUp();
    EngineManagers::ResourceManager::Instance().ShutDown();
    ComponentManagers::SetCurrentTilemapSource(nullptr);
    EXPECT_EQ(ComponentManagers::CellRegistry::Instance().Count(), 0u) << "a map left its cells behind";
    ComponentManagers::CellRegistry::Instance().Clear();
  }

  void WriteMap(const std::string& name, const std::string& text) { folder.Write("Tilemaps/" + name + ".tilemap", text); }

  // Lists the test's tree as the resources; call after writing the files.
  void ListResources() {
    auto& resources = EngineManagers::ResourceManager::Instance();
    resources.ShutDown();
    // Built up in steps: "/" + a temporary string trips a false warning of GCC 12.
    std::string relative = "/";
    relative += std::filesystem::relative(folder.path, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
  }

  // An object with the named components, each from its JSON text, initialised unless asked not to.
  EngineManagers::GameObject& MakeObject(std::initializer_list<std::pair<const char*, std::string>> components,
                                         bool initialise = true, const std::string& name = "Thing") {
    const EngineManagers::ObjectHandle handle = system.CreateObject(false, name, "Test", "");
    EngineManagers::GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr);
    for (const auto& [typeName, json] : components) object->AddObjectComponent(typeName, json);
    if (initialise) object->Initialise();
    return *object;
  }

  // A placed map object: a transform at the position with the scale, a renderer and a Tilemap_C
  // from its description; it becomes the current map.
  EngineManagers::GameObject& MakeMap(const std::string& tilemapJson, float x, float y, float sx, float sy,
                                      bool current = true) {
    EngineManagers::GameObject& map = MakeObject(
        {{"Transform_C", R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" +
                             std::to_string(y) + R"(}, "_scale": {"Type": "Vector2D", "X": )" + std::to_string(sx) +
                             R"(, "Y": )" + std::to_string(sy) + "}}"},
         {"Renderer_C", "{}"},
         {"Tilemap_C", tilemapJson}},
        true, "Map");
    if (current) {
      const EngineManagers::ObjectHandle handle = map.handle;
      ComponentManagers::SetCurrentTilemapSource([handle] { return handle; });
    }
    return map;
  }

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  TempFolder folder;
};

}  // namespace WorldTest
