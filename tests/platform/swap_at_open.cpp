/*
 * Replaces the C library's open for the test program. Each call checks, under a mutex, for a swap
 * armed for its path; the first matching call takes the swap, runs it, then opens the file with
 * `inside` raised. Arm stores the path and swap and clears `swapped`; Disarm drops both and
 * returns whether the swap was taken.
 */
#include "tests/platform/swap_at_open.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <utility>

namespace swap_at_open {

namespace {

// Guards armedPath, armedSwap and swapped; `inside` is atomic because it is read without this
// lock.
std::mutex armed;
std::string armedPath;
std::function<void()> armedSwap;
bool swapped = false;
std::atomic<bool> inside{false};

// The swap for the path, taken so that it runs once; empty when none is armed for it.
std::function<void()> TakeSwap(const char* path) {
  const std::lock_guard<std::mutex> lock(armed);
  if (!armedSwap || path == nullptr || armedPath != path) return {};
  swapped = true;
  return std::exchange(armedSwap, {});
}

}  // namespace

void Arm(const std::string& path, std::function<void()> swap) {
  const std::lock_guard<std::mutex> lock(armed);
  armedPath = path;
  armedSwap = std::move(swap);
  swapped = false;
}

bool Disarm() {
  const std::lock_guard<std::mutex> lock(armed);
  armedSwap = {};
  armedPath.clear();
  return std::exchange(swapped, false);
}

bool InsideTheSwappedOpen() { return inside; }

}  // namespace swap_at_open

extern "C" int open(const char* path, int flags, ...) {
  using Open = int (*)(const char*, int, ...);
  // Looked up once: RTLD_NEXT finds the next `open` after this one.
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
  mode_t mode = 0;
  // The mode argument is read only when the flags say one was passed; O_TMPFILE is compared whole
  // because its bits include O_DIRECTORY's.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  const std::function<void()> swap = swap_at_open::TakeSwap(path);
  if (!swap) return real(path, flags, mode);
  // The lock is already released here, so the swap may call open itself; its call passes straight
  // through, since the swap has been taken.
  swap();
  swap_at_open::inside = true;
  const int file = real(path, flags, mode);
  swap_at_open::inside = false;
  return file;
}
