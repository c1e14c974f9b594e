#include "game/attribute_saving.h"

#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"

namespace GameManagers {

bool IsConfigSwitchOn(const char* key) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  return attributes.HasAttribute(key) && attributes.GetAttribute<std::string>(key, "Config") == "true";
}

bool IsAutoSaveOn() { return IsConfigSwitchOn("AUTO_SAVE"); }

bool SaveAttributes() {
  if (EngineManagers::GlobalAttribManager::Instance().Save()) return true;
  Diagnostics::Error("Saved progress")
      << "ERROR: settings and progress could not be saved; the saved file keeps its old contents";
  return false;
}

bool SaveAttributesIfAutoSave() { return !IsAutoSaveOn() || SaveAttributes(); }

}  // namespace GameManagers
