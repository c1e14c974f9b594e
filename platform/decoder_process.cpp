#include "platform/decoder_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

// The socket's buffer each way: a block of samples passes in a few writes.
constexpr int SOCKET_BYTES = 1 << 20;

// Signals a decoder takes as a plain program does, whatever this program does with them.
sigset_t AllSignals() {
  sigset_t signals;
  sigfillset(&signals);
  sigdelset(&signals, SIGKILL);
  sigdelset(&signals, SIGSTOP);
  return signals;
}

std::string Seconds(std::chrono::milliseconds time) {
  return std::to_string(std::chrono::ceil<std::chrono::seconds>(time).count()) + " s";
}

}  // namespace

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
  // standard input and output going nowhere, no signal blocked or handled, the leader of a process
  // group of its own, and the service named.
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
  posix_spawn_file_actions_adddup2(&actions, ends[1], DECODER_SOCKET);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  const sigset_t all = AllSignals();
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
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
  watch = std::make_unique<DecoderWatch>(child, socket, limits);
  if (watch->Ended()) {
    failed("it cannot be watched");
    Stop();
  }
}

DecoderProcess::~DecoderProcess() {
  Stop();
  if (socket >= 0) close(socket);
}

int DecoderProcess::Reap() {
  watch->Stop();
  kill(-child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  child = -1;
  return status;
}

void DecoderProcess::Stop() {
  if (child > 0) Reap();
  if (state == State::Running) state = State::Stopped;
}

void DecoderProcess::Abandon() {
  if (watch) watch->Stop();
  child = -1;
  state = State::Stopped;
}

std::int64_t DecoderProcess::Growth() const { return watch ? watch->Growth() : -1; }

bool DecoderProcess::UsedMostOfALimit() const { return watch && watch->UsedMostOfALimit(); }

std::string DecoderProcess::Ended() {
  using Phase = DecoderWatch::Phase;
  pollfd end{watch->EndedSignal(), POLLIN, 0};
  while (!watch->Ended()) poll(&end, 1, -1);
  const Phase phase = watch->Now();
  const int status = Reap();
  state = State::PassedTime;
  switch (phase) {
    case Phase::PassedMemory:
      state = State::PassedMemory;
      return "its decoding needed more than " + std::to_string(limits.memoryBytes >> 20) + " MB";
    case Phase::PassedProcessing:
      return "its decoding took more than " + Seconds(limits.processing) + " of processing";
    case Phase::PassedTime:
      return "its decoding took more than " + Seconds(limits.time);
    case Phase::StartedTooSlowly:
      return "its decoder did not start in time";
    case Phase::Retired:
      state = State::Retired;
      return "its decoder stopped on it";
    case Phase::NotTaken:
      state = State::Retired;
      return "its decoder did not take it";
    default:
      // It ended of itself: on the request it took, or before it took one.
      state = phase == Phase::Asking ? State::Failed : State::Retired;
      if (WIFSIGNALED(status)) return "its decoder stopped on it (signal " + std::to_string(WTERMSIG(status)) + ")";
      return "its decoder stopped on it (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
}

bool DecoderProcess::Serving() {
  if (!Running()) return false;
  if (watch->StillFit()) return true;
  Ended();
  return false;
}

bool DecoderProcess::StopCalledOff(std::string& error) {
  Stop();
  state = State::CalledOff;
  error = CALLED_OFF;
  return false;
}

bool DecoderProcess::Ask(const std::string& request, std::string& error, const CallOff* off) {
  callOff = off;
  if (!startError.empty()) {
    error = startError;
    return false;
  }
  if (!Running()) {
    error = "its decoder stopped on it";
    return false;
  }
  if (request.size() > MAX_DECODER_REQUEST_BYTES) {
    error = "its request is longer than a decoder takes";
    return false;
  }
  // The first request waits for the process to have started; what it holds then is where it starts.
  if (watch->Now() == DecoderWatch::Phase::Starting) {
    char ready = 0;
    if (!Read(&ready, sizeof ready, error)) return false;
    if (ready != DECODER_READY) {
      Stop();
      error = "its decoder did not start";
      return false;
    }
    watch->Ready();
  }
  // A request sent before the last answer was told read whole takes that answer as read.
  if (watch->Now() == DecoderWatch::Phase::Asking) watch->Answered();
  if (!watch->Ask()) {
    error = Ended();
    return false;
  }
  ++requests;
  const auto length = static_cast<std::uint32_t>(request.size());
  std::string framed(reinterpret_cast<const char*>(&length), sizeof length);
  framed += request;
  if (!SendAll(socket, framed.data(), framed.size())) {
    error = Ended();
    return false;
  }
  watch->Delivered();
  // The request's limits count from its acknowledgement, before it is read: the watch never sees
  // the process at work on a request not yet taken.
  if (!Await(error)) return false;
  // Readable with nothing in it: its end of the socket closed before it took the request.
  int unread = 0;
  if (ioctl(socket, FIONREAD, &unread) != 0 || unread <= 0) return Lost(error);
  if (!watch->Taken()) {
    error = Ended();
    return false;
  }
  char taken = 0;
  if (!Read(&taken, sizeof taken, error)) return false;
  if (taken != DECODER_TAKEN) {
    // Out of step with its requests since before this one.
    Stop();
    state = State::Retired;
    error = "its decoder did not take it";
    return false;
  }
  return true;
}

void DecoderProcess::Answered() {
  callOff = nullptr;
  if (Running()) watch->Answered();
}

bool DecoderProcess::Lost(std::string& error) {
  error = Ended();
  // A decoder that returns ends its group, itself with it.
  if (error.ends_with("(signal 9)")) error = "its decoder ended before its answer did";
  return false;
}

bool DecoderProcess::Await(std::string& error) {
  for (;;) {
    if (callOff != nullptr && callOff->Called()) return StopCalledOff(error);
    // What the socket holds is read first: an answer written whole before the process ended stands.
    pollfd events[3] = {{socket, POLLIN, 0}, {watch->EndedSignal(), POLLIN, 0}, {-1, POLLIN, 0}};
    if (callOff != nullptr) events[2].fd = callOff->Signal();
    if (poll(events, 3, -1) < 0) continue;
    if (events[0].revents != 0) return true;
    if (events[1].revents != 0) return Lost(error);
  }
}

bool DecoderProcess::Read(void* into, std::size_t bytes, std::string& error) {
  if (!Running()) {
    error = startError.empty() ? "its decoder stopped on it" : startError;
    return false;
  }
  auto* at = static_cast<char*>(into);
  std::size_t got = 0;
  while (got < bytes) {
    if (!Await(error)) return false;
    const ssize_t read = ::read(socket, at + got, bytes - got);
    if (read > 0) {
      got += static_cast<std::size_t>(read);
    } else if (read == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The process ended, or closed its socket, before it answered whole.
      return Lost(error);
    }
  }
  return true;
}

}  // namespace Platform
