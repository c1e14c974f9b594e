#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A file the game reads, opened only when it is a regular file of at most its kind's bound. A
// pipe, socket, device or folder could hold the game waiting for bytes that never come, and a
// file's size (a sparse one tells terabytes while holding a page) could ask for more memory or
// time than any file of its kind needs: both are refused before a byte is read.
class ContentFile {
 public:
  // Opens the file at `path` when it is a regular file of at most `maxBytes` bytes; otherwise the
  // file is closed and `error` says why ("it is not a regular file", "it holds 64 GB, more than the
  // 16 MB its kind may hold", "it cannot be opened (No such file or directory)").
  ContentFile(const std::string& path, std::int64_t maxBytes, std::string& error);
  ~ContentFile();
  ContentFile(const ContentFile&) = delete;
  ContentFile& operator=(const ContentFile&) = delete;

  bool IsOpen() const { return descriptor >= 0; }
  // The open file's descriptor, still owned by this object; -1 when closed.
  int Descriptor() const { return descriptor; }
  // The file's size when it was opened.
  std::int64_t Bytes() const { return bytes; }

 private:
  int descriptor = -1;
  std::int64_t bytes = 0;
};

// The whole of the file at `path` in `contents` when it is a regular file of at most `maxBytes`
// bytes; false, with why in `error`, otherwise. A file that grows while it is read past the bound
// is refused too, so no more than `maxBytes` are ever held.
bool ReadContentFile(const std::string& path, std::int64_t maxBytes, std::string& contents, std::string& error);

// A size for a person to read: "57 bytes", "12 KB", "16 MB", "64 GB" in the largest unit that holds
// it whole, in bytes otherwise ("65537 bytes").
std::string ReadableBytes(std::int64_t bytes);

}  // namespace Platform
