#pragma once

#include <json/json.h>

#include <string>

// Doubles in component data, stored as JSON reals: the default when the description is null or
// the key is missing; a member present with the value null reads 0.
double ReadJsonDouble(const Json::Value& object, const std::string& name, double defaultValue);
void WriteJsonDouble(Json::Value& object, const std::string& name, double value);
