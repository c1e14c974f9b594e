/*
 * Loads a level file's objects, unloads them, and keeps the level's object bookkeeping. Load makes
 * a level object first; its transform holds the level box as a centre and a size, and its renderer
 * draws the background. Load then applies the file's header, makes the tilemap, the camera and the
 * cursor, and makes one object per non-reserved root member. It then initialises the objects in
 * layer order and shows the loading screen or the menu transition. Every object the level makes is
 * listed in objects; those made with notOwned false are also kept in ownedObjects and are released
 * after the others at Unload. The target finder is a function pointer held in a function-local
 * static.
 */
#include "game/level.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/input_manager.h"
#include "core/system_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_file.h"
#include "game/level_limits.h"
#include "game/level_system_manager.h"
#include "game/stage.h"
#include "presentation/audio.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/tilemap.h"

namespace GameManagers {

namespace {

using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

// Root keys that describe the level itself rather than one of its objects.
const char* const RESERVED_KEYS[] = {"Level", "TilemapFileName", "TilemapObj", "CameraObj"};

ComponentSystemManager& System() { return ComponentSystemManager::Instance(); }

// The object of a handle that is still valid (initialised, same generation); null otherwise.
GameObject* ValidObject(ObjectHandle handle) {
  return System().IsValid(handle) ? System().GetObject(handle) : nullptr;
}

template <typename T>
T* ComponentOf(ObjectHandle handle) {
  GameObject* object = ValidObject(handle);
  // Null when the handle is stale or the object lacks the component.
  return object == nullptr ? nullptr : object->GetComponent<T>();
}

bool IsReservedKey(const std::string& key) {
  // An exact, case-sensitive match against the four reserved names.
  return std::any_of(std::begin(RESERVED_KEYS), std::end(RESERVED_KEYS), [&](const char* reserved) { return key == reserved; });
}

// The Config number of seconds, from 0 up (the read bounds it, with a line); 0 when missing.
float ConfigSeconds(const char* key) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // The key is checked first, so a missing key returns 0 before ReadNumberSetting is called.
  if (!attributes.HasAttribute(key)) return 0.0f;
  return EngineManagers::ReadNumberSetting<float>(key, 0.0f);
}

// The level box of the window size, centred on the origin, y upward.
L_Math::Rect WindowLimits() {
  const auto& system = EngineManagers::SystemManager::Instance();
  const float halfWidth = static_cast<float>(system.width) * 0.5f;
  const float halfHeight = static_cast<float>(system.height) * 0.5f;
  // The Rect order is left, top, right, bottom. An 800 by 600 window gives {-400, 300, 400, -300}.
  return {-halfWidth, halfHeight, halfWidth, -halfHeight};
}

void Release(ObjectHandle handle) {
  // A stale handle fails IsValid, so releasing a handle twice, or one whose slot now holds a newer
  // object, does nothing.
  if (GameObject* object = ValidObject(handle)) object->Release();
}

TargetObjectFinder& TheTargetFinder() {
  // Null until SetTargetObjectFinder installs a finder.
  static TargetObjectFinder finder = nullptr;
  return finder;
}

}  // namespace

Level::Level(const std::string& file, const std::string& fullPath, std::int32_t levelNumber)
    : number(levelNumber),
      levelName(file),
      fileName(file),
      cursorStatus(CURSOR_STATUS_INACTIVE),
      cursorKind(CURSOR_NONE) {
  // ReadLevelDocument fills readProblem through the pointer, and the read's problems are printed
  // before the document is kept.
  ReadResult<Json::Value> read = ReadLevelDocument(fullPath, &readProblem);
  Diagnostics::Report(read.problems);
  document = std::move(read.value);
  // For a null document this returns at once, so levelName stays the file name.
  ReadHeaderNames();
}

void Level::ReadHeaderNames() {
  if (document.isNull()) return;
  const std::string where = fileName + ".level \"Level\"";
  const Json::Value& header = LevelObjectMember(document, "Level", where);
  levelName = LevelText(header, "LevelName", fileName, where);
  gameName = LevelText(header, "GameName", "", where);
  rankAScore = LevelInt(header, "RankAScore", 0, where);
  rankBScore = LevelInt(header, "RankBScore", 0, where);
  if (levelName != fileName) {
    Diagnostics::Error("Level") << "Level file " << fileName << ".level names its level \"" << levelName
                                << "\": saved results start under the file name and are written under the level name";
  }
}

std::optional<L_Math::Rect> Level::ApplyHeader(const Json::Value& header) {
  const std::string where = fileName + ".level \"Level\"";
  const L_Math::Rect window = WindowLimits();
  const Json::Value& limits = LevelObjectMember(header, "Limits", where);
  const std::string limitsWhere = where + " \"Limits\"";
  // Each side defaults to the window's side and is bounded to plus or minus MAX_LEVEL_COORDINATE.
  const L_Math::Rect read{LevelFloat(limits, "Left", window.left, -MAX_LEVEL_COORDINATE, MAX_LEVEL_COORDINATE, limitsWhere),
                          LevelFloat(limits, "Top", window.top, -MAX_LEVEL_COORDINATE, MAX_LEVEL_COORDINATE, limitsWhere),
                          LevelFloat(limits, "Right", window.right, -MAX_LEVEL_COORDINATE, MAX_LEVEL_COORDINATE, limitsWhere),
                          LevelFloat(limits, "Bottom", window.bottom, -MAX_LEVEL_COORDINATE, MAX_LEVEL_COORDINATE, limitsWhere)};
  // A box with no width or height would need an endless zoom to fit the view in, and one only just
  // wider or higher than nothing a zoom beyond any number: a box takes a cell at the least.
  const bool enclosesArea = read.right - read.left >= TILE_WORLD_SIZE && read.top - read.bottom >= TILE_WORLD_SIZE;
  // A box less than a cell wide or high, including one running backwards (right below left), is
  // not applied. The level object then keeps the window box that Load set, and the read box is
  // returned for ReplaceEmptyLimits.
  if (enclosesArea) SetLimits(read);
  SetBackground(LevelText(header, "Background", "Background", where));
  const Json::Value& tint = LevelObjectMember(header, "BackgroundTint", where);
  const std::string tintWhere = where + " \"BackgroundTint\"";
  // RGB are read in -1 to 1 with default 0, and alpha in 0 to 1 with default 1.
  SetBackgroundTint(LevelFloat(tint, "R", 0.0f, -1.0f, 1.0f, tintWhere), LevelFloat(tint, "G", 0.0f, -1.0f, 1.0f, tintWhere),
                    LevelFloat(tint, "B", 0.0f, -1.0f, 1.0f, tintWhere), LevelFloat(tint, "A", 1.0f, 0.0f, 1.0f, tintWhere));
  SetStartCutscene(LevelText(header, "StartCutscene", "", where));
  baseScore = LevelInt(header, "BaseScore", 0, where);
  SetTimeLimit(LevelFloat(header, "BaseTimeLimit", 0.0f, 0.0f, MAX_TIME_LIMIT_SECONDS, where));
  // The names and ranks are read again at each load, as well as at construction.
  gameName = LevelText(header, "GameName", "", where);
  rankAScore = LevelInt(header, "RankAScore", 0, where);
  rankBScore = LevelInt(header, "RankBScore", 0, where);
  if (enclosesArea) return std::nullopt;
  return read;
}

void Level::ReplaceEmptyLimits(const L_Math::Rect& read) {
  L_Math::Rect used = WindowLimits();
  const char* whose = "the window's";
  const auto* map = ComponentOf<ComponentManagers::Tilemap_C>(tilemapObject);
  const auto* placement = ComponentOf<ComponentManagers::Transform_C>(tilemapObject);
  // The map's extent is used only when the tilemap object has a Tilemap_C and a Transform_C, and a
  // grid with at least one column and one row. Otherwise the window box is used.
  if (map != nullptr && placement != nullptr && map->grid != nullptr && map->grid->width > 0 && map->grid->height > 0) {
    const L_Math::Vector2D centre = placement->_position;
    // The absolute scale keeps left below right even for a mirrored map. CreateTilemapObject set
    // that scale to the grid size in cells times TILE_WORLD_SIZE, so the box covers the map
    // centred on its position.
    const L_Math::Vector2D half = {std::fabs(placement->_scale.x) * 0.5f, std::fabs(placement->_scale.y) * 0.5f};
    used = {centre.x - half.x, centre.y + half.y, centre.x + half.x, centre.y - half.y};
    whose = "its map's";
  }
  SetLimits(used);
  Diagnostics::Error("Level") << "ERROR: Level file " << fileName << ".level \"Level\" \"Limits\": left " << read.left
                              << ", top " << read.top << ", right " << read.right << ", bottom " << read.bottom
                              << " enclose less than a cell (narrower or lower than " << TILE_WORLD_SIZE
                              << " units, or running backwards); " << whose
                              << " extent is used: left " << used.left << ", top " << used.top
                              << ", right " << used.right << ", bottom " << used.bottom;
}

void Level::Load() {
  // Kept in the debug log only, each piece followed by a blank as that log writes them.
  if (state != LEVEL_IDLE || loaded) {
    Diagnostics::Debug("Level") << "Level:  " << levelName << "  is already active!";
    return;
  }
  if (document.isNull()) {
    Diagnostics::Debug("Level") << "Level:  " << levelName << "  has no level values!";
    return;
  }

  // Set before any object is made, so Unload releases whatever this load makes.
  loaded = true;
  // Made through the system directly rather than through CreateObject, so it is in neither list.
  // Unload releases it by its handle.
  levelObject = System().CreateObject(true, levelName, "Level", "Level");
  if (GameObject* object = ValidObject(levelObject)) {
    object->AddComponent<ComponentManagers::Transform_C>();
    object->AddComponent<ComponentManagers::Renderer_C>();
    object->AddComponent<ComponentManagers::Audio_C>();
    object->AddComponent<ComponentManagers::EventHandler_C>();
    // Until the header is applied, the level box is the window's.
    SetLimits(WindowLimits());
    if (auto* renderer = object->GetComponent<ComponentManagers::Renderer_C>()) {
      renderer->SetLayerZOrder(BACKGROUND_Z_ORDER, "Default");
      renderer->LoadLayerImage(true, "Background", "png", "Default");
    }
  }
  const Json::Value& header = LevelObjectMember(document, "Level", fileName + ".level");
  std::optional<L_Math::Rect> emptyLimits;
  // Without a "Level" header the box stays the window's and the background stays the "Background"
  // image loaded above.
  if (!header.isNull()) emptyLimits = ApplyHeader(header);

  // The order matters. The tilemap must exist before ReplaceEmptyLimits reads its extent. The file
  // objects are made uninitialised, so InitialiseLayers must come after all of them.
  CreateTilemapObject();
  if (emptyLimits) ReplaceEmptyLimits(*emptyLimits);
  CreateCameraAndCursor();
  CreateFileObjects();
  InitialiseLayers();

  EngineManagers::InputManager::Instance().ResetKeys();
  // Each fade time is 0 when the config does not set it.
  fadeInTime = ConfigSeconds("FADETOLEVEL_TIME");
  fadeOutTime = ConfigSeconds("FADEOUT_TIME");
  // Set before ShowLoadingScreenOrMenu, which may move the state on to the start cutscene.
  state = LEVEL_LOADED;
  ShowLoadingScreenOrMenu();
  ActivateCursor();
  // Where the pointer is, rather than at the centre until the level runs.
  MoveCursorToPointer();
  stateTimer = 0.0f;
  playTime = 0.0f;
}

void Level::CreateTilemapObject() {
  const std::string where = fileName + ".level";
  // The object's name defaults to the level name.
  const std::string objectName = LevelText(document, "TilemapFileName", levelName, where);
  Json::Value overrides = LevelObjectMember(document, "TilemapObj", where);
  if (overrides.isNull()) {
    // The map's file is the level's name; "TilemapFileName" only names the object.
    overrides["Components"]["Tilemap_C"]["_tilemapFile"] = levelName;
  }
  // Owned and initialised at once; the grid it loads is read just below.
  tilemapObject = CreateObjectOnLayer("Tilemap", objectName, "MainTilemap", overrides, TILEMAP_LAYER, false, true);
  GameObject* object = ValidObject(tilemapObject);
  if (object == nullptr) return;
  auto* map = object->GetComponent<ComponentManagers::Tilemap_C>();
  auto* transform = object->GetComponent<ComponentManagers::Transform_C>();
  if (map == nullptr || transform == nullptr || map->grid == nullptr) return;
  // For example, a 20 by 10 grid gets a scale 20 cells wide and 10 cells high.
  transform->_scale = {TILE_WORLD_SIZE * static_cast<float>(map->grid->width),
                       TILE_WORLD_SIZE * static_cast<float>(map->grid->height)};
}

void Level::CreateCameraAndCursor() {
  // Null when the file has no "CameraObj"; the camera is then made from its type's description
  // alone.
  const Json::Value& cameraOverrides = LevelObjectMember(document, "CameraObj", fileName + ".level");
  cameraObject = CreateObjectOnLayer("Camera", "MainCamera", "MainCamera", cameraOverrides, CAMERA_LAYER, false, true);
  cursorObject = CreateObjectOnLayer("Cursor", "Cursor", "Cursor", Json::Value(), CURSOR_LAYER, false, true);
  // The cursor takes no events, and its interface starts hidden.
  if (auto* events = ComponentOf<ComponentManagers::EventHandler_C>(cursorObject)) events->_receiveEvents = false;
  if (auto* ui = ComponentOf<ComponentManagers::UI_C>(cursorObject)) ui->HideUI();
}

void Level::CreateFileObjects() {
  std::vector<std::string> keys = document.getMemberNames();
  // Sorting makes the objects in key order.
  std::sort(keys.begin(), keys.end());
  const std::string where = fileName + ".level";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    if (IsReservedKey(key)) continue;
    const Json::Value& member = document[key];
    if (!member.isObject()) {
      Diagnostics::Error("Level") << "ERROR: Level file " << where << ": \"" << key
                                  << "\" is not a JSON object; no object is made of it";
      continue;
    }
    const std::string memberWhere = where + " \"" + key + "\"";
    // These objects are not owned, so Unload releases them in its first pass. They are made
    // uninitialised and left for InitialiseLayers.
    const ObjectHandle made = CreateObject(LevelText(member, "ObjectType", "", memberWhere),
                                           LevelText(member, "ObjectName", "", memberWhere),
                                           LevelText(member, "ObjectTag", "", memberWhere), member, true, false);
    // The first failure stops the loop, and the remaining members are skipped.
    if (made == NONE_OBJECT) {
      Diagnostics::Error("Level") << "ERROR: Level file " << where << ": the object table is full; \"" << key
                                  << "\" and the " << keys.size() - i - 1 << " members after it are not made";
      return;
    }
  }
}

void Level::InitialiseLayers() {
  // A copy: an Init may make objects (they are initialised where they are made) or destroy some.
  const std::vector<ObjectHandle> order = objects.InLayerOrder();
  for (const ObjectHandle handle : order) {
    GameObject* object = System().GetObject(handle);
    // The checks skip objects already initialised (for example those made during another object's
    // Init), objects pending release, and objects already gone.
    if (object != nullptr && !object->initialised && !object->IsReleasePending()) object->Initialise();
  }
}

void Level::ShowLoadingScreenOrMenu() {
  LevelSystemManager& manager = LevelSystemManager::Instance();
  const std::string& previous = manager.GetPreviousStageName();
  // A menu change is only a move between the main menu and the stage select, in either direction.
  const bool menuChange = (previous == MAIN_MENU && levelName == STAGE_SELECT) ||
                          (previous == STAGE_SELECT && levelName == MAIN_MENU);
  auto* cameraRenderer = ComponentOf<ComponentManagers::Renderer_C>(cameraObject);
  if (menuChange) {
    if (cameraRenderer != nullptr) cameraRenderer->HideLayer("UI");
    stateTimer = 0.0f;
    // With noFade the state stays loaded, and no main interface or cutscene is set.
    if (manager.noFade) return;
    SetMainUI(FindObjectByName(levelName == MAIN_MENU ? "MenuUI" : "StageSelectUI"));
    state = LEVEL_START_CUTSCENE;
    CutsceneManager& cutscenes = CutsceneManager::Instance();
    cutscenes.PlayCutscene(startCutscene, false, false);
    // The cutscene is updated once at once, so it starts on the frame of loading.
    cutscenes.Update();
    return;
  }
  // Any other level brings the camera's UI layer to the front and shows the overlay over the
  // level.
  if (cameraRenderer != nullptr) cameraRenderer->SetLayerZOrder(OVERLAY_Z_ORDER, "UI");
  if (ComponentManagers::UI_C* ui = CameraUI()) ui->ShowUI();
  if (ComponentManagers::UI_Elem* overlay = Overlay()) {
    const std::string image = manager.GetLoadingImage(false);
    overlay->ChangeImage(!image.empty(), image, -1.0f, -1.0f, -1.0f, -1.0f);
    // Without a loading image the overlay is a plain quad of its colour.
    overlay->showImage = !image.empty();
    // With noFade the overlay is opaque black; otherwise it is opaque white.
    if (manager.noFade) {
      overlay->SetColour(0.0f, 0.0f, 0.0f, 1.0f, false);
    } else {
      overlay->SetColour(1.0f, 1.0f, 1.0f, 1.0f, false);
    }
  }
}

void Level::Unload() {
  if (!loaded) return;
  auto isOwned = [this](ObjectHandle handle) {
    return std::find(ownedObjects.begin(), ownedObjects.end(), handle) != ownedObjects.end();
  };
  // Copies throughout: a Shutdown may destroy other objects, which leave the lists as they go.
  for (const ObjectHandle handle : objects.InLayerOrder()) {
    // Owned objects are skipped here and released later, each once.
    if (!isOwned(handle)) Release(handle);
  }
  objects.Clear();

  // The level's own objects, each once: a handle released here leaves the owned list, and only
  // valid handles are released, so a slot reused meanwhile keeps its new object.
  for (ObjectHandle* handle : {&tilemapObject, &mainUIObject, &cameraObject, &cursorObject, &levelObject}) {
    // The handle is erased from the owned list first, so the final loop cannot release it a second
    // time.
    std::erase(ownedObjects, *handle);
    Release(*handle);
  }
  // A moved-from vector is valid but unspecified, so clear() makes it certainly empty.
  const std::vector<ObjectHandle> owned = std::move(ownedObjects);
  ownedObjects.clear();
  // This releases the remaining owned objects: those made with notOwned false other than the five
  // above.
  for (const ObjectHandle handle : owned) Release(handle);

  loaded = false;
  // A fade-out may already have left the state idle; it is set here in any case.
  state = LEVEL_IDLE;
  CutsceneManager::Instance().StopAllCutscenes();
  EngineManagers::InputManager::Instance().ResetKeys();
}

ObjectHandle Level::CreateObject(const std::string& type, const std::string& name, const std::string& tag,
                                 const Json::Value& overrides, bool notOwned, bool initialise) {
  const ObjectHandle handle = System().CreateFromDescription(initialise, type, name, tag, overrides);
  // A failed creation returns none and lists nothing.
  if (System().GetObject(handle) == nullptr) return NONE_OBJECT;
  AddObject(handle);
  // notOwned false means the level owns the object.
  if (!notOwned) ownedObjects.push_back(handle);
  return handle;
}

ObjectHandle Level::CreateObjectOnLayer(const std::string& type, const std::string& name, const std::string& tag,
                                        const Json::Value& overrides, std::int32_t layer, bool notOwned,
                                        bool initialise) {
  // Made uninitialised so that its layer is right before anyone sees it.
  const ObjectHandle handle = System().CreateFromDescription(false, type, name, tag, overrides);
  GameObject* object = System().GetObject(handle);
  if (object == nullptr) return NONE_OBJECT;
  // The layer is set before AddObject and before Initialise.
  object->layer = layer;
  AddObject(handle);
  if (!notOwned) ownedObjects.push_back(handle);
  // When initialise is false, the object is left to the caller or to InitialiseLayers.
  if (initialise) object->Initialise();
  return handle;
}

void Level::AddObject(ObjectHandle handle) { objects.Add(handle); }

void Level::RemoveObject(ObjectHandle handle) { objects.Remove(handle); }

void Level::DestroyObject(ObjectHandle handle) {
  RemoveObject(handle);
  // The handle is also dropped from the owned list, so Unload will not release it again.
  std::erase(ownedObjects, handle);
  // Within one of the object's own calls the release waits until that call returns.
  if (GameObject* object = System().GetObject(handle)) object->Release();
}

ObjectHandle Level::FindObjectByName(const std::string& name, const std::string& typeName) const {
  return objects.FindByName(name, typeName);
}

ObjectHandle Level::FindObjectOfType(const std::string& typeName, const std::string& name) const {
  return objects.FindOfType(typeName, name);
}

std::vector<ObjectHandle> Level::GetObjectsOfType(const std::string& typeName) const { return objects.OfType(typeName); }

bool Level::ContainsObject(ObjectHandle handle) const { return objects.Contains(handle); }

ComponentManagers::Tilemap_C* Level::GetTilemap() const { return ComponentOf<ComponentManagers::Tilemap_C>(tilemapObject); }

ComponentManagers::Camera_C* Level::GetCamera() const { return ComponentOf<ComponentManagers::Camera_C>(cameraObject); }

void Level::SetMainUI(ObjectHandle handle) {
  // The old interface is destroyed only while its handle is valid and differs from the new one, so
  // setting the same handle twice keeps the object.
  if (GameObject* old = ValidObject(mainUIObject); old != nullptr && !(mainUIObject == handle)) {
    EngineManagers::DestroyObject(*old);
  }
  mainUIObject = handle;
}

IStage* Level::GetStage() const { return LevelSystemManager::Instance().GetStage(fileName); }

bool Level::GetLimits(L_Math::Rect& limits) const {
  const auto* transform = ComponentOf<ComponentManagers::Transform_C>(levelObject);
  if (transform == nullptr) return false;
  const float halfWidth = std::fabs(transform->_scale.x) * 0.5f;
  const float halfHeight = std::fabs(transform->_scale.y) * 0.5f;
  const L_Math::Vector2D centre = transform->_position;
  // A position of (0, 0) and a scale of (800, 600) give {-400, 300, 400, -300}.
  limits = {centre.x - halfWidth, centre.y + halfHeight, centre.x + halfWidth, centre.y - halfHeight};
  return true;
}

L_Math::Rect Level::GetLimits() const {
  L_Math::Rect limits;
  // Without a level object, the Rect is returned as default-constructed.
  GetLimits(limits);
  return limits;
}

void Level::SetLimits(const L_Math::Rect& limits) {
  auto* transform = ComponentOf<ComponentManagers::Transform_C>(levelObject);
  if (transform == nullptr) return;
  // The box is stored as its midpoint and absolute size. {-400, 300, 400, -300} gives a position
  // of (0, 0) and a scale of (800, 600).
  transform->_position = {(limits.left + limits.right) * 0.5f, (limits.top + limits.bottom) * 0.5f};
  transform->_scale = {std::fabs(limits.right - limits.left), std::fabs(limits.top - limits.bottom)};
}

void Level::SetBackground(const std::string& name) {
  if (auto* renderer = ComponentOf<ComponentManagers::Renderer_C>(levelObject)) {
    renderer->LoadLayerImage(false, name, "png", "Default");
  }
}

void Level::SetBackgroundTint(float r, float g, float b, float a) {
  if (auto* renderer = ComponentOf<ComponentManagers::Renderer_C>(levelObject)) renderer->SetLayerColour(r, g, b, a, "Default");
}

ComponentManagers::UI_C* Level::CameraUI() const { return ComponentOf<ComponentManagers::UI_C>(cameraObject); }

ComponentManagers::UI_Elem* Level::Overlay() const {
  ComponentManagers::UI_C* ui = CameraUI();
  // Null when the camera has no interface or no "Overlay" element.
  return ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetElement("Overlay"));
}

void SetTargetObjectFinder(TargetObjectFinder finder) { TheTargetFinder() = finder; }

TargetObject FindTargetObject() {
  const TargetObjectFinder finder = TheTargetFinder();
  // Without a finder the result is a default TargetObject, with an empty nextLevel.
  return finder == nullptr ? TargetObject{} : finder();
}

}  // namespace GameManagers
