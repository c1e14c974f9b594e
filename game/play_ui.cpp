/*
 * Finds the play level's interfaces by name, wires their elements to the handlers here, and routes
 * each press, hover and double click by the level's state. BuildPlayUI fills the interfaces
 * record, which the rest of the play stage reads through Interfaces(); ForgetPlayUI and
 * ForgetPausePages clear its handles. Each element is wired through WireElement, whose four
 * callbacks lead to OnElementEnter, OnElementExit, OnElementDown and OnElementDoubleClick. These
 * handlers do nothing while a cutscene is queued. Otherwise paused presses go to play_pause.cpp,
 * and playing and won presses are handled here.
 */
#include <string>
#include <utility>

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

// Handles stay none until BuildPlayUI sets them. Readers go through InterfaceOf or NamedElement,
// which give null for a none or gone object.
PlayInterfaces interfaces;

// Adapters to the interface's callback signature: the context pointer and the input event are
// dropped, and only the element handle is passed on.
void CallEnter(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementEnter(element); }
void CallExit(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementExit(element); }
void CallDown(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementDown(element); }
void CallDoubleClick(void*, ComponentHandle element, ComponentManagers::InputEvent) { OnElementDoubleClick(element); }

// Element presses, hovers and double clicks wait while any cutscene is queued.
bool CutsceneQueued() { return CutsceneManager::Instance().IsAnyCutscenePlaying(); }

// Empty for a none or gone handle, and no name test below matches an empty name.
std::string ElementName(ComponentHandle handle) {
  const ComponentManagers::UI_Elem* element = play::ElementOf(handle);
  return element == nullptr ? std::string() : element->GetName();
}

// Wires the element of that name when the interface has it; a missing one is a content error.
ComponentHandle WireNamed(ObjectHandle interfaceObject, const std::string& name, bool required) {
  // Without an interface the element handle stays none, so a missing interface object is reported
  // like a missing element. The none handle is returned unwired. With required false, as for
  // BtnReturnToStageSelect, no error is written.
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
  // The found handle is returned either way. For a missing object InterfaceOf gives null, so the
  // pause code's visibility tests and blocking skip it.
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

// Tells HoverAbility whether hovers while paused belong to the settings panel.
bool IsSettingsPanelShown() {
  const ComponentManagers::UI_C* panel = play::InterfaceOf(interfaces.pauseOptionsUI);
  return panel != nullptr && panel->IsLayerVisible();
}

// The ability image of the pop-up owner's character; empty for any other owner.
std::string AbilityImage(const std::string& suffix) {
  // A pop-up owner in Sparky's slot gives "SelChar_Sparky_Ability_Hover" with suffix "_Hover" and
  // "SelChar_Sparky_Ability" with "". A gone owner, or one in no slot (SlotIndexOf gives
  // SLOT_COUNT), gives empty.
  const ObjectHandle owner = Hud().popupOwner;
  if (!play::IsLive(owner)) return {};
  const std::size_t slot = SlotIndexOf(owner);
  if (slot == SLOT_COUNT) return {};
  return std::string("SelChar_") + CHARACTER_LOOKS[slot].type + "_Ability" + suffix;
}

// Enter passes "_Hover" and exit passes "", so an empty suffix means the pointer left. While
// playing, SkillImage shows the hover or plain ability image, but is left alone while the skill
// command is armed. While paused with the options page up, the same enter and exit show and clear
// the panel's hint.
void HoverAbility(ComponentHandle element, const std::string& suffix) {
  if (CutsceneQueued()) return;
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const std::string name = ElementName(element);
  if (level->GetState() == LEVEL_PLAYING && name == "SkillImage" && Commands().mode != CommandMode::Skill) {
    const std::string image = AbilityImage(suffix);
    if (!image.empty()) play::SheetImage(play::ElementOf(element), image);
  }
  if (level->GetState() == LEVEL_PAUSED && IsSettingsPanelShown()) HoverPauseSettings(element, !suffix.empty());
}

// The slots' button names differ, so at most one slot matches. With a command armed, the press
// hands it to that slot's character. Otherwise the press selects that character, unless already
// selected, without a camera pan.
void PlayingElementDown(Level& level, const std::string& name) {
  for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    if (name != CHARACTER_LOOKS[slot].button) continue;
    const ObjectHandle character = PlayObjects().slots[slot].character;
    if (Commands().cursor) {
      // A pending command goes to the pressed button's character without the rules.
      StartInteraction(Commands().mode, level.selectedCharacter, character);
    } else if (!(level.selectedCharacter == character)) {
      UpdateCharacterBar(character, false);
    }
  }

  // Cancel passes stop as true; the two commands pass false.
  if (name == "SkillImage") {
    SetCommandMode(level.selectedCharacter, CommandMode::Skill, false);
  } else if (name == "InteractImage") {
    SetCommandMode(level.selectedCharacter, CommandMode::Interact, false);
  } else if (name == "CancelImage") {
    SetCommandMode(level.selectedCharacter, CommandMode::None, true);
  }

  // Needs a live pop-up owner. DescText and DescBack toggle together, both following DescText's
  // current visibility.
  if (name == "PopupImage") {
    if (!play::IsLive(Hud().popupOwner)) return;
    ComponentManagers::UI_Elem* text = play::NamedElement(interfaces.gameUI, "DescText");
    ComponentManagers::UI_Elem* back = play::NamedElement(interfaces.gameUI, "DescBack");
    const bool shown = text != nullptr && text->visible;
    play::ShowElement(text, !shown);
    play::ShowElement(back, !shown);
  } else if (name == "HintBtn") {
    ShowHintScreen();
  } else if (name == "RetryBtn") {
    ConfirmRetry();
  }
}

// Only BtnNext counts on the win screen. The same name on the how-to page reaches
// PausedElementDown instead, since the level's state picks the dispatch. No next level name, an
// unknown one or one that cannot be entered all lead to the main menu.
void WonElementDown(Level& level, const std::string& name) {
  if (name != "BtnNext") return;
  LevelSystemManager& levels = LevelSystemManager::Instance();
  const std::string next = level.GetNextLevelName();
  if (next.empty()) {
    levels.GoToStage(MAIN_MENU);
    return;
  }
  // Asked here rather than by GoToStage, whose line would tell that this level goes on: one line
  // says what happens instead.
  if (levels.GetLevel(next) == nullptr) {
    Diagnostics::EventError("Play") << "ERROR: Couldn't load next level: " << next;
  } else if (levels.EnterableLevel(next, "the main menu follows") != nullptr) {
    levels.GoToStage(next);
    return;
  }
  levels.GoToStage(MAIN_MENU);
}

}  // namespace

const PlayInterfaces& Interfaces() { return interfaces; }

void ForgetPlayUI() {
  interfaces.gameUI = interfaces.planningUI = interfaces.pauseUI = NONE_OBJECT;
  interfaces.characterButtons = {};
}

void ForgetPausePages() {
  interfaces.howToPages = NONE_OBJECT;
  interfaces.confirmationUI = NONE_OBJECT;
}

// Adds the same four callbacks to any element, whether on a play interface or the settings panel.
// The handle is returned unchanged so callers can store it; a none or gone handle is returned
// without wiring.
ComponentHandle WireElement(ComponentHandle handle) {
  ComponentManagers::UI_Elem* element = play::ElementOf(handle);
  if (element == nullptr) return handle;
  element->AddCallback(ComponentManagers::UI_EVENT_ENTER, {nullptr, CallEnter});
  element->AddCallback(ComponentManagers::UI_EVENT_EXIT, {nullptr, CallExit});
  element->AddCallback(ComponentManagers::UI_EVENT_PRESS, {nullptr, CallDown});
  element->AddCallback(ComponentManagers::UI_EVENT_DOUBLE_CLICK, {nullptr, CallDoubleClick});
  return handle;
}

// Order matters at the end: the options interface must be found before SetUpPauseSettings binds
// the panel to it. Missing required elements are reported and left unwired. The level's main UI is
// set to whatever "GameUI" lookup gave, none included.
void BuildPlayUI() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;

  // The sheet is named after its picture's file, "SS_" in front.
  ReadResult<SpriteSheet> sheet = LoadSpriteSheet("SS_GUI", "");
  // Problems reading the sheet are reported but do not stop the build. The image record is read
  // only when a renderer manager exists.
  Diagnostics::Report(sheet.problems);
  interfaces.guiSheet = std::move(sheet.value);
  if (auto* renderers = play::Objects().GetComponentManager<ComponentManagers::RendererManager>()) {
    interfaces.guiImage = renderers->GetImageInfo(true, interfaces.guiSheet.imagePath, "png");
  }

  interfaces.gameUI = level->FindObjectByName("GameUI");
  level->SetMainUI(interfaces.gameUI);
  ComponentManagers::UI_C* game = play::InterfaceOf(interfaces.gameUI);
  if (game != nullptr) {
    // Stored by slot in CHARACTER_LOOKS order; a missing button stays none.
    for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
      interfaces.characterButtons[slot] = WireNamed(interfaces.gameUI, CHARACTER_LOOKS[slot].button, true);
    }
    for (const char* name : {"SkillImage", "InteractImage", "CancelImage", "PopupImage"}) WireNamed(interfaces.gameUI, name, true);
    // The pop-up area starts closed: its children are hidden and the area itself is marked not
    // visible.
    if (ComponentManagers::UI_Elem* popup = play::NamedElement(interfaces.gameUI, "PopupArea")) {
      popup->ForEachChild(&ComponentManagers::UI_Elem::Hide, true);
      popup->visible = false;
    }
  }

  interfaces.planningUI = level->FindObjectByName("PlanningUI");
  // The planning view lets pointer events through to the world.
  if (ComponentManagers::UI_C* planning = play::InterfaceOf(interfaces.planningUI)) planning->_blockEvents = false;

  interfaces.pauseUI = level->FindObjectByName("PauseUI");
  for (const char* name : {"BtnResume", "BtnHowTo", "BtnSettings", "BtnRestart", "BtnReturnToTitle"}) {
    WireNamed(interfaces.pauseUI, name, true);
  }
  WireNamed(interfaces.pauseUI, "BtnReturnToStageSelect", false);
  // The pause menu is hidden through its renderer's "UI" layer rather than HideUI. It lets events
  // through until OpenPauseMenu makes it block.
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(interfaces.pauseUI)) renderer->HideLayer("UI");
  if (ComponentManagers::UI_C* pause = play::InterfaceOf(interfaces.pauseUI)) pause->_blockEvents = false;

  interfaces.pauseOptionsUI = FindSubInterface(*level, "PauseOptionsUI");
  WireNamed(interfaces.pauseOptionsUI, "BtnBack", true);
  interfaces.pauseHowToPlayUI = FindSubInterface(*level, "PauseHowToPlayUI");
  for (const char* name : {"BtnNext", "BtnPrev", "BtnBack"}) WireNamed(interfaces.pauseHowToPlayUI, name, true);
  interfaces.howToPages = FindSubInterface(*level, "HowToPages");
  interfaces.confirmationUI = FindSubInterface(*level, "ConfirmationUI");
  for (const char* name : {"BtnYes", "BtnNo"}) WireNamed(interfaces.confirmationUI, name, true);

  // HintScreen is wired so that a press on the card itself puts it away while paused.
  for (const char* name : {"HintBtn", "RetryBtn", "HintScreen"}) WireNamed(interfaces.gameUI, name, true);
  SetUpPauseSettings(interfaces.pauseOptionsUI);
}

void OnElementEnter(ComponentHandle element) { HoverAbility(element, "_Hover"); }

void OnElementExit(ComponentHandle element) { HoverAbility(element, ""); }

// The press is routed by the level's state, and any other state ignores it. The button sound
// follows every press that a queued cutscene or a missing level has not cut off, whether or not
// anything matched.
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

// Works only while playing. A character button, or the pop-up picture with a live owner, pans the
// camera to that object over CHARACTER_PAN_SECONDS (0.5 s). Any other element returns before the
// pan.
void OnElementDoubleClick(ComponentHandle element) {
  if (CutsceneQueued()) return;
  Level* level = play::PlayLevel();
  if (level == nullptr || level->GetState() != LEVEL_PLAYING) return;
  const auto& slots = PlayObjects().slots;
  const std::string name = ElementName(element);
  ObjectHandle target = NONE_OBJECT;
  if (name == "FireyBtn") {
    Diagnostics::Info("Play") << "FIREY";
    target = slots[SLOT_FIREY].character;
  } else if (name == "WindyBtn") {
    Diagnostics::Info("Play") << "WINDY";
    target = slots[SLOT_WINDY].character;
  } else if (name == "SparkyBtn") {
    Diagnostics::Info("Play") << "SPARKY";
    target = slots[SLOT_SPARKY].character;
  } else if (name == "PopupImage" && play::IsLive(Hud().popupOwner)) {
    target = Hud().popupOwner;
  } else {
    return;
  }
  if (ComponentManagers::Camera_C* camera = level->GetCamera()) camera->PanToObject(CHARACTER_PAN_SECONDS, target);
}

}  // namespace GameManagers
