// A decoding library with faults of its own, for the tests that start the game with it preloaded
// (LD_PRELOAD) before libsndfile: it opens a file as libsndfile does, then, on a sound of a rate
// chosen for each, crashes as a library overflowing its stack does, loops for ever or allocates and
// fills memory without end. Every other sound it leaves to libsndfile.

#include <alloca.h>
#include <dlfcn.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int CRASHES_RATE = 11111;
constexpr int LOOPS_RATE = 12121;
constexpr int ALLOCATES_RATE = 13131;

[[noreturn]] void OverflowTheStack() {
  constexpr std::size_t bytes = std::size_t{64} << 20;
  auto* table = static_cast<volatile char*>(alloca(bytes));
  for (std::size_t i = 0; i < bytes; i += 4096) table[bytes - 1 - i] = 1;
  std::abort();
}

[[noreturn]] void LoopForEver() {
  volatile bool looping = true;
  while (looping) {
  }
  std::abort();
}

[[noreturn]] void AllocateWithoutEnd() {
  for (;;) {
    void* block = std::malloc(1 << 20);
    if (block != nullptr) std::memset(block, 1, 1 << 20);
  }
}

}  // namespace

extern "C" SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user) {
  using Open = SNDFILE* (*)(SF_VIRTUAL_IO*, int, SF_INFO*, void*);
  static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sf_open_virtual"));
  SNDFILE* file = open(io, mode, info, user);
  if (file == nullptr) return file;
  switch (info->samplerate) {
    case CRASHES_RATE:
      OverflowTheStack();
    case LOOPS_RATE:
      LoopForEver();
    case ALLOCATES_RATE:
      AllocateWithoutEnd();
    default:
      return file;
  }
}
