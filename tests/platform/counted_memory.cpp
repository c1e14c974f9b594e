/*
 * Keeps one running count of the bytes held through the replaced global operator new and delete
 * and through SDL's memory functions. Each block adds its usable size when it is given and takes
 * it off when it is freed. CountBytes moves that count and raises a shared peak. MeasureMemory
 * resets the peak, runs its code and reports the peak's rise and the end's rise above the start.
 */
#include "tests/platform/counted_memory.h"

#include <SDL.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every operator new and SDL allocation of the test program is counted by the size the C
// allocator gives it; a measure reads the count before, during and after its code.

namespace {

std::atomic<std::int64_t> countedBytes{0};
std::atomic<std::int64_t> countedPeak{0};

// Adds a signed change and raises the peak when the new total passes it. The loop retries only
// while another thread's update gets in first, because a failed compare_exchange_weak reloads
// `seen`. Example: count 100, peak 150, +80 gives 180, so the peak becomes 180.
void CountBytes(std::int64_t bytes) {
  const std::int64_t now = countedBytes.fetch_add(bytes) + bytes;
  std::int64_t seen = countedPeak.load();
  while (now > seen && !countedPeak.compare_exchange_weak(seen, now)) {
  }
}

// The size is what malloc_usable_size reports, so a 10-byte request counts whatever the allocator
// rounded it to. Null counts as 0, so freeing null leaves the count alone.
std::int64_t BlockSize(void* memory) {
  return memory != nullptr ? static_cast<std::int64_t>(malloc_usable_size(memory)) : 0;
}

void* CountedBlock(void* memory) {
  CountBytes(BlockSize(memory));
  return memory;
}

void UncountBlock(void* memory) { CountBytes(-BlockSize(memory)); }

SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;

void* SDLCALL CountedSdlMalloc(size_t size) { return CountedBlock(sdlMalloc(size)); }
void* SDLCALL CountedSdlCalloc(size_t count, size_t size) { return CountedBlock(sdlCalloc(count, size)); }
void* SDLCALL CountedSdlRealloc(void* memory, size_t size) {
  const std::int64_t old = BlockSize(memory);
  void* moved = sdlRealloc(memory, size);
  // A failed realloc leaves the old block where it was, still counted.
  if (moved == nullptr) return nullptr;
  if (moved != memory && memory != nullptr) {
    // Both blocks were countedBytes while the bytes were copied.
    CountBytes(BlockSize(moved));
    CountBytes(-old);
  } else {
    // In place, or grown from null with old at 0, only the difference counts: a 32-byte block
    // grown to 48 adds 16.
    CountBytes(BlockSize(moved) - old);
  }
  return moved;
}
void SDLCALL CountedSdlFree(void* memory) {
  UncountBlock(memory);
  sdlFree(memory);
}

// Installed before main: SDL is first called from the tests. The counting functions wrap the
// original ones, so a block allocated before them is freed alike.
const bool installed = [] {
  SDL_GetOriginalMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  return SDL_SetMemoryFunctions(CountedSdlMalloc, CountedSdlCalloc, CountedSdlRealloc, CountedSdlFree) == 0;
}();

void* CountedNew(std::size_t size) {
  // A zero-size request still gets a block of its own, as operator new must return one.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return CountedBlock(memory);
}

void* CountedNewAligned(std::size_t size, std::align_val_t alignment) {
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc needs a size that is a multiple of the alignment: 100 bytes at 64 rounds up to
  // 128.
  void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
  if (memory == nullptr) throw std::bad_alloc();
  return CountedBlock(memory);
}

void CountedDelete(void* memory) noexcept {
  UncountBlock(memory);
  std::free(memory);
}

}  // namespace

MemoryUse MeasureMemory(const std::function<void()>& run) {
  const std::int64_t start = countedBytes.load();
  // Starting the peak at the current count makes the peak reported a rise during this run only.
  countedPeak.store(start);
  run();
  return {countedPeak.load() - start, countedBytes.load() - start};
}

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedNew(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedNew(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedNewAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedNewAligned(size, alignment); }
void operator delete(void* memory) noexcept { CountedDelete(memory); }
void operator delete[](void* memory) noexcept { CountedDelete(memory); }
// Every delete form ends in CountedDelete, which takes the size from the block and ignores the
// size argument.
void operator delete(void* memory, std::size_t) noexcept { CountedDelete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { CountedDelete(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { CountedDelete(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { CountedDelete(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { CountedDelete(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { CountedDelete(memory); }
