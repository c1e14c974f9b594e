#pragma once

#include <string>

#include "components/component_handle.h"
#include "components/object_handle.h"

namespace ComponentManagers {
class UI_C;
class UI_Elem;
}  // namespace ComponentManagers

// The settings panel: music and effect volumes and mutes, window mode, camera pan speed,
// auto-save, default settings and erasing the saved progress. It has no state of its own: the
// values live in "Config", the AudioManager and the SystemManager, and every refresh reads them
// again. The main menu (OptionsUI) and the play stage's pause menu (PauseOptionsUI) each use it
// on their own interface object, wired to their own element callbacks.
namespace GameManagers {

// One stage's use of the panel.
struct SettingsPanel {
  // The object with the panel's UI_C.
  EngineManagers::ObjectHandle object;
  // Attaches the stage's callbacks to a panel element.
  void (*wire)(ComponentManagers::UI_Elem& element) = nullptr;
};

// The panel's UI_C; null (with a printed line naming what) when the object or interface is gone.
ComponentManagers::UI_C* SettingsPanelUI(const SettingsPanel& panel);

// Once, when the owning stage is entered: wires the panel's buttons and shows the values.
void SetUpSettingsPanel(const SettingsPanel& panel);
// Window mode buttons, both volume areas (wiring their buttons when asked) and the pan bar.
void RefreshSettingsPanel(const SettingsPanel& panel, bool wire);
// The mute button and volume bar of "BGMVolumeArea" or "SFXVolumeArea"; another name changes
// nothing.
void RefreshVolumeArea(ComponentManagers::UI_Elem& area);
void RefreshSensitivityBar(const SettingsPanel& panel);
// The hint of the hovered element in "SparkyBubble"; an element without one hides the bubble.
void ShowSettingsHint(const SettingsPanel& panel, EngineManagers::ComponentHandle element);
void ClearSettingsHint(const SettingsPanel& panel);
// The hint text of an element (its parent's name tells the volume areas apart); empty for none.
// `unchanged` is set for an area button outside both areas, which leaves the bubble as it is.
std::string SettingsHintText(const std::string& name, const std::string& parentName, bool& unchanged);

// The window mode into "Config"; the file is written when auto-save is on, with the volumes and
// mutes playing (SaveAttributes).
void SaveSettings();
// The default file's settings, applied to the window and the sound; then the panel refreshed and
// the settings saved.
void RestoreDefaultSettings(const SettingsPanel& panel);
// Forgets every saved result; the file is written when auto-save is on.
void ClearProgress();

// The press action of the panel's own buttons (window mode, volumes, mutes, auto-save, pan
// speed); each change is saved at once, whichever stage shows the panel. False for any other
// element: BtnDefault, BtnReset and BtnBack belong to the stage.
bool PressSettingsElement(const SettingsPanel& panel, EngineManagers::ComponentHandle element);

// Steps of the panel's values; their bounds are those of the settings (core/number_setting.h).
inline constexpr float VOLUME_STEP = 0.1f;
inline constexpr float PAN_SPEED_STEP = 0.1f;

}  // namespace GameManagers
