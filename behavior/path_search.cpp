#include "behavior/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_set>

#include "behavior/path_limits.h"
#include "behavior/path_open_list.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "world/cell_registry.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"

namespace L_BehaviorTree {

namespace {

bool IsSolid(const Tile& cell) { return (cell.CollisionID & COLLISION_SOLID_BIT) != 0; }
bool IsClimbable(const Tile& cell) { return (cell.CollisionID & COLLISION_CLIMB_BIT) != 0; }
// A climbable cell that can be stood in: a ladder or stairs passage.
bool IsOpenPassage(const Tile& cell) { return IsClimbable(cell) && !IsSolid(cell); }
// A climbable floor: it can be climbed through from below and stepped down through from above.
bool IsSolidPassage(const Tile& cell) { return IsClimbable(cell) && IsSolid(cell); }

std::int32_t Estimate(const PathRequest& request, const Tile& cell, const Tile& goal) {
  if (request.score) return request.score(cell, goal);
  return PATH_STEP_COST * (std::abs(cell.x - goal.x) + std::abs(cell.y - goal.y));
}

// Climbs from c to the cell above the first solid cell over it; that solid cell itself when it has
// no climb bit.
Tile* UpNeighbour(const PathRequest& request, const Tile& c) {
  Tile* u = c.up;
  if (u == nullptr) return nullptr;
  const bool enter = request.passable ? request.passable(*u, true) : IsOpenPassage(c) || IsSolidPassage(*u);
  if (!enter) return nullptr;
  while (!IsSolid(*u)) {
    u = u->up;
    if (u == nullptr) return nullptr;
  }
  return IsClimbable(*u) ? u->up : u;
}

// Descends to the first climbable cell below the cell under c.
Tile* DownNeighbour(const PathRequest& request, const Tile& c) {
  Tile* d = c.down;
  if (d == nullptr) return nullptr;
  const bool enter = request.passable ? request.passable(*d, true)
                                      : (d->down != nullptr && IsOpenPassage(*d->down)) || IsSolidPassage(*d);
  if (!enter) return nullptr;
  for (Tile* below = d->down; below != nullptr; below = below->down) {
    if (IsClimbable(*below)) return below;
  }
  return nullptr;
}

// A unit can only step sideways into a cell that has a row below it.
Tile* SideNeighbour(const PathRequest& request, Tile* n) {
  if (n == nullptr || n->down == nullptr) return nullptr;
  const bool enter = request.passable ? request.passable(*n, false) : !IsSolid(*n) || n->EventID == EVENT_DOOR_TILE;
  return enter ? n : nullptr;
}

// The neighbour a search reaches from c on that side: 0 up, 1 down, 2 right, 3 left.
Tile* NeighbourOn(const PathRequest& request, Tile& c, int side) {
  if (side == 0) return UpNeighbour(request, c);
  if (side == 1) return DownNeighbour(request, c);
  return SideNeighbour(request, side == 2 ? c.right : c.left);
}

// Where a unit on the cell comes to stand: the lowest open cell below it, above a solid one or
// the map's bottom.
Tile* LandingOf(Tile* cell) {
  while (cell->down != nullptr && !IsSolid(*cell->down)) cell = cell->down;
  return cell;
}

// Pushes the open neighbours of c, up, down, right, left; true as soon as the goal is pushed (the
// list is then left unsorted, the search being over).
bool Expand(const PathRequest& request, Tile* c, const Tile* goal, PathOpenList& open, const std::vector<Tile*>& closed) {
  for (int side = 0; side < 4; ++side) {
    Tile* n = NeighbourOn(request, *c, side);
    if (n == nullptr || std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
    n->pathEstimate = Estimate(request, *n, *goal);
    n->pathPrevious = c;
    n->pathCost = c->pathCost + PATH_STEP_COST;
    open.Push(n);
    if (n == goal) return true;
  }
  open.Sort();
  return false;
}

// Whether a live object on the cell is a door whose own cell (its anchor) is this one.
bool HoldsDoorAnchor(const PathRequest& request, Tile& cell) {
  if (!request.isDoor || cell.grid == nullptr) return false;
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  // A copy: the door test is the caller's code and may move objects.
  const std::vector<EngineManagers::ObjectHandle> occupants = cell.grid->OccupantsOf(cell);
  for (const EngineManagers::ObjectHandle handle : occupants) {
    if (!system.IsValid(handle)) continue;
    EngineManagers::GameObject* object = system.GetObject(handle);
    if (object == nullptr) continue;
    const ComponentManagers::TileOccupant_C* occupant = object->GetComponent<ComponentManagers::TileOccupant_C>();
    if (occupant == nullptr || occupant->GetTile() != &cell) continue;
    if (request.isDoor(*object)) return true;
  }
  return false;
}

}  // namespace

int FindPath(PathRequest& request) {
  Tile* const start = request.start;
  if (start == nullptr || request.goal == nullptr || start == request.goal) return PATH_NONE;
  request.path.reserve(MAX_PATH_STEPS);
  request.path.clear();

  const ComponentManagers::CellRegistry& registry = ComponentManagers::CellRegistry::Instance();
  for (const auto& [position, entry] : registry) {
    entry.tile->pathPrevious = nullptr;
    entry.tile->pathCost = 0;
    entry.tile->pathEstimate = 0;
  }
  // The ends may belong to a map outside the registry; their old parents would mislead the steps.
  for (Tile* end : {start, request.goal}) {
    end->pathPrevious = nullptr;
    end->pathCost = 0;
    end->pathEstimate = 0;
  }

  // The goal is where the unit ends up standing: on the floor under the cell asked for.
  Tile* goal = request.goal;
  while (goal->down != nullptr && !IsSolid(*goal->down)) goal = goal->down;
  request.goal = goal;
  if (goal->down == nullptr) return PATH_NONE;
  // Already standing there: the search could never push the start again.
  if (goal == start) return PATH_NONE;

  PathOpenList open;
  open.Reserve(registry.Count());
  std::vector<Tile*> closed;
  closed.reserve(registry.Count());

  start->pathEstimate = Estimate(request, *start, *goal);
  open.Push(start);
  for (int expansions = 0; !open.Empty() && expansions <= MAX_PATH_EXPANSIONS; ++expansions) {
    Tile* cell = open.TakeLast();
    closed.push_back(cell);
    // A unit on a cell with nothing under it falls and goes on from where it lands.
    if (cell->down != nullptr && !IsSolid(*cell->down)) {
      Tile* landing = cell->down;
      while (landing->down != nullptr && !IsSolid(*landing->down)) landing = landing->down;
      landing->pathPrevious = cell;
      closed.push_back(landing);
      // Once closed, the goal could never be pushed: landing on it is reaching it.
      if (landing == goal) return BuildPathSteps(goal, request);
      cell = landing;
    }
    if (Expand(request, cell, goal, open, closed)) return BuildPathSteps(goal, request);
  }
  request.path.clear();
  return PATH_NONE;
}

Tile* FindNearestCell(const PathRequest& request, const PathMoveFunction& allowed, const PathCellFunction& wanted) {
  Tile* const start = request.start;
  if (start == nullptr || !wanted) return nullptr;
  std::deque<Tile*> queue;
  std::unordered_set<const Tile*> seen{start};
  Tile* const first = LandingOf(start);
  seen.insert(first);
  queue.push_back(first);
  for (int expansions = 0; !queue.empty() && expansions <= MAX_PATH_EXPANSIONS; ++expansions) {
    Tile* cell = queue.front();
    queue.pop_front();
    if (cell != start && cell->down != nullptr && wanted(*cell)) return cell;
    for (int side = 0; side < 4; ++side) {
      Tile* n = NeighbourOn(request, *cell, side);
      if (n == nullptr || seen.contains(n) || (allowed && !allowed(*cell, *n))) continue;
      seen.insert(n);
      // A cell with nothing under it is only passed on the way down.
      Tile* const landing = LandingOf(n);
      if (landing != n && !seen.insert(landing).second) continue;
      queue.push_back(landing);
    }
  }
  return nullptr;
}

int BuildPathSteps(Tile* goal, PathRequest& request) {
  std::vector<PathStep>& path = request.path;
  path.clear();
  Tile* const start = request.start;
  if (goal == nullptr || start == nullptr) return PATH_NONE;

  Tile* p = request.standOff != 0 ? AdjustGoalForStandOff(goal, request) : goal;
  path.push_back({p, PathStepKind::Goal});
  Tile* previous = p;
  bool walked = false;
  if (p != start) {
    p = p->pathPrevious;
    int cells = 0;
    while (p != start) {
      // A chain that breaks off before the start leads nowhere.
      if (p == nullptr) {
        path.clear();
        return PATH_NONE;
      }
      walked = true;
      Tile* const below = p->down;
      if (below != nullptr && below->EventID == EVENT_STAIRS_END && previous->y != p->y) {
        path.push_back({previous, PathStepKind::Stop});
        path.push_back({p, PathStepKind::StairsEntry});
      } else if (HoldsDoorAnchor(request, *p)) {
        path.push_back({p, PathStepKind::Door});
        if (p->pathPrevious != start) path.push_back({p->pathPrevious, PathStepKind::Stop});
      } else if (below != nullptr && !IsSolid(*below) && previous->y != p->y) {
        path.push_back({p, PathStepKind::Drop});
      }
      previous = p;
      p = p->pathPrevious;
      ++cells;
      if (path.size() > MAX_PATH_STEPS || cells > MAX_PATH_WALK) {
        path.clear();
        return PATH_NONE;
      }
    }
  }

  // The leg from the start: stairs taken right at the start.
  const Tile* const below = walked ? previous->down : goal->down;
  if (below != nullptr && below->EventID == EVENT_STAIRS_END && previous->y != start->y) {
    path.push_back({previous, PathStepKind::Stop});
    path.push_back({start, PathStepKind::StairsEntry});
  }
  return PATH_FOUND;
}

Tile* AdjustGoalForStandOff(Tile* goal, const PathRequest& request) {
  const int n = request.standOff;
  if (goal == nullptr || n <= 0) return goal;
  Tile* g = goal;
  // Bounded by the longest route, whatever the stand-off asks.
  const auto stepBack = [&](int k) {
    for (int i = 0; i < std::min(k, MAX_PATH_WALK) && g != request.start && g->pathPrevious != nullptr; ++i) {
      g = g->pathPrevious;
    }
    return g;
  };
  if (IsSolid(*g)) return stepBack(n);
  // Look ahead, away from where the path comes from.
  const bool lookRight = g->pathPrevious != nullptr && g->pathPrevious == g->left;
  const Tile* ahead = g;
  for (int i = 1; i <= n; ++i) {
    ahead = lookRight ? ahead->right : ahead->left;
    if (ahead == nullptr) break;
    if (IsSolid(*ahead)) return stepBack(n - i + 1);
  }
  return g;
}

bool StandsOnSupport(const Tile* cell) {
  return cell != nullptr && cell->down != nullptr &&
         (cell->down->CollisionID & (COLLISION_SOLID_BIT | COLLISION_CLIMB_BIT)) != 0;
}

}  // namespace L_BehaviorTree
