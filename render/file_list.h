#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/diagnostics.h"
#include "core/resource_manager.h"

// One entry per child element of the file's first element ("File" and "Time" attributes), or none
// when the file has no element, with the problems met; none and one problem when the file is there
// but not read (no regular file, past MAX_FILE_LIST_BYTES). The resource manager reads its stored file
// list "Files" with it.
ReadResult<std::optional<std::vector<TimedFileEntry>>> ReadTimedFileList(const std::string& path);

// A time in the text form day/month/year hour:minute:second:millisecond; fields the text does not
// supply stay 0.
DateTime ReadFileTimeStamp(const std::string& text);
