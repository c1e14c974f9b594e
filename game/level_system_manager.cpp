/*
 * Owns the level records and stages, and moves the game from one level to the next. StartUp reads
 * every level file into a Level record, seeds missing saved entries, checks the main menu,
 * connects the pointer handlers and hooks the level into the component, camera, cutscene, tilemap
 * and UI layers through function seams. A change of level runs in steps. GoToStage validates the
 * request and fades the current level out. The level's UpdateFadeOut then calls SwitchToLevel,
 * which sets the pending name and asks the game state machine for a restart. StartLevel finally
 * loads the pending level. Mouse moves are only stored by their handler, and Update hands them on
 * once per frame.
 */
#include "game/level_system_manager.h"
#include "game/stage.h"

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "core/event_manager.h"
#include "core/game_state.h"
#include "core/global_attrib_manager.h"
#include "core/random.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "behavior/cutscene_hooks.h"
#include "game/actor_hooks.h"
#include "game/cutscene_manager.h"
#include "game/play_stage.h"
#include "game/stages.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/camera_manager.h"
#include "world/current_tilemap.h"

namespace GameManagers {

namespace {

using EngineManagers::CHANNEL_LEFT_DOWN;
using EngineManagers::CHANNEL_LEFT_UP;
using EngineManagers::CHANNEL_MIDDLE_DOWN;
using EngineManagers::CHANNEL_MIDDLE_UP;
using EngineManagers::CHANNEL_MOUSE_MOVE;
using EngineManagers::CHANNEL_RIGHT_DOWN;
using EngineManagers::CHANNEL_RIGHT_UP;
using EngineManagers::ObjectHandle;

// After the input manager (priority 10), so the key states are already those of this message.
constexpr float POINTER_PRIORITY = 0.0f;
// The down and up channels are kept in arrays, so connecting and disconnecting always walk the
// same channels.
constexpr int DOWN_CHANNELS[] = {CHANNEL_LEFT_DOWN, CHANNEL_MIDDLE_DOWN, CHANNEL_RIGHT_DOWN};
constexpr int UP_CHANNELS[] = {CHANNEL_LEFT_UP, CHANNEL_MIDDLE_UP, CHANNEL_RIGHT_UP};

// A starting level of this name means the editor, which the game does not have.
const std::string EDITOR = "Editor";

// Kept in the debug log only, each piece followed by a blank as that log writes them.
void LogMissingLevel(const std::string& name) {
  Diagnostics::Debug("Level") << "Level  " << name << "  doesn't exist!";
}

// While a level is current, objects leave its lists as they go.
void DestroyThroughLevel(ObjectHandle handle) {
  if (Level* level = LevelSystemManager::Instance().GetCurrentLevel()) {
    level->DestroyObject(handle);
    return;
  }
  // With no current level, the handle is looked up and released directly; a handle with no object
  // does nothing.
  if (EngineManagers::GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetObject(handle)) {
    object->Release();
  }
}

bool CurrentLevelLimits(L_Math::Rect& limits) {
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  // False both when no level is current and when the current level reports no limits.
  return level != nullptr && level->GetLimits(limits);
}

}  // namespace

LevelSystemManager& LevelSystemManager::Instance() {
  // A function-local static, built on the first call and shared by every caller.
  static LevelSystemManager manager;
  return manager;
}

int LevelSystemManager::StartUp() {
  // Every name and flag is reset first, so a StartUp after ShutDown begins from the same state.
  levels.clear();
  stages.clear();
  currentLevelName.clear();
  previousLevelName.clear();
  pendingLevelName.clear();
  startFailure.clear();
  levelCounter = 1;
  pointerMoved = false;
  pointerSeen = false;
  ReadLevelFiles();
  // Every way back leads to the main menu: without it the game cannot start.
  const Level* menu = GetLevel(MAIN_MENU);
  // The main menu must exist and its file must have been read without a problem; either failure
  // returns 1 before any handler is connected or seam is installed.
  if (menu == nullptr || !menu->GetReadProblem().empty()) {
    startFailure = "Quorvane cannot start without its main menu: " +
                   (menu == nullptr ? "Levels holds no " + MAIN_MENU + ".level" : menu->GetReadProblem());
    Diagnostics::Failure("Level") << startFailure;
    return 1;
  }
  ConnectPointerHandlers();

  // The fixed menus and the first play level get their own stage kinds; every other name receives
  // a Stage_0_0 from EnsureStage when it is first requested.
  stages[MAIN_MENU] = std::make_unique<Stage_MainMenu>();
  stages[STAGE_SELECT] = std::make_unique<Stage_StageSelect>();
  stages[FINAL_CUTSCENE] = std::make_unique<Stage_FinalCutscene>();
  stages["Stage_0_0"] = std::make_unique<Stage_0_0>();

  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  std::string starting = MAIN_MENU;
  if (attributes.HasAttribute("STARTING_LEVEL")) {
    const std::string configured = attributes.GetAttribute<std::string>("STARTING_LEVEL", "Config");
    // A configured name equal to EDITOR is ignored, and the main menu stays the start.
    if (configured != EDITOR) starting = configured;
  }
  // A starting level that cannot be entered would leave the game without any level.
  if (EnterableLevel(starting, "the main menu is entered instead") == nullptr) starting = MAIN_MENU;
  // Current and pending are set together, so a later StartLevel with an empty name loads this same
  // level.
  currentLevelName = pendingLevelName = starting;
  EnsureStage(starting);

  loadingImages.clear();
  for (const ResourceFile& file : EngineManagers::ResourceManager::Instance().GetFolderFiles("Images")) {
    // The overlay shows them as external pictures, which are read as png.
    if (file.extension == "png" && file.name.find("Loading") != std::string::npos) loadingImages.push_back(file.name);
  }
  // The index is Rand15 modulo the image count; with no images it stays 0 and GetLoadingImage
  // returns empty.
  loadingImageIndex = loadingImages.empty() ? 0 : Rand15() % static_cast<int>(loadingImages.size());
  // Makes the first level's UpdateLoadingScreen skip the wait and the fade-in; that function
  // clears the flag.
  noFade = true;
  // Reached only on a successful start; the failure return above leaves every seam uninstalled.
  InstallSeams();
  return 0;
}

void LevelSystemManager::ReadLevelFiles() {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  for (const ResourceFile& file : EngineManagers::ResourceManager::Instance().GetFilesByExtension("level", "Levels")) {
    const std::string scoreKey = file.name + "_SCORE";
    const std::string timeKey = file.name + "_TIME";
    // Both entries are reset to 0 when either one is missing, so a level never keeps a score
    // without a time entry; complete saved pairs are left untouched.
    if (!attributes.HasAttribute(scoreKey) || !attributes.HasAttribute(timeKey)) {
      attributes.SetAttribute<int>(scoreKey, 0, "Levels");
      attributes.SetAttribute<int>(timeKey, 0, "Levels");
    }
    // A second file with the same name replaces the earlier record, while the counter still
    // advances.
    levels[file.name] = std::make_unique<Level>(file.name, file.fullPath, levelCounter++);
  }
}

void LevelSystemManager::Update() {
  Level* level = GetCurrentLevel();
  if (level == nullptr) return;
  if (pointerMoved || pointerSeen) {
    // Only OnMouseMove sets pointerMoved, and it is cleared here; pointerSeen stays true from the
    // first move on.
    pointerMoved = false;
    pointerSeen = true;
    level->OnPointerMove(lastPointerMove);
  }
  // The move may have led to another level's request; the current record is still the same.
  level->Update();
}

int LevelSystemManager::ShutDown() {
  stages.clear();
  // Stages go first, then each level is unloaded while all records still exist, and only then is
  // the map cleared.
  for (auto& [name, level] : levels) level->Unload();
  levels.clear();
  // Handlers and seams are removed, so no callback reaches the emptied maps after shutdown.
  DisconnectPointerHandlers();
  RemoveSeams();
  currentLevelName.clear();
  previousLevelName.clear();
  pendingLevelName.clear();
  return 0;
}

Level* LevelSystemManager::GetLevel(const std::string& name) const {
  auto found = levels.find(name);
  return found == levels.end() ? nullptr : found->second.get();
}

Level* LevelSystemManager::GetCurrentLevel() const {
  if (currentLevelName.empty()) return nullptr;
  return GetLevel(currentLevelName);
}

IStage* LevelSystemManager::GetStage(const std::string& name) const {
  auto found = stages.find(name);
  return found == stages.end() ? nullptr : found->second.get();
}

void LevelSystemManager::EnsureStage(const std::string& name) {
  // A name that already has a stage keeps it; only an unknown name gets a fresh Stage_0_0.
  if (stages.count(name) == 0) stages[name] = std::make_unique<Stage_0_0>();
}

Level* LevelSystemManager::EnterableLevel(const std::string& name, const std::string& instead) const {
  Level* level = GetLevel(name);
  if (level == nullptr) {
    LogMissingLevel(name);
    return nullptr;
  }
  // A level whose file was read without a problem is enterable.
  if (level->GetReadProblem().empty()) return level;
  // Its objects are not there to be built: entered, it would leave the player before a blank
  // window with no way on. Each request is told: the file's own line was printed when it was read.
  Diagnostics::EventError("Level") << "ERROR: Level " << name << " is not entered: " << level->GetReadProblem()
                                   << "; " << instead;
  return nullptr;
}

std::string LevelSystemManager::WhatGoesOn() const {
  // The tail of a refusal line, e.g. "Stage_0_0 goes on".
  return GetCurrentLevel() == nullptr ? "no level is entered" : currentLevelName + " goes on";
}

bool LevelSystemManager::GoToStage(const std::string& name) {
  Level* current = GetCurrentLevel();
  // With no current level there is nothing to fade out, so the request goes straight to the
  // restart path.
  if (current == nullptr) return SwitchToLevel(name);
  // Decided before anything changes: a level that cannot be entered leaves the running one as it is.
  Level* requested = EnterableLevel(name, WhatGoesOn());
  if (requested == nullptr) return false;
  // The record's file name becomes pending, not the name as it was requested.
  pendingLevelName = requested->GetFileName();
  EnsureStage(name);

  // From this state, Level::UpdateFadeOut runs every frame and calls SwitchToLevel when the fade
  // is done; that call makes the actual switch.
  current->SetState(LEVEL_FADING_OUT);
  // The request time is where the new level's minimum loading time starts; UpdateLoadingScreen
  // measures from it.
  requested->SetLoadStartTime(static_cast<float>(EngineManagers::TimeManager::Instance().GetTimeSinceStart()));
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  EngineManagers::GameObject* camera =
      system.IsValid(current->GetCameraObject()) ? system.GetObject(current->GetCameraObject()) : nullptr;
  ComponentManagers::UI_C* overlayUI = camera == nullptr ? nullptr : camera->GetComponent<ComponentManagers::UI_C>();
  if (overlayUI != nullptr) {
    if (auto* cameraComponent = camera->GetComponent<ComponentManagers::Camera_C>()) {
      cameraComponent->edgePanning = false;
    }
    // Both pointers stay hidden during the fade-out.
    current->DeactivateCursor();
    SetSystemCursorShown(false);
    const std::string& leaving = current->GetName();
    // A menu change is the main menu going to stage select (after start-up or after coming from
    // stage select), or stage select going back to the main menu; these hide the overlay instead
    // of showing a loading picture.
    const bool menuChange = (leaving == MAIN_MENU && (previousLevelName == STAGE_SELECT || previousLevelName.empty())) ||
                            (leaving == STAGE_SELECT && pendingLevelName == MAIN_MENU);
    if (auto* overlay = overlayUI->ElementFromHandle(overlayUI->GetElement("Overlay"))) {
      if (menuChange) {
        overlay->Hide(false);
      } else {
        overlay->Show(false);
        // A new loading image is drawn for every change that shows the overlay.
        const std::string image = GetLoadingImage(true);
        overlay->ChangeImage(!image.empty(), image, -1.0f, -1.0f, -1.0f, -1.0f);
        // Without a loading image the overlay fades as a plain quad of its colour.
        overlay->showImage = !image.empty();
      }
    }
  }
  // Cutscenes stop on every accepted request, including when the camera steps above were skipped.
  CutsceneManager::Instance().StopAllCutscenes();
  return true;
}

bool LevelSystemManager::SwitchToLevel(const std::string& name) {
  Level* level = EnterableLevel(name, WhatGoesOn());
  if (level == nullptr) return false;
  pendingLevelName = level->GetFileName();
  // The outgoing name becomes previous; the next level's UpdateLoadingScreen reads it to decide
  // whether to skip its loading screen.
  previousLevelName = currentLevelName;
  EnsureStage(name);
  GameStateMachine& states = GameStateMachine::Instance();
  // A restart is asked for only while the game state is running; otherwise the pending name is
  // just stored for the next StartLevel.
  if (states.current == GAME_STATE_GAME) states.next = GAME_STATE_RESTART;
  return true;
}

void LevelSystemManager::StartLevel(const std::string& name) {
  // An empty name takes the pending level, which is the restart path; a given name sets both
  // names, so pending and current agree.
  if (name.empty()) {
    currentLevelName = pendingLevelName;
  } else {
    currentLevelName = pendingLevelName = name;
  }
  Level* level = GetCurrentLevel();
  if (level == nullptr) {
    LogMissingLevel(currentLevelName);
    return;
  }
  level->Load();
  if (name.empty()) {
    // Only the pending path enters the level's stage; a StartLevel with a name loads the level
    // without calling its stage's Enter.
    if (IStage* stage = GetStage(currentLevelName)) stage->Enter();
  }
  // Every started level begins in LEVEL_LOADING, whose update decides whether the loading screen
  // is shown or skipped.
  level->SetState(LEVEL_LOADING);
}

std::string LevelSystemManager::GetLoadingImage(bool pickNew) {
  if (loadingImages.empty()) return {};
  if (pickNew) loadingImageIndex = Rand15() % static_cast<int>(loadingImages.size());
  // An index outside the list is set back to 0, e.g. index 3 with two images becomes 0.
  if (loadingImageIndex < 0 || loadingImageIndex >= static_cast<int>(loadingImages.size())) loadingImageIndex = 0;
  return loadingImages[static_cast<std::size_t>(loadingImageIndex)];
}

void LevelSystemManager::OnButtonDown(void* manager, WindowEvent event) {
  // The manager pointer is the this registered in ConnectPointerHandlers; a press with no current
  // level is dropped.
  if (Level* level = static_cast<LevelSystemManager*>(manager)->GetCurrentLevel()) level->OnPointerDown(event);
}

void LevelSystemManager::OnButtonUp(void* manager, WindowEvent event) {
  if (Level* level = static_cast<LevelSystemManager*>(manager)->GetCurrentLevel()) level->OnPointerUp(event);
}

void LevelSystemManager::OnMouseMove(void* manager, WindowEvent event) {
  auto& self = *static_cast<LevelSystemManager*>(manager);
  // A move is only recorded here; Update passes the last one to the level once per frame, however
  // many moves arrived.
  self.lastPointerMove = event;
  self.pointerMoved = true;
}

void LevelSystemManager::ConnectPointerHandlers() {
  auto& channels = EngineManagers::EventManager::Instance().channels;
  // Connected once, however often the manager starts.
  DisconnectPointerHandlers();
  for (int channel : DOWN_CHANNELS) channels[channel].Connect(POINTER_PRIORITY, this, OnButtonDown);
  channels[CHANNEL_MOUSE_MOVE].Connect(POINTER_PRIORITY, this, OnMouseMove);
  for (int channel : UP_CHANNELS) channels[channel].Connect(POINTER_PRIORITY, this, OnButtonUp);
}

void LevelSystemManager::DisconnectPointerHandlers() {
  auto& channels = EngineManagers::EventManager::Instance().channels;
  for (int channel : DOWN_CHANNELS) channels[channel].Disconnect(this, OnButtonDown);
  channels[CHANNEL_MOUSE_MOVE].Disconnect(this, OnMouseMove);
  for (int channel : UP_CHANNELS) channels[channel].Disconnect(this, OnButtonUp);
}

void LevelSystemManager::InstallSeams() {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  system.levelDestroyHook = DestroyThroughLevel;
  InstallActorHooks();
  // A cutscene's character selection is the play stage's.
  GetCutsceneHooks().updateCharacterBar = UpdateCharacterBar;
  // The source answers at call time, so it follows whichever level is current and gives
  // NONE_OBJECT between levels.
  ComponentManagers::SetCurrentTilemapSource([] {
    const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
    return level == nullptr ? EngineManagers::NONE_OBJECT : level->GetTilemapObject();
  });
  // The component managers are gone once the component system has shut down.
  if (auto* cameras = system.GetComponentManager<ComponentManagers::CameraManager>()) {
    cameras->levelLimitsHook = CurrentLevelLimits;
  }
  auto* interfaces = system.GetComponentManager<ComponentManagers::UIManager>();
  // Without a UI manager the UI hooks stay unset, while the seams above are already in place.
  if (interfaces == nullptr) return;
  ComponentManagers::UIHooks& hooks = interfaces->hooks;
  hooks.goToStage = [](const std::string& name) { LevelSystemManager::Instance().GoToStage(name); };
  hooks.currentLevelName = [] {
    const LevelSystemManager& self = LevelSystemManager::Instance();
    // Empty when no level record matches the name, even if currentLevelName is set.
    return self.GetCurrentLevel() == nullptr ? std::string() : self.currentLevelName;
  };
  hooks.nextLevelName = [] {
    const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
    return level == nullptr ? std::string() : level->GetNextLevelName();
  };
  hooks.levelState = [] {
    const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
    // -1 when no level is current, a value outside every LevelState.
    return level == nullptr ? -1 : static_cast<int>(level->GetState());
  };
  hooks.levelCamera = []() -> ComponentManagers::Camera_C* {
    const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
    ComponentManagers::Camera_C* camera = level == nullptr ? nullptr : level->GetCamera();
    // Falls back to the camera manager's active camera when there is no current level or the level
    // has no camera.
    return camera != nullptr ? camera : ComponentManagers::CameraManager::Get().GetActiveCamera();
  };
}

void LevelSystemManager::RemoveSeams() {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  // Each seam set in InstallSeams is reset here, so the lower layers stop calling into the level
  // system.
  system.levelDestroyHook = nullptr;
  RemoveActorHooks();
  GetCutsceneHooks().updateCharacterBar = nullptr;
  ComponentManagers::SetCurrentTilemapSource(nullptr);
  if (auto* cameras = system.GetComponentManager<ComponentManagers::CameraManager>()) cameras->levelLimitsHook = nullptr;
  if (auto* interfaces = system.GetComponentManager<ComponentManagers::UIManager>()) {
    ComponentManagers::UIHooks& hooks = interfaces->hooks;
    hooks.goToStage = nullptr;
    hooks.currentLevelName = nullptr;
    hooks.nextLevelName = nullptr;
    hooks.levelState = nullptr;
    hooks.levelCamera = nullptr;
  }
}

}  // namespace GameManagers
