#include "platform/sound_file_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Platform {

std::unique_ptr<SoundFileView> SoundFileView::Open(const std::string& path, std::string& error) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) {
    error = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    if (file >= 0) close(file);
    return nullptr;
  }
  std::vector<SoundPiece> pieces;
  error = SoundPieces(file, status.st_size, pieces);
  if (!error.empty()) {
    close(file);
    return nullptr;
  }
  return std::unique_ptr<SoundFileView>(new SoundFileView(file, std::move(pieces)));
}

SoundFileView::SoundFileView(int openFile, std::vector<SoundPiece> layout) : file(openFile), pieces(std::move(layout)) {
  for (const SoundPiece& piece : pieces) length += piece.Bytes();
}

SoundFileView::~SoundFileView() { close(file); }

std::int64_t SoundFileView::Read(void* into, std::int64_t bytes) {
  auto* out = static_cast<char*>(into);
  std::int64_t copied = 0;
  std::int64_t pieceStart = 0;
  for (const SoundPiece& piece : pieces) {
    const std::int64_t pieceEnd = pieceStart + piece.Bytes();
    if (copied < bytes && position >= pieceStart && position < pieceEnd) {
      const std::int64_t offset = position - pieceStart;
      const std::int64_t count = std::min(bytes - copied, pieceEnd - position);
      std::int64_t got = count;
      if (piece.own.empty()) {
        got = pread(file, out + copied, static_cast<std::size_t>(count), piece.fileOffset + offset);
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
  if (to < 0) return -1;
  position = to;
  return position;
}

}  // namespace Platform
