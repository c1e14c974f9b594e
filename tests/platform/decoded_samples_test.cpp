// The answer a decoder process gives for a sound is checked against the sound's own bounds before
// it is taken: room for no more than a sound may hold, no more samples than that room, no more
// frames told than given, a reason of no more than 1,024 bytes, and an answer cut short by the
// process's end refused. A process whose answer passes them is ended, and the sound not tried
// again.

#include "platform/decoded_samples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kept_decoder.h"
#include "platform/sound_header.h"
#include "tests/platform/test_decoder.h"

namespace {

// A service that writes back, as its answer, the bytes of each request but its last: 'a' to abort
// after writing them or 'w' to wait for the next request.
bool ServeForgedAnswers(int socket, const std::string& request) {
  if (request.empty()) return false;
  Platform::SendAll(socket, request.data(), request.size() - 1);
  if (request.back() == 'a') std::abort();
  return true;
}
constexpr const char* FORGING_SERVICE = "forging";
const Platform::DecoderService FORGING_DECODER(FORGING_SERVICE, ServeForgedAnswers);

constexpr std::int64_t RATE = 44100;
constexpr std::int64_t CHANNELS = 2;
constexpr std::int64_t FRAME_BYTES = 2 * CHANNELS;

// A message of the answer: its tag and number.
std::string Message(char tag, std::int64_t value) {
  std::string bytes(1 + sizeof value, tag);
  std::memcpy(bytes.data() + 1, &value, sizeof value);
  return bytes;
}
std::string Room(std::int64_t frames) { return Message('C', frames); }
// A samples message of `frames` frames, with `given` frames of samples after it.
std::string Samples(std::int64_t frames, std::int64_t given) {
  return Message('S', frames * FRAME_BYTES) + std::string(static_cast<std::size_t>(given * FRAME_BYTES), '\1');
}
std::string Samples(std::int64_t frames) { return Samples(frames, frames); }
std::string Done(std::int64_t frames) { return Message('D', frames); }

// What the answer gives for a sound, as a line, and whether the process serves on after it.
struct Outcome {
  std::string line;
  bool serving = false;
};

Outcome Received(Platform::DecoderProcess& process, const std::string& answer, char end) {
  const std::string request = answer + end;
  std::string error;
  Platform::OutputSound sound;
  Outcome outcome;
  if (!process.Ask(request, error)) {
    outcome.line = "not asked: " + error;
  } else if (Platform::ReceiveDecodedSamples(process, RATE, CHANNELS, sound, error)) {
    outcome.line = "plays " + std::to_string(sound.bytes / FRAME_BYTES) + " frames";
  } else {
    outcome.line = "refused: " + error;
  }
  process.Answered();
  outcome.serving = process.Serving();
  return outcome;
}

TEST(DecodedSamples, AnAnswerPastTheSoundsBoundsIsRefusedAndItsProcessEnded) {
  const std::int64_t most = Platform::MaxOutputFrames(RATE, CHANNELS) + Platform::CONVERTER_SLACK_FRAMES;
  const std::string pastRoom = "refused: its decoder asked for room for ";
  const std::string mayHold = " frames, more than the 26482050 a sound may hold (600.5 s at 44100 Hz, within 256 MB)";
  struct Case {
    const char* what;
    std::string answer;
    char end;
    std::string line;
    bool serving;
  };
  const Case cases[] = {
      {"a sound", Room(10) + Samples(10) + Done(10), 'w', "plays 10 frames", true},
      {"a sound in two blocks, to the room's edge", Room(10) + Samples(6) + Samples(4) + Done(10), 'w',
       "plays 10 frames", true},
      {"fewer frames than its room", Room(10) + Samples(5) + Done(5), 'w', "plays 5 frames", true},
      {"the most room a sound may ask for", Room(most) + Samples(1) + Done(1), 'w', "plays 1 frames", true},
      {"a frame more room than a sound may ask for", Room(most + 1), 'w', pastRoom + std::to_string(most + 1) + mayHold,
       false},
      {"24.8 minutes of room", Room(65536000), 'w', pastRoom + "65536000" + mayHold, false},
      {"room asked for twice", Room(10) + Room(10), 'w', "refused: its decoder asked for room twice", false},
      {"samples past the room", Room(10) + Samples(11), 'w',
       "refused: its decoder gave 44 bytes of samples where 40 were asked for", false},
      {"samples past the room in the second block", Room(10) + Samples(6) + Samples(5), 'w',
       "refused: its decoder gave 20 bytes of samples where 16 were asked for", false},
      {"samples before any room", Samples(1), 'w',
       "refused: its decoder gave 4 bytes of samples where 0 were asked for", false},
      {"samples that are not a whole number of frames", Room(10) + Message('S', 5) + std::string(5, '\1') + Done(1),
       'w', "refused: its decoder gave 5 bytes of samples where 40 were asked for", false},
      {"more frames told than given", Room(10) + Samples(5) + Done(6), 'w',
       "refused: its decoder told of 6 frames where it gave 5", false},
      {"no message at all", Message('X', 0), 'w', "refused: its decoder wrote what is no message", false},
      {"samples cut short by the process's end", Room(10) + Samples(10, 5), 'a',
       "refused: its decoder stopped on it (signal 6)", false},
      {"samples whole, then the process's end", Room(10) + Samples(10), 'a',
       "refused: its decoder stopped on it (signal 6)", false},
      {"a reason of its own", Message('F', 4) + "why?", 'w', "refused: why?", true},
      {"a reason as long as its bound", Message('F', 1024) + std::string(1024, 'y'), 'w',
       "refused: " + std::string(1024, 'y'), true},
      {"a reason a byte past its bound", Message('F', 1025) + std::string(1025, 'y'), 'w',
       "refused: its decoder gave a reason past its bound", false},
      {"a reason of 2^40 bytes", Message('F', std::int64_t{1} << 40), 'w',
       "refused: its decoder gave a reason past its bound", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::DecoderProcess process(FORGING_SERVICE, PATIENT);
    const Outcome outcome = Received(process, c.answer, c.end);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(outcome.serving, c.serving);
  }
}

// A process whose answer passes the sound's bounds is ended for it, and the sound is not tried
// again in a fresh one (the answer was the request's own), though the process had served others.
TEST(DecodedSamples, AnAnswerPastTheSoundsBoundsIsAttemptedOnce) {
  struct Case {
    const char* what;
    std::string answer;
  };
  const Case cases[] = {
      {"24.8 minutes of room", Room(65536000)},
      {"a reason of 2^40 bytes", Message('F', std::int64_t{1} << 40)},
      {"samples past the room", Room(10) + Samples(11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::KeptDecoder decoder(FORGING_SERVICE, PATIENT);
    int attempts = 0;
    const auto served = [&](const std::string& answer) {
      Platform::OutputSound sound;
      const auto receive = [&](Platform::DecoderProcess& process, std::string& why) {
        ++attempts;
        return Platform::ReceiveDecodedSamples(process, RATE, CHANNELS, sound, why);
      };
      std::string error;
      return decoder.Serve(answer + 'w', receive, error) ? "plays" : "refused: " + error;
    };
    ASSERT_EQ(served(Room(10) + Samples(10) + Done(10)), "plays");
    attempts = 0;
    EXPECT_TRUE(served(c.answer).starts_with("refused: its decoder ")) << "refused for its answer";
    EXPECT_EQ(attempts, 1);
  }
}

}  // namespace
