/*
 * Turns a level file into a JSON document and reads typed members out of its objects.
 * ReadLevelDocument gathers its failure as a problem in the result for the caller to report. The
 * member readers print their own line through ReportWrongType and return the caller's fallback.
 * Each member reader answers a holder that is not an object, or an absent or null member, with the
 * fallback and no line.
 */
#include "game/level_file.h"

#include "core/diagnostics.h"
#include "core/json_io.h"
#include "game/level_limits.h"

namespace GameManagers {

namespace {

// With key name and fallback text Hero this prints: ERROR: Level file <where>: "name" is not a
// text; "Hero" is used.
void ReportWrongType(const std::string& where, const char* key, const char* wanted, const std::string& used) {
  Diagnostics::Error("Level file") << "ERROR: Level file " << where << ": \"" << key << "\" is not " << wanted << "; "
                                   << used << " is used";
}

}  // namespace

ReadResult<Json::Value> ReadLevelDocument(const std::string& path, std::string* why) {
  ReadResult<Json::Value> read;
  if (why != nullptr) why->clear();
  // Fills why and adds one error problem, then returns the result whose value was never set.
  auto problem = [&](const std::string& what) {
    if (why != nullptr) *why = path + what;
    read.problems.push_back(
        {Diagnostics::Severity::ERROR, path, "ERROR: Level file " + path + what + "; the level is not entered"});
    return read;
  };
  std::string error;
  Json::Value document = ParseJsonFile(path, MAX_LEVEL_FILE_BYTES, error);
  if (!error.empty()) return problem(": " + error);
  if (!document.isObject()) return problem(" does not hold a JSON object (cut short, nested too deep or no object at all)");
  read.value = std::move(document);
  return read;
}

const Json::Value& LevelObjectMember(const Json::Value& object, const char* key, const std::string& where) {
  if (!object.isObject()) return Json::Value::nullSingleton();
  const Json::Value* member = object.find(key, key + std::char_traits<char>::length(key));
  if (member == nullptr || member->isNull()) return Json::Value::nullSingleton();
  if (member->isObject()) return *member;
  ReportWrongType(where, key, "a JSON object", "nothing of it");
  return Json::Value::nullSingleton();
}

std::string LevelText(const Json::Value& object, const char* key, const std::string& fallback,
                      const std::string& where) {
  if (!object.isObject()) return fallback;
  // The const operator[] of jsoncpp gives a null value for an absent key, so absent and null land
  // on the same branch.
  const Json::Value& member = object[key];
  if (member.isNull()) return fallback;
  if (member.isString()) return member.asString();
  ReportWrongType(where, key, "a text", "\"" + fallback + "\"");
  return fallback;
}

std::int32_t LevelInt(const Json::Value& object, const char* key, std::int32_t fallback, const std::string& where) {
  if (!object.isObject()) return fallback;
  const Json::Value& member = object[key];
  if (member.isNull()) return fallback;
  // isInt takes only values an int32 holds exactly: 7 is read, while 7.5 or 3000000000 give the
  // fallback with a line.
  if (member.isInt()) return member.asInt();
  ReportWrongType(where, key, "a whole number in range", std::to_string(fallback));
  return fallback;
}

float LevelFloat(const Json::Value& object, const char* key, float fallback, float minimum, float maximum,
                 const std::string& where) {
  if (!object.isObject()) return fallback;
  const Json::Value& member = object[key];
  if (member.isNull()) return fallback;
  // Checked as a double: a value beyond the float range would become infinite.
  const double value = member.isNumeric() ? member.asDouble() : 0.0;
  // Example: with the range 0 to 10, a value of 12.5 or a text gives the fallback and a line
  // asking for a number from 0.000000 to 10.000000, as std::to_string prints floats.
  if (member.isNumeric() && value >= minimum && value <= maximum) return static_cast<float>(value);
  ReportWrongType(where, key,
                  ("a number from " + std::to_string(minimum) + " to " + std::to_string(maximum)).c_str(),
                  std::to_string(fallback));
  return fallback;
}

}  // namespace GameManagers
