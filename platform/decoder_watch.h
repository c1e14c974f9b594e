#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace Platform {

// A program's start takes a second or two on a busy machine, under the sanitizers: a decoder that
// has not started in this has failed.
inline constexpr std::chrono::milliseconds DECODER_START_TIME{60000};

// What a decoder process may take for each request: memory beyond what it held when it took the
// request (resident pages of its own, not those it shares with files), processing time (of all its
// threads, on a processor, which a busy machine does not stretch) and time in all, from then; and
// the time its start may take, which is no request's.
struct DecoderLimits {
  std::int64_t memoryBytes = 0;
  std::chrono::milliseconds processing{0};
  std::chrono::milliseconds time{0};
  std::chrono::milliseconds start{DECODER_START_TIME};
};

// Watches a decoder process from a thread of this program, and ends the process and its group (all
// it started) as soon as it passes a limit:
// - while it starts, its start's time;
// - while it waits for a request: a process that works (its processing since its last answer),
//   grows (since it was ready), is stopped or writes with nothing asked is ended, so that the next
//   request meets a fresh one;
// - once a request is sent, until the process takes it (acknowledges it on its socket): as while it
//   waits, and a short time blocked with the request before it, which a process that still serves
//   never spends;
// - once it has taken the request, until its answer is read: the request's limits (DecoderLimits).
// The watch never signals the group once its owner has stopped it: the process is waited for only
// then, so its id, which names the group, is never another's when signalled.
class DecoderWatch {
 public:
  // Where the process stands, and how the watch ended it.
  enum class Phase : std::uint8_t {
    Starting,
    Waiting,
    Sent,
    Asking,
    PassedMemory,
    PassedProcessing,
    PassedTime,
    StartedTooSlowly,
    // Did something while it waited.
    Retired,
    // Did not take a request in time.
    NotTaken,
  };

  // Watches the process `child`, the leader of its group, from its start; `socket` is this
  // program's end of its socket, whose unread bytes it looks at (it reads none). Ended() is true
  // from the start when it cannot be watched.
  DecoderWatch(pid_t child, int socket, const DecoderLimits& limits);
  ~DecoderWatch();
  DecoderWatch(const DecoderWatch&) = delete;
  DecoderWatch& operator=(const DecoderWatch&) = delete;

  // The process told it is ready: it waits for a request, and its growth counts from here.
  void Ready();
  // A request goes out: the process is to take it. False when the watch has ended the process.
  bool Ask();
  // The request is in the socket: the time the process may spend blocked before it counts from now.
  void Delivered();
  // The process took the request (its acknowledgement is in the socket, not yet read): its limits
  // count from now. False when the watch has ended the process meanwhile.
  bool Taken();
  // The request's answer was read whole: the process waits for the next.
  void Answered();
  // False when the process has ended; looks at once at one that starts or waits, and ends it
  // (false) when it started too slowly or did anything while it waited.
  bool StillFit();

  Phase Now() const { return Unpacked(phase.load()).phase; }
  // Readable once the process has ended (a pidfd).
  int EndedSignal() const { return ended; }
  bool Ended() const;
  // Whether the last request used more than half its time, processing or memory.
  bool UsedMostOfALimit() const;
  // The process's own resident bytes beyond those it held when it was ready; -1 when unknown.
  std::int64_t Growth() const;
  // Stops watching; the process may be waited for then. Also in a copy of this program made by
  // fork, where the watching thread is the parent's and is let go without being waited for.
  void Stop();

 private:
  struct Word {
    std::uint64_t serial;
    Phase phase;
  };
  static Word Unpacked(std::uint64_t word) { return {word >> 8, static_cast<Phase>(word & 0xFF)}; }
  static std::uint64_t Packed(Word word) { return (word.serial << 8) | static_cast<std::uint64_t>(word.phase); }

  // Moves the phase from what it was (`from`) on; false when the watch ended the process meanwhile.
  bool Move(Phase from, Phase to);
  void Watch();
  // The phase that ends a process which passed a limit in `word`, or `word`'s own phase.
  Phase Look(Word word);
  // Whether the process keeps still with nothing asked: it has not worked, grown or been stopped,
  // and its socket holds no `unread` bytes.
  bool KeepsStill(int unread) const;
  // Bytes the process wrote that this program has not read; -1 when unknown.
  int Unread() const;
  // Whether the process's serving thread is asleep or stopped: not running, nor waiting for a
  // processor or a disk (true when its state cannot be read).
  bool Blocked() const;
  // How long, as the watching thread has seen it, the serving thread has been blocked with the
  // request of `serial` delivered.
  std::chrono::nanoseconds BlockedWithTheRequest(std::uint64_t serial);
  // Ends the process for passing a limit, unless the phase moved on from `word` meanwhile.
  bool End(std::uint64_t word, Phase why);
  std::int64_t OwnResident() const;
  std::chrono::nanoseconds Processing() const;

  const pid_t child;
  const int socket;
  const DecoderLimits limits;
  const pid_t owner;
  int ended = -1;
  int statm = -1;
  int stat = -1;
  int wake = -1;
  clockid_t clock{};
  // The phase and a serial that each move raises, so that a look taken in one request never ends
  // the process in the next.
  std::atomic<std::uint64_t> phase{0};
  std::atomic<bool> stopping{false};
  // Where the process stood when it started and was ready, when the request was delivered (0 until
  // then) and when it took it, and when it last answered: its own resident bytes, processing time
  // and the steady clock's time, in nanoseconds. Each is written before the phase moves on, by the
  // thread that moves it.
  std::atomic<std::int64_t> startTime{0};
  std::atomic<std::int64_t> startBytes{-1};
  std::atomic<std::int64_t> requestBytes{0};
  std::atomic<std::int64_t> requestProcessing{0};
  std::atomic<std::int64_t> requestTime{0};
  std::atomic<std::int64_t> answeredProcessing{0};
  // The last request's serial, and the most of a limit it used as the watch saw it (thousandths of
  // the limit nearest to being passed), with the serial of the request the watch saw.
  std::uint64_t askedSerial = 0;
  std::atomic<std::uint64_t> mostUsed{0};
  // The watching thread's own: the request it looks at, and the most of a limit that request used;
  // the request it saw offered, the time the process spent blocked with it (nanoseconds), and when
  // it last looked and whether the process was blocked then.
  std::uint64_t lookedSerial = 0;
  std::int64_t lookedMost = 0;
  std::uint64_t offeredSerial = 0;
  std::int64_t blockedTime = 0;
  std::int64_t lastLook = 0;
  bool lastBlocked = false;
  std::thread watcher;
};

}  // namespace Platform
