#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/decoder_process.h"
#include "platform/sound_decoder.h"

namespace Platform {

// Frames the output's converter may give beyond the length scaled to the output's rate while it
// works: room asked for beside the sound's.
inline constexpr std::int64_t CONVERTER_SLACK_FRAMES = 256;

// The decoder process's side of a decoding: the converted samples (interleaved signed 16-bit
// output frames) are written to its socket as they come, a block at a time, so that the process holds
// no more than a block of them. It tells first the most frames the sound may take, then the
// samples, then how many of them the sound holds, or why it failed.
class DecodedSamplesWriter {
 public:
  DecodedSamplesWriter(int socket, std::int64_t channels);

  // Tells the most frames the samples may take (the length the file tells, with the converter's
  // slack); false when the socket fails.
  bool Begin(std::int64_t capacityFrames);
  // Where the next frames go, and how many may go there at once.
  std::int16_t* End();
  std::int64_t Room() const;
  // Room for `frames` frames (at most a block's) at End(), the frames held written out first when
  // needed; false when the socket fails.
  bool MakeRoom(std::int64_t frames);
  // `frames` frames written at End(); false when the socket fails.
  bool Commit(std::int64_t frames);
  // Frames written in all.
  std::int64_t Frames() const { return written; }
  // The sound holds the first `frames` frames written.
  bool Finish(std::int64_t frames);
  void Fail(const std::string& why);

 private:
  bool Flush();

  int output;
  std::int64_t channels;
  std::int64_t capacity = 0;
  std::int64_t written = 0;
  std::vector<std::int16_t> block;
  std::int64_t blockFrames = 0;
  std::int64_t held = 0;
};

// This side of a decoding: the answer to a request, the samples the process writes, in one block
// of SDL's allocator sized by the frames the process tells and cut to the frames the sound holds.
// What the process tells is checked against the sound's bounds for an output of `rate` Hz in
// `channels` channels (MaxOutputFrames): no more room than a sound may hold, no more samples than
// that room, no more frames told than given. False, with why, when the process fails, passes its
// limits or writes what was not asked for; a process whose answer passes the bounds is ended.
bool ReceiveDecodedSamples(DecoderProcess& process, std::int64_t rate, std::int64_t channels, OutputSound& sound,
                           std::string& error);

}  // namespace Platform
