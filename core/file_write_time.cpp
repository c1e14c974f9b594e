/*
 * Reads a resource file's last-modified time from the file system and splits it into local
 * calendar fields, keeping millisecond precision.
 */
#include "core/file_write_time.h"

#include <sys/stat.h>

#include <ctime>

bool GetFileWriteTime(const ResourceFile& file, DateTime& out) {
  // An id of 0 is refused before the file system is asked.
  if (file.id == 0) return false;
  struct stat status {};
  if (stat(file.fullPath.c_str(), &status) != 0) return false;
  std::tm local{};
  // localtime_r writes into the caller's tm and keeps no shared state.
  if (!localtime_r(&status.st_mtim.tv_sec, &local)) return false;
  out.year = static_cast<std::uint32_t>(local.tm_year + 1900);
  out.month = static_cast<std::uint32_t>(local.tm_mon + 1);
  out.day = static_cast<std::uint32_t>(local.tm_mday);
  out.hour = static_cast<std::uint32_t>(local.tm_hour);
  out.minute = static_cast<std::uint32_t>(local.tm_min);
  out.second = static_cast<std::uint32_t>(local.tm_sec);
  // Only the sub-second part becomes milliseconds, cut down: 123,456,789 ns gives 123.
  out.millisecond = static_cast<std::uint32_t>(status.st_mtim.tv_nsec / 1000000);
  return true;
}
