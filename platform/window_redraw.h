#pragma once

namespace Platform {

// Counts the times the window system asked for the window's picture again (exposed, shown,
// restored, resized, focus gained or lost): a renderer that leaves unchanged frames undrawn draws
// the next frame whenever the count moved.
unsigned WindowRedrawRequests();
void RequestWindowRedraw();

}  // namespace Platform
