#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content_file.h"
#include "platform/sound_container.h"

namespace Platform {

// A sound file as its pieces (sound_container.h) lay it out for the decoder's library to read:
// reads, seeks and the position go by the pieces. It owns the open file and closes it.
class SoundFileView {
 public:
  // The view of the file at `path`; null with why in `error` when it is not a regular file of at
  // most MAX_SOUND_FILE_BYTES, cannot be opened or is not a sound the decoder reads.
  static std::unique_ptr<SoundFileView> Open(const std::string& path, std::string& error);
  SoundFileView(const SoundFileView&) = delete;
  SoundFileView& operator=(const SoundFileView&) = delete;

  std::int64_t Length() const { return length; }
  // Bytes copied from the position on, at most `bytes`; 0 at the end, -1 when the file fails.
  std::int64_t Read(void* into, std::int64_t bytes);
  // Moves the position from the start or from the current one (SEEK_SET, SEEK_CUR); the new
  // position, or -1. A seek from the end is refused: a stream decoder that cannot find the end
  // by seeking reads to it rather than guessing the sound's length from its size.
  std::int64_t Seek(std::int64_t offset, int whence);
  std::int64_t Tell() const { return position; }

 private:
  SoundFileView(const std::string& path, std::string& error);

  const ContentFile file;
  std::vector<SoundPiece> pieces;
  std::int64_t length = 0;
  std::int64_t position = 0;
};

}  // namespace Platform
