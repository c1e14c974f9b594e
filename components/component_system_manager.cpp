/*
 * Runs the object table and the registry of component managers. StartUp sizes the table and stores
 * the object and prefab descriptions. Objects are created in free slots under generational handles
 * and looked up by handle, name or type. Managers registered during static initialisation sit in a
 * map ordered by CompareComponentOrder, so every CallManagers pass visits them in that order.
 * ShutDown releases the objects before it deletes the managers whose pools hold their components.
 */
#include "components/component_system_manager.h"

#include <cstdlib>
#include <utility>

#include "components/limits.h"
#include "components/object_description.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "core/resource_manager.h"

namespace EngineManagers {

namespace {

// Negative keys run before the unlisted types and positive keys after them; 0 marks every other
// type, which CompareComponentOrder leaves to name order.
int OrderKey(const std::string& name) {
  if (name == "Physics_C") return -11;
  if (name == "Collision_C") return -10;
  if (name == "TileOccupant_C") return -9;
  if (name == "Behavior_C") return -8;
  if (name == "UI_C") return 101;
  if (name == "Animation_C") return 102;
  if (name == "Renderer_C") return 103;
  return 0;
}

// Installed by CreateObject as each object's event-signal combiner; it answers that object's
// initialised flag.
bool AnswerInitialised(void* object) { return static_cast<GameObject*>(object)->initialised; }

}  // namespace

bool CompareComponentOrder(const std::string& a, const std::string& b) {
  int keyA = OrderKey(a);
  int keyB = OrderKey(b);
  // When either key is nonzero the keys decide: Physics_C (-11) comes before Behavior_C (-8), and
  // an unlisted Foo_C (0) before UI_C (101). Two unlisted names (both 0) fall back to string
  // order, which keeps the ordering strict for the map.
  if (keyA != 0 || keyB != 0) return keyA < keyB;
  return a < b;
}

ComponentSystemManager& ComponentSystemManager::Instance() {
  // A function-local static is built on the first call, so registrations from static initialisers
  // in other modules find it constructed whatever the initialisation order.
  static ComponentSystemManager instance;
  return instance;
}

// After an earlier ShutDown the managers map is already empty, so no manager is deleted twice
// here.
ComponentSystemManager::~ComponentSystemManager() { ShutDown(); }

int ComponentSystemManager::StartUp() {
  // Assigning replaces every slot with a fresh GameObject, which drops the handles and generations
  // of any earlier run.
  objects = std::vector<GameObject>(OBJECT_SLOTS);
  descriptions.clear();
  const std::pair<const char*, const char*> kinds[] = {{"Objects", "object"}, {"Prefabs", "prefab"}};
  for (const auto& [folder, extension] : kinds) {
    for (const ResourceFile& file : ResourceManager::Instance().GetFolderFiles(folder)) {
      // Only files whose extension matches the folder's kind are read; the other files in the
      // folder are skipped.
      if (file.extension != extension) continue;
      std::string error;
      Json::Value description = ParseJsonFile(file.fullPath, MAX_OBJECT_FILE_BYTES, error);
      // On a parse error the entry is still stored below with its ObjectType set; the error is
      // only logged.
      if (error.empty()) {
        CleanStoredDescription(description, file.fullPath);
      } else {
        Diagnostics::Error("Objects") << "ERROR: Object file " << file.fullPath << ": " << error
                                      << "; the object gets no components";
      }
      // This is written after cleaning, so the file name wins over any ObjectType inside the file.
      // The prefab pass runs second, so a prefab of the same name overwrites the object's entry.
      description["ObjectType"] = file.name;
      descriptions[file.name] = std::move(description);
    }
  }
  return 0;
}

int ComponentSystemManager::ShutDown() {
  // Components live in their managers' pools: objects let go of them while the pools exist.
  for (GameObject& object : objects) object.Release();
  // The managers were handed over in RegisterManager, so each one is deleted here.
  for (auto& [name, manager] : managers) delete manager;
  managers.clear();
  // The type tables would otherwise point at deleted managers.
  typeIds.clear();
  managersByType.clear();
  classNames.clear();
  // Entries are reset to null rather than erased, so the type names stay in the map.
  for (auto& [type, description] : descriptions) description = Json::Value();
  return 0;
}

ObjectHandle ComponentSystemManager::CreateObject(bool initialise, const std::string& name, const std::string& type,
                                                  const std::string& tag) {
  // A linear scan takes the first slot not in use, so freed low slots are reused before later
  // ones.
  for (std::size_t slot = 0; slot < objects.size(); ++slot) {
    GameObject& object = objects[slot];
    if (object.inUse) continue;
    // 1..255, never 0: the none handle's generation.
    std::uint8_t generation = object.handle.generation == 255 ? 1 : object.handle.generation + 1;
    // A slot whose last occupant had generation 7 gets 8; generation 255 wraps to 1.
    object.handle = {static_cast<std::int32_t>(slot), generation};
    // Pre-increment: after idCounter is reset to 0, the first object gets id 1.
    object.id = ++idCounter;
    object.type = type;
    object.name = name;
    object.tag.clear();
    // A reused slot must not show its previous occupant's identity.
    object.layer = 0;
    object.description = Json::Value();
    object.overrides = Json::Value();
    object.inUse = true;
    // Set again on every reuse, so the combiner answers for this slot's object.
    object.eventSignal.combiner = {&object, AnswerInitialised};
    object.SetObjectTag(tag);
    ObjectHandle handle = object.handle;
    // With initialise false the object is in use but not initialised. GetObject returns it, while
    // IsValid and the Find functions ignore it until it is initialised.
    if (initialise) object.Initialise();
    return handle;
  }
  return NONE_OBJECT;
}

ObjectHandle ComponentSystemManager::CreateFromDescription(bool initialise, const std::string& type,
                                                           const std::string& name, const std::string& tag,
                                                           const Json::Value& overrides) {
  // A lookup, not an insertion: unknown type names must not grow the table.
  const Json::Value& stored = GetDescription(type);
  // The object is created uninitialised so that the description and the overrides load before
  // Initialise.
  ObjectHandle handle = CreateObject(false, name, type, tag);
  GameObject* object = GetObject(handle);
  // A full table yields the none handle, which GetObject turns into null.
  if (object == nullptr) return NONE_OBJECT;
  // Components copy what they keep, so the stored description never changes and objects share
  // nothing.
  object->LoadObjectDescription(stored);
  // Null overrides mean there are none; any other value that is not an object is reported and
  // skipped, so the description's values stand.
  if (!overrides.isNull()) {
    if (overrides.isObject()) {
      object->LoadObjectOverride(overrides);
    } else {
      Diagnostics::Error("Objects") << "ERROR: Overrides of object " << object->name << " (" << type
                                    << ") are not a JSON object; they are ignored";
    }
  }
  // Both are applied after loading, so a non-empty name or tag replaces the description's.
  if (!name.empty()) object->SetName(name);
  if (!tag.empty()) object->SetObjectTag(tag);
  if (initialise) object->Initialise();
  return handle;
}

void ComponentSystemManager::LoadObjectFromText(const std::string& text, ObjectHandle handle, bool overrideForm) {
  GameObject* object = GetObject(handle);
  if (object == nullptr) return;
  Json::Value parsed = ParseJson(text);
  // Null passes this check and is handed to the loader.
  if (!parsed.isObject() && !parsed.isNull()) {
    Diagnostics::Error("Objects")
        << "ERROR: Object " << object->name << " (" << object->type
        << "): the text given is not a JSON object (or nested too deep); nothing of it is loaded";
    return;
  }
  if (overrideForm) {
    object->LoadObjectOverride(parsed);
  } else {
    object->LoadObjectDescription(parsed);
  }
}

const Json::Value& ComponentSystemManager::GetDescription(const std::string& type) const {
  auto it = descriptions.find(type);
  // An unknown type answers the library's shared null value; find never inserts.
  return it == descriptions.end() ? Json::Value::nullSingleton() : it->second;
}

bool ComponentSystemManager::IsValid(ObjectHandle handle) const {
  // The range check comes first, so an out-of-range slot never indexes the vector.
  if (handle.slot < 0 || handle.slot >= static_cast<std::int32_t>(objects.size())) return false;
  const GameObject& object = objects[static_cast<std::size_t>(handle.slot)];
  // A reused slot has a new generation, so a handle kept from its earlier occupant fails here.
  return object.initialised && object.handle.generation == handle.generation;
}

GameObject* ComponentSystemManager::GetObject(ObjectHandle handle) {
  if (handle.slot < 0 || handle.slot >= static_cast<std::int32_t>(objects.size())) return nullptr;
  GameObject& object = objects[static_cast<std::size_t>(handle.slot)];
  // Unlike IsValid, this accepts an object that is in use but not yet initialised.
  if (!object.inUse || object.handle.generation != handle.generation) return nullptr;
  return &object;
}

ObjectHandle ComponentSystemManager::FindObject(const std::string& name) const {
  for (const GameObject& object : objects) {
    // Uninitialised slots are skipped, so an object made with initialise false cannot be found by
    // name until it is initialised.
    if (object.initialised && object.name == name) return object.handle;
  }
  return NONE_OBJECT;
}

ObjectHandle ComponentSystemManager::FindObjectByType(const std::string& type) const {
  for (const GameObject& object : objects) {
    if (object.initialised && object.type == type) return object.handle;
  }
  return NONE_OBJECT;
}

std::vector<ObjectHandle> ComponentSystemManager::FindObjectsOfType(const std::string& type) const {
  std::vector<ObjectHandle> found;
  for (const GameObject& object : objects) {
    if (object.initialised && object.type == type) found.push_back(object.handle);
  }
  return found;
}

ComponentManager_Interface* ComponentSystemManager::GetManager(const std::string& typeName) const {
  auto it = managers.find(typeName);
  return it == managers.end() ? nullptr : it->second;
}

ComponentManager_Interface* ComponentSystemManager::FindManagerById(std::int32_t typeId) const {
  for (const auto& [name, manager] : managers) {
    // This is a linear search of the managers map; ids are unique because each manager takes its
    // own from the constructor counter.
    if (manager->id == typeId) return manager;
  }
  return nullptr;
}

ComponentManager_Interface* ComponentSystemManager::FindManagerByTypeHash(std::uint32_t typeHash) const {
  auto it = managersByType.find(typeHash);
  return it == managersByType.end() ? nullptr : it->second;
}

std::int32_t ComponentSystemManager::RegisterManager(std::uint32_t typeHash, const char* className,
                                                     ComponentManager_Interface* manager) {
  auto known = classNames.find(typeHash);
  // Registering the same class again under its hash overwrites its entries; only a different class
  // name under the same hash stops the program.
  if (known != classNames.end() && known->second != className) {
    Diagnostics::Failure("Objects") << "Component types " << known->second << " and " << className
                                    << " have the same type hash " << typeHash << "; rename one of them";
    std::abort();
  }
  classNames[typeHash] = className;
  // The map is keyed by type name in pass order, so entering a manager here also fixes its place
  // in every pass.
  managers[manager->name] = manager;
  typeIds[typeHash] = manager->id;
  managersByType[typeHash] = manager;
  return manager->id;
}

void ComponentSystemManager::CallManagersLoad() {
  // Each pass follows ComponentOrder: Physics_C runs before any unlisted type, and Renderer_C runs
  // last.
  for (auto& [name, manager] : managers) manager->Load();
}

void ComponentSystemManager::CallManagersInit() {
  for (auto& [name, manager] : managers) manager->Init();
}

void ComponentSystemManager::CallManagersUpdate() {
  for (auto& [name, manager] : managers) manager->Update();
}

void ComponentSystemManager::CallManagersFree() {
  for (auto& [name, manager] : managers) manager->Free();
}

void ComponentSystemManager::CallManagersUnload() {
  for (auto& [name, manager] : managers) manager->Unload();
}

void ComponentSystemManager::DestroyInitialisedObjects() {
  for (GameObject& object : objects) {
    // The test is initialised, so objects that are in use but were never initialised are left
    // alone.
    if (object.initialised) DestroyObject(object);
  }
}

}  // namespace EngineManagers
