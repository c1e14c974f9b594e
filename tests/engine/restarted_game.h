#pragma once

// The game started again on the same player's folder, as a player restarts it: the test program
// runs itself once more for the tests that play the restarted game's part. Those tests find the
// first run's home in the environment; run on their own, they have none and are skipped.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace engine_test {

// Set for the second run: the home the first run played in.
constexpr const char* RESTART_HOME_VARIABLE = "QUORVANE_RESTART_HOME";

// In the second run, the home the first run played in; null in a first run.
inline const char* RestartedHome() { return std::getenv(RESTART_HOME_VARIABLE); }

// This program run again on the home, for the tests the filter names (GoogleTest's filter); its
// exit status, or -1 when it could not start or did not end by itself.
inline int RunAgainOnTheSameHome(const std::filesystem::path& home, const std::string& tests) {
  setenv(RESTART_HOME_VARIABLE, home.c_str(), 1);
  std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + tests;
  char* arguments[] = {program.data(), filter.data(), nullptr};
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ);
  unsetenv(RESTART_HOME_VARIABLE);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace engine_test
