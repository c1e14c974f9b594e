// Loading a level file of 1,000 objects: reading and parsing the file (done once per run, when
// the level system starts) and building the objects from it (each time the level is entered).

#include <benchmark/benchmark.h>

#include <string>

#include "components/component_system_manager.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "game/level.h"
#include "game/level_system_manager.h"
#include "tests/platform/temp_folder.h"

namespace {

constexpr int OBJECT_COUNT = 1000;

// A crate as play levels place them: transform, renderer, trigger area, input.
const char* const CRATE = R"({"ObjectName": "Crate", "Components": {
    "Transform_C": {"_scale": {"Type": "Vector2D", "X": 30, "Y": 30}},
    "Renderer_C": {}, "EventHandler_C": {},
    "Trigger_C": {"_triggerAreas": {"Type": "Vector::Trigger", "Size": 1, "Elements": {"0": {"Layer": 0,
        "Area": {"Type": "Rect", "Left": -0.5, "Top": 0.5, "Right": 0.5, "Bottom": -0.5}, "Active": true}}}}}})";

// The level file: a header and 1,000 crates, each placed by an override.
std::string BigLevel() {
  std::string text = R"({"Level": {"LevelName": "Big", "GameName": "Crates"})";
  for (int i = 0; i < OBJECT_COUNT; ++i) {
    const std::string n = std::to_string(i);
    text += ",\n\"o" + std::string(4 - std::min<std::size_t>(4, n.size()), '0') + n +
            R"(": {"ObjectType": "Crate", "ObjectName": "Crate)" + n +
            R"(", "Components": {"Transform_C": {"_position": {"Type": "Vector2D", "X": )" + std::to_string(i % 40 * 30) +
            R"(, "Y": )" + std::to_string(i / 40 * 30) + "}}}}";
  }
  return text + "}";
}

// The resource tree of the benchmark: the objects a level makes for itself and the crate.
class BenchTree {
 public:
  BenchTree() {
    const std::filesystem::path shipped = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    for (const char* file : {"Objects/Camera.object", "Objects/Cursor.object", "Objects/Tilemap.object",
                             "UI/Camera.xml", "UI/Cursor.xml", "SpriteSheets/SS_Cursor_Regular.xml",
                             "SpriteSheets/SS_GUI.xml", "Animations/Anim_Cursor.xml", "Tilemaps/Tutorial_01.tilemap"}) {
      folder.Write(file, ReadWholeFile((shipped / file).string()));
    }
    folder.Write("Tilemaps/Big.tilemap", ReadWholeFile((shipped / "Tilemaps/Tutorial_01.tilemap").string()));
    folder.Write("Objects/Crate.object", CRATE);
    folder.Write("Levels/Big.level", BigLevel());
    // Without a main menu the level system does not start.
    folder.Write("Levels/Stage_MainMenu.level", "{}");
    auto& resources = EngineManagers::ResourceManager::Instance();
    std::string relative = "/";
    relative += std::filesystem::relative(folder.path, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
    EngineManagers::ComponentSystemManager::Instance().StartUp();
    GameManagers::LevelSystemManager::Instance().StartUp();
  }
  ~BenchTree() {
    GameManagers::LevelSystemManager::Instance().ShutDown();
    EngineManagers::ResourceManager::Instance().ShutDown();
  }
  std::string LevelPath() const { return (folder.path / "Levels" / "Big.level").string(); }

  TempFolder folder;
};

BenchTree& Tree() {
  static BenchTree tree;
  return tree;
}

void BM_ReadLevelFile(benchmark::State& state) {
  const std::string path = Tree().LevelPath();
  for (auto _ : state) {
    GameManagers::Level level("Big", path, 1);
    benchmark::DoNotOptimize(level.GetDocument());
  }
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
  GameManagers::Level& level = *GameManagers::LevelSystemManager::Instance().GetLevel("Big");
  for (auto _ : state) {
    level.Load();
    state.PauseTiming();
    if (level.Objects().LiveCount() != OBJECT_COUNT + 3) state.SkipWithError("the level did not build every object");
    level.Unload();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

}  // namespace
