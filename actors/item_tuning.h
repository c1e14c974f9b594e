#pragma once

#include <cstdint>

namespace ComponentManagers {

// The numbers the item behaviours are tuned with, in one place.

// Seconds the camera shakes after an explosion.
inline constexpr float EXPLOSION_SHAKE_SECONDS = 1.0f;
// Tiles from the barrel's own to the edge of its blast box, each way.
inline constexpr int BARREL_BLAST_HALF_SIZE = 2;
// Fractions of the explosion object's own height it is raised by over the blasted tile.
inline constexpr float BARREL_EXPLOSION_RAISE = 0.25f;
inline constexpr float TNT_EXPLOSION_RAISE = 0.5f;
// Steps a spilt liquid runs along the floor at most.
inline constexpr int SPILL_STEPS = 12;
// Seconds a tile stays electrified or burning, and its spark or fire object lasts.
inline constexpr float ELECTRIFIED_SECONDS = 5.0f;
inline constexpr float BURNING_SECONDS = 5.0f;
// Degrees per second a blown TNT crate turns while its state is shown.
inline constexpr float TNT_ROLL_DEGREES_PER_SECOND = 180.0f;
// The tile codes the items set and read.
inline constexpr std::uint8_t SOLID_BIT = 1;
inline constexpr std::uint8_t STAIRS_BIT = 2;
inline constexpr std::uint8_t DOOR_EVENT = 11;
inline constexpr std::uint8_t STAIRS_END_EVENT = 21;
inline constexpr std::uint8_t GUARD_SPAWN_EVENT = 60;
// Seconds between two guards of a guard spawner, and guards it makes at most.
inline constexpr double GUARD_SPAWN_INTERVAL = 3.0;
inline constexpr int MAX_SPAWNED_GUARDS = 3;

}  // namespace ComponentManagers
