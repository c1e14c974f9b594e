#pragma once

#include <string>

namespace Platform {

// Empty when the open file (read from its start, without moving its offset) is no RIFF WAVE file
// (RIFF, RIFX or RF64), or when every chunk its LIST chunks hold lies within the LIST; else what
// is wrong. The decoder's library reads the chunks of a LIST by their sizes, and one that runs
// past the LIST's end can set it looping for ever without reading further.
std::string RiffChunksProblem(int file);

}  // namespace Platform
