#pragma once

// Files shaped to hurt a reader that trusts them: a sparse file whose size tells far more than it
// holds, and a FIFO no one writes to.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/platform/temp_folder.h"

// What `truncate -s 64G` makes of a file: it tells 64 GB and holds a page or two on disk.
inline constexpr std::int64_t SPARSE_FILE_BYTES = std::int64_t{64} << 30;

// The file at `path` made `bytes` long, with a hole after what it holds; false when the system
// refused.
inline bool ExtendSparse(const std::string& path, std::int64_t bytes = SPARSE_FILE_BYTES) {
  const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool made = ftruncate(file, static_cast<off_t>(bytes)) == 0;
  close(file);
  return made;
}

// `contents` written below the folder, then the file made `bytes` long with a hole after them;
// its full path, or empty when the system refused.
inline std::string WriteSparse(const TempFolder& folder, const std::string& relative, const std::string& contents,
                               std::int64_t bytes = SPARSE_FILE_BYTES) {
  const std::string path = folder.Write(relative, contents);
  return ExtendSparse(path, bytes) ? path : std::string();
}

// A FIFO below the folder (making its folders); its full path, or empty when the system refused.
inline std::string MakeFifo(const TempFolder& folder, const std::string& relative) {
  const std::filesystem::path full = folder.path / relative;
  std::filesystem::create_directories(full.parent_path());
  return mkfifo(full.c_str(), 0600) == 0 ? full.string() : std::string();
}
