#include "render/text_file.h"

#include <fstream>

bool ReadTextFile(const std::string& path, std::string& rest, std::string& firstLine) {
  std::ifstream file(path);
  if (!file.is_open()) return true;
  std::string line;
  bool first = true;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      firstLine = line;
      first = false;
    } else {
      rest += line;
      rest += '\n';
    }
  }
  return false;
}
