#pragma once

// The test program's own `open`, which hands every call on to the C library's. Armed with a path,
// it first runs a swap at the first call for that path, as another process could replace a file
// between a reader's look at its path and its opening of it.

#include <functional>
#include <string>

namespace swap_at_open {

// The swap runs (once) inside the next call of `open` for the path, before the file is opened.
void Arm(const std::string& path, std::function<void()> swap);
// Disarms; true when the swap ran.
bool Disarm();
// True while that call is inside the C library's open: a blocking open of a named pipe waits there
// for a writer.
bool InsideTheSwappedOpen();

}  // namespace swap_at_open
