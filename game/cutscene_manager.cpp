#include "game/cutscene_manager.h"

#include "core/resource_manager.h"

namespace GameManagers {

CutsceneManager& CutsceneManager::Instance() {
  static CutsceneManager manager;
  return manager;
}

int CutsceneManager::StartUp() {
  LoadAllCutscenes();
  return 0;
}

void CutsceneManager::Update() {
  if (!queue.empty()) queue.pop_front();
}

int CutsceneManager::ShutDown() {
  queue.clear();
  known.clear();
  return 0;
}

void CutsceneManager::LoadAllCutscenes() {
  known.clear();
  for (const ResourceFile& file : EngineManagers::ResourceManager::Instance().GetFilesByExtension("xml", "Cutscenes")) {
    known.insert(file.name);
  }
}

bool CutsceneManager::HasCutscene(const std::string& name) const { return known.count(name) != 0; }

bool CutsceneManager::PlayCutscene(const std::string& name, bool keepOthers, bool) {
  if (!HasCutscene(name)) return false;
  if (!keepOthers) queue.clear();
  queue.push_back(name);
  return true;
}

std::string CutsceneManager::GetPlayingCutsceneName() const { return queue.empty() ? std::string() : queue.front(); }

}  // namespace GameManagers
