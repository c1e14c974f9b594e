// The decoder process kept while it serves: a process that ended on a request after serving others
// is replaced and the request tried once more, but never a request that passed a limit or used
// most of one; a request its process did not take is tried once more; a process that grew past its
// memory over many requests, or did anything while it waited, is replaced before the next.

#include "platform/kept_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/platform/test_decoder.h"

namespace {

// The id of the process that answers now.
std::uint32_t Serving(Platform::KeptDecoder& decoder) { return NumberIn(Answer(decoder, "p....")); }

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
  };
  const Case cases[] = {
      {"the process crashes at once: tried again", "zabcd", "abcd", PATIENT},
      {"the process passes its processing: not tried again", "L....",
       "refused: its decoding took more than 2 s of processing", LITTLE_PROCESSING},
      {"the process crashes after most of its processing: not tried again", "Z....",
       "refused: its decoder stopped on it (signal 6)", LITTLE_PROCESSING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::KeptDecoder decoder(TEST_SERVICE, c.limits);
    const std::uint32_t first = Serving(decoder);
    EXPECT_EQ(Answer(decoder, c.request), c.outcome);
    EXPECT_NE(Serving(decoder), first);
  }
}

// A fresh process that ends on a request is not tried again: the request itself ended it.
TEST(KeptDecoder, ARequestOnAFreshProcessIsNotTriedAgain) {
  Platform::KeptDecoder decoder(TEST_SERVICE, PATIENT);
  EXPECT_EQ(Answer(decoder, "a...."), "refused: its decoder stopped on it (signal 6)");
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
  EXPECT_EQ(LivingProcessesOfGroup(static_cast<pid_t>(first)), 0);
  const std::uint32_t next = Serving(decoder);
  EXPECT_NE(next, first);

  error.clear();
  EXPECT_FALSE(decoder.Serve(Request('a', 0), receive, error, &off));
  EXPECT_EQ(error, Platform::CALLED_OFF);
  EXPECT_EQ(Serving(decoder), next) << "the request was not sent";
}

}  // namespace
