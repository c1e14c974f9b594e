#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/call_off.h"
#include "platform/decoder_service.h"
#include "platform/decoder_watch.h"

namespace Platform {

// A process of its own that serves requests one at a time, so that nothing the libraries it calls
// do with a file (crash, loop for ever, allocate without end, in threads or processes of their
// own) can reach this process. It is this program started afresh as the decoder of a service
// (DecoderService), not a copy of this process: nothing another thread of this process held (a lock
// of its allocator, say) is held in it. Requests go to it and its answers come back through a
// socket; it acknowledges each as it takes it. It is watched (DecoderWatch) from its start to its
// end: it is ended, with every process it started (a group of their own), as soon as it passes a
// request's limits, does anything while it waits (works, grows, is stopped or writes) or does not
// take a request in time, and its end is seen as it ends, whoever holds its socket. It holds none
// of this program's files, prints nothing to its standard output and ends with the thread that
// started it.
// (Starting a process costs milliseconds: one process serves every request until it fails.)
// Why a request called off is refused.
inline constexpr const char* CALLED_OFF = "its decoding was called off";

class DecoderProcess {
 public:
  // Starts this program as the decoder of `service`; each request is answered within `limits`.
  // When the process cannot be started, every request fails saying why.
  DecoderProcess(const char* service, const DecoderLimits& limits);
  // Ends the process and its group if they still run, and waits for the process.
  ~DecoderProcess();
  DecoderProcess(const DecoderProcess&) = delete;
  DecoderProcess& operator=(const DecoderProcess&) = delete;

  // How the process stands: serving; ended by a fault of its own on the request it took (Failed),
  // by its owner (Stopped: an answer out of step, say), at a request's limits, before it took its
  // request (Retired: it did something while it waited, did not take the request in time, or ended
  // of itself), or because its request was called off.
  enum class State { Running, Failed, Stopped, PassedMemory, PassedTime, Retired, CalledOff };
  State Standing() const { return state; }
  bool Running() const { return state == State::Running; }
  // Whether the process still serves, looked at now: one that has ended, or did anything while it
  // waited, is ended and waited for.
  bool Serving();
  // The process's id, which is also its group's.
  pid_t Id() const { return child; }
  // Requests sent so far.
  int Requests() const { return requests; }
  // Sends a request (at most MAX_DECODER_REQUEST_BYTES) and waits for the process to take it; its
  // answer is read within the limits from then. False, with why, when the process has ended or did
  // not take it (Retired). The first request waits for the process to have started. Once `off` is
  // called, the request's wait ends: the process is stopped and the request refused (CALLED_OFF).
  bool Ask(const std::string& request, std::string& error, const CallOff* off = nullptr);
  // Exactly `bytes` bytes of the answer, in `into`; false, with why in `error`, when the process
  // ended before it wrote them ("its decoder stopped on it (signal 11)"), passed the request's
  // memory ("its decoding needed more than 128 MB") or its time ("its decoding took more than
  // 8 s of processing", "its decoding took more than 30 s"): the process is ended then.
  bool Read(void* into, std::size_t bytes, std::string& error);
  // The answer to the last request was read whole: the process waits for the next.
  void Answered();
  // Whether the last request, ended, had used more than half its time, processing or memory.
  bool UsedMostOfALimit() const;
  // The process's own resident bytes beyond those it held at its start; -1 when they cannot be read.
  std::int64_t Growth() const;
  // Ends the process and its group, and waits for the process (Stopped).
  void Stop();
  // Lets go of a process that this program's copy (made by fork) inherited: its parent still uses
  // it, so it is neither ended nor waited for here.
  void Abandon();

 private:
  // Waits for the process to end (the watch ends it within its limits), ends its group, waits for
  // it and says how it ended.
  std::string Ended();
  // Ends the group once the watch has stopped, and waits for the process.
  int Reap();

  // Stops the process for a request called off.
  bool StopCalledOff(std::string& error);
  // Waits until the socket holds bytes or has closed; false, with why, when the process ended with
  // none (Lost) or the request was called off.
  bool Await(std::string& error);
  // The process ended before it answered whole: says how (false).
  bool Lost(std::string& error);

  const DecoderLimits limits;
  State state = State::Stopped;
  // What calls off the request asked last; none once it is answered.
  const CallOff* callOff = nullptr;
  pid_t child = -1;
  int socket = -1;
  int requests = 0;
  std::unique_ptr<DecoderWatch> watch;
  std::string startError;
};

}  // namespace Platform
