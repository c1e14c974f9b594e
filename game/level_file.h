#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "core/diagnostics.h"

namespace GameManagers {

// Reading a level file and the members of its objects. A bad file or member never stops the
// game: each reader prints one line naming the file (`where`) and the key, says what was wrong
// and what is used instead, and goes on.

// The file's document; null (with a problem) when it is not read (missing, no regular file, past
// MAX_LEVEL_FILE_BYTES), does not parse (text cut short or nested too deep) or does not hold a JSON
// object. `why`, when given, gets what was wrong, the path first, or is emptied when the document
// was read.
ReadResult<Json::Value> ReadLevelDocument(const std::string& path, std::string* why = nullptr);

// The member as a JSON object; null when it is absent or null, and null with a line when it is
// something else.
const Json::Value& LevelObjectMember(const Json::Value& object, const char* key, const std::string& where);
// Absent or null: the fallback; another type: the fallback with a line.
std::string LevelText(const Json::Value& object, const char* key, const std::string& fallback, const std::string& where);
std::int32_t LevelInt(const Json::Value& object, const char* key, std::int32_t fallback, const std::string& where);
// Also the fallback, with a line, for a number outside minimum..maximum.
float LevelFloat(const Json::Value& object, const char* key, float fallback, float minimum, float maximum,
                 const std::string& where);

}  // namespace GameManagers
