#include <string>

#include "core/resource_manager.h"
#include "core/diagnostics.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "game/settings_panel.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "render/sprite_sheet.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::ComponentHandle;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

namespace {

void CallEnter(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementEnter(element); }
void CallExit(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementExit(element); }
void CallDown(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementDown(element); }
void CallDoubleClick(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementDoubleClick(element); }

// Element presses, hovers and double clicks wait while any cutscene is queued.
bool CutsceneQueued() { return CutsceneManager::Instance().IsAnyCutscenePlaying(); }

std::string ElementName(ComponentHandle handle) {
  const ComponentManagers::UI_Elem* element = play::ElementOf(handle);
  return element == nullptr ? std::string() : element->GetName();
}

// Wires the element of that name when the interface has it; a missing one is a content error.
ComponentHandle WireNamed(ObjectHandle interfaceObject, const std::string& name, bool required) {
  ComponentManagers::UI_C* ui = play::InterfaceOf(interfaceObject);
  const ComponentHandle element = ui == nullptr ? ComponentHandle{} : ui->GetElement(name);
  if (element.IsNone()) {
    if (required) {
      const EngineManagers::GameObject* object = play::LiveObject(interfaceObject);
      Diagnostics::Error("Play") << "ERROR: Play interface "
                                 << (object == nullptr ? std::string("(missing)") : object->name) << " has no element "
                                 << name << "; it is not wired";
    }
    return element;
  }
  return WireElement(element);
}

// Finds a sub-interface, hides it (by its layer "UI") and lets pointer events through it.
ObjectHandle FindSubInterface(Level& level, const std::string& name) {
  const ObjectHandle found = level.FindObjectByName(name);
  if (ComponentManagers::UI_C* ui = play::InterfaceOf(found)) {
    ui->HideUI();
    ui->_blockEvents = false;
  } else {
    Diagnostics::Error("Play") << "ERROR: Play level " << level.GetName() << " has no interface object " << name
                               << "; its menu is left out";
  }
  return found;
}

void WireSettingsElement(ComponentManagers::UI_Elem& element) { WireElement(element.GetHandle()); }

bool IsSettingsPanelShown() {
  const ComponentManagers::UI_C* panel = play::InterfaceOf(PlayState().pauseOptionsUI);
  return panel != nullptr && panel->IsLayerVisible();
}

// The ability image of the pop-up owner's character; empty for any other owner.
std::string AbilityImage(const std::string& suffix) {
  const PlayStageState& state = PlayState();
  if (!play::IsLive(state.popupOwner)) return {};
  if (state.popupOwner == state.firey) return "SelChar_Firey_Ability" + suffix;
  if (state.popupOwner == state.sparky) return "SelChar_Sparky_Ability" + suffix;
  if (state.popupOwner == state.windy) return "SelChar_Windy_Ability" + suffix;
  return {};
}

void HoverAbility(ComponentHandle element, const std::string& suffix) {
  if (CutsceneQueued()) return;
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const std::string name = ElementName(element);
  if (level->GetState() == LEVEL_PLAYING && name == "SkillImage" && PlayState().commandMode != COMMAND_SKILL) {
    const std::string image = AbilityImage(suffix);
    if (!image.empty()) play::SheetImage(play::ElementOf(element), image);
  }
  if (level->GetState() == LEVEL_PAUSED && IsSettingsPanelShown()) {
    if (suffix.empty()) {
      ClearSettingsHint(PlayState().settingsPanel);
    } else {
      ShowSettingsHint(PlayState().settingsPanel, element);
    }
  }
}

void PlayingElementDown(Level& level, const std::string& name) {
  PlayStageState& state = PlayState();
  const std::pair<const char*, ObjectHandle> buttons[] = {
      {"FireyBtn", state.firey}, {"SparkyBtn", state.sparky}, {"WindyBtn", state.windy}};
  for (const auto& [button, character] : buttons) {
    if (name != button) continue;
    if (state.commandCursor) {
      // A pending command goes to the pressed button's character without the rules.
      StartInteraction(state.commandMode, level.selectedCharacter, character);
    } else if (!(level.selectedCharacter == character)) {
      UpdateCharacterBar(character, false);
    }
  }

  if (name == "SkillImage") {
    SetCommandMode(level.selectedCharacter, COMMAND_SKILL, false);
  } else if (name == "InteractImage") {
    SetCommandMode(level.selectedCharacter, COMMAND_INTERACT, false);
  } else if (name == "CancelImage") {
    SetCommandMode(level.selectedCharacter, COMMAND_NONE, true);
  }

  if (name == "PopupImage") {
    if (!play::IsLive(state.popupOwner)) return;
    ComponentManagers::UI_Elem* text = play::NamedElement(state.gameUI, "DescText");
    ComponentManagers::UI_Elem* back = play::NamedElement(state.gameUI, "DescBack");
    const bool shown = text != nullptr && text->visible;
    play::ShowElement(text, !shown);
    play::ShowElement(back, !shown);
  } else if (name == "HintBtn") {
    ShowHintScreen();
  } else if (name == "RetryBtn") {
    ConfirmRetry();
  }
}

void WonElementDown(Level& level, const std::string& name) {
  if (name != "BtnNext") return;
  LevelSystemManager& levels = LevelSystemManager::Instance();
  const std::string next = level.GetNextLevelName();
  if (next.empty()) {
    levels.GoToStage(MAIN_MENU);
    return;
  }
  if (!levels.GoToStage(next)) {
    Diagnostics::Error("Play") << "ERROR: Couldn't load next level: " << next;
    levels.GoToStage(MAIN_MENU);
  }
}

}  // namespace

ComponentHandle WireElement(ComponentHandle handle) {
  ComponentManagers::UI_Elem* element = play::ElementOf(handle);
  if (element == nullptr) return handle;
  element->AddCallback(ComponentManagers::UI_EVENT_ENTER, {nullptr, CallEnter});
  element->AddCallback(ComponentManagers::UI_EVENT_EXIT, {nullptr, CallExit});
  element->AddCallback(ComponentManagers::UI_EVENT_PRESS, {nullptr, CallDown});
  element->AddCallback(ComponentManagers::UI_EVENT_DOUBLE_CLICK, {nullptr, CallDoubleClick});
  return handle;
}

void BuildPlayUI() {
  PlayStageState& state = PlayState();
  Level* level = play::PlayLevel();
  if (level == nullptr) return;

  // The sheet is named after its picture's file, "SS_" in front.
  state.guiSheet = LoadSpriteSheet("SS_GUI", "");
  if (auto* renderers = play::Objects().GetComponentManager<ComponentManagers::RendererManager>()) {
    state.guiImage = renderers->GetImageInfo(true, state.guiSheet.imagePath, "png");
  }

  state.gameUI = level->FindObjectByName("GameUI");
  level->SetMainUI(state.gameUI);
  ComponentManagers::UI_C* game = play::InterfaceOf(state.gameUI);
  if (game != nullptr) {
    state.fireyButton = WireNamed(state.gameUI, "FireyBtn", true);
    state.sparkyButton = WireNamed(state.gameUI, "SparkyBtn", true);
    state.windyButton = WireNamed(state.gameUI, "WindyBtn", true);
    for (const char* name : {"SkillImage", "InteractImage", "CancelImage", "PopupImage"}) WireNamed(state.gameUI, name, true);
    if (ComponentManagers::UI_Elem* popup = play::NamedElement(state.gameUI, "PopupArea")) {
      popup->ForEachChild(&ComponentManagers::UI_Elem::Hide, true);
      popup->visible = false;
    }
  }

  state.planningUI = level->FindObjectByName("PlanningUI");
  if (ComponentManagers::UI_C* planning = play::InterfaceOf(state.planningUI)) planning->_blockEvents = false;

  state.pauseUI = level->FindObjectByName("PauseUI");
  for (const char* name : {"BtnResume", "BtnHowTo", "BtnSettings", "BtnRestart", "BtnReturnToTitle"}) {
    WireNamed(state.pauseUI, name, true);
  }
  WireNamed(state.pauseUI, "BtnReturnToStageSelect", false);
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(state.pauseUI)) renderer->HideLayer("UI");
  if (ComponentManagers::UI_C* pause = play::InterfaceOf(state.pauseUI)) pause->_blockEvents = false;

  state.pauseOptionsUI = FindSubInterface(*level, "PauseOptionsUI");
  WireNamed(state.pauseOptionsUI, "BtnBack", true);
  state.pauseHowToPlayUI = FindSubInterface(*level, "PauseHowToPlayUI");
  for (const char* name : {"BtnNext", "BtnPrev", "BtnBack"}) WireNamed(state.pauseHowToPlayUI, name, true);
  state.howToPages = FindSubInterface(*level, "HowToPages");
  state.confirmationUI = FindSubInterface(*level, "ConfirmationUI");
  for (const char* name : {"BtnYes", "BtnNo"}) WireNamed(state.confirmationUI, name, true);

  for (const char* name : {"HintBtn", "RetryBtn", "HintScreen"}) WireNamed(state.gameUI, name, true);
  state.settingsPanel = {state.pauseOptionsUI, WireSettingsElement, false};
  SetUpSettingsPanel(state.settingsPanel);
}

void OnElementEnter(ComponentHandle element) { HoverAbility(element, "_Hover"); }

void OnElementExit(ComponentHandle element) { HoverAbility(element, ""); }

void OnElementDown(ComponentHandle element) {
  if (CutsceneQueued()) return;
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const std::string name = ElementName(element);
  switch (level->GetState()) {
    case LEVEL_PAUSED:
      PausedElementDown(element);
      break;
    case LEVEL_PLAYING:
      PlayingElementDown(*level, name);
      break;
    case LEVEL_WON:
      WonElementDown(*level, name);
      break;
    default:
      break;
  }
  play::PlayLevelSound("ButtonHover");
}

void OnElementDoubleClick(ComponentHandle element) {
  if (CutsceneQueued()) return;
  Level* level = play::PlayLevel();
  if (level == nullptr || level->GetState() != LEVEL_PLAYING) return;
  const PlayStageState& state = PlayState();
  const std::string name = ElementName(element);
  ObjectHandle target = NONE_OBJECT;
  if (name == "FireyBtn") {
    Diagnostics::Info("Play") << "FIREY";
    target = state.firey;
  } else if (name == "WindyBtn") {
    Diagnostics::Info("Play") << "WINDY";
    target = state.windy;
  } else if (name == "SparkyBtn") {
    Diagnostics::Info("Play") << "SPARKY";
    target = state.sparky;
  } else if (name == "PopupImage" && play::IsLive(state.popupOwner)) {
    target = state.popupOwner;
  } else {
    return;
  }
  if (ComponentManagers::Camera_C* camera = level->GetCamera()) camera->PanToObject(CHARACTER_PAN_SECONDS, target);
}

}  // namespace GameManagers
