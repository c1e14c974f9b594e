#include "platform/sound_container.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <utility>

namespace Platform {

namespace {

constexpr std::int64_t CHUNK_HEADER_BYTES = 8;
constexpr std::int64_t CONTAINER_HEADER_BYTES = 12;
constexpr std::int64_t ID3_HEADER_BYTES = 10;
// The largest size a 32-bit chunk size field can tell.
constexpr std::int64_t MAX_CHUNK_BYTES = 0xFFFFFFFF;
// Bytes read at a time: the chunk headers of a walk mostly lie in one read.
constexpr std::int64_t WINDOW_BYTES = 4096;

using Tag = std::array<char, 4>;

bool Is(const Tag& tag, const char* text) { return std::memcmp(tag.data(), text, tag.size()) == 0; }

std::uint64_t Number(const unsigned char* bytes, int count, bool bigEndian) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= std::uint64_t{bytes[bigEndian ? count - 1 - i : i]} << (8 * i);
  return value;
}

void PutNumber(std::string& bytes, std::uint64_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * (bigEndian ? 3 - i : i))) & 0xFF);
}

// Bytes of the file read through a window, so that a walk over many small chunks reads the file
// once.
class FileWindow {
 public:
  FileWindow(int openFile, std::int64_t fileLength) : length(fileLength), file(openFile) {}

  // The `count` bytes at `at` (at most WINDOW_BYTES); null when the file ends within them.
  const unsigned char* At(std::int64_t at, std::int64_t count) {
    if (at < 0 || at + count > length) return nullptr;
    if (at < windowStart || at + count > windowStart + windowBytes) {
      const ssize_t got = pread(file, window.data(), window.size(), at);
      if (got < count) return nullptr;
      windowStart = at;
      windowBytes = got;
    }
    return window.data() + (at - windowStart);
  }

  const std::int64_t length;

 private:
  int file;
  std::array<unsigned char, WINDOW_BYTES> window{};
  std::int64_t windowStart = 0;
  std::int64_t windowBytes = 0;
};

// Where a chunk's body lies, as its header tells; `body` is -1 for a chunk not found.
struct Chunk {
  std::int64_t body = -1;
  std::int64_t size = 0;

  bool Found() const { return body >= 0; }
};

// Calls `visit(tag, chunk)` for each chunk from `from` to the end of the file, in order, until it
// returns false. Each step moves on by a chunk's header and its told size at least, in 64-bit
// numbers, so the walk ends by the end of the file whatever the sizes say. A chunk of odd size is
// followed by a pad byte.
template <typename Visit>
void WalkChunks(FileWindow& file, std::int64_t from, bool bigEndian, Visit visit) {
  for (std::int64_t at = from;;) {
    const unsigned char* header = file.At(at, CHUNK_HEADER_BYTES);
    if (header == nullptr) return;
    Tag tag{};
    std::memcpy(tag.data(), header, tag.size());
    const auto size = static_cast<std::int64_t>(Number(header + 4, 4, bigEndian));
    if (!visit(tag, Chunk{at + CHUNK_HEADER_BYTES, size})) return;
    at += CHUNK_HEADER_BYTES + size + (size & 1);
  }
}

// The first chunk of the tag met, kept.
void Keep(const Tag& tag, const Chunk& chunk, const char* wanted, Chunk& kept) {
  if (!kept.Found() && Is(tag, wanted)) kept = chunk;
}

// The bytes of a chunk's body that the file holds, of the `told` its size gives.
std::int64_t BytesHeld(const FileWindow& file, const Chunk& chunk, std::uint64_t told) {
  const std::int64_t held = file.length - chunk.body;
  return told > static_cast<std::uint64_t>(held) ? held : static_cast<std::int64_t>(told);
}

// The file's container in the game's own header: `marker`, the size of what follows, `form`, the
// format chunk as the file holds it and the sample data chunk with the bytes the file holds.
std::string ContainerPieces(const char* marker, const char* form, bool bigEndian, const char* formatTag,
                            const Chunk& format, const char* dataTag, std::int64_t dataBytes, std::int64_t dataOffset,
                            std::vector<SoundPiece>& pieces) {
  const std::int64_t pad = format.size & 1;
  const std::int64_t total = CONTAINER_HEADER_BYTES + CHUNK_HEADER_BYTES + format.size + pad + CHUNK_HEADER_BYTES + dataBytes;
  if (total - CHUNK_HEADER_BYTES > MAX_CHUNK_BYTES) {
    return "its " + std::string(dataTag) + " chunk of " + std::to_string(dataBytes >> 20) +
           " MB is more than a game sound can be";
  }
  std::string head = marker;
  PutNumber(head, static_cast<std::uint64_t>(total - CHUNK_HEADER_BYTES), bigEndian);
  head += form;
  head += formatTag;
  PutNumber(head, static_cast<std::uint64_t>(format.size), bigEndian);
  std::string middle(static_cast<std::size_t>(pad), '\0');
  middle += dataTag;
  PutNumber(middle, static_cast<std::uint64_t>(dataBytes), bigEndian);
  pieces = {SoundPiece{std::move(head)}, SoundPiece{{}, format.body, format.size}, SoundPiece{std::move(middle)},
            SoundPiece{{}, dataOffset, dataBytes}};
  return {};
}

// A WAV file: RIFF (little-endian), RIFX (big-endian) or RF64 (RIFF with 64-bit sizes in a ds64
// chunk), given to the library as RIFF or RIFX with its fmt and data chunks alone.
std::string WavePieces(FileWindow& file, std::int64_t start, const Tag& marker, std::vector<SoundPiece>& pieces) {
  const bool bigEndian = Is(marker, "RIFX");
  const bool rf64 = Is(marker, "RF64");
  Chunk format;
  Chunk data;
  Chunk sizes;
  WalkChunks(file, start + CONTAINER_HEADER_BYTES, bigEndian, [&](const Tag& tag, const Chunk& chunk) {
    Keep(tag, chunk, "fmt ", format);
    Keep(tag, chunk, "data", data);
    if (rf64) Keep(tag, chunk, "ds64", sizes);
    return !format.Found() || !data.Found();
  });
  if (!format.Found()) return "it holds no fmt chunk";
  if (format.body + format.size > file.length) return "its fmt chunk runs past the end of the file";
  if (!data.Found()) return "it holds no data chunk";
  std::uint64_t told = static_cast<std::uint64_t>(data.size);
  // An RF64 file tells a data size of 2^32 - 1 and the true one in ds64, after its RIFF size.
  if (rf64 && data.size == MAX_CHUNK_BYTES && sizes.Found() && sizes.size >= 16) {
    if (const unsigned char* size = file.At(sizes.body + 8, 8)) told = Number(size, 8, false);
  }
  return ContainerPieces(bigEndian ? "RIFX" : "RIFF", "WAVE", bigEndian, "fmt ", format, "data",
                         BytesHeld(file, data, told), data.body, pieces);
}

// An AIFF or AIFC file (big-endian), given to the library with its COMM and SSND chunks alone.
std::string AiffPieces(FileWindow& file, std::int64_t start, const Tag& form, std::vector<SoundPiece>& pieces) {
  Chunk common;
  Chunk sound;
  WalkChunks(file, start + CONTAINER_HEADER_BYTES, true, [&](const Tag& tag, const Chunk& chunk) {
    Keep(tag, chunk, "COMM", common);
    Keep(tag, chunk, "SSND", sound);
    return !common.Found() || !sound.Found();
  });
  if (!common.Found()) return "it holds no COMM chunk";
  if (common.body + common.size > file.length) return "its COMM chunk runs past the end of the file";
  if (!sound.Found()) return "it holds no SSND chunk";
  const std::string formName(form.data(), form.size());
  return ContainerPieces("FORM", formName.c_str(), true, "COMM", common, "SSND", BytesHeld(file, sound, static_cast<std::uint64_t>(sound.size)),
                         sound.body, pieces);
}

// Where the sound starts: after the ID3v2 tags before it, each a 10-byte header, its size as four
// 7-bit bytes, and a 10-byte footer when its flags say so. Each step moves on by 10 bytes at least.
std::int64_t AfterId3Tags(FileWindow& file) {
  std::int64_t start = 0;
  for (const unsigned char* tag; (tag = file.At(start, ID3_HEADER_BYTES)) != nullptr &&
                                 std::memcmp(tag, "ID3", 3) == 0 && tag[3] >= 2 && tag[3] <= 4;) {
    std::int64_t size = 0;
    for (int i = 6; i < 10; ++i) size = (size << 7) | (tag[i] & 0x7F);
    const bool footer = (tag[5] & 0x10) != 0;
    start += ID3_HEADER_BYTES + size + (footer ? ID3_HEADER_BYTES : 0);
  }
  return start;
}

// An MPEG audio frame header: the frame sync and a valid version, layer, bit rate and sample rate.
bool IsMpegFrame(const unsigned char* bytes) {
  return bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x18) != 0x08 && (bytes[1] & 0x06) != 0 &&
         (bytes[2] & 0xF0) != 0xF0 && (bytes[2] & 0x0C) != 0x0C;
}

}  // namespace

std::string SoundPieces(int openFile, std::int64_t fileLength, std::vector<SoundPiece>& pieces) {
  FileWindow file(openFile, fileLength);
  const std::int64_t start = AfterId3Tags(file);
  const unsigned char* head = file.At(start, CONTAINER_HEADER_BYTES);
  if (head != nullptr) {
    Tag marker{};
    Tag form{};
    std::memcpy(marker.data(), head, marker.size());
    std::memcpy(form.data(), head + 8, form.size());
    if ((Is(marker, "RIFF") || Is(marker, "RIFX") || Is(marker, "RF64")) && Is(form, "WAVE")) {
      return WavePieces(file, start, marker, pieces);
    }
    if (Is(marker, "FORM") && (Is(form, "AIFF") || Is(form, "AIFC"))) return AiffPieces(file, start, form, pieces);
    if (Is(marker, "OggS") || Is(marker, "fLaC") || IsMpegFrame(head)) {
      pieces = {SoundPiece{{}, start, fileLength - start}};
      return {};
    }
  }
  return "it is not a WAV, AIFF, Ogg, FLAC or MP3 file";
}

}  // namespace Platform
