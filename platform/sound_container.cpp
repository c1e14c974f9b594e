#include "platform/sound_container.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sound_header.h"

namespace Platform {

namespace {

constexpr std::int64_t CHUNK_HEADER_BYTES = 8;
constexpr std::int64_t CONTAINER_HEADER_BYTES = 12;
constexpr std::int64_t ID3_HEADER_BYTES = 10;
// The largest size a 32-bit chunk size field can tell.
constexpr std::int64_t MAX_CHUNK_BYTES = 0xFFFFFFFF;
// Bytes read at a time by the chunk walk: the chunk headers of a walk mostly lie in one read.
constexpr std::int64_t CHUNK_WINDOW_BYTES = 4096;
// Chunks walked, at most, before the format and sample chunks are found: a real file has a few
// dozen at most, and the bound keeps the walk's cost small whatever size the file has or tells
// (a sparse file of zeros tells a chunk of size 0 every 8 bytes).
constexpr int MAX_WALKED_CHUNKS = 256;
// ID3v2 tags skipped, at most, before the sound: a file has one, seldom two.
constexpr int MAX_ID3_TAGS = 16;
// The COMM chunk's fields that the decoder's library reads: channels (2 bytes), frames (4), sample
// size (2) and rate (10); an AIFC's compression type (4) follows them.
constexpr std::int64_t AIFF_COMM_BYTES = 18;
constexpr std::int64_t AIFC_COMM_BYTES = 22;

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

// Bytes of the file read through a window of `readBytes`, so that a walk over many small chunks
// or pages reads the file once.
class FileWindow {
 public:
  FileWindow(int openFile, std::int64_t fileLength, std::int64_t readBytes)
      : length(fileLength), file(openFile), window(static_cast<std::size_t>(readBytes)) {}

  // The `count` bytes at `at` (at most the window's size), valid until the next call; null when the
  // file ends within them.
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
  std::vector<unsigned char> window;
  std::int64_t windowStart = 0;
  std::int64_t windowBytes = 0;
};

// Where a chunk's body lies, as its header tells; `body` is -1 for a chunk not found.
struct Chunk {
  std::int64_t body = -1;
  std::int64_t size = 0;

  bool Found() const { return body >= 0; }
};

// A chunk tag: four printable characters, as every writer makes them.
bool IsTag(const unsigned char* bytes) {
  return std::all_of(bytes, bytes + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

// Calls `visit(tag, chunk)` for each chunk from `from` on, in order, until it returns false. Each
// step moves on by a chunk's header and its told size at least, in 64-bit numbers, and the walk
// stops at the end of the file, at bytes that are no chunk tag, at a chunk that runs past the end
// of the file and after MAX_WALKED_CHUNKS chunks: what it costs is bounded whatever the sizes say.
// A chunk of odd size is followed by a pad byte. Returns where and why the walk stopped before
// the end of the file, or nothing when it reached it or `visit` stopped it.
template <typename Visit>
std::string WalkChunks(FileWindow& file, std::int64_t from, bool bigEndian, Visit visit) {
  std::int64_t at = from;
  const auto stopped = [&](const std::string& why) {
    return "its chunks were read to byte " + std::to_string(at) + why;
  };
  for (int walked = 0; at + CHUNK_HEADER_BYTES <= file.length; ++walked) {
    if (walked == MAX_WALKED_CHUNKS) return stopped(", after " + std::to_string(walked) + " chunks");
    const unsigned char* header = file.At(at, CHUNK_HEADER_BYTES);
    if (header == nullptr) return stopped(", where the file cannot be read");
    if (!IsTag(header)) return stopped(", where no chunk tag stands");
    Tag tag{};
    std::memcpy(tag.data(), header, tag.size());
    const auto size = static_cast<std::int64_t>(Number(header + 4, 4, bigEndian));
    if (!visit(tag, Chunk{at + CHUNK_HEADER_BYTES, size})) return {};
    const std::int64_t next = at + CHUNK_HEADER_BYTES + size + (size & 1);
    if (next > file.length + 1) {
      return stopped(", where a chunk \"" + std::string(tag.data(), tag.size()) + "\" of " + std::to_string(size) +
                     " bytes runs past the end of the file");
    }
    at = next;
  }
  return {};
}

// Why a file lacks a chunk it needs: the chunk's name and, when the walk stopped before the
// end of the file, where and why.
std::string Lacks(const char* chunk, const std::string& walkStop) {
  std::string why = std::string("it holds no ") + chunk + " chunk";
  if (!walkStop.empty()) why += ": " + walkStop;
  return why;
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

// The view tells its sizes in 32 bits, which a file within the bound always fits.
static_assert(MAX_SOUND_FILE_BYTES + 64 < MAX_CHUNK_BYTES);

// The file's container in the game's own header: `marker`, the size of what follows, `form`, the
// format chunk's body (`format`: bytes of the file, or of the game's own making) and the sample
// data chunk with the bytes the file holds.
std::vector<SoundPiece> ContainerPieces(const char* marker, const char* form, bool bigEndian, const char* formatTag,
                                        SoundPiece format, const char* dataTag, std::int64_t dataBytes,
                                        std::int64_t dataOffset) {
  const std::int64_t formatBytes = format.Bytes();
  const std::int64_t pad = formatBytes & 1;
  const std::int64_t total =
      CONTAINER_HEADER_BYTES + CHUNK_HEADER_BYTES + formatBytes + pad + CHUNK_HEADER_BYTES + dataBytes;
  std::string head = marker;
  PutNumber(head, static_cast<std::uint64_t>(total - CHUNK_HEADER_BYTES), bigEndian);
  head += form;
  head += formatTag;
  PutNumber(head, static_cast<std::uint64_t>(formatBytes), bigEndian);
  std::string middle(static_cast<std::size_t>(pad), '\0');
  middle += dataTag;
  PutNumber(middle, static_cast<std::uint64_t>(dataBytes), bigEndian);
  return {SoundPiece{std::move(head)}, std::move(format), SoundPiece{std::move(middle)},
          SoundPiece{{}, dataOffset, dataBytes}};
}

// A WAV file: RIFF (little-endian), RIFX (big-endian) or RF64 (RIFF with 64-bit sizes in a ds64
// chunk), given to the library as RIFF or RIFX with its fmt and data chunks alone.
std::string WavePieces(FileWindow& file, std::int64_t start, const Tag& marker, std::vector<SoundPiece>& pieces) {
  const bool bigEndian = Is(marker, "RIFX");
  const bool rf64 = Is(marker, "RF64");
  Chunk format;
  Chunk data;
  Chunk sizes;
  const auto keep = [&](const Tag& tag, const Chunk& chunk) {
    Keep(tag, chunk, "fmt ", format);
    Keep(tag, chunk, "data", data);
    if (rf64) Keep(tag, chunk, "ds64", sizes);
    return !format.Found() || !data.Found();
  };
  const std::string stop = WalkChunks(file, start + CONTAINER_HEADER_BYTES, bigEndian, keep);
  if (!format.Found()) return Lacks("fmt", stop);
  if (format.body + format.size > file.length) return "its fmt chunk runs past the end of the file";
  if (!data.Found()) return Lacks("data", stop);
  std::uint64_t told = static_cast<std::uint64_t>(data.size);
  // An RF64 file tells a data size of 2^32 - 1 and the true one in ds64, after its RIFF size.
  if (rf64 && data.size == MAX_CHUNK_BYTES && sizes.Found() && sizes.size >= 16) {
    if (const unsigned char* size = file.At(sizes.body + 8, 8)) told = Number(size, 8, false);
  }
  pieces = ContainerPieces(bigEndian ? "RIFX" : "RIFF", "WAVE", bigEndian, "fmt ",
                           SoundPiece{{}, format.body, format.size}, "data", BytesHeld(file, data, told), data.body);
  return {};
}

// An AIFF or AIFC file (big-endian), given to the library with a COMM chunk of the game's own
// making and the SSND chunk. The library reads no more than 8,192 bytes of a COMM body, and takes
// some sizes as byte-swapped; either way it would read its next chunk header from inside the file's
// COMM body. So it gets the file's fields alone, in a COMM of exactly the size it reads: an AIFF's
// 18 bytes, or an AIFC's 22 and an empty compression name.
std::string AiffPieces(FileWindow& file, std::int64_t start, const Tag& form, std::vector<SoundPiece>& pieces) {
  Chunk common;
  Chunk sound;
  const auto keep = [&](const Tag& tag, const Chunk& chunk) {
    Keep(tag, chunk, "COMM", common);
    Keep(tag, chunk, "SSND", sound);
    return !common.Found() || !sound.Found();
  };
  const std::string stop = WalkChunks(file, start + CONTAINER_HEADER_BYTES, true, keep);
  if (!common.Found()) return Lacks("COMM", stop);
  if (common.body + common.size > file.length) return "its COMM chunk runs past the end of the file";
  const bool compressed = Is(form, "AIFC") && common.size >= AIFC_COMM_BYTES;
  const std::int64_t fields = compressed ? AIFC_COMM_BYTES : AIFF_COMM_BYTES;
  const unsigned char* body = file.At(common.body, fields);
  if (common.size < AIFF_COMM_BYTES || body == nullptr) {
    return "its COMM chunk of " + std::to_string(common.size) + " bytes is shorter than its fields";
  }
  std::string ownCommon(reinterpret_cast<const char*>(body), static_cast<std::size_t>(fields));
  // The compression name, a Pascal string: empty, with its pad byte.
  if (compressed) ownCommon += std::string(2, '\0');
  if (!sound.Found()) return Lacks("SSND", stop);
  const std::string formName(form.data(), form.size());
  pieces = ContainerPieces("FORM", formName.c_str(), true, "COMM", SoundPiece{std::move(ownCommon)}, "SSND",
                           BytesHeld(file, sound, static_cast<std::uint64_t>(sound.size)), sound.body);
  return {};
}

// Where the sound starts: after the ID3v2 tags before it, each a 10-byte header, its size as four
// 7-bit bytes, and a 10-byte footer when its flags say so. None when it starts with more than
// MAX_ID3_TAGS tags.
std::optional<std::int64_t> AfterId3Tags(FileWindow& file) {
  std::int64_t start = 0;
  for (int tags = 0;; ++tags) {
    const unsigned char* tag = file.At(start, ID3_HEADER_BYTES);
    if (tag == nullptr || std::memcmp(tag, "ID3", 3) != 0 || tag[3] < 2 || tag[3] > 4) break;
    if (tags == MAX_ID3_TAGS) return std::nullopt;
    std::int64_t size = 0;
    for (int i = 6; i < 10; ++i) size = (size << 7) | (tag[i] & 0x7F);
    const bool footer = (tag[5] & 0x10) != 0;
    start += ID3_HEADER_BYTES + size + (footer ? ID3_HEADER_BYTES : 0);
  }
  return start;
}

// An Ogg page: "OggS", its version, flags, granule position (8 bytes), stream serial number (4),
// page sequence number (4), CRC (4), segment count, then that many lacing values and the body.
constexpr std::int64_t OGG_HEADER_BYTES = 27;
constexpr std::int64_t OGG_CRC_AT = 22;
constexpr std::int64_t OGG_MAX_PAGE_BYTES = OGG_HEADER_BYTES + 255 + 255 * 255;
// Bytes read at a time by the page walk: many pages a reading, however small they are.
constexpr std::int64_t OGG_WINDOW_BYTES = std::int64_t{1} << 20;
static_assert(OGG_WINDOW_BYTES >= OGG_MAX_PAGE_BYTES);
// Logical streams in one file, at most: a sound has one, a file of several media a few.
constexpr std::size_t MAX_OGG_STREAMS = 16;
// Pages walked, at most. Nearly every page of a real stream ends a packet, and the shortest
// packets last 2.5 ms (Opus): 600 s of them, one a page, is 240,000 pages. Past the bound the file
// is refused, so the walk's cost stays within a million pages however small they are (27 bytes,
// holding nothing).
constexpr std::int64_t MAX_OGG_PAGES = std::int64_t{1} << 20;
// The granule position of a page on which no packet ends.
constexpr std::uint64_t NO_GRANULE = ~std::uint64_t{0};

// Ogg's CRC-32 (polynomial 0x04C11DB7, not reflected, from 0) of `count` bytes, on from `crc`.
// Eight bytes at a step through eight tables: a walk over a file of large pages spends its time
// here.
std::uint32_t OggCrc(std::uint32_t crc, const unsigned char* bytes, std::int64_t count) {
  using Table = std::array<std::uint32_t, 256>;
  static const std::array<Table, 8> TABLES = [] {
    std::array<Table, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t value = i << 24;
      for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
      tables[0][i] = value;
    }
    // Table k: a byte's CRC followed by k zero bytes.
    for (std::size_t k = 1; k < tables.size(); ++k) {
      for (std::size_t i = 0; i < 256; ++i) {
        tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
      }
    }
    return tables;
  }();
  for (; count >= 8; bytes += 8, count -= 8) {
    const std::uint32_t high = crc ^ static_cast<std::uint32_t>(Number(bytes, 4, true));
    crc = TABLES[7][high >> 24] ^ TABLES[6][(high >> 16) & 0xFF] ^ TABLES[5][(high >> 8) & 0xFF] ^
          TABLES[4][high & 0xFF] ^ TABLES[3][bytes[4]] ^ TABLES[2][bytes[5]] ^ TABLES[1][bytes[6]] ^
          TABLES[0][bytes[7]];
  }
  for (; count > 0; ++bytes, --count) crc = (crc << 8) ^ TABLES[0][((crc >> 24) ^ *bytes) & 0xFF];
  return crc;
}

// What the walk knows of one logical stream: the number of the page it expects next and the
// granule position it has reached. libogg keeps the page number it expects in a `long` (64 bits
// here) and takes any other for a hole, so after page 2^32 - 1 it expects 2^32, which no page can
// hold; the library's Opus reader, given that hole, plays a buffer it never wrote. So the number
// is kept in 64 bits here too.
struct OggStream {
  std::uint32_t serial = 0;
  std::uint64_t nextPage = 0;
  std::uint64_t granule = 0;
};

// An Ogg file, given to the library as its run of whole, sound pages from the start: it ends
// before the first page that is cut short, damaged (its CRC does not match) or no page at all.
// The file is refused when a stream's pages are not numbered one after another as libogg counts
// them or its granule positions run back, and past MAX_OGG_STREAMS streams or MAX_OGG_PAGES
// pages. The library's Opus reader takes a packet's length from the difference of two granule
// positions in 32 bits and allocates by it: positions that only grow, with no page missing, keep
// that length within what the page's packets decode to.
std::string OggPieces(int openFile, std::int64_t fileLength, std::int64_t start, std::vector<SoundPiece>& pieces) {
  FileWindow file(openFile, fileLength, OGG_WINDOW_BYTES);
  std::vector<OggStream> streams;
  std::int64_t at = start;
  for (std::int64_t walked = 0;; ++walked) {
    const unsigned char* header = file.At(at, OGG_HEADER_BYTES);
    if (header == nullptr || std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) break;
    const std::int64_t segments = header[26];
    const unsigned char* lacing = file.At(at, OGG_HEADER_BYTES + segments);
    if (lacing == nullptr) break;
    std::int64_t pageBytes = OGG_HEADER_BYTES + segments;
    for (std::int64_t i = 0; i < segments; ++i) pageBytes += lacing[OGG_HEADER_BYTES + i];
    const unsigned char* page = file.At(at, pageBytes);
    if (page == nullptr) break;
    // The CRC is of the page with its own field as zeros.
    constexpr unsigned char NO_CRC[4] = {};
    std::uint32_t crc = OggCrc(0, page, OGG_CRC_AT);
    crc = OggCrc(crc, NO_CRC, sizeof NO_CRC);
    crc = OggCrc(crc, page + OGG_CRC_AT + 4, pageBytes - OGG_CRC_AT - 4);
    if (crc != Number(page + OGG_CRC_AT, 4, false)) break;

    const auto refused = [&](const std::string& why) { return "its Ogg page at byte " + std::to_string(at) + why; };
    if (walked == MAX_OGG_PAGES) {
      return refused(" comes after " + std::to_string(MAX_OGG_PAGES) + " pages, more than a sound has");
    }
    const std::uint64_t granule = Number(page + 6, 8, false);
    const auto serial = static_cast<std::uint32_t>(Number(page + 14, 4, false));
    const std::uint64_t number = Number(page + 18, 4, false);
    auto stream = std::find_if(streams.begin(), streams.end(), [&](const OggStream& s) { return s.serial == serial; });
    if (stream == streams.end()) {
      if (streams.size() == MAX_OGG_STREAMS) {
        return refused(" starts a stream after " + std::to_string(MAX_OGG_STREAMS));
      }
      stream = streams.insert(streams.end(), OggStream{serial, number, 0});
    }
    if (number != stream->nextPage) {
      return refused(" is page " + std::to_string(number) + " of its stream where page " +
                     std::to_string(stream->nextPage) + " should be");
    }
    if (granule != NO_GRANULE) {
      if (granule < stream->granule) {
        return refused(" runs its granule position back from " + std::to_string(stream->granule) + " to " +
                       std::to_string(granule));
      }
      stream->granule = granule;
    }
    ++stream->nextPage;
    at += pageBytes;
  }
  if (at == start) return "its first Ogg page is cut short or damaged";
  pieces = {SoundPiece{{}, start, at - start}};
  return {};
}

// An MPEG audio frame header: the frame sync and a valid version, layer, bit rate and sample rate.
bool IsMpegFrame(const unsigned char* bytes) {
  return bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x18) != 0x08 && (bytes[1] & 0x06) != 0 &&
         (bytes[2] & 0xF0) != 0xF0 && (bytes[2] & 0x0C) != 0x0C;
}

}  // namespace

std::string SoundPieces(int openFile, std::int64_t fileLength, std::vector<SoundPiece>& pieces) {
  FileWindow file(openFile, fileLength, CHUNK_WINDOW_BYTES);
  const std::optional<std::int64_t> tagsEnd = AfterId3Tags(file);
  if (!tagsEnd) return "it starts with more than " + std::to_string(MAX_ID3_TAGS) + " ID3v2 tags";
  const std::int64_t start = *tagsEnd;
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
    if (Is(marker, "OggS")) return OggPieces(openFile, fileLength, start, pieces);
    if (Is(marker, "fLaC") || IsMpegFrame(head)) {
      pieces = {SoundPiece{{}, start, fileLength - start}};
      return {};
    }
  }
  return "it is not a WAV, AIFF, Ogg, FLAC or MP3 file";
}

}  // namespace Platform
