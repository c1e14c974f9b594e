#include "tests/platform/test_decoder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/platform/library_faults.h"

namespace {

// This process's processing time so far.
std::chrono::nanoseconds Processing() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Works a second of processing from now, then aborts.
[[noreturn]] void WorkASecondThenAbort() {
  const std::chrono::nanoseconds start = Processing();
  while (Processing() - start < std::chrono::seconds(1)) {
  }
  std::abort();
}

// Aborts this process a tenth of a second from now.
void AbortSoon() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::abort();
  }).detach();
}

// Requests this process has answered: what a library left behind in it.
int served = 0;

// Fills `percent` of the test's memory limit and keeps it, answers half of an echo, and answers the
// rest once the process is sent SIGUSR1.
void FillThenAnswerOnASignal(int socket, const char* request, std::uint32_t percent) {
  sigset_t go;
  sigemptyset(&go);
  sigaddset(&go, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &go, nullptr);
  AllocateAndFill(static_cast<std::size_t>(TEST_MEMORY / 100 * percent));
  Platform::SendAll(socket, request, 2);
  int signal = 0;
  sigwait(&go, &signal);
  Platform::SendAll(socket, request + 2, 2);
}

// Each request's letter:
// 'e' echoes the four bytes after it; 'k' keeps 40 MB and echoes; 'p' answers the process's id;
// 'd' answers "open" or "shut" for the descriptor numbered in the request; 'v' answers "got!" when
// it can take eight memory limits of address space, "none" when it cannot;
// 's' overflows its stack, 'a' aborts, 'x' exits with status 3, 'l' loops for ever, 'w' waits for
// ever, 'm' allocates and fills memory without end, 'h' answers half and returns, 'c' closes its
// socket and loops, 'C' closes it and waits;
// 't' waits for a thread of its own that loops for ever; 'P' answers half and loops, 'M' answers
// half and allocates without end;
// 'S' echoes and leaves a thread looping, 'G' echoes and leaves a thread allocating without end;
// 'T' echoes and stops its process (SIGSTOP); 'B' echoes and blocks, never taking another request;
// 'E' echoes and writes a byte more;
// 'f' forks a copy that keeps the socket and loops, then overflows its stack; 'F' forks a copy that
// loops, then echoes; 'W' forks a copy that loops, then waits for ever; 'X' does as 'F', and the
// process aborts a moment after it answered;
// 'K' fills the percent of TEST_MEMORY its number says and keeps it, answers half of an echo, and
// the rest once sent SIGUSR1;
// on a process that has served a request before: 'z' aborts, 'Z' works a second (most of
// LITTLE_PROCESSING) and aborts, 'L' loops for ever; on a fresh process each echoes.
bool Serve(int socket, const std::string& received) {
  if (received.size() != 5) return false;
  const char* request = received.data();
  const bool servedBefore = served++ > 0;
  const auto answer = [&](const void* bytes) { Platform::SendAll(socket, bytes, 4); };
  const auto echo = [&] { answer(request + 1); };
  switch (request[0]) {
    case 'k':
      AllocateAndFill(std::size_t{40} << 20);
      echo();
      break;
    case 'e':
      echo();
      break;
    case 'p': {
      const auto id = static_cast<std::uint32_t>(getpid());
      answer(&id);
      break;
    }
    case 'd':
      answer(fcntl(static_cast<int>(NumberIn(received.substr(1))), F_GETFD) >= 0 ? "open" : "shut");
      break;
    case 'v': {
      void* room = std::malloc(static_cast<std::size_t>(8 * TEST_MEMORY));
      answer(room != nullptr ? "got!" : "none");
      std::free(room);
      break;
    }
    case 's':
      OverflowTheStack();
    case 'a':
      std::abort();
    case 'x':
      std::exit(3);
    case 'l':
      LoopForEver();
    case 'w':
      pause();
      break;
    case 'm':
      AllocateWithoutEnd();
    case 'h':
      Platform::SendAll(socket, request + 1, 2);
      return false;
    case 'c':
      close(socket);
      LoopForEver();
    case 'C':
      close(socket);
      pause();
      break;
    case 't':
      std::thread(LoopForEver).join();
      break;
    case 'P':
      Platform::SendAll(socket, request + 1, 2);
      LoopForEver();
    case 'M':
      Platform::SendAll(socket, request + 1, 2);
      AllocateWithoutEnd();
    case 'S':
      echo();
      std::thread(LoopForEver).detach();
      break;
    case 'G':
      echo();
      std::thread(AllocateWithoutEnd).detach();
      break;
    case 'T':
      echo();
      raise(SIGSTOP);
      break;
    case 'B':
      echo();
      for (;;) pause();
    case 'E':
      echo();
      Platform::SendAll(socket, request + 1, 1);
      break;
    case 'f':
      if (fork() == 0) LoopForEver();
      OverflowTheStack();
    case 'F':
      if (fork() == 0) LoopForEver();
      echo();
      break;
    case 'W':
      if (fork() == 0) LoopForEver();
      pause();
      break;
    case 'X':
      if (fork() == 0) LoopForEver();
      echo();
      AbortSoon();
      break;
    case 'K':
      FillThenAnswerOnASignal(socket, request + 1, NumberIn(received.substr(1)));
      break;
    case 'z':
      if (servedBefore) std::abort();
      echo();
      break;
    case 'Z':
      if (servedBefore) WorkASecondThenAbort();
      echo();
      break;
    case 'L':
      if (servedBefore) LoopForEver();
      echo();
      break;
  }
  return true;
}

const Platform::DecoderService TEST_DECODER(TEST_SERVICE, Serve);

}  // namespace

std::string Answer(Platform::DecoderProcess& process, const std::string& request) {
  std::string answer(4, '\0');
  std::string error;
  if (!process.Ask(request, error) || !process.Read(answer.data(), answer.size(), error)) return "refused: " + error;
  process.Answered();
  return answer;
}

std::string Answer(Platform::KeptDecoder& decoder, const std::string& request, int* attempts) {
  std::string answer(4, '\0');
  std::string error;
  const auto receive = [&](Platform::DecoderProcess& process, std::string& why) {
    if (attempts != nullptr) ++*attempts;
    return process.Read(answer.data(), answer.size(), why);
  };
  return decoder.Serve(request, receive, error) ? answer : "refused: " + error;
}

std::string Request(char letter, std::uint32_t number) {
  std::string request(5, letter);
  std::memcpy(request.data() + 1, &number, sizeof number);
  return request;
}

std::uint32_t NumberIn(const std::string& answer) {
  std::uint32_t number = 0;
  std::memcpy(&number, answer.data(), std::min(answer.size(), sizeof number));
  return number;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

int LivingProcessesOfGroup(pid_t group) {
  int living = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator process("/proc", error), end; !error && process != end;
       process.increment(error)) {
    std::ifstream stat(process->path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    // After the name in brackets: the state, the parent's id, the group's id.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t parent = 0;
    pid_t processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != "Z" && state != "X") ++living;
  }
  return living;
}

int OwnDescriptorCount() {
  int count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator fd("/proc/self/fd", error), end; !error && fd != end; fd.increment(error)) {
    ++count;
  }
  return count;
}
