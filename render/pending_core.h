#pragma once

// Stand-ins for core types and helpers that are being written elsewhere; each is replaced by its
// core header when that lands.

#include <string>

inline std::string StripFileExtension(const std::string& path, bool keepFolders) {
  std::string::size_type dot = path.find_last_of('.');
  std::string stripped = dot == std::string::npos ? path : path.substr(0, dot);
  if (keepFolders) return stripped;
  std::string::size_type slash = path.find_last_of("/\\");
  return slash == std::string::npos ? stripped : stripped.substr(slash + 1);
}

// Full path of the first file of that name and extension in the folder; empty when none.
inline std::string FindResourcePath(const std::string&, const std::string&, const std::string&) {
  return std::string();
}
