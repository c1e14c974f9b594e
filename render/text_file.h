#pragma once

#include <cstdint>
#include <string>

// Reads a text file: its first line replaces firstLine, every later line is appended to rest with
// a "\n" (rest is not cleared). Windows line ends read as plain ones. True when the file is not
// read (missing, no regular file, more than maxBytes), with why in error and both strings
// untouched; otherwise false.
bool ReadTextFile(const std::string& path, std::int64_t maxBytes, std::string& rest, std::string& firstLine,
                  std::string& error);
