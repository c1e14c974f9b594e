/*
 * Checks a sound's header (rate, channels and length in frames) against the decoding bounds before
 * anything is decoded. It also gives the most frames a sound may hold. A rate or length of 0
 * stands for "not told", so the length checks are skipped then, and MaxSoundFrames caps the
 * decoding instead.
 */
#include "platform/sound_header.h"

#include <algorithm>

namespace Platform {

namespace {

constexpr std::int64_t SAMPLE_BYTES = 2;

// The bytes `frames` sample frames take: the larger of their size as decoded and their size
// converted to the output, together with the load's working buffers.
std::int64_t DecodedBytes(const SoundHeader& header, std::int64_t frames, std::int64_t outputRate,
                          std::int64_t outputChannels) {
  const std::int64_t decoded = frames * header.channels * SAMPLE_BYTES;
  // The multiply comes before the integer division. For example, 44100 frames at 22050 Hz,
  // converted to 44100 Hz stereo, give 88200 frames and 352800 bytes.
  const std::int64_t converted = frames * outputRate / header.rate * outputChannels * SAMPLE_BYTES;
  return std::max(decoded, converted + LOAD_WORKING_BYTES);
}

}  // namespace

std::string SoundHeaderProblem(const SoundHeader& header, std::int64_t outputRate, std::int64_t outputChannels) {
  if (header.rate != 0 && (header.rate < MIN_SOUND_RATE || header.rate > MAX_SOUND_RATE)) {
    return "its sample rate " + std::to_string(header.rate) + " Hz is outside " + std::to_string(MIN_SOUND_RATE) +
           " to " + std::to_string(MAX_SOUND_RATE) + " Hz";
  }
  if (header.channels > MAX_SOUND_CHANNELS) {
    return "its " + std::to_string(header.channels) + " channels are more than " + std::to_string(MAX_SOUND_CHANNELS);
  }
  // Without a rate or a length, no size can be worked out here; the decoder enforces
  // MaxSoundFrames as it reads.
  if (header.rate == 0 || header.frames == 0) return {};
  if (header.frames > MaxLengthFrames(header.rate)) {
    return "its " + std::to_string(header.frames / header.rate) + " seconds are more than " +
           std::to_string(MAX_SOUND_SECONDS);
  }
  // The length is within the bound here, so the products cannot overflow.
  const std::int64_t decoded = DecodedBytes(header, header.frames, outputRate, outputChannels);
  if (decoded > MAX_DECODED_SOUND_BYTES) {
    return "it would decode to " + std::to_string(decoded >> 20) + " MB, more than " +
           std::to_string(MAX_DECODED_SOUND_BYTES >> 20) + " MB";
  }
  return {};
}

std::int64_t MaxSoundFrames(const SoundHeader& header, std::int64_t outputRate, std::int64_t outputChannels) {
  // The frame cap is the least of three: the length bound, the decoded size, and the converted
  // size with the working buffers taken off the byte bound.
  const std::int64_t decodedFrames = MAX_DECODED_SOUND_BYTES / (header.channels * SAMPLE_BYTES);
  const std::int64_t convertedFrames =
      (MAX_DECODED_SOUND_BYTES - LOAD_WORKING_BYTES) * header.rate / (outputChannels * outputRate * SAMPLE_BYTES);
  return std::min({MaxLengthFrames(header.rate), decodedFrames, convertedFrames});
}

std::int64_t MaxLengthFrames(std::int64_t rate) {
  return rate * (MAX_SOUND_SECONDS * 1000 + ENCODER_PADDING_MILLISECONDS) / 1000;
}

std::string MaxLengthSeconds() {
  std::string tenths = std::to_string((MAX_SOUND_SECONDS * 1000 + ENCODER_PADDING_MILLISECONDS) / 100);
  // Formats the tenths count with one decimal: a total of 60250 ms gives "602", shown as "60.2".
  return tenths.substr(0, tenths.size() - 1) + "." + tenths.back();
}

std::int64_t MaxOutputFrames(std::int64_t outputRate, std::int64_t outputChannels) {
  return std::min(MaxLengthFrames(outputRate), MAX_DECODED_SOUND_BYTES / (outputChannels * SAMPLE_BYTES));
}

}  // namespace Platform
