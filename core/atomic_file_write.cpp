#include "core/atomic_file_write.h"

#include "core/diagnostics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool WriteAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  // The rename would put a regular file in place of a device or a pipe (/dev/full, say) rather
  // than write to it.
  struct stat existing {};
  const bool seen = stat(path.c_str(), &existing) == 0;
  // A file that cannot be looked at (a folder on its way the process may not search) may be there.
  const bool absent = !seen && (errno == ENOENT || errno == ENOTDIR);
  if (seen && !S_ISREG(existing.st_mode)) {
    Diagnostics::EventError("Saved file") << "ERROR: cannot write " << path
                                          << ": not a regular file; it is left as it is";
    return false;
  }
  // What a failed write leaves, for its line.
  const char* const left = absent ? "nothing is written" : "the old file is kept";
  std::string pattern = path + ".XXXXXX";
  std::vector<char> tempPath(pattern.begin(), pattern.end());
  tempPath.push_back('\0');
  int fd = mkstemp(tempPath.data());
  if (fd < 0) {
    Diagnostics::EventError("Saved file") << "ERROR: cannot write " << path << ": " << std::strerror(errno) << "; "
                                          << left;
    return false;
  }
  // mkstemp makes the file private to its owner; the file it replaces was an ordinary one.
  bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, contents) && fsync(fd) == 0;
  int writeError = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    writeError = errno;
  }
  if (ok && std::rename(tempPath.data(), path.c_str()) != 0) {
    ok = false;
    writeError = errno;
  }
  if (!ok) {
    std::remove(tempPath.data());
    Diagnostics::EventError("Saved file") << "ERROR: cannot write " << path << ": " << std::strerror(writeError)
                                          << "; " << left;
  }
  return ok;
}
