// The decoder process kept while it serves: a process that ended on a request after serving others
// is replaced and the request tried once more, but never a request that passed a limit or used
// most of one; a request its process did not take is tried once more; a process that grew past its
// memory over many requests, or did anything while it waited, is replaced before the next.

#include "platform/kept_decoder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/test_decoder.h"

namespace {

// The id of the process that answers now.
std::uint32_t Serving(Platform::KeptDecoder& decoder) { return NumberIn(Answer(decoder, "p....")); }

// Serves a request that fills `percent` of TEST_MEMORY and answers half, then, once `seen` is true
// of its process (the watch has seen the memory), has the rest answered (SIGUSR1); or, when
// `crash`, on a process that served before, ends it as a crash would (SIGABRT). The answer, or
// "refused: " and why; the requests taken are added to `attempts`.
std::string FilledAnswer(Platform::KeptDecoder& decoder, std::uint32_t percent, bool crash,
                         const std::function<bool(Platform::DecoderProcess&)>& seen, int& attempts) {
  std::string answer(4, '\0');
  const auto receive = [&](Platform::DecoderProcess& process, std::string& why) {
    ++attempts;
    if (!process.Read(answer.data(), 2, why)) return false;
    EXPECT_TRUE(WaitUntil([&] { return seen(process); }));
    kill(process.Id(), crash && process.Requests() > 1 ? SIGABRT : SIGUSR1);
    return process.Read(answer.data() + 2, 2, why);
  };
  std::string error;
  return decoder.Serve(Request('K', percent), receive, error) ? answer : "refused: " + error;
}

bool SeenPastHalf(Platform::DecoderProcess& process) { return process.UsedMostOfALimit(); }

TEST(KeptDecoder, OneProcessServesRequestAfterRequest) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  const std::uint32_t first = Serving(decoder);
  EXPECT_EQ(Answer(decoder, "eabcd"), "abcd");
  EXPECT_EQ(Serving(decoder), first);
}

// Each request is on a process that has served one before; "tried again" means a fresh process
// answered it.
TEST(KeptDecoder, ARequestIsTriedAgainOnlyAfterAnEndOfTheProcessOwnThatCostLittle) {
  struct Case {
    const char* what;
    const char* request;
    std::string outcome;
    Platform::DecoderLimits limits;
    int attempts;
  };
  const Case cases[] = {
      {"the process crashes at once: tried again", "zabcd", "abcd", PATIENT, 2},
      {"the process passes its processing: not tried again", "L....",
       "refused: its decoding took more than 2 s of processing", LITTLE_PROCESSING, 1},
      {"the process crashes after most of its processing: not tried again", "Z....",
       "refused: its decoder stopped on it (signal 6)", LITTLE_PROCESSING, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::KeptDecoder decoder(TEST_SERVICE, c.limits);
    const std::uint32_t first = Serving(decoder);
    int attempts = 0;
    EXPECT_EQ(Answer(decoder, c.request, &attempts), c.outcome);
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_NE(Serving(decoder), first);
  }
}

// Most of a limit is more than half of it: a process that crashes on a request after serving
// others, having filled less than half its memory, has the request tried again; one that filled
// more has not.
TEST(KeptDecoder, AnEndAfterLessThanHalfOfTheMemoryIsTriedAgainAndAfterMoreIsNot) {
  struct Case {
    std::uint32_t percent;
    std::function<bool(Platform::DecoderProcess&)> seen;
    std::string outcome;
    int attempts;
  };
  const std::string answer = Request('K', 30).substr(1);
  const Case cases[] = {
      {30, [](Platform::DecoderProcess& process) { return process.Growth() >= TEST_MEMORY / 4; }, answer, 2},
      {60, SeenPastHalf, "refused: its decoder stopped on it (signal 6)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + "% of the memory");
    Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
    Serving(decoder);
    int attempts = 0;
    EXPECT_EQ(FilledAnswer(decoder, c.percent, true, c.seen, attempts), c.outcome);
    EXPECT_EQ(attempts, c.attempts);
  }
}

// What an earlier request used is not the next one's: a crash that cost little, after a request
// that used most of the memory and was answered, is tried again, whether it comes before the watch
// looked at its request or once it has looked at it a hundred times or so.
TEST(KeptDecoder, WhatAnEarlierRequestUsedIsNotCountedInTheNext) {
  const auto looked = [](Platform::DecoderProcess&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return true;
  };
  for (const bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "a crash at once" : "a crash once looked at");
    Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
    const std::uint32_t first = Serving(decoder);
    int attempts = 0;
    ASSERT_EQ(FilledAnswer(decoder, 60, false, SeenPastHalf, attempts), Request('K', 60).substr(1));
    attempts = 0;
    if (atOnce) {
      // Next to the request that used most (a request between would leave its own figure); "z"
      // crashes only a process that served before, so two attempts show the same one took it.
      EXPECT_EQ(Answer(decoder, "zabcd", &attempts), "abcd");
    } else {
      EXPECT_EQ(Serving(decoder), first);
      EXPECT_EQ(FilledAnswer(decoder, 0, true, looked, attempts), Request('K', 0).substr(1));
    }
    EXPECT_EQ(attempts, 2);
  }
}

// A fresh process that ends on a request is not tried again: the request itself ended it.
TEST(KeptDecoder, ARequestOnAFreshProcessIsNotTriedAgain) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  int attempts = 0;
  EXPECT_EQ(Answer(decoder, "a....", &attempts), "refused: its decoder stopped on it (signal 6)");
  EXPECT_EQ(attempts, 1);
}

// A process stopped after its last answer, or whose serving thread no longer reads requests, does
// not take the next: the request goes to a fresh process and is answered there, taken once.
TEST(KeptDecoder, ARequestItsProcessDoesNotTakeIsAnsweredByAFreshOne) {
  for (const char* before : {"Tabcd", "Babcd"}) {
    SCOPED_TRACE(before);
    Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
    const std::uint32_t first = Serving(decoder);
    ASSERT_EQ(Answer(decoder, before), "abcd");
    int attempts = 0;
    EXPECT_EQ(Answer(decoder, "efghi", &attempts), "fghi");
    EXPECT_EQ(attempts, 1);
    EXPECT_NE(Serving(decoder), first);
  }
}

// What the libraries kept of earlier requests is given back with the process that kept it.
TEST(KeptDecoder, AProcessGrownPastItsMemoryIsReplacedBeforeTheNextRequest) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  const std::uint32_t first = Serving(decoder);
  EXPECT_EQ(Answer(decoder, "kabcd"), "abcd");
  EXPECT_EQ(Serving(decoder), first);
  EXPECT_EQ(Answer(decoder, "kefgh"), "efgh");
  EXPECT_NE(Serving(decoder), first);
}

// A process that worked while it waited has been ended: the next request meets a fresh one.
TEST(KeptDecoder, AProcessThatWorkedWhileItWaitedIsReplaced) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  const std::uint32_t first = Serving(decoder);
  EXPECT_EQ(Answer(decoder, "Sabcd"), "abcd");
  EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(static_cast<pid_t>(first)) == 0; }));
  EXPECT_NE(Serving(decoder), first);
}

// A request called off from another thread ends at once, whatever its process does, and takes the
// process with it; a request called off before it is served is not sent at all.
TEST(KeptDecoder, ARequestCalledOffEndsAtOnceAndItsProcessWithIt) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  const std::uint32_t first = Serving(decoder);
  std::string answer(4, '\0');
  const auto receive = [&](Platform::DecoderProcess& process, std::string& why) {
    return process.Read(answer.data(), answer.size(), why);
  };
  Platform::CallOff off;
  // The process forks a copy and waits for ever on this request: only the call-off ends it before
  // its minute. It is called off once the copy shows the request was taken.
  std::thread caller([&] {
    EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(static_cast<pid_t>(first)) == 2; }));
    off.Now();
  });
  std::string error;
  EXPECT_FALSE(decoder.Serve(Request('W', 0), receive, error, &off));
  caller.join();
  EXPECT_EQ(error, Platform::CALLED_OFF);
  // The copy ends as the signal to the group reaches it.
  EXPECT_TRUE(WaitUntil([&] { return LivingProcessesOfGroup(static_cast<pid_t>(first)) == 0; }));
  const std::uint32_t next = Serving(decoder);
  EXPECT_NE(next, first);

  error.clear();
  EXPECT_FALSE(decoder.Serve(Request('a', 0), receive, error, &off));
  EXPECT_EQ(error, Platform::CALLED_OFF);
  EXPECT_EQ(Serving(decoder), next) << "the request was not sent";
}

// Asked while it serves another thread's request, it answers nothing, at once, and serves that
// request on; free again, it serves the next as Serve does.
TEST(KeptDecoder, AskedIfFreeWhileItServesAnotherThreadItGivesNothingAtOnce) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  std::atomic<bool> reading{false};
  std::atomic<bool> go{false};
  std::string held(4, '\0');
  std::thread other([&] {
    const auto receive = [&](Platform::DecoderProcess& process, std::string& why) {
      reading = true;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return process.Read(held.data(), held.size(), why);
    };
    std::string error;
    EXPECT_TRUE(decoder.Serve(Request('e', 7), receive, error)) << error;
  });
  ASSERT_TRUE(WaitUntil([&] { return reading.load(); }));
  std::string answer(4, '\0');
  const auto receive = [&](Platform::DecoderProcess& process, std::string& why) {
    return process.Read(answer.data(), answer.size(), why);
  };
  std::string error;
  EXPECT_FALSE(decoder.ServeIfFree(Request('e', 9), receive, error).has_value());
  go = true;
  other.join();
  EXPECT_EQ(NumberIn(held), 7u);
  EXPECT_EQ(decoder.ServeIfFree(Request('e', 9), receive, error), std::optional<bool>(true)) << error;
  EXPECT_EQ(NumberIn(answer), 9u);
}

}  // namespace
