#pragma once

#include "core/core_manager.h"

namespace EngineManagers {

// Stand-in for the font rasteriser until fonts exist: nothing to start or release.
class FontWrapper : public ICoreManager {
 public:
  static FontWrapper& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  int ShutDown() override { return 0; }
};

}  // namespace EngineManagers
