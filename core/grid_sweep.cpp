#include "core/grid_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float MIN_MOTION = 1e-7f;

int Floor(float value) { return static_cast<int>(std::floor(value)); }

// A cell row or column given by its index along the swept axis.
bool RowBlocks(int axis, int row, float lo, float hi, const CellBlocksTest& blocks) {
  for (int k = Floor(lo); k <= Floor(hi); ++k) {
    if (axis == 0 ? blocks(row, k) : blocks(k, row)) return true;
  }
  return false;
}

// Sweeps one leading edge along axis (0 = x, 1 = y). The edge lies at coordinate e on that axis
// and spans [lo, hi] on the other; v and w are the motion along and across the axis. Returns the
// time of the first blocked row, 1 when none, or -1 when the edge already lies in one.
float SweepEdge(int axis, float e, float lo, float hi, float v, float w, const CellBlocksTest& blocks) {
  if (RowBlocks(axis, Floor(e), lo, hi, blocks)) return -1.0f;
  // The line counts in integers: far from the origin a float would stop advancing.
  const std::int64_t step = v > 0.0f ? 1 : -1;
  for (auto line = static_cast<std::int64_t>(v > 0.0f ? std::ceil(e) : std::floor(e));; line += step) {
    const float t = (static_cast<float>(line) - e) / v;
    if (!(t < 1.0f)) return 1.0f;
    const auto row = static_cast<int>(v > 0.0f ? line : line - 1);
    if (RowBlocks(axis, row, lo + t * w, hi + t * w, blocks)) return t;
  }
}

}  // namespace

float SweepGridCells(const L_Math::Rect& box, const L_Math::Vector2D& motion, const CellBlocksTest& blocks) {
  const float vx = motion.x;
  const float vy = motion.y;
  // The leading corner, counter-clockwise from the lower left.
  const L_Math::Vector2D corners[4] = {
      {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
  int d = 0;
  if (vy == 0.0f && vx > 0.0f) d = 1;
  if (vx * vy < 0.0f) d += 1;
  if (vy > 0.0f) d += 2;

  float result = 1.0f;
  // First the edge from the leading corner to the next one, then to the previous one.
  const int passes[2][2] = {{(d + 1) % 2, (d + 1) % 4}, {d % 2, (d + 3) % 4}};
  for (const auto& pass : passes) {
    const int axis = pass[0];
    const L_Math::Vector2D& a = corners[d];
    const L_Math::Vector2D& b = corners[pass[1]];
    const float v = axis == 0 ? vx : vy;
    if (std::fabs(v) <= MIN_MOTION) continue;
    const float w = axis == 0 ? vy : vx;
    const float e = axis == 0 ? a.x : a.y;
    const float lo = axis == 0 ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const float hi = axis == 0 ? std::max(a.y, b.y) : std::max(a.x, b.x);
    const float time = SweepEdge(axis, e, lo, hi, v, w, blocks);
    if (time < 0.0f) return 0.0f;
    result = std::min(result, time);
  }
  return result;
}
