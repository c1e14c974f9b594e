#include "game/cutscene_manager.h"

#include <algorithm>
#include <vector>

#include "behavior/cutscene_hooks.h"
#include "behavior/cutscene_reader.h"
#include "components/component_system_manager.h"
#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "game/cutscene_runner.h"
#include "game/level.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "presentation/ui_manager.h"

namespace GameManagers {

using EngineManagers::ObjectHandle;

namespace {

bool Contains(const std::deque<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void Remove(std::deque<std::string>& list, const std::string& name) {
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

// The object a step's target names in the current level: a keyword or an object name.
ObjectHandle ResolveInCurrentLevel(const std::string& text) {
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return EngineManagers::NONE_OBJECT;
  if (text == "_TARGET_") return FindTargetObject().object;
  if (text == "_MAINUI_") return level->GetMainUIObject();
  if (text == "_MAINCAM_") return level->GetCameraObject();
  if (text == "_CURRENTCHARACTER_") return level->selectedCharacter;
  if (text == "_CURSOR_") return level->GetCursorObject();
  return level->FindObjectByName(text);
}

ObjectHandle FindInCurrentLevel(const std::string& name) {
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr || name.empty()) return EngineManagers::NONE_OBJECT;
  return level->FindObjectByName(name);
}

// Until the play stage installs its character bar: only the level's selection changes.
void SelectInCurrentLevel(ObjectHandle character, bool) {
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return;
  const bool valid = EngineManagers::ComponentSystemManager::Instance().IsValid(character);
  level->selectedCharacter = valid ? character : EngineManagers::NONE_OBJECT;
}

ComponentManagers::UIManager* Interfaces() {
  return EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::UIManager>();
}

}  // namespace

CutsceneManager& CutsceneManager::Instance() {
  static CutsceneManager manager;
  return manager;
}

int CutsceneManager::StartUp() {
  LoadAllCutscenes();
  InstallHooks();
  PlayCutscene(LOGO_CUTSCENE, false, false);
  return 0;
}

int CutsceneManager::ShutDown() {
  RemoveHooks();
  if (AnyInRun()) return 0;
  cutscenes.clear();
  return 0;
}

void CutsceneManager::InstallHooks() {
  CutsceneHooks& hooks = GetCutsceneHooks();
  hooks.resolveTarget = ResolveInCurrentLevel;
  hooks.findObject = FindInCurrentLevel;
  hooks.levelCamera = [] {
    const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
    return level == nullptr ? EngineManagers::NONE_OBJECT : level->GetCameraObject();
  };
  hooks.goToStage = [](const std::string& stage) { LevelSystemManager::Instance().GoToStage(stage); };
  hooks.playCutscene = [this](const std::string& name, bool keepOthers, bool endlessList) {
    return PlayCutscene(name, keepOthers, endlessList);
  };
  hooks.stopCutscene = [this](const std::string& name) { return StopCutscene(name); };
  hooks.hasCutscene = [this](const std::string& name) { return HasCutscene(name); };
  // The play stage's own, once it is there, stays.
  if (!hooks.updateCharacterBar) hooks.updateCharacterBar = SelectInCurrentLevel;

  ComponentManagers::UIManager* interfaces = Interfaces();
  if (interfaces == nullptr) return;
  ComponentManagers::UIHooks& ui = interfaces->hooks;
  ui.isCutsceneQueued = [this] { return IsAnyCutscenePlaying(); };
  ui.playCutscene = [this](const std::string& name, bool keepOthers, bool endlessList) {
    return PlayCutscene(name, keepOthers, endlessList);
  };
  ui.playingCutsceneName = [this] { return GetPlayingCutsceneName(); };
  ui.finishPlayingCutscene = [this] {
    if (Cutscene* playing = GetPlayingCutscene()) FinishCutscene(*playing);
  };
  ui.advancePlayingCutscene = [this] {
    if (Cutscene* playing = GetPlayingCutscene()) playing->waitForAdvance = false;
  };
}

void CutsceneManager::RemoveHooks() {
  CutsceneHooks& hooks = GetCutsceneHooks();
  hooks.resolveTarget = nullptr;
  hooks.findObject = nullptr;
  hooks.levelCamera = nullptr;
  hooks.goToStage = nullptr;
  hooks.playCutscene = nullptr;
  hooks.stopCutscene = nullptr;
  hooks.hasCutscene = nullptr;
  // Only the stand-in goes; the play stage takes its own away.
  auto* installed = hooks.updateCharacterBar.target<void (*)(ObjectHandle, bool)>();
  if (installed != nullptr && *installed == SelectInCurrentLevel) hooks.updateCharacterBar = nullptr;
  ComponentManagers::UIManager* interfaces = Interfaces();
  if (interfaces == nullptr) return;
  ComponentManagers::UIHooks& ui = interfaces->hooks;
  ui.isCutsceneQueued = nullptr;
  ui.playCutscene = nullptr;
  ui.playingCutsceneName = nullptr;
  ui.finishPlayingCutscene = nullptr;
  ui.advancePlayingCutscene = nullptr;
}

bool CutsceneManager::AnyInRun() const {
  return std::any_of(cutscenes.begin(), cutscenes.end(), [](const auto& entry) { return entry.second->inRun; });
}

void CutsceneManager::Update() {
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr || level->GetState() == LEVEL_LOADED || level->GetState() == LEVEL_LOADING) return;

  if (!queue.empty()) {
    if (Cutscene* first = GetPlayingCutscene(); first != nullptr && first->running) TickCutscene(*first);
    // The tick may have changed the queue.
    if (!queue.empty()) {
      const Cutscene* first = GetPlayingCutscene();
      if (first == nullptr || !first->running) {
        queue.pop_front();
        if (Cutscene* next = GetPlayingCutscene()) RestartCutscene(*next);
      }
    }
  }

  // A copy: ticks start and stop endless cutscenes. One taken off the list meanwhile is left alone.
  const std::vector<std::string> names(endless.begin(), endless.end());
  for (const std::string& name : names) {
    Cutscene* cutscene = GetCutscene(name);
    if (cutscene == nullptr || !Contains(endless, name)) continue;
    if (cutscene->running) TickCutscene(*cutscene);
    if (!cutscene->running && Contains(endless, name)) RestartCutscene(*cutscene);
  }
}

void CutsceneManager::LoadAllCutscenes() {
  // Records are the contexts of running trees; a reload from inside one would pull them away.
  if (AnyInRun()) {
    Diagnostics::Error("Cutscene")
        << "ERROR: Cutscenes cannot be reloaded while one of them runs; the loaded ones are kept";
    return;
  }
  cutscenes.clear();
  for (const ResourceFile& file : EngineManagers::ResourceManager::Instance().GetFolderFiles("Cutscenes")) {
    if (file.extension != "xml") continue;
    ReadResult<std::unique_ptr<Cutscene>> read = LoadCutscene(file.name);
    Diagnostics::Report(read.problems);
    cutscenes[file.name] = std::move(read.value);
  }
}

bool CutsceneManager::HasCutscene(const std::string& name) const { return cutscenes.count(name) != 0; }

Cutscene* CutsceneManager::GetCutscene(const std::string& name) const {
  auto found = cutscenes.find(name);
  return found == cutscenes.end() ? nullptr : found->second.get();
}

bool CutsceneManager::PlayCutscene(const std::string& name, bool keepOthers, bool endlessList) {
  Cutscene* cutscene = GetCutscene(name);
  if (cutscene == nullptr) return false;
  std::deque<std::string>& list = endlessList ? endless : queue;
  if (!keepOthers) {
    // A copy: finishing runs steps, which may start or stop cutscenes.
    const std::vector<std::string> finished(list.begin(), list.end());
    for (const std::string& other : finished) {
      if (Cutscene* record = GetCutscene(other)) FinishCutscene(*record);
    }
    list.clear();
    list.push_back(name);
  } else {
    Remove(list, name);
    list.push_back(name);
    if (!endlessList && queue.size() > 1) return true;
  }
  RestartCutscene(*cutscene);
  return true;
}

bool CutsceneManager::StopCutscene(const std::string& name) {
  Cutscene* cutscene = GetCutscene(name);
  if (cutscene == nullptr || !cutscene->running) return false;
  FinishCutscene(*cutscene);
  Remove(queue, name);
  Remove(endless, name);
  return true;
}

void CutsceneManager::StopAllCutscenes() {
  for (std::deque<std::string>* list : {&queue, &endless}) {
    const std::vector<std::string> names(list->begin(), list->end());
    for (const std::string& name : names) {
      if (Cutscene* record = GetCutscene(name)) FinishCutscene(*record);
    }
    list->clear();
  }
}

void CutsceneManager::FinishCutscene(Cutscene& cutscene) { GameManagers::FinishCutscene(cutscene); }

Cutscene* CutsceneManager::GetPlayingCutscene() const { return queue.empty() ? nullptr : GetCutscene(queue.front()); }

std::string CutsceneManager::GetPlayingCutsceneName() const { return queue.empty() ? std::string() : queue.front(); }

}  // namespace GameManagers
