#pragma once

#include <cstddef>
#include <cstdint>

namespace L_BehaviorTree {

// Expansions a search may make: the count starts at 0 and the loop runs while it is at most this,
// so one more than this many cells are expanded before the search gives up.
inline constexpr int MAX_PATH_EXPANSIONS = 2000;
// Steps a path may hold; a longer route is no route.
inline constexpr std::size_t MAX_PATH_STEPS = 2000;
// Cells the step builder may walk back from the goal before it gives up.
inline constexpr int MAX_PATH_WALK = 2001;
// Cost of one move between neighbouring cells; also the default estimate's weight per cell.
inline constexpr std::int32_t PATH_STEP_COST = 10;

// The tile codes the search reads.
inline constexpr std::uint8_t COLLISION_SOLID_BIT = 1;
inline constexpr std::uint8_t COLLISION_CLIMB_BIT = 2;
inline constexpr std::uint8_t EVENT_DOOR_TILE = 11;
inline constexpr std::uint8_t EVENT_STAIRS_END = 21;

}  // namespace L_BehaviorTree
