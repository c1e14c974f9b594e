#pragma once

#include <functional>

#include "core/rect.h"
#include "core/vector2d.h"

// Tells whether the unit cell (x, y) blocks. It may be called any number of times.
using CellBlocksTest = std::function<bool(int cellX, int cellY)>;

// The fraction (0..1) of motion that box (grid units, bottom < top, left < right) can make before
// its leading side enters a blocked cell. Cell (i, j) is [i, i + 1) x [j, j + 1). Returns 0 when a
// leading side already lies in a blocked cell, 1 when nothing blocks; a line reached exactly at
// the end of the motion does not count.
float SweepGridCells(const L_Math::Rect& box, const L_Math::Vector2D& motion, const CellBlocksTest& blocks);
