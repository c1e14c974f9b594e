#include "platform/decoder_process.h"

#include <fcntl.h>
#include <spawn.h>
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
#include <limits>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform {

namespace {

// How often the process's processing time and memory are looked at while it answers: each look
// reads two /proc files, and a sound's samples come in many reads.
constexpr std::chrono::milliseconds CHECK_INTERVAL{2};
// The socket's buffer each way: a block of samples passes in a few writes.
constexpr int SOCKET_BYTES = 1 << 20;
// The address space the process may add beyond its start, in memory limits: room for what
// libraries reserve and never touch.
constexpr std::int64_t ADDRESS_SPACE_LIMITS = 4;
// The first descriptor after the standard streams: a decoder's socket.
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

// The variable that starts a copy of a program as a decoder: "<service> <parent's id> <memory
// limit in bytes>".
constexpr const char* DECODER_VARIABLE = "QUORVANE_DECODER";

// What a decoder sends once started, before it serves.
constexpr char READY = 'R';

// Signals a decoder takes as a plain program does, whatever this program does with them.
sigset_t AllSignals() {
  sigset_t signals;
  sigfillset(&signals);
  sigdelset(&signals, SIGKILL);
  sigdelset(&signals, SIGSTOP);
  return signals;
}

}  // namespace

DecoderService::DecoderService(const char* name, void (*serve)(int socket)) {
  const char* asked = std::getenv(DECODER_VARIABLE);
  if (asked == nullptr) return;
  char service[64] = {};
  long long parent = 0;
  long long memoryBytes = 0;
  if (std::sscanf(asked, "%63s %lld %lld", service, &parent, &memoryBytes) != 3 || std::strcmp(service, name) != 0) {
    return;
  }
  // A variable left in a program's environment by chance names no socket: the program goes on.
  int type = 0;
  socklen_t size = sizeof type;
  if (getsockopt(FIRST_FREE_DESCRIPTOR, SOL_SOCKET, SO_TYPE, &type, &size) != 0) return;
  // It ends with the thread that started it, and holds nothing of the program's but its socket.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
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
#endif
  // A fault of the libraries ends the process as the signal's default: the address sanitizer's
  // own report would end it otherwise, with a status of its own.
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, SIG_DFL);
  // Ready: what the process holds from here on is its own doing.
  if (!SendAll(FIRST_FREE_DESCRIPTOR, &READY, sizeof READY)) _exit(1);
  serve(FIRST_FREE_DESCRIPTOR);
  _exit(0);
}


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

DecoderProcess::DecoderProcess(const char* service, const DecoderLimits& processLimits) : limits(processLimits) {
  const auto failed = [&](const char* what) {
    startError = std::string("its decoder could not be started (") + what + ": " + std::strerror(errno) + ")";
  };
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    failed("socketpair");
    return;
  }
  for (int end : ends) {
    setsockopt(end, SOL_SOCKET, SO_SNDBUF, &SOCKET_BYTES, sizeof SOCKET_BYTES);
    setsockopt(end, SOL_SOCKET, SO_RCVBUF, &SOCKET_BYTES, sizeof SOCKET_BYTES);
  }
  // The program started afresh: its socket as the first descriptor after the standard streams,
  // standard output going nowhere, no signal blocked or handled, and the service named.
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with(std::string(DECODER_VARIABLE) + "=")) variables.emplace_back(*entry);
  }
  variables.push_back(std::string(DECODER_VARIABLE) + "=" + service + " " + std::to_string(getpid()) + " " +
                      std::to_string(limits.memoryBytes));
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string name = std::string(program_invocation_short_name) + " (" + service + " decoder)";
  char* arguments[] = {name.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], FIRST_FREE_DESCRIPTOR);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  const sigset_t all = AllSignals();
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, &attributes, arguments, environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (spawned != 0) {
    errno = spawned;
    failed("posix_spawn");
    child = -1;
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
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) {
    state = State::PassedTime;
    Stop();
    error = TookTooLong();
    return true;
  }
  if (now < nextLook) return false;
  nextLook = now + CHECK_INTERVAL;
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
  nextLook = {};
  // The first request waits, within its time, for the process to have started; what it holds
  // then is where it starts.
  if (requests == 0) {
    requestBytes = std::numeric_limits<std::int64_t>::max();
    requestProcessing = Processing();
    char ready = 0;
    if (!Read(&ready, sizeof ready, error)) return false;
    if (ready != READY) {
      Stop();
      error = "its decoder did not start";
      return false;
    }
  }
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
