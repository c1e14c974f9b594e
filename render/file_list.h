#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/resource_manager.h"

// Appends one entry per child element of the file's first element ("File" and "Time"
// attributes). 1 when the file has no element, otherwise 0. The resource manager reads its
// stored file list "Files" with it.
int ReadTimedFileList(const std::string& path, std::vector<TimedFileEntry>& out);

// A time in the text form day/month/year hour:minute:second:millisecond; fields the text does not
// supply stay 0.
DateTime ReadFileTimeStamp(const std::string& text);
