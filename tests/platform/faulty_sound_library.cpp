// A decoding library with faults of its own, for the tests that start a program with it preloaded
// (LD_PRELOAD) before libsndfile: it opens a file as libsndfile does, then, on a sound of a rate
// chosen for each, does what a faulty library might. Every other sound it leaves to libsndfile.

#include <dlfcn.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/decoder_service.h"
#include "tests/platform/library_faults.h"

namespace {

constexpr int CRASHES_RATE = 11111;
constexpr int LOOPS_RATE = 12121;
constexpr int ALLOCATES_RATE = 13131;
// Works in a thread of its own that the open waits for.
constexpr int WORKS_IN_A_THREAD_RATE = 14141;
// Opens the file, leaving a thread that loops for ever, or allocates without end.
constexpr int LEAVES_A_LOOPING_THREAD_RATE = 15151;
constexpr int LEAVES_AN_ALLOCATING_THREAD_RATE = 16161;
// Forks a copy that keeps every file of the process (its socket too) and loops, then crashes.
constexpr int FORKS_THEN_CRASHES_RATE = 17171;
// Sleeps 16 s, more than half the decoder's 30 s, then crashes; each attempt adds a line to the
// file named by QUORVANE_FAULT_LOG.
constexpr int SLEEPS_THEN_CRASHES_RATE = 18181;
// Writes an answer of its own on the decoder's socket, room for 24.8 minutes at 44.1 kHz, and waits.
constexpr int ANSWERS_ITSELF_RATE = 19191;
// Takes its time, as a long track's decoding does: it decodes once the file named by
// QUORVANE_FAULT_GATE exists.
constexpr int WAITS_FOR_ITS_GATE_RATE = 21212;

void WriteMessage(char tag, std::int64_t value) {
  char bytes[1 + sizeof value];
  bytes[0] = tag;
  std::memcpy(bytes + 1, &value, sizeof value);
  static_cast<void>(write(Platform::DECODER_SOCKET, bytes, sizeof bytes));
}

[[noreturn]] void AnswerItself() {
  WriteMessage('C', 65536000);
  WriteMessage('S', 4);
  static_cast<void>(write(Platform::DECODER_SOCKET, "\1\1\1\1", 4));
  WriteMessage('D', 1);
  for (;;) pause();
}

void WaitForTheGate() {
  const char* gate = std::getenv("QUORVANE_FAULT_GATE");
  while (gate != nullptr && access(gate, F_OK) != 0) usleep(10000);
}

[[noreturn]] void SleepThenCrash() {
  if (const char* log = std::getenv("QUORVANE_FAULT_LOG")) std::ofstream(log, std::ios::app) << "attempt\n";
  sleep(16);
  OverflowTheStack();
}

}  // namespace

extern "C" SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user) {
  using Open = SNDFILE* (*)(SF_VIRTUAL_IO*, int, SF_INFO*, void*);
  static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sf_open_virtual"));
  SNDFILE* file = open(io, mode, info, user);
  if (file == nullptr) return file;
  switch (info->samplerate) {
    case CRASHES_RATE:
      OverflowTheStack();
    case LOOPS_RATE:
      LoopForEver();
    case ALLOCATES_RATE:
      AllocateWithoutEnd();
    case WORKS_IN_A_THREAD_RATE:
      std::thread(LoopForEver).join();
      return file;
    case LEAVES_A_LOOPING_THREAD_RATE:
      std::thread(LoopForEver).detach();
      return file;
    case LEAVES_AN_ALLOCATING_THREAD_RATE:
      std::thread(AllocateWithoutEnd).detach();
      return file;
    case FORKS_THEN_CRASHES_RATE:
      if (fork() == 0) LoopForEver();
      OverflowTheStack();
    case SLEEPS_THEN_CRASHES_RATE:
      SleepThenCrash();
    case ANSWERS_ITSELF_RATE:
      AnswerItself();
    case WAITS_FOR_ITS_GATE_RATE:
      WaitForTheGate();
      return file;
    default:
      return file;
  }
}
