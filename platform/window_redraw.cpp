/*
 * Keeps one file-wide count; unsigned, so it wraps past its maximum rather than overflowing.
 */
#include "platform/window_redraw.h"

namespace Platform {

namespace {

unsigned requests = 0;

}  // namespace

unsigned WindowRedrawRequests() { return requests; }

void RequestWindowRedraw() { ++requests; }

}  // namespace Platform
