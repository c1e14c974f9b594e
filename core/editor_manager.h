#pragma once

#include "core/core_manager.h"

namespace GameManagers {

// Placeholder for an in-game editor: never started; its start-up and shut-down answer 1, which
// callers ignore.
class EditorManager final : public EngineManagers::ICoreManager {
 public:
  static EditorManager& Instance() {
    static EditorManager manager;
    return manager;
  }

  int StartUp() override { return 1; }
  void Update() override {}
  int ShutDown() override { return 1; }

 private:
  EditorManager() = default;
};

}  // namespace GameManagers
