#include "core/file_write_time.h"

#include <sys/stat.h>

bool ReadLocalWriteTime(const std::string& path, std::tm& local, unsigned& millisecond) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  std::tm converted{};
  if (!localtime_r(&status.st_mtim.tv_sec, &converted)) return false;
  local = converted;
  millisecond = static_cast<unsigned>(status.st_mtim.tv_nsec / 1000000);
  return true;
}
