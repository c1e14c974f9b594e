#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "behavior/path_search.h"
#include "tests/behavior/tile_picture.h"

namespace {

constexpr int COLUMNS = 64;
constexpr int ROWS = 32;

// A 64 x 32 level of eight storeys: a floor every fourth row, stairs joining each storey to the
// next at alternate ends, an open door in the middle of every storey, a hole in the third floor
// to drop through, and a sealed pocket at the right end of the second storey.
std::vector<std::string> Level() {
  std::vector<std::string> rows(ROWS, std::string(COLUMNS, '.'));
  for (int x = 0; x < COLUMNS; ++x) rows[0][x] = '#';
  for (std::string& row : rows) row[0] = row[COLUMNS - 1] = '#';
  for (int floor = 3; floor < ROWS; floor += 4) {
    for (int x = 0; x < COLUMNS; ++x) rows[floor][x] = '#';
    rows[floor - 1][32] = 'd';
  }
  for (int storey = 0; 3 + 4 * storey + 4 < ROWS; ++storey) {
    const int floor = 3 + 4 * storey;
    const int column = storey % 2 == 0 ? 60 : 3;
    rows[floor][column] = 'T';
    rows[floor + 3][column] = 'H';
    rows[floor + 4][column] = '_';
  }
  rows[11][20] = '.';
  for (int y = 4; y <= 6; ++y) rows[y][61] = '#';
  return rows;
}

void Search(benchmark::State& state, int goalX, int goalY, int expected) {
  BehaviorTest::PictureGrid grid(Level());
  L_BehaviorTree::PathRequest request;
  for (auto _ : state) {
    request.start = grid.At(1, 2);
    request.goal = grid.At(goalX, goalY);
    const int result = L_BehaviorTree::FindPath(request);
    if (result != expected) {
      state.SkipWithError("unexpected search result");
      break;
    }
    benchmark::DoNotOptimize(request.path.data());
  }
  state.counters["steps"] = static_cast<double>(request.path.size());
}

void BM_FindPathAcrossTheLevel(benchmark::State& state) { Search(state, COLUMNS - 2, ROWS - 2, L_BehaviorTree::PATH_FOUND); }
BENCHMARK(BM_FindPathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

void BM_FindPathUnreachable(benchmark::State& state) { Search(state, 62, 6, L_BehaviorTree::PATH_NONE); }
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace
