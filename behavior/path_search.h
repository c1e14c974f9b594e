#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "world/path_step.h"

namespace ComponentManagers {
struct Tile;
}

namespace EngineManagers {
class GameObject;
}

namespace L_BehaviorTree {

using ComponentManagers::Tile;

// Steps live with the units that follow them.
using ComponentManagers::PathStep;
using ComponentManagers::PathStepKind;

// What FindPath answers.
inline constexpr int PATH_FOUND = 0;
inline constexpr int PATH_NONE = 1;

// (cell, goal) -> estimate of the cost from the cell to the goal; lower is tried first.
using PathScoreFunction = std::function<std::int32_t(const Tile& cell, const Tile& goal)>;
// (neighbour, vertical: true for up and down) -> whether the neighbour may be entered.
using PathPassableFunction = std::function<bool(const Tile& cell, bool vertical)>;
// (from, to) -> whether a unit may make that move between neighbouring cells of a search, on top
// of what the tile codes allow.
using PathMoveFunction = std::function<bool(const Tile& from, const Tile& to)>;
// (cell) -> whether the cell is one a search looks for.
using PathCellFunction = std::function<bool(const Tile& cell)>;
// (an object occupying a cell) -> whether it is a door. The search itself checks that the object
// is live and that its TileOccupant_C stands on that very cell.
using PathDoorFunction = std::function<bool(EngineManagers::GameObject& object)>;

// One search: built by the caller, read and partly written by FindPath.
struct PathRequest {
  Tile* start = nullptr;
  // FindPath lowers it onto the floor below it.
  Tile* goal = nullptr;
  // None: 10 x the column and row distances to the goal.
  PathScoreFunction score;
  // None: the tile codes decide (see FindPath). Either way a sideways neighbour needs a cell below
  // it, and climbs and falls follow the tile codes.
  PathPassableFunction passable;
  // None: no object counts as a door, and no Door steps are written. The item component is not
  // there to ask yet: the movement nodes pass a test of the object's Item_C door kinds.
  PathDoorFunction isDoor;
  // The result, goal first; the next thing to do is the last entry.
  std::vector<PathStep> path;
  // Cells of clearance to keep before an obstacle at the goal; 0 for none.
  std::int32_t standOff = 0;
};

// Best-first search, ordered by the estimate alone, over the cells of the cell registry. The unit
// walks sideways through open and door cells that have a row below, falls through open cells,
// climbs and descends where the climb bit allows. PATH_FOUND with request.path written, or
// PATH_NONE with it emptied; with no start or goal, or start equal to goal, PATH_NONE and the
// path untouched. The cells' search fields are overwritten.
int FindPath(PathRequest& request);

// Breadth-first over the moves FindPath makes (climbs, descents, steps sideways, falls), from
// request.start: the nearest cell by moves, other than the start, that a unit stands on (a solid
// cell below it) and for which wanted holds; null when there is none within the search's bounds.
// A move that allowed refuses is not made. The cells' search fields are left as they are.
Tile* FindNearestCell(const PathRequest& request, const PathMoveFunction& allowed, const PathCellFunction& wanted);

// Walks the parents back from the goal to the start and writes the steps into request.path.
// PATH_NONE (and an empty path) for a route too long or a broken chain of parents.
int BuildPathSteps(Tile* goal, PathRequest& request);

// Steps back along the parents so that request.standOff cells of clearance lie between the goal
// and a solid cell at it or beyond it (seen from where the path comes from).
Tile* AdjustGoalForStandOff(Tile* goal, const PathRequest& request);

// Whether a unit on the cell stands on something: the cell below is solid or climbable. A cell in
// the bottom row has nothing below it and no support.
bool StandsOnSupport(const Tile* cell);

}  // namespace L_BehaviorTree
