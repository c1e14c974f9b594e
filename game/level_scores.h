#pragma once

#include <cstdint>
#include <string>

// Saved progress: the table "Levels" holds level name + "_SCORE" (best total score) and level
// name + "_TIME" (whole seconds of that level's fastest win) for every level file.
namespace GameManagers {

// A saved entry of "Levels" read as an int: 0 when it is missing or not a number (the file is
// outside input), with a printed line for the latter. `present` tells whether it held a number.
std::int32_t ReadSavedInt(const std::string& key, bool* present = nullptr);
std::int32_t SavedScoreOf(const std::string& levelName);
std::int32_t SavedSecondsOf(const std::string& levelName);
// A level counts as played once it has a saved score other than 0.
bool IsLevelScored(const std::string& levelName);

// "C" below the level's RankBScore, "B" below its RankAScore, else "A"; empty when no level
// is registered under the name.
std::string GetRankLetter(const std::string& levelFileName, std::int32_t score);

}  // namespace GameManagers
