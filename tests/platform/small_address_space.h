#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

// What `run` gives, run in a child process held, but under the sanitizers (which take terabytes of
// address space for themselves), to `bytes` of address space: a small desktop's, so that what the
// code under test should not have begun to allocate fails there for want of memory instead of
// taking the machine's. A child that dies says how ("died of signal 11").
inline std::string InASmallAddressSpace([[maybe_unused]] std::uint64_t bytes, const std::function<std::string()>& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit smallDesktop{bytes, bytes};
    setrlimit(RLIMIT_AS, &smallDesktop);
#endif
    const std::string line = run();
    _exit(write(pipeEnds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string line;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(status);
  return line;
}
