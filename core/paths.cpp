/*
 * Plain string helpers that split file names, normalise separators and find the executable's
 * folder.
 */
#include "core/paths.h"

#include <filesystem>
#include <system_error>

std::string GetFileExtension(const std::string& path) {
  std::string::size_type dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string StripFileExtension(const std::string& path, bool keepFolders) {
  // When there is no dot, rfind gives npos, so substr keeps the whole path.
  std::string stripped = path.substr(0, path.rfind('.'));
  if (keepFolders) return stripped;
  std::string::size_type separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return stripped;
  // A dot only in a folder name leaves nothing after the separator within the stripped text.
  return separator < stripped.size() ? stripped.substr(separator + 1) : std::string();
}

std::string GetExeFolder() {
  std::error_code error;
  // On Linux, /proc/self/exe links to the running executable. Any error gives an empty folder.
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return std::string();
  std::string::size_type separator = exe.rfind('/');
  return separator == std::string::npos ? std::string() : exe.substr(0, separator);
}

std::string ToForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
