/*
 * Runs the settings panel. The panel's buttons are wired once, through the panel's `wire`
 * callback. Their images are drawn from the window, audio and "Config" attribute state, and each
 * press is handled by the pressed element's name. Volume buttons are told apart by the name of
 * their parent area, music or effects. Hover hints appear in a speech bubble. Each change redraws
 * the affected part and ends in `SaveSettings`, which copies the full-screen state into "Config"
 * before the conditional save.
 */
#include "game/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/system_manager.h"
#include "core/text_utils.h"
#include "game/attribute_saving.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"

namespace GameManagers {

namespace {

using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::ComponentHandle;

// Parent-area names that decide whether a volume or mute button acts on music or on effects.
const std::string BGM_AREA = "BGMVolumeArea";
const std::string SFX_AREA = "SFXVolumeArea";

ComponentManagers::AudioManager* Audio() {
  return EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
}

// A float of "Config"; `fallback` when it is missing or no number.
float ConfigFloat(const char* key, float fallback) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // The attribute is checked first, so a missing key gives the fallback without being read.
  return attributes.HasAttribute(key) ? EngineManagers::ReadNumberSetting<float>(key, fallback) : fallback;
}

// The named element of the panel; null with a printed line when the layout lacks it.
UI_Elem* PanelElement(UI_C& ui, const std::string& name) {
  UI_Elem* element = ui.ElementFromHandle(ui.GetElement(name));
  if (element == nullptr) Diagnostics::Error("Settings panel") << "Settings panel: no element " << name << "; left out";
  return element;
}

UI_Elem* ChildOf(UI_C& ui, UI_Elem& parent, const std::string& name) {
  UI_Elem* child = ui.ElementFromHandle(parent.FindChild(name));
  if (child == nullptr) {
    Diagnostics::Error("Settings panel") << "Settings panel: " << parent.GetName() << " has no element " << name
                                         << "; left out";
  }
  return child;
}

void SetImage(UI_Elem* element, const std::string& image) {
  if (element != nullptr) element->ChangeImage(false, image, -1.0f, -1.0f, -1.0f, -1.0f);
}

// A panel with no `wire` callback, or a missing element, is skipped.
void Wire(const SettingsPanel& panel, UI_Elem* element) {
  if (element != nullptr && panel.wire != nullptr) panel.wire(*element);
}

void ShowAutoSave(UI_Elem* button) { SetImage(button, IsConfigSwitchOn("AUTO_SAVE") ? "Btn_AutoSave_Active" : "Btn_AutoSave"); }

// Rounded half away from zero, at least three digits.
std::string BarNumber(float value) { return IntToString3(static_cast<int>(std::round(value))); }

// The channel comes from the pressed button's parent area. A press on a muted channel, or in an
// unknown area, changes nothing and saves nothing. Otherwise the volume is clamped to [VOLUME_MIN,
// VOLUME_MAX], the area is redrawn and the settings are saved.
void StepVolume(UI_Elem& pressed, float step) {
  auto* audio = Audio();
  UI_C* ui = pressed.owner;
  UI_Elem* area = ui == nullptr ? nullptr : ui->ElementFromHandle(pressed.GetParent());
  if (audio == nullptr || area == nullptr) return;
  if (area->GetName() == BGM_AREA && !audio->musicMuted) {
    audio->musicVolume = std::clamp(audio->musicVolume + step, EngineManagers::VOLUME_MIN, EngineManagers::VOLUME_MAX);
    audio->volumesChanged = true;
  } else if (area->GetName() == SFX_AREA && !audio->effectsMuted) {
    audio->effectVolume = std::clamp(audio->effectVolume + step, EngineManagers::VOLUME_MIN, EngineManagers::VOLUME_MAX);
  } else {
    return;
  }
  RefreshVolumeArea(*area);
  SaveSettings();
}

void StepPanSpeed(const SettingsPanel& panel, float step) {
  // The current speed is read with a fallback of 1.0. A step past PAN_SPEED_MIN or PAN_SPEED_MAX
  // lands on that limit.
  const float speed = std::clamp(ConfigFloat("PAN_SPEED", 1.0f) + step, EngineManagers::PAN_SPEED_MIN,
                                 EngineManagers::PAN_SPEED_MAX);
  EngineManagers::GlobalAttribManager::Instance().SetAttribute<float>("PAN_SPEED", speed, "Config");
  RefreshSensitivityBar(panel);
  SaveSettings();
}

void ToggleWindowMode(const SettingsPanel& panel) {
  EngineManagers::SystemManager::Instance().ToggleFullScreen();
  // Passes false, so redrawing after a toggle does not wire the buttons again.
  RefreshSettingsPanel(panel, false);
  SaveSettings();
}

}  // namespace

UI_C* SettingsPanelUI(const SettingsPanel& panel) {
  EngineManagers::GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(panel.object);
  UI_C* ui = object == nullptr ? nullptr : object->GetComponent<UI_C>();
  if (ui == nullptr)
    Diagnostics::Error("Settings panel") << "Settings panel: its interface object is missing; left out";
  return ui;
}

// Call once per panel. It wires the top-level buttons, and `RefreshSettingsPanel` with true also
// wires each area's volume buttons.
void SetUpSettingsPanel(const SettingsPanel& panel) {
  UI_C* ui = SettingsPanelUI(panel);
  if (ui == nullptr) return;
  for (const char* name : {"BtnFullScreenOn", "BtnFullScreenOff", "BtnDefault", "BtnAutoSave"}) {
    Wire(panel, PanelElement(*ui, name));
  }
  ShowAutoSave(PanelElement(*ui, "BtnAutoSave"));
  for (const char* name : {"BtnSenUp", "BtnSenDown", "BtnReset", "BtnBack"}) Wire(panel, PanelElement(*ui, name));
  RefreshSettingsPanel(panel, true);
}

void RefreshSettingsPanel(const SettingsPanel& panel, bool wire) {
  UI_C* ui = SettingsPanelUI(panel);
  if (ui == nullptr) return;
  const bool full = EngineManagers::SystemManager::Instance().fullScreen;
  // The button for the current window mode is pinned to its active image with autoImages off. A
  // missing element here is skipped without a log line.
  UI_Elem* active = ui->ElementFromHandle(ui->GetElement(full ? "BtnFullScreenOn" : "BtnFullScreenOff"));
  if (active != nullptr) {
    SetImage(active, full ? "Btn_Fullscreen_On_Active" : "Btn_Fullscreen_Off_Active");
    active->autoImages = false;
  }
  UI_Elem* other = PanelElement(*ui, full ? "BtnFullScreenOff" : "BtnFullScreenOn");
  if (other != nullptr) {
    SetImage(other, full ? "Btn_Fullscreen_Off" : "Btn_Fullscreen_On");
    // Its own hover images come back once it is no longer the active one.
    other->autoImages = true;
  }
  for (const std::string& name : {BGM_AREA, SFX_AREA}) {
    UI_Elem* area = ui->ElementFromHandle(ui->GetElement(name));
    if (area == nullptr) continue;
    // Only the set-up call wires the volume buttons; later refreshes pass false.
    if (wire) {
      for (const char* button : {"BtnVolDown", "BtnVolUp", "BtnMute"}) Wire(panel, ChildOf(*ui, *area, button));
    }
    RefreshVolumeArea(*area);
  }
  RefreshSensitivityBar(panel);
}

// For example, music at 0.7 and unmuted shows "Btn_Mute_Off" and "Volume_007". A muted channel
// shows "Volume_000" whatever its stored volume. Areas other than the two named areas are left
// unchanged.
void RefreshVolumeArea(UI_Elem& area) {
  auto* audio = Audio();
  UI_C* ui = area.owner;
  const std::string name = area.GetName();
  if (audio != nullptr && ui != nullptr && (name == BGM_AREA || name == SFX_AREA)) {
    const bool music = name == BGM_AREA;
    const bool muted = music ? audio->musicMuted : audio->effectsMuted;
    const float volume = music ? audio->musicVolume : audio->effectVolume;
    SetImage(ChildOf(*ui, area, "BtnMute"), muted ? "Btn_Mute_On" : "Btn_Mute_Off");
    SetImage(ChildOf(*ui, area, "BtnVolumeBar"), muted ? "Volume_000" : "Volume_" + BarNumber(volume * 10.0f));
  }
}

void RefreshSensitivityBar(const SettingsPanel& panel) {
  UI_C* ui = SettingsPanelUI(panel);
  if (ui == nullptr) return;
  // The read keeps it within its range.
  const float speed = ConfigFloat("PAN_SPEED", 1.0f);
  // For example, a speed of 1.0 gives (1.0 - 0.5) × 10 = 5, so "Sensitivity_005", and a speed of
  // 0.5 gives "000".
  SetImage(PanelElement(*ui, "BtnSenBar"), "Sensitivity_" + BarNumber((speed - 0.5f) * 10.0f));
}

// `unchanged` is set only for a volume or mute button outside the two named areas, so the caller
// keeps the bubble as it is. Unknown names return empty, and the caller hides the bubble. The mute
// hint depends on the channel's current mute state.
std::string SettingsHintText(const std::string& name, const std::string& parentName, bool& unchanged) {
  unchanged = false;
  if (name == "BtnAutoSave") return "Do you want to save \nyour progress?";
  if (name == "BtnReset") return "Deletes all your data! \nYou can't get it back!";
  if (name == "BtnDefault") return "Resets all settings!";
  if (name == "BtnSenDown") return "Reduces the speed \nof your camera.";
  if (name == "BtnSenUp") return "Increases the speed \nof your camera!";
  if (name == "BtnFullScreenOff") return "Displays the game \nin windowed mode!";
  if (name == "BtnFullScreenOn") return "Displays the game \nin full screen mode!";
  if (name != "BtnVolDown" && name != "BtnVolUp" && name != "BtnMute") return {};
  const bool music = parentName == BGM_AREA;
  if (!music && parentName != SFX_AREA) {
    unchanged = true;
    return {};
  }
  if (name == "BtnVolDown") return music ? "Makes the background \nmusic softer..." : "Makes the sound \neffects softer...";
  if (name == "BtnVolUp") return music ? "Makes the background \nmusic louder!" : "Makes the sound \neffects louder!";
  auto* audio = Audio();
  const bool muted = audio != nullptr && (music ? audio->musicMuted : audio->effectsMuted);
  if (music) return muted ? "Unmutes all \nbackground music!" : "Mutes all \nbackground music!";
  return muted ? "Unmutes all \nsound effects!" : "Mutes all \nsound effects!";
}

// Takes the hovered element's handle. It gives up quietly when the element, the interface, the
// bubble or its text is missing.
void ShowSettingsHint(const SettingsPanel& panel, ComponentHandle handle) {
  UI_Elem* element = ComponentManagers::UIManager::Get().Element(handle);
  if (element == nullptr) return;
  UI_C* ui = SettingsPanelUI(panel);
  if (ui == nullptr) return;
  UI_Elem* bubble = PanelElement(*ui, "SparkyBubble");
  UI_Elem* text = bubble == nullptr ? nullptr : ChildOf(*ui, *bubble, "Text");
  if (text == nullptr) return;
  const UI_Elem* parent = element->owner == nullptr ? nullptr : element->owner->ElementFromHandle(element->GetParent());
  bool unchanged = false;
  const std::string hint = SettingsHintText(element->GetName(), parent == nullptr ? "" : parent->GetName(), unchanged);
  if (unchanged) return;
  if (hint.empty()) {
    text->SetText("");
    bubble->Hide(true);
    return;
  }
  bubble->Show(true);
  text->SetText(hint);
}

void ClearSettingsHint(const SettingsPanel& panel) {
  UI_C* ui = SettingsPanelUI(panel);
  if (ui == nullptr) return;
  UI_Elem* bubble = PanelElement(*ui, "SparkyBubble");
  if (bubble == nullptr) return;
  if (UI_Elem* text = ChildOf(*ui, *bubble, "Text")) text->SetText("");
  // Hides the bubble's children and clears its `visible` flag, where `ShowSettingsHint` calls Hide
  // on the bubble itself.
  bubble->ForEachChild(&UI_Elem::Hide, true);
  bubble->visible = false;
}

void SaveSettings() {
  // The window's real mode is written before the save, so a toggle made outside the panel is
  // stored as well.
  EngineManagers::GlobalAttribManager::Instance().SetAttribute<bool>(
      "FULL_SCREEN", EngineManagers::SystemManager::Instance().fullScreen, "Config");
  SaveAttributesIfAutoSave();
}

void RestoreDefaultSettings(const SettingsPanel& panel) {
  EngineManagers::GlobalAttribManager::Instance().ResetSettings();
  auto& window = EngineManagers::SystemManager::Instance();
  // After the reset the window is toggled only if its mode differs from the restored setting.
  if (window.fullScreen != IsConfigSwitchOn("FULL_SCREEN")) window.ToggleFullScreen();
  if (auto* audio = Audio()) {
    const float music = ConfigFloat("BGM_VOLUME", 1.0f);
    const float effects = ConfigFloat("SFX_VOLUME", 1.0f);
    // Every channel ends at its default volume, a muted one with it parked and 0 live.
    if (IsConfigSwitchOn("BGM_MUTED") != audio->musicMuted) audio->ToggleBgmMute();
    if (IsConfigSwitchOn("SFX_MUTED") != audio->effectsMuted) audio->ToggleSfxMute();
    if (audio->musicMuted) {
      audio->parkedMusicVolume = music;
    } else {
      audio->musicVolume = music;
    }
    if (audio->effectsMuted) {
      audio->parkedEffectVolume = effects;
    } else {
      audio->effectVolume = effects;
    }
    audio->volumesChanged = true;
  }
  if (UI_C* ui = SettingsPanelUI(panel)) ShowAutoSave(PanelElement(*ui, "BtnAutoSave"));
  RefreshSettingsPanel(panel, false);
  SaveSettings();
}

// Level data is cleared, and the cleared state is written only through `SaveAttributesIfAutoSave`.
void ClearProgress() {
  EngineManagers::GlobalAttribManager::Instance().ClearLevels();
  SaveAttributesIfAutoSave();
}

// Returns false for a missing element or an unhandled name, and true for a handled button even
// when the press changes nothing. A press on the full-screen button while already in full screen
// is one such case.
bool PressSettingsElement(const SettingsPanel& panel, ComponentHandle handle) {
  UI_Elem* element = ComponentManagers::UIManager::Get().Element(handle);
  if (element == nullptr) return false;
  const std::string name = element->GetName();
  const bool full = EngineManagers::SystemManager::Instance().fullScreen;
  if (name == "BtnFullScreenOn") {
    if (!full) ToggleWindowMode(panel);
  } else if (name == "BtnFullScreenOff") {
    if (full) ToggleWindowMode(panel);
  } else if (name == "BtnVolDown") {
    StepVolume(*element, -VOLUME_STEP);
  } else if (name == "BtnVolUp") {
    StepVolume(*element, VOLUME_STEP);
  } else if (name == "BtnMute") {
    auto* audio = Audio();
    // A mute button outside the two named areas is reported as handled but changes nothing.
    UI_Elem* area = element->owner == nullptr ? nullptr : element->owner->ElementFromHandle(element->GetParent());
    if (audio == nullptr || area == nullptr) return true;
    if (area->GetName() == BGM_AREA) {
      audio->ToggleBgmMute();
    } else if (area->GetName() == SFX_AREA) {
      audio->ToggleSfxMute();
    } else {
      return true;
    }
    RefreshVolumeArea(*area);
    SaveSettings();
  } else if (name == "BtnAutoSave") {
    EngineManagers::GlobalAttribManager::Instance().SetAttribute<bool>("AUTO_SAVE", !IsConfigSwitchOn("AUTO_SAVE"), "Config");
    // Written either way, so turning it off is remembered too.
    SaveAttributes();
    ShowAutoSave(element);
  } else if (name == "BtnSenDown") {
    StepPanSpeed(panel, -PAN_SPEED_STEP);
  } else if (name == "BtnSenUp") {
    StepPanSpeed(panel, PAN_SPEED_STEP);
  } else {
    return false;
  }
  return true;
}

}  // namespace GameManagers
