#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// A run of bytes of what the decoder's library is given to read: bytes of the game's own making,
// or a range of the file.
struct SoundPiece {
  std::string own;
  std::int64_t fileOffset = 0;
  std::int64_t fileBytes = 0;

  std::int64_t Bytes() const { return own.empty() ? fileBytes : static_cast<std::int64_t>(own.size()); }
};

// The pieces of the open file (of `fileLength` bytes, at most MAX_SOUND_FILE_BYTES) that the
// decoder's library reads as the sound, or why the file is refused; `pieces` is filled only when
// the returned text is empty.
//
// The library's parsers of chunk containers walk the chunks by the sizes the file gives and can
// loop for ever when those do not fit. So the library never reads a chunk container's own chunk
// table: a WAV file (RIFF, RIFX or RF64) or an AIFF file (AIFF, AIFC) is read here, and the library
// gets a header made here holding the file's format chunk (an AIFF's fields in a COMM of its own)
// and its sample data alone. An Ogg file's pages are checked here: the library gets the run of
// whole, sound pages from the start, and a stream whose pages are not numbered one after another
// as libogg counts them, or that runs its granule position back, is refused, as is a file of more
// than 16 streams or 2^20 pages. FLAC and MP3 streams, which their own decoders read frame by
// frame, are given from their first byte. Each is read after the ID3v2 tags before it (16 at
// most). Every other container is refused. What the reading here costs is bounded by a few
// hundred chunks, or by one reading of 2^20 Ogg pages at most, whatever sizes the file tells.
std::string SoundPieces(int file, std::int64_t fileLength, std::vector<SoundPiece>& pieces);

}  // namespace Platform
