#pragma once

#include <cstdint>

namespace GameManagers {

// A cutscene file longer than this is not read (a 40-step file is a few kilobytes).
inline constexpr std::int64_t MAX_CUTSCENE_FILE_BYTES = std::int64_t{1} << 20;
// Step elements read from one cutscene file; the rest are skipped.
inline constexpr int MAX_CUTSCENE_STEPS = 4096;
// Nesting of step elements: top-level steps are at depth 1; deeper ones are skipped.
inline constexpr int MAX_CUTSCENE_DEPTH = 32;

}  // namespace GameManagers
