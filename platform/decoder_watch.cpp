#include "platform/decoder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/process_memory.h"

namespace Platform {

namespace {

// How often a process is looked at while it answers (each look reads its memory and processing
// time), and while it waits.
constexpr std::chrono::milliseconds ASKING_LOOK{2};
constexpr std::chrono::milliseconds WAITING_LOOK{250};
// A process that still serves takes a request as soon as it runs: one whose serving thread has been
// blocked this long on something of its own (asleep or stopped; not running, nor waiting for a
// processor or a disk, which a busy machine stretches) with a request before it no longer answers.
constexpr std::chrono::seconds TAKE_TIME{2};
// A waiting process works for nothing: more processing than this while it waits ends it.
constexpr std::chrono::milliseconds WAITING_PROCESSING{1000};
// A limit counts as mostly used past this share of it, in thousandths.
constexpr std::int64_t MOST_OF_A_LIMIT = 500;

std::int64_t SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Thousandths of `limit` that `used` is.
std::int64_t Share(std::int64_t used, std::int64_t limit) { return limit > 0 ? used * 1000 / limit : 0; }

void Signal(int wake) {
  const std::uint64_t one = 1;
  while (write(wake, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

}  // namespace

DecoderWatch::DecoderWatch(pid_t process, int processSocket, const DecoderLimits& processLimits)
    : child(process), socket(processSocket), limits(processLimits), owner(getpid()) {
  startTime = SteadyNow();
  ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  statm = open(("/proc/" + std::to_string(child) + "/statm").c_str(), O_RDONLY | O_CLOEXEC);
  stat = open(("/proc/" + std::to_string(child) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  wake = eventfd(0, EFD_CLOEXEC);
  const bool timed = clock_getcpuclockid(child, &clock) == 0;
  phase = Packed({0, Phase::Starting});
  if (ended >= 0 && wake >= 0 && timed) watcher = std::thread(&DecoderWatch::Watch, this);
}

DecoderWatch::~DecoderWatch() {
  Stop();
  for (int descriptor : {ended, statm, stat, wake}) {
    if (descriptor >= 0) close(descriptor);
  }
}

void DecoderWatch::Stop() {
  if (!watcher.joinable()) return;
  if (getpid() != owner) {
    // The thread runs in the parent only; this copy has nothing to wait for.
    watcher.detach();
    return;
  }
  stopping = true;
  Signal(wake);
  watcher.join();
}

bool DecoderWatch::Ended() const {
  if (!watcher.joinable()) return true;
  pollfd end{ended, POLLIN, 0};
  return poll(&end, 1, 0) != 0;
}

std::int64_t DecoderWatch::OwnResident() const { return MemoryOf(statm).ownResident; }

std::chrono::nanoseconds DecoderWatch::Processing() const {
  timespec used{};
  if (clock_gettime(clock, &used) != 0) return {};
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

std::int64_t DecoderWatch::Growth() const {
  const std::int64_t resident = OwnResident();
  const std::int64_t start = startBytes;
  return resident >= 0 && start >= 0 ? resident - start : -1;
}

bool DecoderWatch::Move(Phase from, Phase to) {
  std::uint64_t word = phase.load();
  const Word now = Unpacked(word);
  return now.phase == from && phase.compare_exchange_strong(word, Packed({now.serial + 1, to}));
}

void DecoderWatch::Ready() {
  startBytes = OwnResident();
  answeredProcessing = Processing().count();
  Move(Phase::Starting, Phase::Waiting);
}

bool DecoderWatch::StillFit() {
  const std::uint64_t word = phase.load();
  const Word now = Unpacked(word);
  if (Ended()) return false;
  // A request's limits are the watching thread's to look at.
  if (now.phase == Phase::Sent || now.phase == Phase::Asking) return true;
  if (now.phase != Phase::Starting && now.phase != Phase::Waiting) return false;
  const Phase why = Look(now);
  return why == now.phase || !End(word, why);
}

bool DecoderWatch::Ask() {
  if (!StillFit()) return false;
  requestTime = 0;
  if (!Move(Phase::Waiting, Phase::Sent)) return false;
  // The watch looks often from now on.
  Signal(wake);
  return true;
}

void DecoderWatch::Delivered() { requestTime = SteadyNow(); }

bool DecoderWatch::Taken() {
  requestBytes = std::max<std::int64_t>(OwnResident(), 0);
  requestProcessing = Processing().count();
  requestTime = SteadyNow();
  if (!Move(Phase::Sent, Phase::Asking)) return false;
  askedSerial = Unpacked(phase.load()).serial;
  return true;
}

void DecoderWatch::Answered() {
  answeredProcessing = Processing().count();
  Move(Phase::Asking, Phase::Waiting);
}

bool DecoderWatch::UsedMostOfALimit() const {
  const std::uint64_t most = mostUsed;
  return (most >> 16) == askedSerial && static_cast<std::int64_t>(most & 0xFFFF) > MOST_OF_A_LIMIT;
}

int DecoderWatch::Unread() const {
  int bytes = -1;
  return ioctl(socket, FIONREAD, &bytes) == 0 ? bytes : -1;
}

bool DecoderWatch::Blocked() const {
  // The serving thread is the process's first, whose state follows its name in brackets.
  char line[512];
  const ssize_t bytes = stat >= 0 ? pread(stat, line, sizeof line - 1, 0) : -1;
  if (bytes <= 0) return true;
  line[bytes] = '\0';
  const char* name = std::strrchr(line, ')');
  if (name == nullptr || name[1] == '\0') return true;
  const char state = name[2];
  return state == 'S' || state == 'T' || state == 't';
}

std::chrono::nanoseconds DecoderWatch::BlockedWithTheRequest(std::uint64_t serial) {
  const std::int64_t now = SteadyNow();
  // Counted from its delivery, between two looks that both found the thread blocked.
  const bool blocked = requestTime != 0 && Blocked();
  if (offeredSerial != serial) {
    offeredSerial = serial;
    blockedTime = 0;
  } else if (blocked && lastBlocked) {
    blockedTime += now - lastLook;
  }
  lastLook = now;
  lastBlocked = blocked;
  return std::chrono::nanoseconds(blockedTime);
}

bool DecoderWatch::KeepsStill(int unread) const {
  using std::chrono::nanoseconds;
  const bool worked = Processing() - nanoseconds(answeredProcessing) > WAITING_PROCESSING;
  // A stopped process takes no request. (WNOWAIT: the look leaves its state to be waited for.)
  siginfo_t stopped{};
  const bool stops = waitid(P_PID, static_cast<id_t>(child), &stopped, WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
                     stopped.si_pid == child;
  return !worked && Growth() <= limits.memoryBytes && !stops && unread <= 0;
}

DecoderWatch::Phase DecoderWatch::Look(Word word) {
  using std::chrono::nanoseconds;
  switch (word.phase) {
    case Phase::Starting:
      return nanoseconds(SteadyNow() - startTime) > limits.start ? Phase::StartedTooSlowly : Phase::Starting;
    case Phase::Waiting:
      return KeepsStill(Unread()) ? Phase::Waiting : Phase::Retired;
    case Phase::Sent: {
      // Its acknowledgement, written and not yet read, stands: the request is taken.
      const int unread = Unread();
      if (unread > 0) return Phase::Sent;
      if (!KeepsStill(unread)) return Phase::Retired;
      return BlockedWithTheRequest(word.serial) > TAKE_TIME ? Phase::NotTaken : Phase::Sent;
    }
    case Phase::Asking: {
      const nanoseconds time(SteadyNow() - requestTime);
      const nanoseconds processing = Processing() - nanoseconds(requestProcessing);
      const std::int64_t memory = OwnResident() - requestBytes;
      if (lookedSerial != word.serial) {
        lookedSerial = word.serial;
        lookedMost = 0;
      }
      lookedMost = std::max({lookedMost, Share(time.count(), nanoseconds(limits.time).count()),
                             Share(processing.count(), nanoseconds(limits.processing).count()),
                             Share(memory, limits.memoryBytes)});
      mostUsed = (word.serial << 16) | static_cast<std::uint64_t>(std::min<std::int64_t>(lookedMost, 0xFFFF));
      if (memory > limits.memoryBytes) return Phase::PassedMemory;
      if (processing > limits.processing) return Phase::PassedProcessing;
      if (time > limits.time) return Phase::PassedTime;
      return Phase::Asking;
    }
    default:
      return word.phase;
  }
}

bool DecoderWatch::End(std::uint64_t word, Phase why) {
  if (!phase.compare_exchange_strong(word, Packed({Unpacked(word).serial + 1, why}))) return false;
  kill(-child, SIGKILL);
  return true;
}

void DecoderWatch::Watch() {
  while (!stopping) {
    const Phase now = Now();
    const auto interval = now == Phase::Waiting ? WAITING_LOOK : ASKING_LOOK;
    pollfd events[2] = {{wake, POLLIN, 0}, {ended, POLLIN, 0}};
    if (poll(events, 2, static_cast<int>(interval.count())) < 0 && errno != EINTR) return;
    if (stopping) return;
    if ((events[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      static_cast<void>(read(wake, &count, sizeof count));
    }
    // Its end is seen as it ends, and whatever it started ends with it.
    if (events[1].revents != 0) {
      kill(-child, SIGKILL);
      return;
    }
    const std::uint64_t word = phase.load();
    const Word looked = Unpacked(word);
    const Phase why = Look(looked);
    if (why != looked.phase && End(word, why)) return;
  }
}

}  // namespace Platform
