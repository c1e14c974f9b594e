/*
 * Runs the main menu level: Enter finds its interface objects (menu, credits, how-to-play,
 * confirmation, options, how-to pages), wires their buttons to the three element callbacks and
 * hands the options object to the shared settings panel. The file-scope state (the found handles,
 * the pending question's kind, the how-to pages and the first-visit flag) is shared by the
 * callbacks and Update, and is reset at Enter and Exit. Panels open and close through named
 * cutscene transitions. Update plays the logo on the first visit, lets an open question take only
 * No from the keyboard, and switches between pointer and keyboard navigation.
 */
#include <string>

#include "behavior/cutscene.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "core/game_state.h"
#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "game/attribute_saving.h"
#include "game/cutscene_manager.h"
#include "game/how_to_pages.h"
#include "game/level.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "game/settings_panel.h"
#include "game/stages.h"
#include "platform/virtual_keys.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"

namespace GameManagers {

namespace {

using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::ComponentHandle;
using EngineManagers::ObjectHandle;

const std::string START_SCREEN = "StartScreenUI";
const char* const CONFIRMATION_CUTSCENE = "ConfirmationTransition";
// A mouse move counts once its squared step (-1..1 units) reaches this.
constexpr float KEYBOARD_MODE_MOUSE_MOVE = 0.0005f;

// The values index the background word table in OpenMenuConfirmation, so CONFIRM_CLEAR_SAVE being
// 4 picks "ClearSave" past the two empty entries.
enum MenuConfirmation : int { CONFIRM_QUIT = 0, CONFIRM_DEFAULT = 1, CONFIRM_CLEAR_SAVE = 4 };

// One main menu per process: its first visit is the first of the run.
bool firstVisit = true;

// The menu's interface objects of the current visit, found at Enter.
struct MainMenuObjects {
  ObjectHandle menu;
  ObjectHandle credits;
  ObjectHandle howToPlay;
  ObjectHandle confirmation;
  ObjectHandle options;
  ObjectHandle howToPages;
};
// Handles are valid only for the current visit: Enter and Exit both reset this to empty handles.
MainMenuObjects menuObjects;
// The question last opened; AnswerConfirmation reads it to decide what Yes and No do.
int confirmationKind = CONFIRM_QUIT;
HowToPages menuPages;

// Null both for a handle with no live object and for an object without a UI_C, so callers treat a
// missing panel and a panel lacking its interface alike.
UI_C* UIOf(ObjectHandle handle) {
  EngineManagers::GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(handle);
  return object == nullptr ? nullptr : object->GetComponent<UI_C>();
}

bool IsShown(ObjectHandle handle) {
  const UI_C* ui = UIOf(handle);
  return ui != nullptr && ui->IsLayerVisible();
}

void HideLayer(ObjectHandle handle) {
  if (UI_C* ui = UIOf(handle)) ui->HideUI();
}

void Transition(const char* name) { CutsceneManager::Instance().PlayCutscene(name, true, false); }

// Finds an interface object of the menu level; a missing one is printed and left out.
ObjectHandle FindMenuObject(const std::string& name) {
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  // Without a current level an empty handle comes back.
  ObjectHandle handle = level == nullptr ? ObjectHandle{} : level->FindObjectByName(name);
  if (UIOf(handle) == nullptr)
    Diagnostics::Error("Main menu") << "Main menu: no interface object " << name << "; left out";
  return handle;
}

void MainMenuOnElementEnter(void*, ComponentHandle element, ComponentManagers::InputEvent);
void MainMenuOnElementExit(void*, ComponentHandle element, ComponentManagers::InputEvent);
void MainMenuOnElementDown(void*, ComponentHandle element, ComponentManagers::InputEvent);

// Attaches the main menu's enter, exit and press callbacks to an element.
void WireMenuElement(UI_Elem& element) {
  element.AddCallback(ComponentManagers::UI_EVENT_ENTER, {nullptr, MainMenuOnElementEnter});
  element.AddCallback(ComponentManagers::UI_EVENT_EXIT, {nullptr, MainMenuOnElementExit});
  element.AddCallback(ComponentManagers::UI_EVENT_PRESS, {nullptr, MainMenuOnElementDown});
}

// A missing object returns quietly, since FindMenuObject already printed it; a missing element is
// printed and the other names are still wired.
void WireMenuElements(ObjectHandle object, std::initializer_list<const char*> names) {
  UI_C* ui = UIOf(object);
  if (ui == nullptr) return;
  for (const char* name : names) {
    if (UI_Elem* element = ui->ElementFromHandle(ui->GetElement(name))) {
      WireMenuElement(*element);
    } else {
      Diagnostics::Error("Main menu") << "Main menu: no element " << name << "; left out";
    }
  }
}

// Built on each call from the current options handle, with the menu's own wiring, so the settings
// elements' hovers and presses arrive at the MainMenuOnElement callbacks.
SettingsPanel OptionsPanel() { return SettingsPanel{menuObjects.options, WireMenuElement}; }

// A mouse button or one of the skip keys went down this frame.
bool SkipAsked() {
  auto& input = EngineManagers::InputManager::Instance();
  if (input.IsButtonPressed(0)) return true;
  for (const int key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
    if (input.Key(key).state == KEY_PRESSED) return true;
  }
  return false;
}

bool Pressed(int key) { return EngineManagers::InputManager::Instance().Key(key).state == KEY_PRESSED; }

void KeepMenuMusicPlaying() {
  auto* audio = EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  const std::string menu =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  if (!menu.empty() && !audio->IsMusicPlaying(menu)) audio->PlayMusic(menu);
}

void HideStartScreen() {
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return;
  HideLayer(level->FindObjectByName(START_SCREEN));
}

// All of the menu root's children are hidden and only "Background" and "Screen02" are shown again,
// with the root kept invisible while they are shown; then every side panel is hidden.
void ShowMainScreen() {
  if (UI_C* menu = UIOf(menuObjects.menu)) {
    if (UI_Elem* root = menu->ElementFromHandle(menu->GetRootElement())) {
      root->ForEachChild(&UI_Elem::Hide, true);
      root->visible = false;
      for (const char* name : {"Background", "Screen02"}) {
        if (UI_Elem* element = menu->ElementFromHandle(menu->GetElement(name))) element->Show(true);
      }
      root->visible = true;
    }
  }
  for (ObjectHandle panel : {menuObjects.credits, menuObjects.options, menuObjects.howToPlay, menuObjects.confirmation,
                             menuObjects.howToPages}) {
    HideLayer(panel);
  }
}

// The first shown panel, checked as how-to-play, credits, options, gets its transition back; with
// none shown the menu itself is shown. Escape while the credits are up plays
// MainMenuCreditsToMenuTransition.
void BackToMainMenu() {
  if (IsShown(menuObjects.howToPlay)) {
    Transition("MainMenuHelpToMenuTransition");
  } else if (IsShown(menuObjects.credits)) {
    Transition("MainMenuCreditsToMenuTransition");
  } else if (IsShown(menuObjects.options)) {
    Transition("MainMenuOptionsToMenuTransition");
  } else if (UI_C* menu = UIOf(menuObjects.menu)) {
    menu->ShowUI();
  }
}

// A panel the level lacks is left out: its transition would hide the menu for nothing.
void OpenPanel(ObjectHandle panel, const char* transition) {
  // An already shown panel is not opened again, so a second press doesn't replay its transition.
  if (UIOf(panel) != nullptr && !IsShown(panel)) Transition(transition);
}

void OpenOptions() { OpenPanel(menuObjects.options, "MainMenuOptionsTransition"); }

// With no confirmation object the question is never opened and confirmationKind keeps its old
// value.
void OpenMenuConfirmation(int kind) {
  if (UIOf(menuObjects.confirmation) == nullptr) return;
  // Clears the menu's _blockEvents flag before the question's transition starts.
  if (UI_C* menu = UIOf(menuObjects.menu)) menu->_blockEvents = false;
  Transition(CONFIRMATION_CUTSCENE);
  static const char* const words[] = {"Quit", "Default", "", "", "ClearSave"};
  if (UI_C* confirmation = UIOf(menuObjects.confirmation)) {
    if (UI_Elem* background = confirmation->ElementFromHandle(confirmation->GetElement("Background"))) {
      // The background is picked by kind: CONFIRM_DEFAULT (1) loads
      // "Confirmation_Background_Default".
      background->ChangeImage(false, std::string("Confirmation_Background_") + words[kind], -1.0f, -1.0f, -1.0f, -1.0f);
    }
    // No is the default answer (Enter and Space give it): it shows lit.
    if (UI_Elem* no = confirmation->ElementFromHandle(confirmation->GetElement("BtnNo"))) {
      no->ChangeImage(false, "Btn_No_Hover", -1.0f, -1.0f, -1.0f, -1.0f);
    }
  }
  confirmationKind = kind;
}

// The callbacks act only with no cutscene queued and the menu level playing.
bool MenuAcceptsInput() {
  if (CutsceneManager::Instance().IsAnyCutscenePlaying()) return false;
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  return level != nullptr && level->GetState() == LEVEL_PLAYING;
}

// Acts only while the options panel is shown: the auto-save button lights when auto-save is off,
// and each window mode button lights only when pressing it would change the mode; then the
// element's hint goes in the bubble.
void MainMenuOnElementEnter(void*, ComponentHandle handle, ComponentManagers::InputEvent) {
  if (!MenuAcceptsInput() || !IsShown(menuObjects.options)) return;
  UI_Elem* element = ComponentManagers::UIManager::Get().Element(handle);
  if (element == nullptr) return;
  const std::string name = element->GetName();
  const auto hover = [element](const char* image) { element->ChangeImage(false, image, -1.0f, -1.0f, -1.0f, -1.0f); };
  if (name == "BtnAutoSave" && !IsConfigSwitchOn("AUTO_SAVE")) hover("Btn_AutoSave_Hover");
  if (name == "BtnFullScreenOff" && IsConfigSwitchOn("FULL_SCREEN")) hover("Btn_Fullscreen_Off_Hover");
  if (name == "BtnFullScreenOn" && !IsConfigSwitchOn("FULL_SCREEN")) hover("Btn_Fullscreen_On_Hover");
  ShowSettingsHint(OptionsPanel(), handle);
}

void MainMenuOnElementExit(void*, ComponentHandle, ComponentManagers::InputEvent) {
  if (!MenuAcceptsInput() || !IsShown(menuObjects.options)) return;
  ClearSettingsHint(OptionsPanel());
}

// The out transition always plays. Quit: Yes asks the game state machine to quit, No returns to
// the menu. The default and clear-save questions come from the options panel, so No reopens it;
// Yes restores the defaults or, for CONFIRM_CLEAR_SAVE, erases the progress.
void AnswerConfirmation(bool yes) {
  Transition("ConfirmationOutTransition");
  if (confirmationKind == CONFIRM_QUIT) {
    if (yes) {
      GameStateMachine::Instance().next = GAME_STATE_QUIT;
    } else {
      BackToMainMenu();
    }
    return;
  }
  if (!yes) {
    OpenOptions();
  } else if (confirmationKind == CONFIRM_DEFAULT) {
    RestoreDefaultSettings(OptionsPanel());
  } else {
    ClearProgress();
  }
}

// While the question is shown only its Yes and No buttons act; every other press is dropped so the
// menu behind it stays as it is.
void MainMenuOnElementDown(void*, ComponentHandle handle, ComponentManagers::InputEvent) {
  if (!MenuAcceptsInput()) return;
  UI_Elem* element = ComponentManagers::UIManager::Get().Element(handle);
  if (element == nullptr) return;
  const std::string name = element->GetName();
  if (IsShown(menuObjects.confirmation)) {
    if (name == "BtnYes" || name == "BtnNo") AnswerConfirmation(name == "BtnYes");
    return;
  }
  if (name == "BtnHowTo") {
    OpenPanel(menuObjects.howToPlay, "MainMenuHelpTransition");
  } else if (name == "BtnOptions") {
    OpenOptions();
  } else if (name == "BtnCredits") {
    OpenPanel(menuObjects.credits, "MainMenuCreditsTransition");
  } else if (name == "BtnQuit") {
    if (UI_C* menu = UIOf(menuObjects.menu)) {
      if (UI_Elem* quit = menu->ElementFromHandle(menu->GetElement("BtnQuit"))) {
        // The quit button is set back to its plain image before the question covers the menu.
        quit->ChangeImage(false, "Btn_Quit", -1.0f, -1.0f, -1.0f, -1.0f);
      }
    }
    OpenMenuConfirmation(CONFIRM_QUIT);
  } else if (name == "BtnBack") {
    BackToMainMenu();
  } else if (name == "BtnPrev") {
    ShowPreviousHowToPage(menuPages, UIOf(menuObjects.howToPages));
  } else if (name == "BtnNext") {
    ShowNextHowToPage(menuPages, UIOf(menuObjects.howToPages));
  } else if (name == "BtnDefault") {
    OpenMenuConfirmation(CONFIRM_DEFAULT);
  } else if (name == "BtnReset") {
    OpenMenuConfirmation(CONFIRM_CLEAR_SAVE);
  } else {
    // The panel's own buttons; any other name (BtnStart runs its layout script) does nothing.
    PressSettingsElement(OptionsPanel(), handle);
  }
}

// The system cursor is hidden whenever it is visible, whichever way the cursor object goes: the
// cursor object stands in for it.
void ShowCursorObject(Level& level, bool shown) {
  if (UI_C* cursor = UIOf(level.GetCursorObject())) {
    if (shown) {
      cursor->ShowUI();
    } else {
      cursor->HideUI();
    }
  }
  if (EngineManagers::SystemManager::Instance().cursorVisible) SetSystemCursorShown(false);
}

// With a question up (menuAnswers false) the keys leave the menu behind it alone; the pointer
// still ends keyboard mode, so that the question's buttons can be clicked.
void UpdateKeyboardMode(Level& level, bool menuAnswers) {
  UI_C* menu = UIOf(menuObjects.menu);
  if (menu == nullptr) return;
  auto& input = EngineManagers::InputManager::Instance();
  if (menu->keyboardMode) {
    ShowCursorObject(level, false);
    if (menuAnswers && Pressed(VK_SPACE)) menu->KeyboardPressFocused();
    ComponentHandle focused;
    bool moved = false;
    if (menuAnswers && Pressed(VK_DOWN)) {
      focused = menu->KeyboardFocusNext();
      moved = true;
    } else if (menuAnswers && Pressed(VK_UP)) {
      focused = menu->KeyboardFocusPrevious();
      moved = true;
    }
    if (moved) {
      const UI_Elem* element = menu->ElementFromHandle(focused);
      Diagnostics::Info("Main menu") << (element == nullptr ? std::string() : element->GetName());
    }
    const float dx = input.mouseDeltaX;
    const float dy = input.mouseDeltaY;
    if (dx * dx + dy * dy >= KEYBOARD_MODE_MOUSE_MOVE) menu->keyboardMode = false;
    return;
  }
  // Outside keyboard mode the cursor object shows with the regular cursor.
  ShowCursorObject(level, true);
  level.SetCursor(CURSOR_REGULAR);
  // Up or Down only switches into keyboard mode here; the focus moves from the next press on.
  if (menuAnswers && (Pressed(VK_UP) || Pressed(VK_DOWN))) {
    menu->keyboardMode = true;
    Diagnostics::Info("Main menu") << "KEYBOARD MODE GO!";
  }
}

}  // namespace

// The flag is file-scope, so it outlives each visit's Enter and Exit.
bool Stage_MainMenu::IsFirstVisit() { return firstVisit; }

void Stage_MainMenu::SetFirstVisit(bool first) { firstVisit = first; }

int Stage_MainMenu::ConfirmationKind() { return confirmationKind; }

const HowToPages& Stage_MainMenu::Pages() { return menuPages; }

// The handles are reset before the searches so a missing object leaves an empty handle, not one
// from a previous visit. The options panel is wired and refreshed only when its object exists, and
// SaveSettings follows its setup.
void Stage_MainMenu::Enter() {
  Diagnostics::Info("Main menu") << "Stage 0 started!";
  Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr) return;
  menuObjects = {};
  menuObjects.menu = FindMenuObject("MenuUI");
  level->SetMainUI(menuObjects.menu);
  WireMenuElements(menuObjects.menu, {"BtnStart", "BtnHowTo", "BtnOptions", "BtnCredits", "BtnQuit"});
  // Arrow keys move over the menu's buttons.
  if (UI_C* menu = UIOf(menuObjects.menu)) ComponentManagers::UIManager::Get().keyboardUI = menu;
  menuObjects.credits = FindMenuObject("CreditsUI");
  WireMenuElements(menuObjects.credits, {"BtnBack"});
  menuObjects.howToPlay = FindMenuObject("HowToPlayUI");
  WireMenuElements(menuObjects.howToPlay, {"BtnNext", "BtnPrev", "BtnBack"});
  menuObjects.confirmation = FindMenuObject("ConfirmationUI");
  WireMenuElements(menuObjects.confirmation, {"BtnYes", "BtnNo"});
  menuObjects.options = FindMenuObject("OptionsUI");
  menuObjects.howToPages = FindMenuObject("HowToPages");

  // Runs even with no pages object, passing a null interface.
  LoadHowToPages(menuPages, UIOf(menuObjects.howToPages));
  level->ActivateCursor();
  ShowMainScreen();
  if (UIOf(menuObjects.options) != nullptr) {
    SetUpSettingsPanel(OptionsPanel());
    // The settings are written as the options show them when the menu opens: a number that was
    // read as its default is written back at once.
    SaveSettings();
  }
  // On the first visit the start screen stays, under the logo cutscene.
  if (!firstVisit) HideStartScreen();
}

// The logo is finished at once on every visit after the first; on the first it runs until a skip.
// The else branch runs every frame the logo is not playing, so the first-visit flag clears and the
// menu music is kept going from then on.
void Stage_MainMenu::Update() {
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  if (cutscenes.GetPlayingCutsceneName() == LOGO_CUTSCENE) {
    Cutscene* logo = cutscenes.GetPlayingCutscene();
    if (logo != nullptr && (!firstVisit || SkipAsked())) cutscenes.FinishCutscene(*logo);
  } else {
    // The logo hides the start screen itself; without one (no file, or a logo that failed on its
    // way) the screen would stay black.
    if (firstVisit) HideStartScreen();
    firstVisit = false;
    KeepMenuMusicPlaying();
  }
  // While a question is up (or on its way), only it answers. It takes No from Enter, Space and
  // Escape: quitting or erasing the progress needs Yes itself.
  const bool asking = IsShown(menuObjects.confirmation) || cutscenes.GetPlayingCutsceneName() == CONFIRMATION_CUTSCENE;
  if (asking) {
    if (IsShown(menuObjects.confirmation) && MenuAcceptsInput() &&
        (Pressed(VK_RETURN) || Pressed(VK_SPACE) || Pressed(VK_ESCAPE))) {
      // The early return also skips the page keys and keyboard mode for this frame.
      AnswerConfirmation(false);
      return;
    }
  } else if (Pressed(VK_ESCAPE)) {
    BackToMainMenu();
  }
  // Left and Right turn the how-to pages while that panel is shown.
  if (IsShown(menuObjects.howToPlay)) {
    if (Pressed(VK_LEFT)) {
      ShowPreviousHowToPage(menuPages, UIOf(menuObjects.howToPages));
    } else if (Pressed(VK_RIGHT)) {
      ShowNextHowToPage(menuPages, UIOf(menuObjects.howToPages));
    }
  }
  // Tab moves over the menu only while no question is up.
  ComponentManagers::UIManager::Get().keyboardUI = asking ? nullptr : UIOf(menuObjects.menu);
  // Keys move the menu only when no question is asked; the pointer still ends keyboard mode.
  if (Level* level = LevelSystemManager::Instance().GetCurrentLevel()) UpdateKeyboardMode(*level, !asking);
}

// The keyboard target is cleared so navigation no longer reaches the menu's interface once its
// level unloads.
void Stage_MainMenu::Exit() {
  Diagnostics::Info("Main menu") << "Stage main menu ended!";
  ComponentManagers::UIManager::Get().keyboardUI = nullptr;
  menuObjects = {};
}

}  // namespace GameManagers
