/*
 * Splits the read text on newlines: the first line goes to firstLine and each later line to rest,
 * including a last line with no newline. An empty file changes neither string.
 */
#include "render/text_file.h"

#include <sstream>

#include "platform/content_file.h"

bool ReadTextFile(const std::string& path, std::int64_t maxBytes, std::string& rest, std::string& firstLine,
                  std::string& error) {
  std::string text;
  if (!Platform::ReadContentFile(path, maxBytes, text, error)) return true;
  std::istringstream file(text);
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
