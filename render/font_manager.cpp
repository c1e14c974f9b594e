#include "render/font_manager.h"

namespace EngineManagers {

FontManager& FontManager::Instance() {
  static FontManager manager;
  return manager;
}

}  // namespace EngineManagers
