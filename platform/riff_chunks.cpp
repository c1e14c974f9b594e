#include "platform/riff_chunks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

constexpr std::int64_t CHUNK_HEADER_BYTES = 8;
constexpr std::int64_t LIST_TYPE_BYTES = 4;
// Bytes read at a time: the chunk headers of a walk mostly lie in one read.
constexpr std::int64_t WINDOW_BYTES = 4096;

// Chunk headers read through a window of the file, so that a walk over many small chunks reads
// the file once.
class ChunkReader {
 public:
  ChunkReader(int openFile, std::int64_t fileLength) : file(openFile), length(fileLength) {}

  // The 4-byte tag and the size of the chunk whose header starts at `at`; false when the file
  // ends within it.
  bool Header(std::int64_t at, bool bigEndian, std::array<char, 4>& tag, std::int64_t& size) {
    if (at + CHUNK_HEADER_BYTES > length) return false;
    if (at < windowStart || at + CHUNK_HEADER_BYTES > windowStart + windowBytes) {
      const ssize_t got = pread(file, window.data(), window.size(), at);
      if (got < CHUNK_HEADER_BYTES) return false;
      windowStart = at;
      windowBytes = got;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.data() + (at - windowStart));
    std::memcpy(tag.data(), bytes, tag.size());
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes[bigEndian ? 7 - i : 4 + i]} << (8 * i);
    size = value;
    return true;
  }

 private:
  int file;
  std::int64_t length;
  std::vector<char> window = std::vector<char>(WINDOW_BYTES);
  std::int64_t windowStart = 0;
  std::int64_t windowBytes = 0;
};

bool Is(const std::array<char, 4>& tag, const char* text) { return std::memcmp(tag.data(), text, tag.size()) == 0; }

// True when every chunk within [start, end) ends by `end`; an odd size's pad byte may be missing
// at the end.
bool ChunksFit(ChunkReader& reader, std::int64_t start, std::int64_t end, bool bigEndian) {
  std::array<char, 4> tag{};
  std::int64_t size = 0;
  for (std::int64_t at = start; at + CHUNK_HEADER_BYTES <= end && reader.Header(at, bigEndian, tag, size);) {
    if (at + CHUNK_HEADER_BYTES + size > end) return false;
    at += CHUNK_HEADER_BYTES + size + (size & 1);
  }
  return true;
}

}  // namespace

std::string RiffChunksProblem(int file) {
  struct stat status {};
  if (fstat(file, &status) != 0) return {};
  const std::int64_t length = status.st_size;
  std::array<char, 12> head{};
  if (pread(file, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return {};
  const bool bigEndian = std::memcmp(head.data(), "RIFX", 4) == 0;
  const bool riff = bigEndian || std::memcmp(head.data(), "RIFF", 4) == 0 || std::memcmp(head.data(), "RF64", 4) == 0;
  if (!riff || std::memcmp(head.data() + 8, "WAVE", 4) != 0) return {};

  ChunkReader reader(file, length);
  std::array<char, 4> tag{};
  std::int64_t size = 0;
  // Each step moves on by a chunk's header at least, so the walk ends.
  for (std::int64_t at = head.size(); reader.Header(at, bigEndian, tag, size);) {
    const std::int64_t end = at + CHUNK_HEADER_BYTES + size;
    if (Is(tag, "LIST") &&
        !ChunksFit(reader, at + CHUNK_HEADER_BYTES + LIST_TYPE_BYTES, std::min(end, length), bigEndian)) {
      return "its LIST chunk at byte " + std::to_string(at) + " holds a chunk that runs past the LIST's end";
    }
    at = end + (size & 1);
  }
  return {};
}

}  // namespace Platform
