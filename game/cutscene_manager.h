#pragma once

#include "core/core_manager.h"

namespace GameManagers {

// Stand-in for the cutscene runner until cutscenes exist: nothing loaded, nothing played.
class CutsceneManager final : public EngineManagers::ICoreManager {
 public:
  static CutsceneManager& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  int ShutDown() override { return 0; }

 private:
  CutsceneManager() = default;
};

}  // namespace GameManagers
