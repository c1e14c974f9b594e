#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// What a decoder process may take for each request: memory beyond what it held when the request
// came (resident pages of its own, not those it shares with files), processing time (on a
// processor, which a busy machine does not stretch) and time in all, from the request.
struct DecoderLimits {
  std::int64_t memoryBytes = 0;
  std::chrono::milliseconds processing{0};
  std::chrono::milliseconds time{0};
};

// A program's entry as a decoder: a copy of this program started by DecoderProcess for the
// service of this name serves on its socket before `main` runs, and ends when the socket closes.
// Each service is one object of this type, at namespace scope, in a file every program that asks
// for it links.
class DecoderService {
 public:
  DecoderService(const char* name, void (*serve)(int socket));
};

// A process of its own that serves requests one at a time, so that nothing the libraries it calls
// do with a file (crash, loop for ever, allocate without end) can reach this process. It is this
// program started afresh as the decoder of a service (DecoderService), not a copy of this process:
// nothing another thread of this process held (a lock of its allocator, say) is held in it.
// Requests go to it and its answers come back through a socket; while it answers, it is ended as
// soon as it passes the request's memory or time, and a read then fails saying which. It holds none
// of this program's files, prints nothing to its standard output and ends with it. (Starting a
// process costs milliseconds: one process serves every request until it fails.)
class DecoderProcess {
 public:
  // Starts this program as the decoder of `service`; each request is answered within `limits`.
  // When the process cannot be started, every request fails saying why.
  DecoderProcess(const char* service, const DecoderLimits& limits);
  // Ends the process if it still runs, and waits for it.
  ~DecoderProcess();
  DecoderProcess(const DecoderProcess&) = delete;
  DecoderProcess& operator=(const DecoderProcess&) = delete;

  // How the process stands: serving, or ended by a fault of its own or at a request's limits.
  enum class State { Running, Stopped, PassedMemory, PassedTime };
  State Standing() const { return state; }
  bool Running() const { return state == State::Running; }
  // Requests sent so far.
  int Requests() const { return requests; }
  // Sends a request, whose answer is read within the limits from now; false, with why, when the
  // process has ended.
  bool Ask(const std::string& request, std::string& error);
  // Exactly `bytes` bytes of the answer, in `into`; false, with why in `error`, when the process
  // ended before it wrote them ("its decoder stopped on it (signal 11)"), passed the request's
  // memory ("its decoding needed more than 128 MB") or its time ("its decoding took more than
  // 8 s of processing", "its decoding took more than 30 s"): the process is ended then.
  bool Read(void* into, std::size_t bytes, std::string& error);
  // The process's own resident bytes beyond those it held at its start; -1 when they cannot be read.
  std::int64_t Growth() const;
  // Ends the process and waits for it.
  void Stop();
  // Lets go of a process that this program's copy (made by fork) inherited: its parent still uses
  // it, so it is neither ended nor waited for here.
  void Abandon();

 private:
  // Waits for an ended process, within the request's time, and says how it ended.
  std::string Ended();
  std::string TookTooLong() const;
  bool PassedLimit(std::string& error);
  std::int64_t OwnResidentBytes() const;
  std::chrono::nanoseconds Processing() const;

  const DecoderLimits limits;
  std::chrono::steady_clock::time_point deadline;
  // When the process's processing time and memory are next looked at.
  std::chrono::steady_clock::time_point nextLook;
  State state = State::Stopped;
  pid_t child = -1;
  int socket = -1;
  int statm = -1;
  int schedstat = -1;
  std::chrono::nanoseconds requestProcessing{0};
  int requests = 0;
  std::int64_t startBytes = -1;
  std::int64_t requestBytes = 0;
  std::string startError;
};

// The decoder process's side of its socket: writes all `count` bytes, or reads exactly `count`
// bytes, waiting for them; false at the socket's end or when it fails.
bool SendAll(int socket, const void* bytes, std::size_t count);
bool ReceiveAll(int socket, void* bytes, std::size_t count);

}  // namespace Platform
