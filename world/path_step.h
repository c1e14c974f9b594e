#pragma once

#include <cstdint>

namespace ComponentManagers {

struct Tile;

enum class PathStepKind : std::int32_t {
  // The (possibly adjusted) goal cell; always the first entry of a path.
  Goal = 0,
  // Where the unit must stop: the arrival cell of a stairs ride, the cell just before a door.
  Stop = 1,
  // Where the unit takes the stairs to the row of the following Stop.
  StairsEntry = 2,
  // The anchor cell of a door object the unit must pass.
  Door = 3,
  // Where the unit drops to a lower row.
  Drop = 4,
};

// One step of a path the path search found: a cell of the current map and what to do there. A
// unit's path is a list of them, goal first, followed from the back.
struct PathStep {
  Tile* cell = nullptr;
  PathStepKind kind = PathStepKind::Goal;

  friend bool operator==(const PathStep&, const PathStep&) = default;
};

}  // namespace ComponentManagers
