// The intended walks of each shipped level's solution (the [route] of its source in
// Holbrax/Levels) are paths of the path search on the level's shipped tile map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behavior/path_limits.h"
#include "behavior/path_search.h"
#include "tests/world/tile_world_fixture.h"
#include "world/cell_registry.h"
#include "world/tile.h"
#include "world/tile_grid.h"

namespace BehaviorTest {
namespace {

namespace fs = std::filesystem;
using ComponentManagers::Tile;
using ComponentManagers::TileGrid;
using L_BehaviorTree::PATH_FOUND;
using L_BehaviorTree::PathRequest;
using Kind = L_BehaviorTree::PathStepKind;

const fs::path SOURCES = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax/Levels";
const fs::path MAPS = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources/Tilemaps";

// Falls of this many rows or more hurt every character but Windy.
constexpr int HURTING_FALL = 3;

struct RouteCell {
  int x = 0;
  int y = 0;
};

// One line of a route: a character's walk through cells, or cells the solution opens or closes.
struct RouteStep {
  enum class Kind { Walk, Open, Close } kind = Kind::Walk;
  std::string who;
  std::vector<RouteCell> cells;
  std::string text;
};

std::vector<RouteCell> ParseCells(const std::string& text) {
  std::vector<RouteCell> cells;
  std::string word;
  std::istringstream words(text);
  while (words >> word) {
    RouteCell cell;
    if (std::sscanf(word.c_str(), "%d,%d", &cell.x, &cell.y) == 2) cells.push_back(cell);
  }
  return cells;
}

// The [route] section of a level source; text after ';' is a comment.
std::vector<RouteStep> ReadRoute(const fs::path& source) {
  std::ifstream in(source);
  std::vector<RouteStep> steps;
  bool inRoute = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') {
      inRoute = line.rfind("[route]", 0) == 0;
      continue;
    }
    line = line.substr(0, line.find(';'));
    if (!inRoute || line.find_first_not_of(" \t") == std::string::npos) continue;
    RouteStep step;
    step.text = line;
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words, rest);
    if (verb == "walk") {
      const std::size_t colon = rest.find(':');
      step.who = rest.substr(0, colon);
      step.who.erase(std::remove(step.who.begin(), step.who.end(), ' '), step.who.end());
      std::string points = rest.substr(colon + 1);
      std::replace(points.begin(), points.end(), '-', ' ');
      std::replace(points.begin(), points.end(), '>', ' ');
      step.cells = ParseCells(points);
    } else {
      step.kind = verb == "open" ? RouteStep::Kind::Open : RouteStep::Kind::Close;
      step.cells = ParseCells(rest);
    }
    steps.push_back(step);
  }
  return steps;
}

// A grid's cells in the cell registry, where the path search finds them, for the scope.
class Registered {
 public:
  explicit Registered(TileGrid& registeredGrid) : grid(registeredGrid) {
    ComponentManagers::CellRegistry::Instance().AddGrid(grid);
  }
  ~Registered() { ComponentManagers::CellRegistry::Instance().RemoveGrid(&grid); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;

 private:
  TileGrid& grid;
};

class LevelRoutes : public WorldTest::TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    fs::create_directories(folder.path / "Tilemaps");
    fs::copy(MAPS, folder.path / "Tilemaps");
    ListResources();
  }

  // Walks one leg: a path exists; Firey never climbs stairs; nobody but Windy falls three rows.
  static void Walk(TileGrid& grid, const std::string& who, RouteCell from, RouteCell to) {
    SCOPED_TRACE(who + " from " + std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
                 std::to_string(to.x) + "," + std::to_string(to.y));
    PathRequest request;
    request.start = grid.TileAt(from.x, from.y);
    request.goal = grid.TileAt(to.x, to.y);
    ASSERT_NE(request.start, nullptr);
    ASSERT_NE(request.goal, nullptr);
    EXPECT_EQ(request.start->CollisionID & L_BehaviorTree::COLLISION_SOLID_BIT, 0) << "the start is solid";
    EXPECT_TRUE(L_BehaviorTree::StandsOnSupport(request.start)) << "the start has no floor";
    ASSERT_EQ(L_BehaviorTree::FindPath(request), PATH_FOUND);
    // Steps are taken from the back; a stairs ride is a StairsEntry followed by its Stop.
    for (std::size_t i = 1; i < request.path.size(); ++i) {
      if (request.path[i].kind == Kind::StairsEntry && who == "Firey") {
        EXPECT_GE(request.path[i - 1].cell->y, request.path[i].cell->y)
            << "Firey takes stairs up at " << request.path[i].cell->x << "," << request.path[i].cell->y;
      }
    }
    // The search's parents: a fall is a move down from a cell with no floor under it.
    for (Tile* cell = request.goal; cell != nullptr && cell != request.start; cell = cell->pathPrevious) {
      const Tile* parent = cell->pathPrevious;
      if (parent == nullptr || cell->y <= parent->y || parent->down == nullptr) continue;
      const bool fall = (parent->down->CollisionID & L_BehaviorTree::COLLISION_SOLID_BIT) == 0;
      if (fall && who != "Windy") {
        EXPECT_LT(cell->y - parent->y, HURTING_FALL) << "a fall at " << parent->x << "," << parent->y;
      }
    }
  }
};

TEST_F(LevelRoutes, EveryWalkOfASolutionIsAPathOfItsMap) {
  int walks = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SOURCES)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const std::vector<RouteStep> route = ReadRoute(entry.path());
    if (route.empty()) continue;
    TileGrid grid(name);
    ASSERT_GT(grid.width, 0u);
    const Registered registered(grid);
    for (const RouteStep& step : route) {
      SCOPED_TRACE(step.text);
      for (const RouteCell& cell : step.cells) ASSERT_NE(grid.TileAt(cell.x, cell.y), nullptr);
      if (step.kind == RouteStep::Kind::Walk) {
        ASSERT_GE(step.cells.size(), 2u);
        for (std::size_t i = 1; i < step.cells.size(); ++i) Walk(grid, step.who, step.cells[i - 1], step.cells[i]);
        ++walks;
        continue;
      }
      for (const RouteCell& cell : step.cells) {
        Tile& tile = *grid.TileAt(cell.x, cell.y);
        if (step.kind == RouteStep::Kind::Open) {
          tile.CollisionID &= static_cast<std::uint8_t>(~L_BehaviorTree::COLLISION_SOLID_BIT);
        } else {
          tile.CollisionID |= L_BehaviorTree::COLLISION_SOLID_BIT;
        }
      }
    }
  }
  EXPECT_GE(walks, 10);
}

// The check itself: a route that needs a cell the map does not open finds no path.
TEST_F(LevelRoutes, AWalkThroughAClosedStairsFindsNoPath) {
  TileGrid grid("Tutorial_01");
  const Registered registered(grid);
  PathRequest request;
  request.start = grid.TileAt(14, 4);
  request.goal = grid.TileAt(9, 9);
  EXPECT_EQ(L_BehaviorTree::FindPath(request), PATH_FOUND);
  // Without the hatch's climb bit the stairs are gone and the lower floor is out of reach.
  grid.TileAt(16, 5)->CollisionID = L_BehaviorTree::COLLISION_SOLID_BIT;
  PathRequest blocked;
  blocked.start = grid.TileAt(14, 4);
  blocked.goal = grid.TileAt(9, 9);
  EXPECT_NE(L_BehaviorTree::FindPath(blocked), PATH_FOUND);
}

}  // namespace
}  // namespace BehaviorTest
