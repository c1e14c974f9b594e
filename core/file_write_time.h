#pragma once

#include <ctime>
#include <string>

// The last-write time of the file at path in local time, broken down, with its millisecond.
// False, out untouched, when the file cannot be found or the time cannot be converted.
bool ReadLocalWriteTime(const std::string& path, std::tm& local, unsigned& millisecond);
