/*
 * Builds a game object's identity and components from a JSON description, or applies a later
 * description on top of an existing object. A fresh load reads name, type and tag, adds one
 * component per "Components" entry in sorted name order, then reads the layer, whose default
 * depends on those components; an override uses the current values as fallbacks and overrides the
 * last attached component of each named type. Each identity value is echoed into description, and
 * a malformed value is logged and replaced by a fallback instead of stopping the load.
 */
#include "components/object_description.h"

#include <algorithm>
#include <vector>

#include "components/component.h"
#include "components/component_manager_interface.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "core/paths.h"

namespace EngineManagers {

namespace {

// Null is accepted: the component then takes its defaults.
bool IsUsableComponentValue(const Json::Value& value) { return value.isNull() || value.isObject(); }

// Member names in byte order (jsoncpp's own order, made explicit).
std::vector<std::string> ComponentNames(const Json::Value& components) {
  if (!components.isObject()) return {};
  std::vector<std::string> names = components.getMemberNames();
  // Components are therefore added in byte order of their names, so uppercase sorts first: "UI_C"
  // comes before "Unit_C".
  std::sort(names.begin(), names.end());
  return names;
}

// The "Components" member of an object description; null when absent, and null with a line when
// it is not an object.
const Json::Value& ComponentsOf(const GameObject& object, const Json::Value& objectDescription) {
  if (objectDescription.isNull()) return objectDescription;
  // The const operator[] inserts nothing; an absent key gives null, which is usable and names no
  // components.
  const Json::Value& components = objectDescription["Components"];
  if (IsUsableComponentValue(components)) return components;
  Diagnostics::Error("Objects") << "ERROR: Object " << object.name << " (" << object.type
                                << "): \"Components\" is not a JSON object; no components are read from it";
  return Json::Value::nullSingleton();
}

bool HasComponentNamed(const GameObject& object, const char* typeName) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().GetManager(typeName);
  if (manager == nullptr) return false;
  return std::any_of(object.components.begin(), object.components.end(),
                     [&](const ComponentEntry& entry) { return entry.typeId == manager->id; });
}

// The last attached component of that type name, or null.
IComponent* LastComponentNamed(GameObject& object, const std::string& typeName) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().GetManager(typeName);
  if (manager == nullptr) return nullptr;
  for (auto entry = object.components.rbegin(); entry != object.components.rend(); ++entry) {
    // Reverse order picks the latest of several components of one type; entries with a none handle
    // are skipped.
    if (entry->typeId == manager->id && !entry->handle.IsNone()) return manager->GetComponent(entry->handle);
  }
  return nullptr;
}

// An identity key ("ObjectName", "ObjectLayer", ...) of the wrong JSON type keeps the fallback.
template <typename T, typename Reader>
T ReadIdentityKey(const GameObject& object, const Json::Value& objectDescription, const char* key,
                  const T& fallback, Reader read) {
  try {
    // A reader that throws Json::Exception on a type mismatch lands in the catch; the fallback is
    // both logged and returned.
    return read(objectDescription, key, fallback);
  } catch (const Json::Exception&) {
    Diagnostics::Error("Objects") << "ERROR: Object " << object.name << " (" << object.type << "): \"" << key
                                  << "\" has the wrong type; " << fallback << " is kept";
    return fallback;
  }
}

std::string IdentityText(const GameObject& object, const Json::Value& objectDescription, const char* key,
                         const std::string& fallback) {
  return ReadIdentityKey<std::string>(object, objectDescription, key, fallback, ReadJsonString);
}

int IdentityInt(const GameObject& object, const Json::Value& objectDescription, const char* key, int fallback) {
  return ReadIdentityKey<int>(object, objectDescription, key, fallback, ReadJsonInt);
}

}  // namespace

std::int32_t GetObjectSortKey(const GameObject& object) {
  // The first matching check decides: an object with Guard_C and Item_C gets -2, and one with
  // Unit_C and UI_C gets -10 from the Unit_C check.
  if (HasComponentNamed(object, "Camera_C")) return -100;
  // Characters, guards and prisoners stand at and walk past doors, cells and generators: they
  // are drawn in front of every item, and behind the effects and darkness pinned to -10 and -11.
  if (HasComponentNamed(object, "Unit_C")) return -10;
  if (HasComponentNamed(object, "UI_C")) return HasComponentNamed(object, "Item_C") ? -9 : -10;
  if (HasComponentNamed(object, "Tilemap_C")) return 1;
  if (HasComponentNamed(object, "Guard_C")) return -2;
  if (HasComponentNamed(object, "Item_C")) return -1;
  return 0;
}

const Json::Value& UsableComponentDescription(const GameObject& object, const std::string& typeName,
                                              const Json::Value& description) {
  if (IsUsableComponentValue(description)) return description;
  Diagnostics::Error("Objects") << "ERROR: Object " << object.name << " (" << object.type << "): the description of "
                                << typeName << " is not a JSON object; its defaults are used";
  // The shared null stands in, so the component is built from its defaults.
  return Json::Value::nullSingleton();
}

void CleanStoredDescription(Json::Value& description, const std::string& path) {
  if (!description.isObject()) {
    Diagnostics::Error("Objects") << "ERROR: " << path << " does not hold a JSON object; the object gets no components";
    // The whole description is blanked, so it names no components.
    description = Json::Value();
    return;
  }
  if (!description.isMember("Components")) return;
  Json::Value& components = description["Components"];
  if (!IsUsableComponentValue(components)) {
    Diagnostics::Error("Objects") << "ERROR: " << path
                                  << ": \"Components\" is not a JSON object; the object gets no components";
    // Removed rather than nulled; a later const read of the key yields null either way.
    description.removeMember("Components");
    return;
  }
  // Iterates a sorted copy of the names, so assigning to a member does not disturb the loop; each
  // bad entry becomes null.
  for (const std::string& name : ComponentNames(components)) {
    Json::Value& value = components[name];
    if (IsUsableComponentValue(value)) continue;
    Diagnostics::Error("Objects") << "ERROR: " << path << ": component " << name
                                  << " is not a JSON object; its defaults are used";
    value = Json::Value();
  }
}

void GameObject::LoadObjectDescription(const Json::Value& objectDescription) {
  // Overrides from any earlier load are dropped first.
  overrides = Json::Value();
  // The name is read first, so messages about later keys name the object.
  name = IdentityText(*this, objectDescription, "ObjectName", "");
  description["ObjectName"] = name;
  std::string file = IdentityText(*this, objectDescription, "File", "");
  // "File" wins over "ObjectType": the type becomes the file name as StripFileExtension returns
  // it; without either key it is "NOTYPE".
  type = file.empty() ? IdentityText(*this, objectDescription, "ObjectType", "NOTYPE") : StripFileExtension(file, false);
  description["ObjectType"] = type;
  tag = IdentityText(*this, objectDescription, "ObjectTag", "");
  description["ObjectTag"] = tag;
  const Json::Value& described = ComponentsOf(*this, objectDescription);
  for (const std::string& typeName : ComponentNames(described)) AddObjectComponentJson(typeName, described[typeName]);
  // Read after the components are added, since the default sort key looks at them; read earlier,
  // an object without "ObjectLayer" would get 0.
  layer = IdentityInt(*this, objectDescription, "ObjectLayer", GetObjectSortKey(*this));
  description["ObjectLayer"] = layer;
}

void GameObject::LoadObjectOverride(const Json::Value& objectDescription) {
  overrides = Json::Value();
  // Current values are the fallbacks, so a key the override leaves out keeps the object's value;
  // "File" is not consulted here.
  name = IdentityText(*this, objectDescription, "ObjectName", name);
  description["ObjectName"] = name;
  type = IdentityText(*this, objectDescription, "ObjectType", type);
  description["ObjectType"] = type;
  tag = IdentityText(*this, objectDescription, "ObjectTag", tag);
  description["ObjectTag"] = tag;
  const Json::Value& described = ComponentsOf(*this, objectDescription);
  for (const std::string& typeName : ComponentNames(described)) {
    const Json::Value& value = UsableComponentDescription(*this, typeName, described[typeName]);
    IComponent* existing = LastComponentNamed(*this, typeName);
    if (existing == nullptr) {
      // No component of that type yet: it is added as in a fresh load.
      AddObjectComponentJson(typeName, value);
    } else if (!value.isNull()) {
      try {
        // If Override throws, the error is logged and the loop goes on with the next type name.
        existing->Override(value);
      } catch (const Json::Exception& error) {
        Diagnostics::Error("Objects") << "ERROR: Object " << name << " (" << type << "): an override of " << typeName
                                      << " has a member of the wrong type (" << error.what()
                                      << "); it is applied only in part";
      }
    }
  }
  // The fallback is the current layer, not the sort key, so added components do not move the
  // object.
  layer = IdentityInt(*this, objectDescription, "ObjectLayer", layer);
  description["ObjectLayer"] = layer;
}

}  // namespace EngineManagers
