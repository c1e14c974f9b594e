/*
 * Opens a sound file whose length is bounded by MAX_SOUND_FILE_BYTES and presents it as the run of
 * pieces that SoundPieces lays out. The view's length is the sum of those pieces. Read maps the
 * view's position onto the piece that holds it, and takes those bytes either from the piece's own
 * string or from the file.
 */
#include "platform/sound_file_view.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sound_header.h"

namespace Platform {

std::unique_ptr<SoundFileView> SoundFileView::Open(const std::string& path, std::string& error) {
  // The constructor is private, so the view is made with new here rather than through make_unique.
  std::unique_ptr<SoundFileView> view(new SoundFileView(path, error));
  if (!view->file.IsOpen()) return nullptr;
  error = SoundPieces(view->file.Descriptor(), view->file.Bytes(), view->pieces);
  if (!error.empty()) return nullptr;
  for (const SoundPiece& piece : view->pieces) view->length += piece.Bytes();
  return view;
}

SoundFileView::SoundFileView(const std::string& path, std::string& error) : file(path, MAX_SOUND_FILE_BYTES, error) {}

std::int64_t SoundFileView::Read(void* into, std::int64_t bytes) {
  auto* out = static_cast<char*>(into);
  std::int64_t copied = 0;
  std::int64_t pieceStart = 0;
  for (const SoundPiece& piece : pieces) {
    const std::int64_t pieceEnd = pieceStart + piece.Bytes();
    // Only the piece holding the position copies. Each copy moves the position to that piece's
    // end, so a read crosses pieces in order. With a 44-byte own piece and then a file piece, a
    // 10-byte read at position 40 gives 4 own bytes and then 6 file bytes.
    if (copied < bytes && position >= pieceStart && position < pieceEnd) {
      const std::int64_t offset = position - pieceStart;
      const std::int64_t count = std::min(bytes - copied, pieceEnd - position);
      std::int64_t got = count;
      if (piece.own.empty()) {
        got = pread(file.Descriptor(), out + copied, static_cast<std::size_t>(count), piece.fileOffset + offset);
        if (got < 0) return copied > 0 ? copied : -1;
      } else {
        std::memcpy(out + copied, piece.own.data() + offset, static_cast<std::size_t>(count));
      }
      copied += got;
      position += got;
      // A file that shrank since it was opened ends the view there.
      if (got < count) return copied;
    }
    pieceStart = pieceEnd;
  }
  return copied;
}

std::int64_t SoundFileView::Seek(std::int64_t offset, int whence) {
  std::int64_t to = -1;
  if (whence == SEEK_SET) to = offset;
  if (whence == SEEK_CUR) to = position + offset;
  // SEEK_END and any other origin leave the target at -1 and are refused. A position past the
  // length is kept, and Read then returns 0.
  if (to < 0) return -1;
  position = to;
  return position;
}

}  // namespace Platform
