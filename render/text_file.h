#pragma once

#include <string>

// Reads a text file: its first line replaces firstLine, every later line is appended to rest with
// a "\n" (rest is not cleared). Windows line ends read as plain ones. True when the file cannot be
// opened (both strings untouched), otherwise false.
bool ReadTextFile(const std::string& path, std::string& rest, std::string& firstLine);
