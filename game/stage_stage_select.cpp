/*
 * Runs the stage select screen: three mission pages, each an interface object whose "Levels"
 * element holds one button per level, plus a main interface with Next and Prev buttons. Enter
 * works out how many pages are open, picks the page to show, and builds each page's buttons once,
 * adding a grade mark, a number and a hidden hover panel with a START button, each styled by
 * whether its level is scored. Update opens the chosen page once any cutscene is over, then keeps
 * its grade marks shown. The input handlers show the hover panels, start levels and change pages.
 * Exit fades the music and drops the object handles. All of these share the file-wide selectState.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/date_time.h"
#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "game/cutscene_manager.h"
#include "game/game_callbacks.h"
#include "game/level.h"
#include "game/level_scores.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "game/stages.h"
#include "presentation/audio.h"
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

// Sizes every per-mission array below; pages are numbered 0 to LAST_PAGE.
constexpr std::int32_t MISSION_COUNT = 3;
constexpr std::int32_t LAST_PAGE = MISSION_COUNT - 1;
// Cheat mode shows every level with this score and time.
constexpr std::int32_t CHEAT_RESULT = 99999;
// Interface objects looked up by Enter, indexed by page number.
const std::array<const char*, MISSION_COUNT> MISSION_UIS = {"StageSelectMission1UI", "StageSelectMission2UI",
                                                            "StageSelectMission3UI"};
// The final level of each mission, which opens the next page once scored.
const std::array<const char*, MISSION_COUNT> FINAL_LEVELS = {"Tutorial_10", "Prison_09", "Mansion_09"};
// "Transistions", as the cutscene files are named.
const std::array<const char*, MISSION_COUNT> PAGE_TRANSITIONS = {"StageSelectTransistions1", "StageSelectTransistions2",
                                                                 "StageSelectTransistions3"};
const std::string MAIN_UI = "StageSelectUI";
// Names of the children created under each level button; ChildNamed finds them again by these
// names.
const std::string LEVEL_MARK = "LevelMark";
const std::string LEVEL_NUMBER = "LevelNumber";
const std::string HOVER_PANEL = "HoverPanel";
const std::string START_BUTTON = "StartBtn";

// State shared by Enter, Update, Exit and the input handlers; it outlives one visit, so
// currentPage carries over to the next Enter.
struct StageSelectState {
  // Indexes missions and PAGE_TRANSITIONS. Enter clamps it and the Next/Prev handlers cap it at
  // LAST_PAGE, but SetCurrentPage stores whatever it is given.
  std::int32_t currentPage = 0;
  // Can reach MISSION_COUNT, one past LAST_PAGE, so every use caps it with LAST_PAGE.
  std::int32_t highestOpenPage = 0;
  // Cleared by Enter so Update opens the page exactly once per visit.
  bool pageShown = false;
  ObjectHandle mainUI;
  std::array<ObjectHandle, MISSION_COUNT> missions{};
};
StageSelectState selectState;

// Null when the object is not live or carries no UI_C.
UI_C* InterfaceOf(ObjectHandle handle) {
  EngineManagers::GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(handle);
  return object == nullptr ? nullptr : object->GetComponent<UI_C>();
}

UI_Elem* Element(ComponentHandle handle) { return ComponentManagers::UIManager::Get().Element(handle); }

UI_Elem* ChildNamed(const UI_Elem& parent, const std::string& name) { return Element(parent.FindChild(name)); }

// The "Levels" element of a mission interface; null (printed) when it has none.
UI_Elem* LevelsOf(ObjectHandle mission) {
  // A mission with no interface gives null without a message; an error is printed only when the
  // interface exists but lacks "Levels".
  UI_C* ui = InterfaceOf(mission);
  UI_Elem* levels = ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetElement("Levels"));
  if (ui != nullptr && levels == nullptr)
    Diagnostics::Error("Stage select") << "Stage select: a mission page has no element Levels";
  return levels;
}

// The children of "Levels" that are level buttons: named after a level the level system knows.
std::vector<UI_Elem*> LevelButtons(const UI_Elem& levels) {
  // Buttons come back in child order, and SetUpLevelButtons relies on that order for locking and
  // for the final image.
  std::vector<UI_Elem*> buttons;
  for (ComponentHandle child : levels.children) {
    UI_Elem* button = Element(child);
    if (button == nullptr) continue;
    if (LevelSystemManager::Instance().GetLevel(button->GetName()) == nullptr) {
      Diagnostics::Error("Stage select") << "Stage select: " << button->GetName()
                                         << " in Levels names no level; skipped";
      continue;
    }
    buttons.push_back(button);
  }
  return buttons;
}

void SetSheetImage(UI_Elem* element, const std::string& image) {
  if (element != nullptr) element->ChangeImage(false, image, -1.0f, -1.0f, -1.0f, -1.0f);
}

void ShowElement(UI_Elem* element, bool shown) {
  if (element == nullptr) return;
  if (shown) {
    element->Show(true);
  } else {
    element->Hide(true);
  }
}

// In cheat mode every level counts as scored.
bool IsScored(const std::string& level) { return IsCheatMode() || IsLevelScored(level); }

bool CutscenePlays() { return CutsceneManager::Instance().IsAnyCutscenePlaying(); }

// Per-child walks: children without the created elements (no level button) are skipped.
void ResetHoverPanels(const UI_Elem& levels) {
  // Hides each button's panel and shows its grade mark again, so at most the panel the caller then
  // shows stays open.
  for (ComponentHandle child : levels.children) {
    if (const UI_Elem* button = Element(child)) {
      ShowElement(ChildNamed(*button, HOVER_PANEL), false);
      ShowElement(ChildNamed(*button, LEVEL_MARK), true);
    }
  }
}

void SetLevelMarks(const UI_Elem& levels, bool shown) {
  for (ComponentHandle child : levels.children) {
    if (const UI_Elem* button = Element(child)) ShowElement(ChildNamed(*button, LEVEL_MARK), shown);
  }
}

// Declared ahead because AttachStageSelectHandlers registers them before their bodies.
void OnStageSelectEnter(void*, ComponentHandle element, ComponentManagers::InputEvent);
void OnStageSelectExit(void*, ComponentHandle element, ComponentManagers::InputEvent);
void OnStageSelectPress(void*, ComponentHandle element, ComponentManagers::InputEvent);

// The handlers dispatch on the element's name, so this one set serves level buttons, START, Next
// and Prev alike.
void AttachStageSelectHandlers(UI_Elem* element) {
  if (element == nullptr) return;
  element->AddCallback(ComponentManagers::UI_EVENT_ENTER, {nullptr, OnStageSelectEnter});
  element->AddCallback(ComponentManagers::UI_EVENT_EXIT, {nullptr, OnStageSelectExit});
  element->AddCallback(ComponentManagers::UI_EVENT_PRESS, {nullptr, OnStageSelectPress});
}

// A created child: its image from the sheet (none for a text), placed locally, scaled in world
// units.
UI_Elem* Create(UI_Elem& parent, const std::string& name, const std::string& image, L_Math::Vector2D position,
                L_Math::Vector2D worldScale) {
  // The child is created with scale 1 and then rescaled to worldScale. A failed creation prints an
  // error and yields null, which every caller checks.
  UI_Elem* child = Element(parent.CreateChild(true, false, name, image, position, {1.0f, 1.0f}));
  if (child == nullptr) {
    Diagnostics::Error("Stage select") << "Stage select: no room for the element " << name << "; left out";
    return nullptr;
  }
  child->SetScale(false, worldScale.x, worldScale.y);
  return child;
}

// The hover panel's layout, in the panel's own units (its half sizes are 0.5): the texts in its
// left part, the grade and START side by side in its right part, each wholly inside it.
constexpr L_Math::Vector2D PANEL_SIZE = {0.34375f, 0.11667f};
// Left edge of the text column, in panel units; the grade and START sit to its right.
constexpr float PANEL_TEXT_X = -0.209f;
// The three lines of text stand below the panel's header bar (its top fifth), on the panel's dark
// body: the bar is gold once the stage is won, and the title's warm yellow is lost on it.
constexpr float PANEL_TITLE_Y = 0.16f;
constexpr float PANEL_TIME_Y = -0.09f;
constexpr float PANEL_SCORE_Y = -0.32f;
constexpr L_Math::Vector2D PANEL_TEXT_SIZE = {0.1875f, 0.03f};
constexpr L_Math::Vector2D PANEL_GRADE_PLACE = {0.132f, -0.1f};
constexpr L_Math::Vector2D PANEL_START_PLACE = {0.352f, -0.1f};
constexpr L_Math::Vector2D PANEL_START_SIZE = {0.09f, 0.06f};
// The panel stands in the band between a page's two rows of buttons (the mission layouts leave it
// free), under its button's centre as far as the screen allows: it covers no button and no level
// number, whichever row its button is in.
constexpr float PANEL_BAND_Y = -0.0278f;
// Gap kept between the panel and the screen edge by PlacePanel.
constexpr float SCREEN_MARGIN = 0.0125f;

// A text of the hover panel, in the interface's own font, its box the width of the panel's text
// column and one line high.
UI_Elem* CreateText(UI_Elem& panel, const std::string& name, float y, const std::string& text,
                    std::array<float, 4> colour, std::int32_t size) {
  // The box colour is fully transparent, so only the text draws; the text colour is set
  // separately.
  UI_Elem* element = Create(panel, name, "", {PANEL_TEXT_X, y}, PANEL_TEXT_SIZE);
  if (element == nullptr) return nullptr;
  element->SetColour(0.0f, 0.0f, 0.0f, 0.0f, false);
  element->DisableEvents(false);
  element->SetText(text);
  element->textStyle.colour = colour;
  element->textStyle.fontSize = size;
  element->textStyle.fontName = ComponentManagers::DEFAULT_UI_FONT;
  return element;
}

// The level's number from the digits after the last '_' of its name ("Tutorial_04" gives "4");
// empty when the name ends in no number.
std::string LevelNumberText(const std::string& level) {
  // Examples: "Tutorial_10" gives "10", "Prison_00" gives "0", while "Mansion_" and "Level_3a"
  // give "".
  const std::size_t underscore = level.rfind('_');
  if (underscore == std::string::npos || underscore + 1 == level.size()) return "";
  const std::string digits = level.substr(underscore + 1);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return "";
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The number drawn under the button's picture, so a player finds a level again.
void CreateLevelNumber(UI_Elem& button, const std::string& number) {
  // A level name without a number gets no label.
  if (number.empty()) return;
  UI_Elem* label = Create(button, LEVEL_NUMBER, "", {0.0f, -0.62f}, {0.01f, 0.02f});
  if (label == nullptr) return;
  label->SetColour(0.0f, 0.0f, 0.0f, 0.0f, false);
  label->DisableEvents(false);
  label->SetText(number);
  label->textStyle.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  label->textStyle.fontSize = 40;
  label->textStyle.fontName = "agency";
}

// In the win screen's form of a play time; a negative saved time reads 0:00.
std::string BestTimeText(std::int32_t seconds) {
  // BestTimeText feeds SavedSecondsOf straight into DateTime, with no check of the value.
  return "Best Time : " + DateTime::FromSeconds(static_cast<float>(seconds)).ToMinutesText();
}

// Returns the level buttons.
std::vector<UI_Elem*> SetUpLevelButtons(UI_Elem& levels) {
  // Runs in two passes. The first gives every button a hidden grade mark. The second adds
  // handlers, a number and a panel to each button, then styles it. The first unscored button
  // becomes the next stage and stays pressable; later unscored buttons are disabled. For example,
  // with levels 1-3 scored, button 4 is next, and 5 onward are locked.
  const std::vector<UI_Elem*> buttons = LevelButtons(levels);
  for (UI_Elem* button : buttons) {
    if (UI_Elem* mark = Create(*button, LEVEL_MARK, "Scoring_A", {0.0f, 0.0f}, {0.04f, 0.06f})) {
      mark->SetColour(1.0f, 1.0f, 1.0f, 1.0f, false);
      mark->DisableEvents(true);
      mark->Hide(true);
    }
  }
  const bool cheat = IsCheatMode();
  bool nextFound = false;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    UI_Elem& button = *buttons[i];
    const std::string level = button.GetName();
    const std::string number = LevelNumberText(level);
    AttachStageSelectHandlers(&button);
    CreateLevelNumber(button, number);
    // Null when the first pass could not create the mark.
    UI_Elem* mark = ChildNamed(button, LEVEL_MARK);
    // Placed as it is shown (PlacePanel).
    UI_Elem* panel = Create(button, HOVER_PANEL, "StageSelect_Popup_Played", {0.0f, 0.0f}, PANEL_SIZE);
    // Without a panel, the scored or locked styling below is skipped too, so this code does not
    // disable such a button.
    if (panel == nullptr) continue;
    panel->EnableEvents(true);
    // The title falls back to the button's 1-based position when the name carries no number.
    CreateText(*panel, "Title", PANEL_TITLE_Y, "Stage " + (number.empty() ? std::to_string(i + 1) : number), {1.0f, 0.85f, 0.45f, 1.0f}, 36);
    UI_Elem* topTime = CreateText(*panel, "TopTime", PANEL_TIME_Y, "Best Time : --:--", {0.95f, 0.92f, 0.85f, 1.0f}, 28);
    UI_Elem* topScore = CreateText(*panel, "TopScore", PANEL_SCORE_Y, "Best Score: -----", {0.95f, 0.92f, 0.85f, 1.0f}, 28);
    UI_Elem* scoreMark = Create(*panel, "ScoreMark", "Scoring_A", PANEL_GRADE_PLACE, {0.04f, 0.06f});
    if (scoreMark != nullptr) {
      scoreMark->SetColour(1.0f, 1.0f, 1.0f, 1.0f, false);
      scoreMark->DisableEvents(false);
    }
    UI_Elem* start = Create(*panel, START_BUTTON, "Btn_Start", PANEL_START_PLACE, PANEL_START_SIZE);
    if (start != nullptr) {
      start->SetColour(1.0f, 1.0f, 1.0f, 1.0f, false);
      start->EnableEvents(true);
      AttachStageSelectHandlers(start);
    }
    if (IsScored(level)) {
      ShowElement(mark, true);
      SetSheetImage(&button, "Btn_StageSel_Played");
      // Cheat mode shows CHEAT_RESULT as both score and time, since nothing may be saved.
      const std::int32_t score = cheat ? CHEAT_RESULT : SavedScoreOf(level);
      const std::int32_t seconds = cheat ? CHEAT_RESULT : SavedSecondsOf(level);
      if (topTime != nullptr) topTime->SetText(BestTimeText(seconds));
      if (topScore != nullptr) topScore->SetText("Best Score: " + std::to_string(score));
      ShowElement(scoreMark, true);
      ShowElement(mark, true);
      // Only A, B and C have sheet images; any other grade hides both marks and shrinks them to
      // zero scale.
      const std::string grade = GetRankLetter(level, score);
      for (UI_Elem* shown : {scoreMark, mark}) {
        if (shown == nullptr) continue;
        if (grade == "A" || grade == "B" || grade == "C") {
          SetSheetImage(shown, "Scoring_" + grade);
        } else {
          shown->Hide(true);
          shown->SetScale(true, 0.0f, 0.0f);
        }
      }
    } else {
      // An unscored level gets the unplayed panel art, and its marks are shrunk to zero scale so
      // nothing shows.
      SetSheetImage(panel, "StageSelect_Popup_Unplayed");
      ShowElement(mark, false);
      for (UI_Elem* hidden : {mark, scoreMark}) {
        if (hidden != nullptr) hidden->SetScale(true, 0.0f, 0.0f);
      }
      // nextFound is not reset by scored buttons, so a gap in scoring still leaves one unscored
      // button pressable.
      if (!nextFound) {
        nextFound = true;
        SetSheetImage(&button, "Btn_StageSel_UnPlayed_NextStage");
      } else {
        // The last button in the list gets the final-stage art whether or not it is the next
        // stage.
        SetSheetImage(&button, i + 1 == buttons.size() ? "Btn_StageSel_UnPlayedFinal" : "Btn_StageSel_UnPlayed");
        button.DisableEvents(true);
      }
      ShowElement(scoreMark, false);
    }
    // The panel stays hidden until ShowHoverPanel places and shows it.
    ShowElement(panel, false);
  }
  return buttons;
}

// Shows the main interface's item for a mission only once the last listed button's level is
// scored. The item is chosen by the level name's prefix, and an unknown prefix shows nothing.
void SetUpMissionPage(ObjectHandle mission) {
  UI_Elem* levels = LevelsOf(mission);
  if (levels == nullptr) return;
  const std::vector<UI_Elem*> buttons = SetUpLevelButtons(*levels);
  if (buttons.empty()) return;
  const std::string finalLevel = buttons.back()->GetName();
  const bool completed = IsScored(finalLevel);
  const char* item = nullptr;
  if (finalLevel.rfind("Tutorial", 0) == 0) {
    item = "Passport";
  } else if (finalLevel.rfind("Prison", 0) == 0) {
    item = "Photoshop";
  } else if (finalLevel.rfind("Mansion", 0) == 0) {
    item = "Money";
  }
  // Relies on Enter having set mainUI before it calls this.
  UI_C* main = InterfaceOf(selectState.mainUI);
  if (item == nullptr || main == nullptr) return;
  ShowElement(main->ElementFromHandle(main->GetElement(item)), completed);
}

// Resets panels, hides marks and hides every mission interface, then plays the current page's
// transition cutscene. The marks stay hidden until Update finds no cutscene playing.
void OpenMissionPage() {
  for (ObjectHandle mission : selectState.missions) {
    if (UI_Elem* levels = LevelsOf(mission)) ResetHoverPanels(*levels);
  }
  for (ObjectHandle mission : selectState.missions) {
    if (UI_Elem* levels = LevelsOf(mission)) SetLevelMarks(*levels, false);
  }
  for (ObjectHandle mission : selectState.missions) {
    if (UI_C* ui = InterfaceOf(mission)) ui->HideUI();
  }
  // currentPage is used as an index here unchecked.
  CutsceneManager::Instance().PlayCutscene(PAGE_TRANSITIONS[static_cast<std::size_t>(selectState.currentPage)], false,
                                           false);
  UI_C* main = InterfaceOf(selectState.mainUI);
  if (main == nullptr) return;
  // Next is hidden on the highest open page or the last page. For example, with all three missions
  // done (highestOpenPage 3) and currentPage 2, LAST_PAGE hides it.
  const bool lastOpen = selectState.currentPage == selectState.highestOpenPage || selectState.currentPage == LAST_PAGE;
  ShowElement(main->ElementFromHandle(main->GetElement("BtnNext")), !lastOpen);
  ShowElement(main->ElementFromHandle(main->GetElement("BtnPrev")), selectState.currentPage != 0);
}

// Plays nothing when the owner has no Audio_C or the sound file is not found (id 0).
void PlayButtonSound(ObjectHandle owner) {
  EngineManagers::GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(owner);
  auto* audio = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::Audio_C>();
  if (audio == nullptr) return;
  const ResourceFile sound = EngineManagers::ResourceManager::Instance().FindFile("ButtonHover", "ogg", "Sounds");
  if (sound.id != 0) audio->Play(ResourceFileFullPath(sound), false);
}

// The panel's local position puts it in the band between the rows, under the button's centre and
// wholly on the screen. A child's local position is in units of its parent's world scale.
void PlacePanel(const UI_Elem& button, UI_Elem& panel) {
  // Worked example: reach = 1 - 0.34375 - 0.0125 = 0.64375. A button at (0.8, 0.3) with scale
  // (0.1, 0.15) clamps x to 0.64375 and gives local ((0.64375-0.8)/0.1, (-0.0278-0.3)/0.15) =
  // (-1.5625, -2.185).
  const L_Math::Vector2D at = button.GetPosition(false);
  const L_Math::Vector2D size = button.GetScale(false);
  // A zero scale would divide by zero, so the panel keeps its last position.
  if (size.x == 0.0f || size.y == 0.0f) return;
  const float reach = 1.0f - PANEL_SIZE.x - SCREEN_MARGIN;
  const float x = std::clamp(at.x, -reach, reach);
  panel.localPosition = {(x - at.x) / size.x, (PANEL_BAND_Y - at.y) / size.y};
  // localPosition is written directly, so the transform must be refreshed for it to take effect.
  panel.UpdateTransform();
}

// Only hovering a played button makes a sound; the panel covers its grade mark, so that mark is
// hidden while it shows.
void ShowHoverPanel(UI_C& ui, const std::string& name) {
  UI_Elem* button = ui.ElementFromHandle(ui.GetElement(name));
  if (button == nullptr) return;
  if (UI_Elem* levels = ui.ElementFromHandle(button->GetParent())) ResetHoverPanels(*levels);
  if (UI_Elem* panel = ChildNamed(*button, HOVER_PANEL)) {
    PlacePanel(*button, *panel);
    ShowElement(panel, true);
  }
  ShowElement(ChildNamed(*button, LEVEL_MARK), false);
  if (button->GetImageName() == "Btn_StageSel_Played" && ui.owner != nullptr) PlayButtonSound(ui.owner->handle);
}

bool LevelPlaying() {
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  return level != nullptr && level->GetState() == LEVEL_PLAYING;
}

// START gets its hover art, Next and Prev do nothing, and any other element is taken as a level
// button. Input is ignored during cutscenes and outside the playing state.
void OnStageSelectEnter(void*, ComponentHandle handle, ComponentManagers::InputEvent) {
  if (CutscenePlays() || !LevelPlaying()) return;
  UI_Elem* element = Element(handle);
  if (element == nullptr) return;
  const std::string name = element->GetName();
  if (name == START_BUTTON) {
    SetSheetImage(element, "Btn_Start_Hover");
  } else if (name != "BtnNext" && name != "BtnPrev" && element->owner != nullptr) {
    ShowHoverPanel(*element->owner, name);
  }
}

// Panels are not hidden on exit; the next hover or page change resets them.
void OnStageSelectExit(void*, ComponentHandle handle, ComponentManagers::InputEvent) {
  if (CutscenePlays() || !LevelPlaying()) return;
  UI_Elem* element = Element(handle);
  if (element != nullptr && element->GetName() == START_BUTTON) SetSheetImage(element, "Btn_Start");
}

// The parent chain START to panel to button yields the level name. The click sound plays whenever
// no cutscene is playing, even outside the playing state.
void OnStageSelectPress(void*, ComponentHandle handle, ComponentManagers::InputEvent) {
  if (CutscenePlays()) return;
  UI_Elem* element = Element(handle);
  if (element == nullptr) return;
  if (LevelPlaying()) {
    const std::string name = element->GetName();
    if (name == START_BUTTON) {
      SetSheetImage(element, "Btn_Start_Click");
      const UI_Elem* panel = Element(element->GetParent());
      const UI_Elem* button = panel == nullptr ? nullptr : Element(panel->GetParent());
      if (button != nullptr) LevelSystemManager::Instance().GoToStage(button->GetName());
    } else if (name == "BtnNext") {
      // Wraps within the open pages: with highestOpenPage 1 and currentPage 1, (2 % 2) gives page
      // 0. The cap handles highestOpenPage 3, where 3 % 4 = 3 becomes 2.
      selectState.currentPage = std::min((selectState.currentPage + 1) % (selectState.highestOpenPage + 1), LAST_PAGE);
      OpenMissionPage();
    } else if (name == "BtnPrev") {
      // From page 0 it wraps to the highest open page, capped, so highestOpenPage 3 gives page 2.
      selectState.currentPage =
          std::min(selectState.currentPage == 0 ? selectState.highestOpenPage : selectState.currentPage - 1, LAST_PAGE);
      OpenMissionPage();
    }
  }
  // The sound plays on the level's own object, not the pressed element's.
  if (const Level* level = LevelSystemManager::Instance().GetCurrentLevel()) PlayButtonSound(level->GetLevelObject());
}

// Counts finals scored in order and stops at the first unscored one. If Tutorial_10 is scored and
// Prison_09 is not, this gives 1, so pages 0 and 1 are open.
std::int32_t ComputeHighestOpenPage() {
  if (IsCheatMode()) return MISSION_COUNT;
  std::int32_t page = 0;
  while (page < MISSION_COUNT && IsLevelScored(FINAL_LEVELS[static_cast<std::size_t>(page)])) ++page;
  return page;
}

}  // namespace

std::int32_t Stage_StageSelect::CurrentPage() { return selectState.currentPage; }

void Stage_StageSelect::SetCurrentPage(std::int32_t page) { selectState.currentPage = page; }

std::int32_t Stage_StageSelect::HighestOpenPage() { return selectState.highestOpenPage; }

// The order matters: highestOpenPage must exist before the clamp, and mainUI before the mission
// pages are set up.
void Stage_StageSelect::Enter() {
  Diagnostics::Info("Stage select") << "Stage 0 started!";
  LevelSystemManager& levels = LevelSystemManager::Instance();
  Level* level = levels.GetCurrentLevel();
  if (level == nullptr) return;
  level->ActivateCursor();
  selectState.highestOpenPage = ComputeHighestOpenPage();
  const std::string& previous = levels.GetPreviousStageName();
  // Returning from a scored mission final jumps to the next page; from the mansion final there is
  // no later page, so it stays on 2.
  if (previous == FINAL_LEVELS[0] && SavedScoreOf(previous) != 0) {
    selectState.currentPage = 1;
  } else if ((previous == FINAL_LEVELS[1] || previous == FINAL_LEVELS[2]) && SavedScoreOf(previous) != 0) {
    selectState.currentPage = 2;
  }
  // For example, currentPage 2 with highestOpenPage 1 becomes 1; highestOpenPage 3 still caps at
  // LAST_PAGE.
  selectState.currentPage = std::clamp(selectState.currentPage, 0, std::min(selectState.highestOpenPage, LAST_PAGE));

  selectState.mainUI = level->FindObjectByName(MAIN_UI);
  if (InterfaceOf(selectState.mainUI) == nullptr)
    Diagnostics::Error("Stage select") << "Stage select: no interface object " << MAIN_UI;
  level->SetMainUI(selectState.mainUI);
  if (UI_C* main = InterfaceOf(selectState.mainUI)) {
    AttachStageSelectHandlers(main->ElementFromHandle(main->GetElement("BtnNext")));
    AttachStageSelectHandlers(main->ElementFromHandle(main->GetElement("BtnPrev")));
  }
  for (std::size_t i = 0; i < MISSION_UIS.size(); ++i) {
    selectState.missions[i] = level->FindObjectByName(MISSION_UIS[i]);
    if (InterfaceOf(selectState.missions[i]) == nullptr) {
      Diagnostics::Error("Stage select") << "Stage select: no interface object " << MISSION_UIS[i] << "; left out";
      continue;
    }
    SetUpMissionPage(selectState.missions[i]);
  }
  selectState.pageShown = false;

  auto* audio = EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
  const std::string menu =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  // A menu track already playing is left running rather than restarted; an empty path means the
  // file was not found.
  if (audio != nullptr && !menu.empty() && !audio->IsMusicPlaying(menu)) audio->PlayMusic(menu);
}

// The first open starts a transition cutscene, so the second check returns until it ends. After
// that, the current page's marks are shown each frame.
void Stage_StageSelect::Update() {
  const Level* level = LevelSystemManager::Instance().GetCurrentLevel();
  if (level == nullptr || level->GetState() == LEVEL_START_CUTSCENE || CutscenePlays()) return;
  if (!selectState.pageShown) {
    OpenMissionPage();
    selectState.pageShown = true;
  }
  if (CutscenePlays()) return;
  if (UI_Elem* levels = LevelsOf(selectState.missions[static_cast<std::size_t>(selectState.currentPage)])) {
    SetLevelMarks(*levels, true);
  }
}

void Stage_StageSelect::Exit() {
  Diagnostics::Info("Stage select") << "Stage Stage Select ended!";
  auto* audio = EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio != nullptr) {
    // Only the first playing track is set to fade out.
    for (ComponentManagers::MusicRecord& track : audio->preloadedMusic) {
      if (!track.playing) continue;
      track.fadeState = ComponentManagers::FADE_OUT;
      track.fadeStart = -1.0;
      break;
    }
  }
  // Only the handles are cleared; currentPage and highestOpenPage survive for the next Enter.
  selectState.mainUI = {};
  selectState.missions = {};
}

}  // namespace GameManagers
