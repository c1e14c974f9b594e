#include "game/level_system_manager.h"

namespace GameManagers {

LevelSystemManager& LevelSystemManager::Instance() {
  static LevelSystemManager manager;
  return manager;
}

}  // namespace GameManagers
