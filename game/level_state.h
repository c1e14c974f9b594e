#pragma once

#include <cstdint>

namespace GameManagers {

// What a level does each frame (Level::Update).
enum LevelState : std::int32_t {
  LEVEL_IDLE = 0,
  LEVEL_LOADED = 1,
  // The loading screen: its minimum time, then the fade-in.
  LEVEL_LOADING = 2,
  LEVEL_START_CUTSCENE = 3,
  LEVEL_PLAYING = 4,
  LEVEL_PAUSED = 5,
  LEVEL_WON = 6,
  LEVEL_LOST = 7,
  // Fading out to the level asked for next.
  LEVEL_FADING_OUT = 8,
};

// The level's own input kinds, sent through the event handler manager (the engine's kinds end
// at 12). Tile kinds carry the tile's column and row in x and y; the others the world point.
enum LevelPointerKind : std::int32_t {
  // A button goes down over a tile: first press, then a repeated press (double click) or held.
  POINTER_TILE_PRESSED = 13,
  POINTER_TILE_HELD = 14,
  POINTER_TILE_RELEASED = 15,
  POINTER_TILE_ENTERED = 16,
  POINTER_TILE_EXITED = 17,
  POINTER_MAP_ENTERED = 18,
  POINTER_MAP_EXITED = 19,
  // A first press over neither an object nor a tile.
  POINTER_NOTHING_PRESSED = 20,
  // Over the owner of a trigger area (the event's other object); data points at the area index.
  POINTER_OBJECT_PRESSED = 21,
  POINTER_OBJECT_HELD = 22,
  POINTER_OBJECT_RELEASED = 23,
  // code holds the area index.
  POINTER_OBJECT_ENTERED = 24,
  POINTER_OBJECT_EXITED = 25,
};

}  // namespace GameManagers
