#pragma once

// What the benchmarks of the game program read of the running game, and how they set its options.

#include <sys/types.h>

#include <fstream>
#include <string>

namespace bench_support {

// A line of /proc/<pid>/status in megabytes, e.g. "VmRSS".
inline double StatusMegabytes(pid_t pid, const std::string& key) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return -1.0;
}

// The attribute file's text with the value of `key` replaced; unchanged when the key is not there.
inline void ReplaceSetting(std::string& text, const std::string& key, const std::string& value) {
  const std::size_t from = text.find("<" + key + ">");
  const std::size_t to = text.find("</" + key + ">", from);
  if (from == std::string::npos || to == std::string::npos) return;
  text.replace(from + key.size() + 2, to - from - key.size() - 2, value);
}

}  // namespace bench_support
