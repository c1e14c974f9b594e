#include "platform/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

std::string SystemError() { return std::string("it cannot be opened (") + std::strerror(errno) + ")"; }

// Why a file of this status cannot be read as content of at most `maxBytes`; empty when it can.
std::string StatusProblem(const struct stat& status, std::int64_t maxBytes) {
  if (!S_ISREG(status.st_mode)) return S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
  if (status.st_size > maxBytes) {
    return "it holds " + ReadableBytes(status.st_size) + ", more than the " + ReadableBytes(maxBytes) +
           " its kind may hold";
  }
  return {};
}

}  // namespace

ContentFile::ContentFile(const std::string& path, std::int64_t maxBytes, std::string& error) {
  // The path is looked at before it is opened, so that a pipe is never opened; the open file is
  // looked at again, as the path may have been replaced in between. O_NONBLOCK keeps even that
  // open from waiting on a pipe's writer.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    error = SystemError();
    return;
  }
  error = StatusProblem(status, maxBytes);
  if (!error.empty()) return;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) {
    error = SystemError();
    return;
  }
  if (fstat(file, &status) != 0) {
    error = SystemError();
    close(file);
    return;
  }
  error = StatusProblem(status, maxBytes);
  if (!error.empty()) {
    close(file);
    return;
  }
  descriptor = file;
  bytes = status.st_size;
}

ContentFile::~ContentFile() {
  if (descriptor >= 0) close(descriptor);
}

bool ReadContentFile(const std::string& path, std::int64_t maxBytes, std::string& contents, std::string& error) {
  contents.clear();
  const ContentFile file(path, maxBytes, error);
  if (!file.IsOpen()) return false;
  // One byte past the bound is asked for, to see a file that grew since it was opened.
  contents.resize(static_cast<std::size_t>(file.Bytes()) + 1);
  std::size_t held = 0;
  for (;;) {
    if (held == contents.size()) {
      if (static_cast<std::int64_t>(held) > maxBytes) {
        contents.clear();
        error = "it grew past the " + ReadableBytes(maxBytes) + " its kind may hold while it was read";
        return false;
      }
      contents.resize(std::min<std::size_t>(contents.size() * 2, static_cast<std::size_t>(maxBytes) + 1));
    }
    const ssize_t got = read(file.Descriptor(), contents.data() + held, contents.size() - held);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      contents.clear();
      error = std::string("it cannot be read (") + std::strerror(errno) + ")";
      return false;
    }
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  contents.resize(held);
  return true;
}

std::string ReadableBytes(std::int64_t bytes) {
  static const char* const UNITS[] = {"KB", "MB", "GB", "TB"};
  // Whole units only when exact: a file a byte past a 64 KB bound holds 65537 bytes, not "64 KB".
  int unit = -1;
  std::int64_t whole = bytes;
  while (whole >= 1024 && whole % 1024 == 0 && unit < 3) {
    whole /= 1024;
    ++unit;
  }
  if (unit < 0) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  return std::to_string(whole) + " " + UNITS[unit];
}

}  // namespace Platform
