#pragma once

#include <cstdint>
#include <functional>

// What a piece of code adds to the memory the program holds through operator new and through
// SDL's allocator (SDL, SDL2_mixer and the buffers handed to them). A block that moves when it is
// resized counts as held twice for that moment, as it is while its bytes are copied.
struct MemoryUse {
  // The highest rise above the start, in bytes.
  std::int64_t peak = 0;
  // The rise at the end, in bytes.
  std::int64_t after = 0;
};

MemoryUse MeasureMemory(const std::function<void()>& run);
