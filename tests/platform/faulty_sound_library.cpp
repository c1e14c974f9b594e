// A decoding library with faults of its own, for the tests that start a program with it preloaded
// (LD_PRELOAD) before libsndfile: it opens a file as libsndfile does, then, on a sound of a rate
// chosen for each, does what a faulty library might, adding a line of that rate to the file named
// by QUORVANE_FAULT_LOG (when set) at each attempt. Every other sound it leaves to libsndfile.

#include <dlfcn.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
// Sleeps 16 s, more than half the decoder's 30 s, then crashes.
constexpr int SLEEPS_THEN_CRASHES_RATE = 18181;
// Writes an answer of its own on the decoder's socket, room for 24.8 minutes at 44.1 kHz, and waits.
constexpr int ANSWERS_ITSELF_RATE = 19191;
// Takes its time, as a long track's decoding does: it decodes once the file named by
// QUORVANE_FAULT_GATE exists, and makes that name with ".waiting" added as it begins to wait.
constexpr int WAITS_FOR_ITS_GATE_RATE = 21212;
// Writes a reason of its own, of 2^40 bytes, and waits.
constexpr int GIVES_A_VAST_REASON_RATE = 20202;
// Opens the file, leaving a thread that stops the process (SIGSTOP) once the decoder waits for its
// next request.
constexpr int STOPS_BETWEEN_SOUNDS_RATE = 23232;
constexpr int FAULT_RATES[] = {CRASHES_RATE,
                               LOOPS_RATE,
                               ALLOCATES_RATE,
                               WORKS_IN_A_THREAD_RATE,
                               LEAVES_A_LOOPING_THREAD_RATE,
                               LEAVES_AN_ALLOCATING_THREAD_RATE,
                               FORKS_THEN_CRASHES_RATE,
                               SLEEPS_THEN_CRASHES_RATE,
                               ANSWERS_ITSELF_RATE,
                               GIVES_A_VAST_REASON_RATE,
                               STOPS_BETWEEN_SOUNDS_RATE};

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

[[noreturn]] void GiveAVastReason() {
  WriteMessage('F', std::int64_t{1} << 40);
  for (;;) pause();
}

void WaitForTheGate() {
  const char* gate = std::getenv("QUORVANE_FAULT_GATE");
  if (gate != nullptr) std::ofstream(std::string(gate) + ".waiting").put('\n');
  while (gate != nullptr && access(gate, F_OK) != 0) usleep(10000);
}

[[noreturn]] void SleepThenCrash() {
  sleep(16);
  OverflowTheStack();
}

// Whether the process's first thread, which serves the decoder's requests, waits on the decoder's
// socket for the next one.
bool WaitsForARequest() {
  std::ifstream call("/proc/self/task/" + std::to_string(getpid()) + "/syscall");
  long number = -1;
  std::string descriptor;
  return call >> number >> descriptor && number == SYS_read &&
         descriptor == "0x" + std::to_string(Platform::DECODER_SOCKET);
}

void StopBetweenSounds() {
  while (!WaitsForARequest()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(getpid(), SIGSTOP);
}

void LogAttempt(int rate) {
  if (const char* log = std::getenv("QUORVANE_FAULT_LOG")) std::ofstream(log, std::ios::app) << rate << "\n";
}

}  // namespace

extern "C" SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user) {
  using Open = SNDFILE* (*)(SF_VIRTUAL_IO*, int, SF_INFO*, void*);
  static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sf_open_virtual"));
  SNDFILE* file = open(io, mode, info, user);
  if (file == nullptr) return file;
  if (std::ranges::find(FAULT_RATES, info->samplerate) != std::end(FAULT_RATES)) LogAttempt(info->samplerate);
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
    case GIVES_A_VAST_REASON_RATE:
      GiveAVastReason();
    case STOPS_BETWEEN_SOUNDS_RATE:
      std::thread(StopBetweenSounds).detach();
      return file;
    default:
      return file;
  }
}
