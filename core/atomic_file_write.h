#pragma once

#include <string>

// Writes contents to a new temporary file in the path's folder, flushes it to disk and renames
// it over path, so readers see either the old file whole or the new one whole. False (and the
// old file untouched, no temporary left behind) when any step fails or path names something
// other than a regular file (a device, a pipe, a folder).
bool WriteFileAtomically(const std::string& path, const std::string& contents);
