/*
 * Reads and writes named doubles in a JSON object, a null object or missing key reading the given
 * default.
 */
#include "actors/json_double.h"

double ReadJsonDouble(const Json::Value& object, const std::string& name, double defaultValue) {
  if (object.isNull()) return defaultValue;
  return object.get(name, Json::Value(defaultValue)).asDouble();
}

void WriteJsonDouble(Json::Value& object, const std::string& name, double value) { object[name] = value; }
