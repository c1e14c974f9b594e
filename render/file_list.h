#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/date_time.h"

// One listed file: its key (folder + name + "." + extension) and its recorded modification time.
using TimedFileEntry = std::pair<std::string, DateTime>;

// Appends one entry per child element of the file's first element ("File" and "Time"
// attributes). 1 when the file has no element, otherwise 0.
int ReadTimedFileList(const std::string& path, std::vector<TimedFileEntry>& out);

// A time in the text form day/month/year hour:minute:second:millisecond; fields the text does not
// supply stay 0.
DateTime ReadFileTimeStamp(const std::string& text);
