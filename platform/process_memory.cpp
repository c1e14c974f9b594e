/*
 * Turns a /proc statm file, read with pread so the descriptor's offset never moves, into byte
 * counts.
 */
#include "platform/process_memory.h"

#include <unistd.h>

#include <cstdio>

namespace Platform {

ProcessMemory MemoryOf(int statm) {
  char text[128];
  // Reads at most 127 bytes, so the terminator always fits.
  const ssize_t got = statm >= 0 ? pread(statm, text, sizeof text - 1, 0) : -1;
  if (got <= 0) return {};
  text[got] = '\0';
  long long size = 0;
  long long resident = 0;
  long long shared = 0;
  if (std::sscanf(text, "%lld %lld %lld", &size, &resident, &shared) != 3) return {};
  const std::int64_t page = sysconf(_SC_PAGESIZE);
  // statm counts pages. For example, 100 resident and 40 shared with 4096-byte pages gives 60 *
  // 4096 = 245,760 own bytes.
  return {size * page, (resident - shared) * page};
}

}  // namespace Platform
