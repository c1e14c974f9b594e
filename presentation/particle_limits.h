#pragma once

#include <cstdint>

namespace ComponentManagers {

// What particles may cost a frame, whatever a level holds. Every particle is one textured quad
// blended over the frame, so a frame's particles blend at most
// LEVEL_PARTICLE_LIMIT x MAX_PARTICLE_SIDE^2 = 20,000 x 24 x 24 pixels: 11.5 million, 12.5 screens
// of 1280 x 720, from 20,000 quads built on the processor. The shipped emitters hold at most 60
// particles of 8 pixels a side (Sparkles and DamagedPS: 8 world units, at the closest zoom of
// play, 2).

// Room reserved for the particles of a new emitter.
inline constexpr std::int32_t PARTICLE_RESERVE = 2000;
// No emitter holds more particles than this, whatever its content asks: counts from content above
// it are lowered to it, and an emitter whose list is full skips spawns until a particle dies.
inline constexpr std::int32_t PARTICLE_LIMIT = 10000;
// Places in the particle lists of a level's emitters together (each list's live particles and the
// dead ones it reuses). A spawn that needs a new place is skipped while they hold them all; an
// emitter gives its places back when it is switched off or goes. One emitter may hold half.
inline constexpr std::int32_t LEVEL_PARTICLE_LIMIT = 2 * PARTICLE_LIMIT;
// Largest side a particle is drawn at, in pixels of the game's design size (its window size); a
// larger one is drawn this size, around the same centre.
inline constexpr float MAX_PARTICLE_SIDE = 24.0f;

}  // namespace ComponentManagers
