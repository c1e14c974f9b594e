#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace EngineManagers {

class GameObject;

// The default "ObjectLayer" of an object, from the components it has: -100 with a Camera_C,
// else -10 with a Unit_C, else -9 with a UI_C and an Item_C, else -10 with a UI_C, else 1 with a
// Tilemap_C, else -2 with a Guard_C, else -1 with an Item_C, else 0. Types are matched by their
// registered names.
std::int32_t GetObjectSortKey(const GameObject& object);

// The description itself when it is null or a JSON object; otherwise (a number, a text, what an
// unparsable text gives) a line naming the object and the component, and null, so the component
// takes its defaults.
const Json::Value& UsableComponentDescription(const GameObject& object, const std::string& typeName,
                                              const Json::Value& description);

// A stored description as read from a file, made fit for loading: a document that is not a JSON
// object becomes null, a "Components" that is not an object is dropped, and a component value
// that is neither null nor an object becomes null; each with a line naming the file.
void CleanStoredDescription(Json::Value& description, const std::string& path);

}  // namespace EngineManagers
