#include "platform/decoder_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Platform {

namespace {

// How often, at least, the process's memory is looked at while it answers.
constexpr std::chrono::milliseconds CHECK_INTERVAL{2};
// The socket's buffer each way: a block of samples passes in a few writes.
constexpr int SOCKET_BYTES = 1 << 20;
// The address space the process may add beyond its start, in memory limits: room for what
// libraries reserve and never touch.
constexpr std::int64_t ADDRESS_SPACE_LIMITS = 4;
// The first descriptor after the standard streams.
constexpr int FIRST_FREE_DESCRIPTOR = 3;

std::int64_t PageBytes() { return sysconf(_SC_PAGESIZE); }

// A process's address space and its resident bytes that are its own (not pages of files or shared
// memory), from its /proc statm; -1 each when it cannot be read.
struct Memory {
  std::int64_t addressSpace = -1;
  std::int64_t ownResident = -1;
};

Memory MemoryOf(int statm) {
  char text[128];
  const ssize_t got = pread(statm, text, sizeof text - 1, 0);
  if (got <= 0) return {};
  text[got] = '\0';
  long long size = 0;
  long long resident = 0;
  long long shared = 0;
  if (std::sscanf(text, "%lld %lld %lld", &size, &resident, &shared) != 3) return {};
  return {size * PageBytes(), (resident - shared) * PageBytes()};
}

// The child's start: nothing of the parent's survives that could hold or end it differently from
// a plain process (signal handlers, a blocked signal, the parent's standard output), it dies with
// the thread that started it, and the kernel backs the memory limit. Then it serves, and ends
// without exit handlers.
[[noreturn]] void RunChild(const std::function<void(int)>& serve, int socket, pid_t parent,
                           std::int64_t memoryBytes) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE}) std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Diagnostics go to standard output; the parent alone tells what became of a request.
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) dup2(null, STDOUT_FILENO);
  // Nothing of the parent's open files (its display's connection, the sound device) is held here:
  // the socket alone, as the first after the standard streams.
  if (socket != FIRST_FREE_DESCRIPTOR) {
    dup2(socket, FIRST_FREE_DESCRIPTOR);
    socket = FIRST_FREE_DESCRIPTOR;
  }
  close_range(FIRST_FREE_DESCRIPTOR + 1, ~0U, 0);
#ifndef __SANITIZE_ADDRESS__
  // Between two of the parent's looks at its memory, an allocation fails past a few times the
  // limit. (The address sanitizer reserves terabytes for itself: there the parent's looks alone.)
  const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  const Memory start = statm >= 0 ? MemoryOf(statm) : Memory{};
  if (statm >= 0) close(statm);
  if (start.addressSpace > 0) {
    const auto space = static_cast<rlim_t>(start.addressSpace + ADDRESS_SPACE_LIMITS * memoryBytes);
    const rlimit addressSpace{space, space};
    setrlimit(RLIMIT_AS, &addressSpace);
  }
#else
  static_cast<void>(memoryBytes);
#endif
  serve(socket);
  _exit(0);
}

}  // namespace

bool SendAll(int socket, const void* bytes, std::size_t count) {
  const auto* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t sent = send(socket, at, count, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += sent;
    count -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool ReceiveAll(int socket, void* bytes, std::size_t count) {
  auto* at = static_cast<char*>(bytes);
  while (count > 0) {
    const ssize_t got = read(socket, at, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

DecoderProcess::DecoderProcess(const std::function<void(int socket)>& serve, const DecoderLimits& processLimits)
    : limits(processLimits) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    startError = std::string("its decoder could not be started (") + std::strerror(errno) + ")";
    return;
  }
  for (int end : ends) {
    setsockopt(end, SOL_SOCKET, SO_SNDBUF, &SOCKET_BYTES, sizeof SOCKET_BYTES);
    setsockopt(end, SOL_SOCKET, SO_RCVBUF, &SOCKET_BYTES, sizeof SOCKET_BYTES);
  }
  const pid_t parent = getpid();
  child = fork();
  if (child == 0) {
    close(ends[0]);
    RunChild(serve, ends[1], parent, limits.memoryBytes);
  }
  close(ends[1]);
  if (child < 0) {
    startError = std::string("its decoder could not be started (") + std::strerror(errno) + ")";
    close(ends[0]);
    return;
  }
  socket = ends[0];
  state = State::Running;
  statm = open(("/proc/" + std::to_string(child) + "/statm").c_str(), O_RDONLY | O_CLOEXEC);
  schedstat = open(("/proc/" + std::to_string(child) + "/schedstat").c_str(), O_RDONLY | O_CLOEXEC);
}

DecoderProcess::~DecoderProcess() {
  Stop();
  if (socket >= 0) close(socket);
  if (statm >= 0) close(statm);
  if (schedstat >= 0) close(schedstat);
}

std::int64_t DecoderProcess::OwnResidentBytes() const { return statm >= 0 ? MemoryOf(statm).ownResident : -1; }

std::chrono::nanoseconds DecoderProcess::Processing() const {
  char text[128];
  const ssize_t got = schedstat >= 0 ? pread(schedstat, text, sizeof text - 1, 0) : -1;
  if (got <= 0) return {};
  text[got] = '\0';
  return std::chrono::nanoseconds(std::strtoll(text, nullptr, 10));
}

std::int64_t DecoderProcess::Growth() const {
  const std::int64_t resident = OwnResidentBytes();
  return resident >= 0 && startBytes >= 0 ? resident - startBytes : -1;
}

void DecoderProcess::Stop() {
  if (child > 0) {
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child = -1;
  if (state == State::Running) state = State::Stopped;
}

void DecoderProcess::Abandon() {
  child = -1;
  state = State::Stopped;
}

std::string DecoderProcess::TookTooLong() const {
  return "its decoding took more than " + std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.time).count()) +
         " s";
}

std::string DecoderProcess::Ended() {
  int status = 0;
  // The socket closes as the process ends; it may still be on its way out, within its limits.
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      child = -1;
      state = State::Stopped;
      return "its decoder stopped on it";
    }
    std::string passed;
    if (PassedLimit(passed)) return passed;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  child = -1;
  state = State::Stopped;
  if (WIFSIGNALED(status)) return "its decoder stopped on it (signal " + std::to_string(WTERMSIG(status)) + ")";
  return "its decoder stopped on it (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

bool DecoderProcess::PassedLimit(std::string& error) {
  if (std::chrono::steady_clock::now() >= deadline) {
    state = State::PassedTime;
    Stop();
    error = TookTooLong();
    return true;
  }
  if (Processing() - requestProcessing > limits.processing) {
    state = State::PassedTime;
    Stop();
    error = "its decoding took more than " +
            std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.processing).count()) + " s of processing";
    return true;
  }
  const std::int64_t resident = OwnResidentBytes();
  if (resident >= 0 && resident - requestBytes > limits.memoryBytes) {
    state = State::PassedMemory;
    Stop();
    error = "its decoding needed more than " + std::to_string(limits.memoryBytes >> 20) + " MB";
    return true;
  }
  return false;
}

bool DecoderProcess::Ask(const std::string& request, std::string& error) {
  if (!startError.empty()) {
    error = startError;
    return false;
  }
  if (!Running()) {
    error = "its decoder stopped on it";
    return false;
  }
  deadline = std::chrono::steady_clock::now() + limits.time;
  // Between requests the process waits for the next: its memory now is where this one starts.
  requestBytes = std::max<std::int64_t>(OwnResidentBytes(), 0);
  requestProcessing = Processing();
  if (startBytes < 0) startBytes = requestBytes;
  ++requests;
  if (!SendAll(socket, request.data(), request.size())) {
    error = Ended();
    return false;
  }
  return true;
}

bool DecoderProcess::Read(void* into, std::size_t bytes, std::string& error) {
  if (!Running()) {
    error = startError.empty() ? "its decoder stopped on it" : startError;
    return false;
  }
  auto* at = static_cast<char*>(into);
  std::size_t got = 0;
  while (got < bytes) {
    if (PassedLimit(error)) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{socket, POLLIN, 0};
    const int waited =
        poll(&ready, 1, static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), CHECK_INTERVAL).count()));
    if (waited == 0 || (waited < 0 && errno == EINTR)) continue;
    const ssize_t read = ::read(socket, at + got, bytes - got);
    if (read > 0) {
      got += static_cast<std::size_t>(read);
    } else if (read == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The process ended, or closed its socket, before it answered whole.
      error = Ended();
      if (error.ends_with("(exit status 0)")) error = "its decoder ended before its answer did";
      return false;
    }
  }
  return true;
}

}  // namespace Platform
