#pragma once

// What a faulty library does in the tests' decoders: crashes as libvorbis does on a codebook
// built on its stack past the stack's size, loops for ever or allocates without end.

#include <alloca.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

// The last block AllocateAndFill allocated, kept where the compiler cannot see it unused: a block
// written and never read is otherwise dropped, allocation and all, and a loop of them only spins.
inline void* volatile lastBlock = nullptr;

// Allocates `bytes` and writes them, so that they count as the process's memory.
inline void AllocateAndFill(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block != nullptr) std::memset(block, 1, bytes);
  lastBlock = block;
}

[[noreturn]] inline void OverflowTheStack() {
  constexpr std::size_t bytes = std::size_t{64} << 20;
  auto* table = static_cast<volatile char*>(alloca(bytes));
  for (std::size_t i = 0; i < bytes; i += 4096) table[bytes - 1 - i] = 1;
  std::abort();
}

[[noreturn]] inline void LoopForEver() {
  volatile bool looping = true;
  while (looping) {
  }
  std::abort();
}

[[noreturn]] inline void AllocateWithoutEnd() {
  for (;;) AllocateAndFill(1 << 20);
}
