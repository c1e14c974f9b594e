#include "platform/sound_header.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace Platform {

namespace {

// The start of a file is read for the header; the end of an Ogg file for its last page.
constexpr std::size_t HEAD_BYTES = 64 * 1024;
constexpr std::size_t OGG_TAIL_BYTES = 64 * 1024;
constexpr std::int64_t OUTPUT_SAMPLE_BYTES = 2;

std::uint64_t Little(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::vector<unsigned char> ReadBytes(std::ifstream& file, std::streamoff from, std::size_t count) {
  std::vector<unsigned char> bytes(count);
  file.clear();
  file.seekg(from);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

// The "fmt " and "data" chunks among the chunks that start in the bytes read.
SoundHeader WavHeader(const std::vector<unsigned char>& head, std::int64_t fileSize) {
  SoundHeader header;
  std::int64_t blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= head.size()) {
    const std::uint64_t size = Little(&head[at + 4], 4);
    const unsigned char* body = &head[at + 8];
    if (std::memcmp(&head[at], "fmt ", 4) == 0 && at + 8 + 16 <= head.size()) {
      header.channels = static_cast<std::int64_t>(Little(body + 2, 2));
      header.rate = static_cast<std::int64_t>(Little(body + 4, 4));
      blockAlign = static_cast<std::int64_t>(Little(body + 12, 2));
    } else if (std::memcmp(&head[at], "data", 4) == 0) {
      // A data chunk longer than the file holds only what the file has.
      const std::int64_t bytes = std::min(static_cast<std::int64_t>(size), fileSize - static_cast<std::int64_t>(at) - 8);
      if (blockAlign > 0) header.frames = std::max<std::int64_t>(bytes, 0) / blockAlign;
      break;
    }
    at += 8 + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1u), head.size()));
  }
  return header;
}

// Rate and channels from the Vorbis identification packet on the first page, the length from the
// granule position (sample frames) of the last page.
SoundHeader OggHeader(std::ifstream& file, const std::vector<unsigned char>& head, std::int64_t fileSize) {
  SoundHeader header;
  if (head.size() < 27) return header;
  const std::size_t packet = 27 + static_cast<std::size_t>(head[26]);
  if (packet + 16 > head.size() || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
    return header;
  }
  header.channels = head[packet + 11];
  header.rate = static_cast<std::int64_t>(Little(&head[packet + 12], 4));
  const std::int64_t tailStart = std::max<std::int64_t>(fileSize - static_cast<std::int64_t>(OGG_TAIL_BYTES), 0);
  const std::vector<unsigned char> tail = ReadBytes(file, tailStart, OGG_TAIL_BYTES);
  for (std::size_t at = tail.size() >= 14 ? tail.size() - 14 : 0; at + 14 <= tail.size(); --at) {
    if (std::memcmp(&tail[at], "OggS", 4) == 0) {
      const auto granule = static_cast<std::int64_t>(Little(&tail[at + 6], 8));
      if (granule > 0) header.frames = granule;
      break;
    }
    if (at == 0) break;
  }
  return header;
}

}  // namespace

SoundHeader ReadSoundHeader(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return {};
  const std::int64_t fileSize = file.tellg();
  const std::vector<unsigned char> head = ReadBytes(file, 0, HEAD_BYTES);
  if (head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(&head[8], "WAVE", 4) == 0) {
    return WavHeader(head, fileSize);
  }
  if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) return OggHeader(file, head, fileSize);
  return {};
}

std::string SoundHeaderProblem(const SoundHeader& header, std::int64_t outputRate, std::int64_t outputChannels) {
  if (header.rate != 0 && (header.rate < MIN_SOUND_RATE || header.rate > MAX_SOUND_RATE)) {
    return "its sample rate " + std::to_string(header.rate) + " Hz is outside " + std::to_string(MIN_SOUND_RATE) +
           " to " + std::to_string(MAX_SOUND_RATE) + " Hz";
  }
  if (header.channels > MAX_SOUND_CHANNELS) {
    return "its " + std::to_string(header.channels) + " channels are more than " + std::to_string(MAX_SOUND_CHANNELS);
  }
  if (header.rate == 0 || header.frames == 0) return {};
  if (header.frames > MAX_SOUND_SECONDS * header.rate) {
    return "its " + std::to_string(header.frames / header.rate) + " seconds are more than " +
           std::to_string(MAX_SOUND_SECONDS);
  }
  // Seconds are below MAX_SOUND_SECONDS here, so the product cannot overflow.
  const std::int64_t decoded = header.frames * outputRate / header.rate * outputChannels * OUTPUT_SAMPLE_BYTES;
  if (decoded > MAX_DECODED_SOUND_BYTES) {
    return "it would decode to " + std::to_string(decoded >> 20) + " MB, more than " +
           std::to_string(MAX_DECODED_SOUND_BYTES >> 20) + " MB";
  }
  return {};
}

}  // namespace Platform
