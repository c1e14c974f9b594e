// The decoder's process of its own: what it answers is read back whole, and a request on which it
// crashes, loops for ever, allocates without end or ends early (itself, in a thread or in a process
// of its own) ends the process and all it started, and is told in one reason, while this process
// goes on with its memory and its files untouched and no process left behind. A process that does
// anything while it waits, does not take a request or does not start in time is ended too.

#include "platform/decoder_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/call_off.h"
#include "tests/platform/library_faults.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/test_decoder.h"

namespace {

using State = Platform::DecoderProcess::State;

// A service that prints a line on standard output, then echoes.
bool ServeAfterALine(int socket, const std::string& request) {
  std::fputs("a line of the decoder\n", stdout);
  std::fflush(stdout);
  return Platform::SendAll(socket, request.data() + 1, 4);
}
constexpr const char* PRINTING_SERVICE = "printing";
const Platform::DecoderService PRINTING_DECODER(PRINTING_SERVICE, ServeAfterALine);

// A service whose process takes two seconds to start, longer than LITTLE_TIME (the program's own
// start-up comes before the service's, as a busy machine's slow start would), and echoes each
// request a fifth of a second after it came.
constexpr const char* SLOW_SERVICE = "slow";
const struct SlowStart {
  SlowStart() {
    const char* asked = std::getenv(Platform::DECODER_VARIABLE);
    if (asked != nullptr && std::string_view(asked).starts_with(std::string(SLOW_SERVICE) + " ")) sleep(2);
  }
} SLOW_START;
bool ServeSlowly(int socket, const std::string& request) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return Platform::SendAll(socket, request.data() + 1, 4);
}
const Platform::DecoderService SLOW_DECODER(SLOW_SERVICE, ServeSlowly);

// A service whose process never gets ready: it waits for ever before it would serve.
constexpr const char* UNREADY_SERVICE = "unready";
const struct NeverReady {
  NeverReady() {
    const char* asked = std::getenv(Platform::DECODER_VARIABLE);
    if (asked == nullptr || !std::string_view(asked).starts_with(std::string(UNREADY_SERVICE) + " ")) return;
    for (;;) pause();
  }
} NEVER_READY;

// A service whose process takes three quarters of TEST_MEMORY before it is ready, then keeps the
// megabytes each request numbers and echoes.
constexpr const char* HOARDING_SERVICE = "hoarding";
const struct HoardBeforeReady {
  HoardBeforeReady() {
    const char* asked = std::getenv(Platform::DECODER_VARIABLE);
    if (asked != nullptr && std::string_view(asked).starts_with(std::string(HOARDING_SERVICE) + " ")) {
      AllocateAndFill(static_cast<std::size_t>(TEST_MEMORY / 4 * 3));
    }
  }
} HOARD_BEFORE_READY;
bool ServeByKeeping(int socket, const std::string& request) {
  AllocateAndFill(std::size_t{NumberIn(request.substr(1))} << 20);
  return Platform::SendAll(socket, request.data() + 1, 4);
}
const Platform::DecoderService HOARDING_DECODER(HOARDING_SERVICE, ServeByKeeping);

// A service that starts a decoder of its own, which forks a copy that loops, and answers that
// decoder's id; then it waits, so that it can be ended holding it. On request "b...." the decoder
// is sent a request on which it waits for ever, so that only its owner's end can tell it to end;
// on "i...." it waits for the next request.
bool ServeAnOwner(int socket, const std::string& request) {
  static Platform::DecoderProcess owned(TEST_SERVICE, PATIENT);
  std::string error;
  const bool started = Answer(owned, "F....") == "...." && (request[0] != 'b' || owned.Ask("w....", error));
  const std::uint32_t id = started ? static_cast<std::uint32_t>(owned.Id()) : 0;
  Platform::SendAll(socket, &id, sizeof id);
  for (;;) pause();
}
constexpr const char* OWNER_SERVICE = "owner";
const Platform::DecoderService OWNER_DECODER(OWNER_SERVICE, ServeAnOwner);

TEST(DecoderProcess, AnswersRequestsOneAfterAnother) {
  const std::vector<std::filesystem::path> children = ChildProcesses();
  {
    Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
    EXPECT_EQ(Answer(process, "eabcd"), "abcd");
    EXPECT_EQ(Answer(process, "efghi"), "fghi");
    EXPECT_EQ(process.Requests(), 2);
    EXPECT_TRUE(process.Running());
  }
  EXPECT_EQ(ChildProcesses(), children);
}

// Each fault of a library beneath a request ends the process, and all it started, within the
// limits and is told as what it was; this process's memory does not rise with it, and no process
// is left behind.
TEST(DecoderProcess, ARequestThatCrashesLoopsAllocatesOrEndsEarlyEndsTheProcessAndIsToldInOneReason) {
  struct Case {
    const char* what;
    const char* request;
    std::string outcome;
    State state;
    Platform::DecoderLimits limits = PATIENT;
  };
  const std::string processing = "refused: its decoding took more than 2 s of processing";
  const std::string memory = "refused: its decoding needed more than 64 MB";
  const std::vector<Case> cases = {
      {"past its stack", "s....", "refused: its decoder stopped on it (signal 11)", State::Failed},
      {"aborts", "a....", "refused: its decoder stopped on it (signal 6)", State::Failed},
      {"exits", "x....", "refused: its decoder stopped on it (exit status 3)", State::Failed},
      {"loops for ever", "l....", processing, State::PassedTime, LITTLE_PROCESSING},
      {"waits for ever", "w....", "refused: its decoding took more than 2 s", State::PassedTime, LITTLE_TIME},
      {"allocates without end", "m....", memory, State::PassedMemory},
      {"answers half and returns", "habcd", "refused: its decoder ended before its answer did", State::Failed},
      {"closes its socket and loops", "c....", processing, State::PassedTime, LITTLE_PROCESSING},
      {"closes its socket and waits", "C....", "refused: its decoding took more than 2 s", State::PassedTime,
       LITTLE_TIME},
      {"waits for a thread that loops", "t....", processing, State::PassedTime, LITTLE_PROCESSING},
      {"answers half, then loops", "P....", processing, State::PassedTime, LITTLE_PROCESSING},
      {"answers half, then allocates without end", "M....", memory, State::PassedMemory},
      {"forks a copy that keeps its socket, then crashes", "f....", "refused: its decoder stopped on it (signal 11)",
       State::Failed},
  };
  const std::vector<std::filesystem::path> children = ChildProcesses();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Platform::DecoderProcess process(TEST_SERVICE, c.limits);
      ASSERT_EQ(Answer(process, "eabcd"), "abcd");
      const pid_t group = process.Id();
      const std::optional<std::int64_t> growth = PeakGrowth([&] { EXPECT_EQ(Answer(process, c.request), c.outcome); });
      if (growth) {
        EXPECT_LT(*growth, std::int64_t{16} << 20);
      }
      EXPECT_EQ(process.Standing(), c.state);
      EXPECT_EQ(Answer(process, "eabcd"), "refused: its decoder stopped on it");
      EXPECT_EQ(ChildProcesses(), children) << "ended and waited for";
      EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(group) == 0; })) << "what it started ended with it";
    }
  }
}

// A process that does anything while it waits for a request (a library left a thread looping or
// allocating, stopped the process or wrote on its socket) is ended, with no request out, so that
// the next request meets a fresh one.
TEST(DecoderProcess, AProcessThatWorksGrowsIsStoppedOrWritesWhileItWaitsIsEnded) {
  struct Case {
    const char* what;
    const char* request;
  };
  const Case cases[] = {
      {"works", "Sabcd"}, {"grows", "Gabcd"}, {"is stopped", "Tabcd"}, {"writes", "Eabcd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
    ASSERT_EQ(Answer(process, c.request), "abcd");
    const pid_t group = process.Id();
    EXPECT_TRUE(WaitUntil([&] { return !process.Serving(); }));
    EXPECT_EQ(process.Standing(), State::Retired);
    EXPECT_EQ(LivingProcessesOfGroup(group), 0);
  }
}

// The watch looks at a waiting process a few times a second: one stopped (here by this process, a
// moment after its answer) is ended at its next look, with nothing asked of it. Ten seconds is
// forty looks.
TEST(DecoderProcess, AProcessStoppedWhileItWaitsIsEndedWithinSeconds) {
  Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
  ASSERT_EQ(Answer(process, "eabcd"), "abcd");
  const pid_t group = process.Id();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(kill(group, SIGSTOP), 0);
  EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(group) == 0; }, std::chrono::seconds(10)));
  EXPECT_FALSE(process.Serving());
  EXPECT_EQ(process.Standing(), State::Retired);
}

// A process whose serving thread no longer reads requests (a library holds it) does not take the
// next: it is ended a moment after it, and the request refused, its limits never counted.
TEST(DecoderProcess, AProcessThatDoesNotTakeARequestIsEnded) {
  Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
  ASSERT_EQ(Answer(process, "Babcd"), "abcd");
  const pid_t group = process.Id();
  // Were it never ended, the wait would last for ever: called off after a minute, it fails.
  Platform::CallOff giveUp;
  std::promise<void> asked;
  std::thread deadline([&giveUp, done = asked.get_future()] {
    if (done.wait_for(std::chrono::minutes(1)) == std::future_status::timeout) giveUp.Now();
  });
  std::string error;
  EXPECT_FALSE(process.Ask("efghi", error, &giveUp));
  asked.set_value();
  deadline.join();
  EXPECT_EQ(error, "its decoder did not take it");
  EXPECT_EQ(process.Standing(), State::Retired);
  EXPECT_EQ(LivingProcessesOfGroup(group), 0);
}

// A waiting process that only waits serves on, however long it waits: a request's limits are not
// its own (here a wait of several times the request's time).
TEST(DecoderProcess, AProcessThatOnlyWaitsServesOn) {
  Platform::DecoderProcess process(TEST_SERVICE, LITTLE_TIME);
  ASSERT_EQ(Answer(process, "eabcd"), "abcd");
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_TRUE(process.Serving());
  EXPECT_EQ(Answer(process, "efghi"), "fghi");
}

// What a process took before it was ready is not growth while it waits: grown since by a little
// (with what it took, more than its memory), it serves on.
TEST(DecoderProcess, WhatItTookBeforeItWasReadyIsNotGrowthWhileItWaits) {
  Platform::DecoderProcess process(HOARDING_SERVICE, PATIENT);
  ASSERT_EQ(Answer(process, Request('k', 24)), Request('k', 24).substr(1));
  EXPECT_GT(process.Growth(), std::int64_t{20} << 20);
  EXPECT_TRUE(process.Serving());
  EXPECT_EQ(Answer(process, Request('k', 0)), Request('k', 0).substr(1));
}

// A process that has not started within its start's time is ended, and its first request refused.
TEST(DecoderProcess, AProcessThatDoesNotStartInItsTimeIsEnded) {
  Platform::DecoderLimits limits = PATIENT;
  limits.start = std::chrono::milliseconds(500);
  Platform::DecoderProcess process(UNREADY_SERVICE, limits);
  const pid_t group = process.Id();
  // Should its start never pass, the request is called off after a minute.
  Platform::CallOff off;
  std::atomic<bool> answered{false};
  std::thread caller([&] {
    WaitUntil([&] { return answered.load(); });
    off.Now();
  });
  std::string error;
  EXPECT_FALSE(process.Ask(Request('e', 0), error, &off));
  answered = true;
  caller.join();
  EXPECT_EQ(error, "its decoder did not start in time");
  EXPECT_FALSE(process.Running());
  EXPECT_EQ(LivingProcessesOfGroup(group), 0);
}

// A request's memory counts from where the process stood when it came: what earlier requests
// kept is not this one's.
TEST(DecoderProcess, ARequestsMemoryCountsFromItsStart) {
  Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
  EXPECT_EQ(Answer(process, "kabcd"), "abcd");
  EXPECT_EQ(Answer(process, "kefgh"), "efgh");
  EXPECT_GT(process.Growth(), TEST_MEMORY);
}

// The first request's time counts from the process's start, however long that took.
TEST(DecoderProcess, AStartSlowerThanARequestsTimeIsNotCountedInIt) {
  Platform::DecoderProcess process(SLOW_SERVICE, LITTLE_TIME);
  EXPECT_EQ(Answer(process, "eabcd"), "abcd");
}

// The process and the copies its libraries made end when the process is let go, and when the
// program that started it ends without letting it go.
TEST(DecoderProcess, AProcessAndAllItStartedEndWithItsOwner) {
  const std::vector<std::filesystem::path> children = ChildProcesses();
  {
    Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
    ASSERT_EQ(Answer(process, "F...."), "....");
    std::string error;
    ASSERT_TRUE(process.Ask("w....", error)) << error;
    const pid_t group = process.Id();
    process.Stop();
    EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(group) == 0; }));
  }
  EXPECT_EQ(ChildProcesses(), children);
  for (const char* owning : {"i....", "b...."}) {
    SCOPED_TRACE(owning[0] == 'i' ? "the owned decoder waits for a request" : "the owned decoder is busy");
    Platform::DecoderProcess owner(OWNER_SERVICE, PATIENT);
    const std::string owned = Answer(owner, owning);
    ASSERT_EQ(owned.size(), 4u) << owned;
    const auto group = static_cast<pid_t>(NumberIn(owned));
    ASSERT_GT(group, 0);
    EXPECT_GT(LivingProcessesOfGroup(group), 1) << "the owned decoder and its copy";
    // Ended at once, as a signal ends a program.
    owner.Stop();
    EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(group) == 0; }));
  }
}

// A process that ends while it waits for a request (a library's thread crashed it) takes what it
// started with it, with no request to see its end.
TEST(DecoderProcess, AProcessThatEndsWhileItWaitsTakesAllItStartedWithIt) {
  Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
  ASSERT_EQ(Answer(process, "Xabcd"), "abcd");
  const pid_t group = process.Id();
  EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(group) == 0; }));
  EXPECT_FALSE(process.Serving());
}

// The process holds none of this program's files; and however a process ends, this program keeps
// none of its descriptors for it.
TEST(DecoderProcess, NoDescriptorIsHeldForAnother) {
  const int before = OwnDescriptorCount();
  {
    // A file this program opened without closing it at exec, numbered past any of the process's own.
    const int opened = open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    const int held = fcntl(opened, F_DUPFD, 100);
    close(opened);
    ASSERT_GE(held, 100);
    Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
    EXPECT_EQ(Answer(process, Request('d', static_cast<std::uint32_t>(held))), "shut");
    EXPECT_EQ(Answer(process, Request('d', Platform::DECODER_SOCKET)), "open");
    close(held);
  }
  struct Case {
    const char* request;
    Platform::DecoderLimits limits;
  };
  const Case cases[] = {{"eabcd", PATIENT}, {"a....", PATIENT}, {"l....", LITTLE_PROCESSING}, {"Sabcd", PATIENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    {
      Platform::DecoderProcess process(TEST_SERVICE, c.limits);
      Answer(process, c.request);
      if (c.request[0] == 'S') {
        EXPECT_TRUE(WaitUntil([&] { return !process.Serving(); }));
      }
    }
    EXPECT_EQ(OwnDescriptorCount(), before);
  }
}

// Between two looks at its memory, the process cannot take more than a few times its limit: its
// address space is bounded. (Not under the address sanitizer, which reserves terabytes for itself.)
TEST(DecoderProcess, ItsAddressSpaceIsBounded) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves terabytes of address space";
#endif
  Platform::DecoderProcess process(TEST_SERVICE, PATIENT);
  EXPECT_EQ(Answer(process, "v...."), "none");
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
