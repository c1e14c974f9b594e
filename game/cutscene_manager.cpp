#include "game/cutscene_manager.h"

namespace GameManagers {

CutsceneManager& CutsceneManager::Instance() {
  static CutsceneManager manager;
  return manager;
}

}  // namespace GameManagers
