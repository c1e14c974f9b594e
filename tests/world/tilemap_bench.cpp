#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/enum_types.h"
#include "core/json_io.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "tests/platform/temp_folder.h"
#include "world/tilemap.h"

namespace {

constexpr int COLUMNS = 128;
constexpr int ROWS = 64;
constexpr int WIRES = 32;

// A 128 x 64 map in the shipped form: every cell written, a solid border, floors every eighth
// row, and 32 wires of 40 points each.
std::string BenchMap() {
  std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<Map><Properties XTiles="128" YTiles="64" XTileSize="32" YTileSize="32" ImageSheet="Tiles" BackgroundSheet="Props" ObjectsFile="Bench"/>
<Tiles>)";
  for (int y = 0; y < ROWS; ++y) {
    text += "<R" + std::to_string(y) + ">";
    for (int x = 0; x < COLUMNS; ++x) {
      const bool solid = x == 0 || y == 0 || x == COLUMNS - 1 || y % 8 == 7;
      text += R"(<Tile X=")" + std::to_string(x) + R"(" Y=")" + std::to_string(y) + R"(" ImageID=")" +
              (solid ? "3" : "0") + R"(" BackID=")" + (x % 9 == 4 ? "1" : "-1") + R"(" CollisionID=")" +
              (solid ? "1" : "0") + R"(" EventID="0"/>)";
    }
    text += "</R" + std::to_string(y) + ">";
  }
  text += "</Tiles><Wires>";
  for (int w = 0; w < WIRES; ++w) {
    text += R"(<W Size="40">)";
    for (int i = 0; i < 40; ++i) {
      const std::string index = std::to_string(i);
      text += "<Elem" + index + ">(" + std::to_string(2 + (w * 3 + i) % 120) + "," + std::to_string(1 + w * 2 % 60) +
              ")</Elem" + index + ">";
    }
    text += "</W>";
  }
  return text + "</Wires></Map>\n";
}

class BenchTree {
 public:
  BenchTree() {
    folder.Write("Tilemaps/Bench.tilemap", BenchMap());
    auto& resources = EngineManagers::ResourceManager::Instance();
    std::string relative = "/";
    relative += std::filesystem::relative(folder.path, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
  }
  ~BenchTree() { EngineManagers::ResourceManager::Instance().ShutDown(); }

 private:
  TempFolder folder;
};

// Reading the file into a new map component: the grid, its cells, wires and texel buffers.
void BM_LoadTileMap(benchmark::State& state) {
  BenchTree tree;
  const Json::Value description = ParseJson(R"({"_tilemapFile": "Bench"})");
  for (auto _ : state) {
    ComponentManagers::Tilemap_C map(description);
    benchmark::DoNotOptimize(map.grid->CellCount());
    if (map.grid->CellCount() != COLUMNS * ROWS || map.grid->wires.size() != WIRES) state.SkipWithError("not read");
  }
}
BENCHMARK(BM_LoadTileMap)->Unit(benchmark::kMillisecond);

// One frame of statuses with every cell burning: each cell counts down, shows its image and is
// queued for drawing.
void BM_StatusTickAllCells(benchmark::State& state) {
  ComponentManagers::Tilemap_C map(ParseJson(R"({"TileNumX": 128, "TileNumY": 64})"));
  for (ComponentManagers::Tile& tile : map.grid->tiles) tile.AddStatus({TILE_STATUS_FIRE, 1e9f, 1e9f}, false);
  for (auto _ : state) {
    map.grid->UpdateStatuses(0.016);
    benchmark::DoNotOptimize(map.tileQueue.data());
  }
  state.counters["cells"] = static_cast<double>(map.grid->statusTiles.size());
}
BENCHMARK(BM_StatusTickAllCells)->Unit(benchmark::kMicrosecond);

}  // namespace
