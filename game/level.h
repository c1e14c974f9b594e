#pragma once

#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/object_handle.h"
#include "core/date_time.h"
#include "core/enum_registry.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "core/window_event.h"
#include "game/level_objects.h"
#include "game/level_state.h"

namespace ComponentManagers {
class Camera_C;
class Tilemap_C;
class UI_C;
class UI_Elem;
}  // namespace ComponentManagers

namespace GameManagers {

class IStage;

// One level file of "Levels" and, while it is the current level, the objects it made. Its
// concerns: the objects (LevelObjects lists them; the level creates and destroys), the loading
// (the file's header and objects), the flow (the per-frame state machine, level_update.cpp), the
// pointer (level_pointer.cpp, level_cursor.cpp) and the results (level_scores.cpp). The record
// lives for the whole run; its objects live from Load to Unload.
class Level {
 public:
  // Reads and keeps the file's document and its header names. A file that cannot be read or
  // parsed leaves the document null, with a printed line.
  Level(const std::string& fileName, const std::string& fullPath, std::int32_t number);

  // Loading: builds the level's objects from the document, then its loading screen or menu change.
  void Load();
  // Destroys every object of the level, each once; state 0 afterwards.
  void Unload();
  // Flow: the per-frame state machine.
  void Update();

  // Objects. A full object table gives the none handle and lists nothing.
  EngineManagers::ObjectHandle CreateObject(const std::string& type, const std::string& name, const std::string& tag,
                                            const Json::Value& overrides, bool notOwned, bool initialise);
  EngineManagers::ObjectHandle CreateObjectOnLayer(const std::string& type, const std::string& name,
                                                   const std::string& tag, const Json::Value& overrides,
                                                   std::int32_t layer, bool notOwned, bool initialise);
  void AddObject(EngineManagers::ObjectHandle handle);
  void RemoveObject(EngineManagers::ObjectHandle handle);
  // Drops the object from the lists and releases it (after its own running call, if any).
  void DestroyObject(EngineManagers::ObjectHandle handle);

  // Lookups see only initialised objects; none when nothing matches.
  EngineManagers::ObjectHandle FindObjectByName(const std::string& name, const std::string& typeName = "") const;
  EngineManagers::ObjectHandle FindObjectOfType(const std::string& typeName, const std::string& name = "") const;
  std::vector<EngineManagers::ObjectHandle> GetObjectsOfType(const std::string& typeName) const;
  bool ContainsObject(EngineManagers::ObjectHandle handle) const;
  // The lists by layer and type, and their counts.
  const LevelObjects& Objects() const { return objects; }
  // Made by the level for itself; destroyed at unload after the others.
  const std::vector<EngineManagers::ObjectHandle>& OwnedObjects() const { return ownedObjects; }
  // The objects the level makes for itself at load; none before and after.
  EngineManagers::ObjectHandle GetTilemapObject() const { return tilemapObject; }
  EngineManagers::ObjectHandle GetMainUIObject() const { return mainUIObject; }
  EngineManagers::ObjectHandle GetCameraObject() const { return cameraObject; }
  EngineManagers::ObjectHandle GetCursorObject() const { return cursorObject; }
  EngineManagers::ObjectHandle GetLevelObject() const { return levelObject; }

  // Loading: the file and its header.
  const std::string& GetName() const { return levelName; }
  const std::string& GetGameName() const { return gameName; }
  const std::string& GetFileName() const { return fileName; }
  std::int32_t GetNumber() const { return number; }
  // The parsed level file; null when it could not be read or is no JSON object.
  const Json::Value& GetDocument() const { return document; }
  // What kept the file from being read, its path first; empty when its document was read. Such a
  // level is never entered (LevelSystemManager::EnterableLevel).
  const std::string& GetReadProblem() const { return readProblem; }
  const std::string& GetStartCutscene() const { return startCutscene; }
  void SetStartCutscene(const std::string& name) { startCutscene = name; }
  const std::string& GetNextLevelName() const { return nextLevelName; }
  float GetTimeLimitSeconds() const { return timeLimitSeconds; }
  void SetTimeLimit(float seconds) { timeLimitSeconds = seconds; }

  // Flow.
  LevelState GetState() const { return state; }
  bool IsLoaded() const { return loaded; }
  void SetState(LevelState newState) { state = newState; }
  // Seconds since start at the moment this level was asked for.
  void SetLoadStartTime(float seconds) { loadStartTime = seconds; }

  // Null when the object is gone or lacks the component.
  ComponentManagers::Tilemap_C* GetTilemap() const;
  ComponentManagers::Camera_C* GetCamera() const;
  // Destroys the main interface object it replaces.
  void SetMainUI(EngineManagers::ObjectHandle handle);
  IStage* GetStage() const;
  // The level box from the level object's transform, y upward; false without a level object.
  bool GetLimits(L_Math::Rect& limits) const;
  L_Math::Rect GetLimits() const;
  void SetLimits(const L_Math::Rect& limits);
  // The image (png, not from the atlas) of the level object's layer "Default".
  void SetBackground(const std::string& name);
  void SetBackgroundTint(float r, float g, float b, float a);

  // Results. The level is won: the level to go to next is kept and the result goes into the table
  // "Levels", keeping the best score and the shortest time of all wins (level_scores.cpp).
  void SaveResults(const std::string& nextLevel);
  // 0 total, 1 stage bonus, 2 time bonus, 3 survivor bonus; any other kind 0.
  std::int32_t GetScore(std::int32_t kind) const;
  // The saved best; 0 when the level has none (or a saved text that is no number).
  std::int32_t GetSavedScore() const;
  DateTime GetSavedTime() const;
  // Seconds played, counted only while playing; set by whoever replays a result.
  float GetPlayTime() const { return playTime; }
  void SetPlayTime(float seconds) { playTime = seconds; }
  // The header's base score and the totals of grades A and B.
  std::int32_t GetBaseScore() const { return baseScore; }
  std::int32_t GetRankAScore() const { return rankAScore; }
  std::int32_t GetRankBScore() const { return rankBScore; }

  // Cursor.
  void SetCursor(const EnumValue& kind);
  void SetCursorStatus(const EnumValue& status);
  void ActivateCursor();
  void DeactivateCursor();
  const EnumValue& GetCursorKind() const { return cursorKind; }
  const EnumValue& GetCursorStatus() const { return cursorStatus; }

  // Pointer events of the level's tiles and objects.
  void OnPointerMove(const WindowEvent& event);
  void OnPointerDown(const WindowEvent& event);
  void OnPointerUp(const WindowEvent& event);
  // The events of a held mouse button, every frame while playing, paused, won or lost.
  void SendHeldButtonEvents();
  EngineManagers::ObjectHandle FindUIObjectAt(L_Math::Vector2D viewPoint) const;
  EngineManagers::ObjectHandle FindTriggerOwnerAt(L_Math::Vector2D worldPoint, int& areaIndex) const;
  // The same, passing over the object's own areas.
  EngineManagers::ObjectHandle FindTriggerOwnerAt(L_Math::Vector2D worldPoint, int& areaIndex,
                                                  EngineManagers::ObjectHandle passedOver) const;
  // The object the pointer was over at its last move; none over nothing or over an interface.
  EngineManagers::ObjectHandle HoveredObject() const { return hoveredObject; }

  // The current character: written and read by the play stage.
  EngineManagers::ObjectHandle selectedCharacter;

 private:
  // The header of the file: names and ranks at construction, the rest at each load.
  void ReadHeaderNames();
  // The limits read when they enclose less than a cell (left at the window's); none otherwise.
  std::optional<L_Math::Rect> ApplyHeader(const Json::Value& header);
  // Limits that enclose less than a cell, printed and replaced by the map's extent (the window's
  // without a map).
  void ReplaceEmptyLimits(const L_Math::Rect& read);
  void CreateTilemapObject();
  void CreateCameraAndCursor();
  void CreateFileObjects();
  void InitialiseLayers();
  void ShowLoadingScreenOrMenu();
  // The state machine's parts.
  void UpdateLoadingScreen();
  void UpdateStartCutscene();
  void UpdateRunning();
  void UpdateFadeOut();
  void PlayStartCutscene();
  void SwitchToPending();
  void MoveCursorToPointer();
  // The camera object's interface (the overlay's), and its "Overlay" element; null when missing.
  ComponentManagers::UI_C* CameraUI() const;
  ComponentManagers::UI_Elem* Overlay() const;
  // Sends a pointer event; target may be none; areaIndex, when given, is the data.
  void SendPointerEvent(std::int32_t kind, EngineManagers::ObjectHandle target, std::int32_t code, float x, float y,
                        std::int32_t* areaIndex) const;
  // Pointer points through the level's camera (the active one without it).
  L_Math::Vector2D ScreenToWorld(float x, float y) const;
  L_Math::Vector2D ScreenToViewSpace(float x, float y) const;
  // The tile of the level's map under a world point; false (-1, -1) off the map.
  bool TileAt(L_Math::Vector2D worldPoint, std::int32_t& column, std::int32_t& row) const;
  void PointerPress(std::int32_t button, bool firstPress, float x, float y);

  // Objects.
  LevelObjects objects;
  std::vector<EngineManagers::ObjectHandle> ownedObjects;
  EngineManagers::ObjectHandle tilemapObject;
  EngineManagers::ObjectHandle mainUIObject;
  EngineManagers::ObjectHandle cameraObject;
  EngineManagers::ObjectHandle cursorObject;
  EngineManagers::ObjectHandle levelObject;

  // Loading.
  std::int32_t number = 0;
  Json::Value document;
  std::string readProblem;
  std::string levelName;
  std::string fileName;
  std::string gameName;
  std::string nextLevelName;
  std::string startCutscene;
  float timeLimitSeconds = 0.0f;

  // Flow. Seconds.
  LevelState state = LEVEL_IDLE;
  // From Load to Unload: the level's objects exist. The fade-out leaves the state at 0 before the
  // level is unloaded, so the state cannot tell.
  bool loaded = false;
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;
  float stateTimer = 0.0f;
  float loadStartTime = 0.0f;

  // Pointer: what the pointer was over at its last move, and the cursor's look.
  EngineManagers::ObjectHandle hoveredObject;
  std::int32_t hoveredTileX = -1;
  std::int32_t hoveredTileY = -1;
  EnumValue cursorStatus;
  EnumValue cursorKind;
  // The cursor object whose sheet and animations show cursorKind.
  EngineManagers::ObjectHandle cursorLookObject;

  // Results.
  float playTime = 0.0f;
  std::int32_t baseScore = 0;
  std::int32_t rankAScore = 0;
  std::int32_t rankBScore = 0;
};

// Shows or hides the desktop's pointer, keeping the system manager's flag in step.
void SetSystemCursorShown(bool shown);

// The item that wins the level when a character uses it, and the level it leads to. Items live
// above the level system's record; whoever brings them installs the finder. Without one, a
// level has no target.
struct TargetObject {
  EngineManagers::ObjectHandle object;
  std::string nextLevel;
};
using TargetObjectFinder = TargetObject (*)();
void SetTargetObjectFinder(TargetObjectFinder finder);
TargetObject FindTargetObject();

}  // namespace GameManagers
