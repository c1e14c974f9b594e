#pragma once

#include "core/core_manager.h"

namespace EngineManagers {

// Stand-in for the font table until fonts exist: it holds none.
class FontManager : public ICoreManager {
 public:
  static FontManager& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  int ShutDown() override { return 0; }

  void ClearFonts() {}
};

}  // namespace EngineManagers
