// The decoder's process of its own: what it answers is read back whole, and a request on which it
// crashes, loops for ever, allocates without end or ends early ends the process and is told in one
// reason, while this process goes on with its memory untouched and no process left behind.

#include "platform/decoder_process.h"

#include <alloca.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/sound_files.h"

namespace {

// Small limits, so that passing them is quick; a request that passes another has time enough
// (filling memory is slow on a busy virtual machine).
constexpr std::int64_t MEMORY = std::int64_t{64} << 20;
constexpr Platform::DecoderLimits PATIENT{MEMORY, std::chrono::seconds(60), std::chrono::seconds(60)};
constexpr Platform::DecoderLimits LITTLE_PROCESSING{MEMORY, std::chrono::milliseconds(1500), PATIENT.time};
constexpr Platform::DecoderLimits LITTLE_TIME{MEMORY, PATIENT.processing, std::chrono::milliseconds(1500)};

// A library building a table on its stack past the stack's size, as libvorbis builds a codebook.
void OverflowTheStack() {
  constexpr std::size_t bytes = std::size_t{12} << 20;
  auto* table = static_cast<volatile char*>(alloca(bytes));
  for (std::size_t i = 0; i < bytes; i += 4096) table[bytes - 1 - i] = 1;
}

void LoopForEver() {
  volatile bool looping = true;
  while (looping) {
  }
}

void AllocateAndFill(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block != nullptr) std::memset(block, 1, bytes);
}

// A process that answers each one-letter request: 'e' echoes the four bytes after it; 'k' keeps
// 40 MB and echoes; 's' overflows its stack, 'a' aborts, 'x' exits with status 3, 'l' loops for
// ever, 'w' waits for ever, 'm' allocates and fills memory without end, 'h' answers half and
// returns, 'c' closes its socket and loops, 'C' closes it and waits.
void Serve(int socket) {
  for (;;) {
    char request[5];
    if (!Platform::ReceiveAll(socket, request, sizeof request)) return;
    switch (request[0]) {
      case 'k':
        AllocateAndFill(std::size_t{40} << 20);
        [[fallthrough]];
      case 'e':
        Platform::SendAll(socket, request + 1, 4);
        break;
      case 's':
        OverflowTheStack();
        break;
      case 'a':
        std::abort();
      case 'x':
        std::exit(3);
      case 'l':
        LoopForEver();
        break;
      case 'w':
        pause();
        break;
      case 'm':
        for (;;) AllocateAndFill(1 << 20);
      case 'h':
        Platform::SendAll(socket, request + 1, 2);
        return;
      case 'c':
        close(socket);
        LoopForEver();
        break;
      case 'C':
        close(socket);
        pause();
        break;
    }
  }
}

constexpr const char* SERVICE = "test";
const Platform::DecoderService TEST_DECODER(SERVICE, Serve);

// A service that prints a line on standard output, then serves as the other.
void ServeAfterALine(int socket) {
  std::fputs("a line of the decoder\n", stdout);
  std::fflush(stdout);
  Serve(socket);
}
constexpr const char* PRINTING_SERVICE = "printing";
const Platform::DecoderService PRINTING_DECODER(PRINTING_SERVICE, ServeAfterALine);

// The answer of a request, or why it failed.
std::string Answer(Platform::DecoderProcess& process, const std::string& request) {
  std::string answer(4, '\0');
  std::string error;
  if (!process.Ask(request, error) || !process.Read(answer.data(), answer.size(), error)) return "refused: " + error;
  return answer;
}


TEST(DecoderProcess, AnswersRequestsOneAfterAnother) {
  const std::vector<std::filesystem::path> children = ChildProcesses();
  {
    Platform::DecoderProcess process(SERVICE, PATIENT);
    EXPECT_EQ(Answer(process, "eabcd"), "abcd");
    EXPECT_EQ(Answer(process, "efghi"), "fghi");
    EXPECT_EQ(process.Requests(), 2);
    EXPECT_TRUE(process.Running());
  }
  EXPECT_EQ(ChildProcesses(), children);
}

// Each fault of a library beneath a request ends the process within the limits and is told as
// what it was; this process's memory does not rise with it, and no process is left behind.
TEST(DecoderProcess, ARequestThatCrashesLoopsAllocatesOrEndsEarlyEndsTheProcessAndIsToldInOneReason) {
  using State = Platform::DecoderProcess::State;
  struct Case {
    const char* what;
    const char* request;
    std::string outcome;
    State state;
    Platform::DecoderLimits limits = PATIENT;
  };
  const std::vector<Case> cases = {
      {"past its stack", "s....", "refused: its decoder stopped on it (signal 11)", State::Stopped},
      {"aborts", "a....", "refused: its decoder stopped on it (signal 6)", State::Stopped},
      {"exits", "x....", "refused: its decoder stopped on it (exit status 3)", State::Stopped},
      {"loops for ever", "l....", "refused: its decoding took more than 2 s of processing", State::PassedTime,
       LITTLE_PROCESSING},
      {"waits for ever", "w....", "refused: its decoding took more than 2 s", State::PassedTime, LITTLE_TIME},
      {"allocates without end", "m....", "refused: its decoding needed more than 64 MB", State::PassedMemory},
      {"answers half and returns", "habcd", "refused: its decoder ended before its answer did", State::Stopped},
      {"closes its socket and loops", "c....", "refused: its decoding took more than 2 s of processing",
       State::PassedTime, LITTLE_PROCESSING},
      {"closes its socket and waits", "C....", "refused: its decoding took more than 2 s", State::PassedTime,
       LITTLE_TIME},
  };
  const std::vector<std::filesystem::path> children = ChildProcesses();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Platform::DecoderProcess process(SERVICE, c.limits);
      ASSERT_EQ(Answer(process, "eabcd"), "abcd");
      const std::optional<std::int64_t> growth = PeakGrowth([&] { EXPECT_EQ(Answer(process, c.request), c.outcome); });
      if (growth) {
        EXPECT_LT(*growth, std::int64_t{16} << 20);
      }
      EXPECT_EQ(process.Standing(), c.state);
      EXPECT_EQ(Answer(process, "eabcd"), "refused: its decoder stopped on it");
      EXPECT_EQ(ChildProcesses(), children) << "ended and waited for";
    }
  }
}

// A request's memory counts from where the process stood when it came: what earlier requests
// kept is not this one's.
TEST(DecoderProcess, ARequestsMemoryCountsFromItsStart) {
  Platform::DecoderProcess process(SERVICE, PATIENT);
  EXPECT_EQ(Answer(process, "kabcd"), "abcd");
  EXPECT_EQ(Answer(process, "kefgh"), "efgh");
  EXPECT_GT(process.Growth(), MEMORY);
}

TEST(DecoderProcess, AProcessStillWorkingWhenItsOwnerGoesIsEnded) {
  const std::vector<std::filesystem::path> children = ChildProcesses();
  {
    Platform::DecoderProcess process(SERVICE, PATIENT);
    std::string error;
    ASSERT_TRUE(process.Ask("w....", error)) << error;
  }
  EXPECT_EQ(ChildProcesses(), children);
}

// The process sees none of this program's standard output: a line it prints is not this program's.
TEST(DecoderProcess, TheProcessPrintsNothingOnThisProgramsStandardOutput) {
  testing::internal::CaptureStdout();
  {
    Platform::DecoderProcess process(PRINTING_SERVICE, PATIENT);
    EXPECT_EQ(Answer(process, "eabcd"), "abcd");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
