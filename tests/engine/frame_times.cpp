// Preloaded into the game program by music_start_bench: each picture the game hands to the window
// system is timed as it is handed over (CLOCK_MONOTONIC nanoseconds, as std::chrono::steady_clock
// reads them) and appended, eight bytes each, to the file QUORVANE_FRAME_TIMES names.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static const int times = [] {
    const char* path = std::getenv("QUORVANE_FRAME_TIMES");
    return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }();
  swap(window);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t nanoseconds = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
  if (times >= 0) static_cast<void>(write(times, &nanoseconds, sizeof nanoseconds));
}
