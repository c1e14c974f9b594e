/*
 * Benchmarks for the actor systems. Each case builds a BenchRoom, a temporary resource tree
 * holding a menu layout and a wired tilemap registered as the current map. It creates objects
 * through ComponentSystemManager and times either item initialisation, one InteractableManager
 * update or one StatusManager update. The room's destructor tears down managers, objects, the map
 * source and resources, so a new room is built only after the old one is gone.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/status.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "tests/platform/temp_folder.h"
#include "world/current_tilemap.h"
#include "world/tilemap.h"

namespace {

using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

// The layout that UI_C loads as "Menu". It is written to UI/Menu.xml in the room's folder.
const char* const MENU = R"xml(<Menu Position="(0,0)" Scale="(0.5,0.5)" StartsHidden="true">
  <Interaction Position="(0,0)" Scale="(0.4,0.4)">
    <InteractIcons Position="(0,0.5)" Scale="(1,1)">
      <Regular Position="(-0.28,0)" Scale="(0.125,0.222)"/><Sparky Position="(-0.14,0)" Scale="(0.125,0.222)"/>
      <Firey Position="(0,0)" Scale="(0.125,0.222)"/><Windy Position="(0.14,0)" Scale="(0.125,0.222)"/>
      <Generator Position="(0.28,0)" Scale="(0.125,0.222)"/>
    </InteractIcons>
    <DescBack Position="(-0.12,0.85)" Scale="(0.45,0.2)"/><DescText Position="(-0.3,0.85)" Scale="(0.4,0.2)"/>
  </Interaction>
  <SelectedPointer Position="(0,0.075)" Scale="(0.05,0.0889)"/>
</Menu>)xml";

// A resource tree with the menu layout, a 64 x 32 map with a wire along every fourth row, and an
// empty object table.
class BenchRoom {
 public:
  BenchRoom() {
    folder.Write("UI/Menu.xml", MENU);
    auto& resources = EngineManagers::ResourceManager::Instance();
    // The resource root is the temp folder's path relative to the executable folder, with a slash
    // on each side.
    std::string relative = "/";
    relative += std::filesystem::relative(folder.path, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    system.StartUp();
    GameObject& map = Make("Map", {{"Transform_C", R"({"_scale": {"Type": "Vector2D", "X": 640, "Y": 320}})"},
                                   {"Renderer_C", "{}"},
                                   {"Tilemap_C", R"({"TileNumX": 64, "TileNumY": 32})"}});
    auto& tilemap = *map.GetComponent<ComponentManagers::Tilemap_C>();
    // This lays wires on rows 1, 5, 9 and so on up to 29, which makes eight wires of 64 cells
    // each.
    for (int row = 1; row < 32; row += 4) {
      std::vector<L_Math::IVector2D> wire;
      for (int column = 0; column < 64; ++column) wire.push_back({column, row});
      tilemap.grid->wires.push_back(wire);
    }
    const ObjectHandle handle = map.handle;
    // The handle is captured by value, so the source keeps returning this map until the destructor
    // clears it.
    ComponentManagers::SetCurrentTilemapSource([handle] { return handle; });
  }
  ~BenchRoom() {
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    // Managers are freed before their objects are destroyed. StartUp then leaves an empty table
    // for the next room.
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.StartUp();
    ComponentManagers::SetCurrentTilemapSource(nullptr);
    EngineManagers::ResourceManager::Instance().ShutDown();
  }

  static GameObject& Make(const std::string& name,
                          std::initializer_list<std::pair<const char*, std::string>> components,
                          bool initialise = true) {
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    GameObject& object = *system.GetObject(system.CreateObject(false, name, "Bench", ""));
    for (const auto& [type, json] : components) object.AddObjectComponent(type, json);
    // Passing initialise as false lets the caller add more components, or time Initialise
    // separately.
    if (initialise) object.Initialise();
    return object;
  }

  // An item standing on the cell, with a renderer and, when asked, the menu.
  static GameObject& Item(const std::string& type, int column, int row, bool initialise, bool withMenu) {
    GameObject& object =
        Make("Item",
             {{"Transform_C", "{}"},
              {"Renderer_C", "{}"},
              {"EventHandler_C", "{}"},
              {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(column) + R"(, "Y": )" +
                                     std::to_string(row) + "}}"},
              {"Interactable_C", type == "GENERATOR" ? R"({"_interactGenerator": false})" : "{}"},
              {"Item_C", R"({"_itemType": {"Enum": "ITEM_TYPE", "Value": ")" + type + "\"}}"}},
             false);
    // The menu is added after the other components but before Initialise.
    if (withMenu) object.AddObjectComponent("UI_C", R"({"_uiFile": "Menu", "_ignoreTransform": true, "_onlyRenderUI": false})");
    if (initialise) object.Initialise();
    return object;
  }

  TempFolder folder;
};

// A level's worth of items initialised in a row: stairs search every item of their kind, generators
// every object on their wires.
void BM_LinkLevelItems(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::optional<BenchRoom> room;
  for (auto _ : state) {
    // The room is rebuilt outside the timed part, so each iteration starts from a fresh object
    // table.
    state.PauseTiming();
    // The old room is reset before the new one is built, so its destructor runs before the next
    // constructor.
    room.reset();
    room.emplace();
    std::vector<GameObject*> items;
    for (int i = 0; i < count; ++i) {
      // The type is chosen by i % 4: 0 gives a generator, 1 gives stairs, and 2 or 3 give a door.
      const char* type = i % 4 == 0 ? "GENERATOR" : (i % 4 == 1 ? "STAIRS" : "DOOR");
      // The column is (i*7) % 64 and the row is 1 + 4*(i%8), so every item stands on a wire row.
      // For example, i = 9 gives column 63 and row 5.
      items.push_back(&BenchRoom::Item(type, (i * 7) % 64, 1 + 4 * (i % 8), false, false));
    }
    state.ResumeTiming();
    // Only the Initialise calls are timed.
    for (GameObject* item : items) item->Initialise();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LinkLevelItems)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// One frame of every interactable: the menu follows its object, one in eight is hovered.
void BM_InteractableFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchRoom room;
  for (int i = 0; i < count; ++i) {
    GameObject& item = BenchRoom::Item(i % 4 == 0 ? "GENERATOR" : "DOOR", (i * 7) % 64, 1 + 4 * (i % 8), true, true);
    // Every eighth item is highlighted. Since i % 8 == 0 implies i % 4 == 0, every highlighted
    // item is a generator.
    if (i % 8 == 0) item.GetComponent<ComponentManagers::Interactable_C>()->HighlightConnected(true, true);
  }
  auto& manager = ComponentManagers::InteractableManager::Get();
  for (auto _ : state) manager.Update();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InteractableFrame)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// One frame of the statuses of a crowd of figures, four to a cell, every other one burning and
// electrified: each burner gathers its cell's occupants and passes its effects on.
void BM_StatusFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchRoom room;
  std::vector<ComponentManagers::Status_C*> burners;
  for (int i = 0; i < count; ++i) {
    // Four figures share each cell.
    const int cell = i / 4;
    GameObject& figure = BenchRoom::Make(
        "Figure", {{"Transform_C", "{}"},
                   {"Renderer_C", "{}"},
                   {"Animation_C", "{}"},
                   {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(cell % 64) +
                                          R"(, "Y": )" + std::to_string(1 + 2 * (cell / 64) % 30) + "}}"},
                   {"Status_C", "{}"},
                   {"Unit_C", R"({"_team": {"Enum": "TEAM", "Value": "ENEMY"}})"}});
    // The figures with even i are the ones whose timers are set.
    if (i % 2 == 0) burners.push_back(figure.GetComponent<ComponentManagers::Status_C>());
  }
  auto& manager = ComponentManagers::StatusManager::Get();
  for (auto _ : state) {
    for (ComponentManagers::Status_C* burner : burners) {
      // The timers are set to 100 before every update, so each iteration starts from the same
      // values.
      burner->fireTimer = 100.0;
      burner->electricTimer = 100.0;
    }
    manager.Update();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StatusFrame)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
