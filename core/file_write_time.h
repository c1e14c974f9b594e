#pragma once

#include "core/date_time.h"
#include "core/resource_tree.h"

// The file's last-write time in local time. False, out untouched, for the empty record, a file
// that is not on disk any more, or a time that cannot be converted.
bool GetFileWriteTime(const ResourceFile& file, DateTime& out);
