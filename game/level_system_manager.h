#pragma once

#include "core/core_manager.h"

namespace GameManagers {

// Stand-in for the level system until levels and stages exist: no levels, nothing to run.
class LevelSystemManager final : public EngineManagers::ICoreManager {
 public:
  static LevelSystemManager& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  int ShutDown() override { return 0; }

 private:
  LevelSystemManager() = default;
};

}  // namespace GameManagers
