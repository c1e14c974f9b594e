#pragma once

#include <cstdint>

namespace Platform {

// A process's address space and its resident bytes that are its own (not pages of files or shared
// memory), from its /proc statm file open at `statm`; -1 each when it cannot be read.
struct ProcessMemory {
  std::int64_t addressSpace = -1;
  std::int64_t ownResident = -1;
};

ProcessMemory MemoryOf(int statm);

}  // namespace Platform
