/*
 * Carries a decoded sound over a stream socket between the decoder process and the game, as
 * messages of a tag byte and an 8-byte number. The writer sends Capacity first, then Samples
 * messages each followed by that many bytes, then Done with the sound's frame count, or Failed
 * followed by a reason. DecodedSamplesWriter gathers frames in a fixed block that its caller fills
 * at End() within Room() and then Commits, sending the block whenever it is full and at Finish.
 * ReceiveDecodedSamples reads the same sequence, checking each number against what came before,
 * into one SDL allocation.
 */
#include "platform/decoded_samples.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sound_header.h"

namespace Platform {

namespace {

// Bytes of one interleaved signed 16-bit sample.
constexpr std::int64_t SAMPLE_BYTES = 2;
// Output samples written to the socket at a time.
constexpr std::int64_t BLOCK_BYTES = std::int64_t{256} << 10;
// The longest reason for a failure a process may give.
constexpr std::int64_t MAX_REASON_BYTES = 1024;

// What a message of the socket says: a tag and a number.
enum class MessageTag : char { Capacity = 'C', Samples = 'S', Done = 'D', Failed = 'F' };

struct SocketMessage {
  MessageTag tag = MessageTag::Failed;
  std::int64_t value = 0;
};

// The number goes in the host's byte order; the decoder is spawned from this same executable, so
// both ends read it alike.
bool WriteMessage(int output, MessageTag tag, std::int64_t value) {
  char bytes[1 + sizeof value];
  bytes[0] = static_cast<char>(tag);
  std::memcpy(bytes + 1, &value, sizeof value);
  return SendAll(output, bytes, sizeof bytes);
}

// The tag is not checked here: an unknown one reaches the receiver's default case.
bool ReadMessage(DecoderProcess& process, SocketMessage& message, std::string& error) {
  char bytes[1 + sizeof message.value];
  if (!process.Read(bytes, sizeof bytes, error)) return false;
  message.tag = static_cast<MessageTag>(bytes[0]);
  std::memcpy(&message.value, bytes + 1, sizeof message.value);
  return true;
}

struct SdlBlock {
  std::unique_ptr<std::int16_t, SdlFree> samples;
  std::int64_t capacity = 0;
  std::int64_t frames = 0;
};

}  // namespace

// outputChannels must be positive, as it divides here; blockFrames rounds down: with 2 channels
// the 131072 samples hold 65536 frames, with 3 channels 262144 / 6 gives 43690 frames and leaves
// the block's last samples unused.
DecodedSamplesWriter::DecodedSamplesWriter(int socket, std::int64_t outputChannels)
    : output(socket),
      channels(outputChannels),
      block(static_cast<std::size_t>(BLOCK_BYTES / SAMPLE_BYTES)),
      blockFrames(BLOCK_BYTES / (SAMPLE_BYTES * outputChannels)) {}

bool DecodedSamplesWriter::Begin(std::int64_t capacityFrames) {
  capacity = capacityFrames;
  return WriteMessage(output, MessageTag::Capacity, capacityFrames);
}

// The held frames fill the block's start, so the next frame begins held * channels samples in.
std::int16_t* DecodedSamplesWriter::End() { return block.data() + held * channels; }

// The smaller of the frames left under the told capacity and the block's free frames: capacity
// 1000, 900 written and 65536 free give 100.
std::int64_t DecodedSamplesWriter::Room() const { return std::min(capacity - written, blockFrames - held); }

// After Flush the whole block is free, so `frames` must not exceed blockFrames.
bool DecodedSamplesWriter::MakeRoom(std::int64_t frames) { return blockFrames - held >= frames || Flush(); }

bool DecodedSamplesWriter::Commit(std::int64_t frames) {
  held += frames;
  written += frames;
  // A full block is sent at once, so End() never points past the block.
  return held < blockFrames || Flush();
}

bool DecodedSamplesWriter::Flush() {
  const std::int64_t bytes = held * channels * SAMPLE_BYTES;
  // `held` is reset before sending, so after a failed send the block counts as empty.
  held = 0;
  // An empty block sends nothing, as the receiver refuses a Samples message of 0 bytes; this
  // matters when Finish follows a block just sent.
  return bytes == 0 ||
         (WriteMessage(output, MessageTag::Samples, bytes) && SendAll(output, block.data(), static_cast<std::size_t>(bytes)));
}

bool DecodedSamplesWriter::Finish(std::int64_t frames) {
  // The count is capped at the frames written, since the receiver refuses a Done past the frames
  // it got.
  return Flush() && WriteMessage(output, MessageTag::Done, std::min(frames, written));
}

void DecodedSamplesWriter::Fail(const std::string& why) {
  const std::string reason = why.substr(0, MAX_REASON_BYTES);
  // The reason is cut to the bound the receiver enforces, and its bytes follow only when the
  // header went out.
  if (WriteMessage(output, MessageTag::Failed, static_cast<std::int64_t>(reason.size()))) {
    SendAll(output, reason.data(), reason.size());
  }
}

bool ReceiveDecodedSamples(DecoderProcess& process, std::int64_t rate, std::int64_t channels, OutputSound& sound,
                           std::string& error) {
  const std::int64_t frameBytes = channels * SAMPLE_BYTES;
  const std::int64_t maxFrames = MaxOutputFrames(rate, channels);
  // An answer out of step with the request leaves the process out of step with the next: it ends.
  const auto refused = [&](const std::string& what) {
    // Read failures return without this, as Read's Lost path has already reaped the process.
    process.Stop();
    error = "its decoder " + what;
    return false;
  };
  // The block is freed through SdlFree on every early return, until it is moved into `sound`.
  SdlBlock received;
  bool begun = false;
  for (;;) {
    SocketMessage message;
    if (!ReadMessage(process, message, error)) return false;
    switch (message.tag) {
      case MessageTag::Capacity: {
        // A second Capacity would replace the block already holding received frames.
        if (begun) return refused("asked for room twice");
        // The converter's few spare frames beside the sound's.
        if (message.value < 0 || message.value > maxFrames + CONVERTER_SLACK_FRAMES) {
          return refused("asked for room for " + std::to_string(message.value) + " frames, more than the " +
                         std::to_string(maxFrames) + " a sound may hold (" + MaxLengthSeconds() +
                         " s at " + std::to_string(rate) + " Hz, within " +
                         std::to_string(MAX_DECODED_SOUND_BYTES >> 20) + " MB)");
        }
        begun = true;
        // The length told may be false: room never written is address space only, given back when
        // the block is cut.
        const auto bytes = static_cast<std::size_t>(std::max<std::int64_t>(message.value, 1) * frameBytes);
        received.samples.reset(static_cast<std::int16_t*>(SDL_malloc(bytes)));
        if (!received.samples) {
          error = "out of memory for " + std::to_string(bytes >> 20) + " MB of samples";
          return false;
        }
        received.capacity = message.value;
        break;
      }
      case MessageTag::Samples: {
        // Room in bytes: capacity 1000, 400 frames received and 2 channels leave 600 * 4 = 2400; a
        // Samples of 2401 bytes, or of 3 (not whole frames), is refused.
        const std::int64_t room = (received.capacity - received.frames) * frameBytes;
        if (!begun || message.value <= 0 || message.value % frameBytes != 0 || message.value > room) {
          return refused("gave " + std::to_string(message.value) + " bytes of samples where " + std::to_string(room) +
                         " were asked for");
        }
        // The bytes land straight after the frames received, frames * channels samples into the
        // block.
        if (!process.Read(received.samples.get() + received.frames * channels, static_cast<std::size_t>(message.value),
                          error)) {
          return false;
        }
        received.frames += message.value / frameBytes;
        break;
      }
      case MessageTag::Done: {
        // Done may tell fewer frames than were given; the sound is cut to those.
        if (!begun || message.value < 0 || message.value > received.frames) {
          return refused("told of " + std::to_string(message.value) + " frames where it gave " +
                         std::to_string(received.frames));
        }
        const auto bytes = static_cast<std::size_t>(message.value * frameBytes);
        // The block is cut to the sound, giving back the room of a length told falsely; the
        // converter's few spare frames stay, as cutting may move the block.
        if (received.capacity - message.value > CONVERTER_SLACK_FRAMES) {
          // Only a difference past the slack is cut: capacity 10256 and 10000 frames keep the
          // block, 10257 cut it. When SDL_realloc fails, the larger block stays and is returned;
          // on success the old pointer is released unfreed, as realloc has taken it. The max keeps
          // realloc from a size of 0.
          if (void* cut = SDL_realloc(received.samples.get(), std::max<std::size_t>(bytes, 1))) {
            static_cast<void>(received.samples.release());
            received.samples.reset(static_cast<std::int16_t*>(cut));
          }
        }
        sound.samples = std::move(received.samples);
        // Only the sound's frames count, not any room left in the block.
        sound.bytes = bytes;
        return true;
      }
      case MessageTag::Failed: {
        // The length is checked before a string of that size is made.
        if (message.value < 0 || message.value > MAX_REASON_BYTES) return refused("gave a reason past its bound");
        std::string reason(static_cast<std::size_t>(message.value), '\0');
        if (!process.Read(reason.data(), reason.size(), error)) return false;
        // The process's own reason becomes the error; an answer in step does not stop the process.
        error = reason;
        return false;
      }
      default:
        // Any other tag byte.
        return refused("wrote what is no message");
    }
  }
}

}  // namespace Platform
