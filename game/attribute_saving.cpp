#include "game/attribute_saving.h"

#include "components/component_system_manager.h"
#include "core/global_attrib_manager.h"
#include "presentation/audio_manager.h"

namespace GameManagers {

bool IsConfigSwitchOn(const char* key) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  return attributes.HasAttribute(key) && attributes.GetAttribute<std::string>(key, "Config") == "true";
}

bool IsAutoSaveOn() { return IsConfigSwitchOn("AUTO_SAVE"); }

bool SaveAttributes() {
  // The managers are gone once the component system has shut down.
  auto& components = EngineManagers::ComponentSystemManager::Instance();
  if (const auto* audio = components.GetComponentManager<ComponentManagers::AudioManager>()) {
    audio->StoreVolumesInConfig();
  }
  // A save that fails says why in its own line, each time.
  return EngineManagers::GlobalAttribManager::Instance().Save();
}

bool SaveAttributesIfAutoSave() { return !IsAutoSaveOn() || SaveAttributes(); }

}  // namespace GameManagers
