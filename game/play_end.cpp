/*
 * Runs the end of a level. Per-frame checks decide whether the selected character's death, a
 * passed time limit or a lost objective should end the level as lost or only flash the retry
 * button. Once the level is won or lost, UpdateLevelEnd idles the characters and builds the
 * matching end screen once. The end screen handle and the best score and time taken before the
 * result live in levelEnd, which LevelEnd() exposes. IsNewBestScore and IsNewBestTime compare
 * against the values RememberBests stored, not against the level's current saved results.
 * ShowWinScreen fills the screen through FillWinScreen and starts the win cutscenes and sounds.
 */
#include <cmath>
#include <string>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/unit.h"
#include "components/transform.h"
#include "core/date_time.h"
#include "core/enum_types.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "game/stage.h"
#include "render/camera.h"
#include "render/renderer.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

namespace {

// endScreen stays NONE_OBJECT until a screen is built. UpdateLevelEnd builds none while it is
// live, and ForgetEndScreen clears it so another can be built.
LevelEndState levelEnd;

// FlashRetryButton keeps at most one copy of this cutscene by looking for its name in both the
// endless and queued lists first.
const std::string FLASH_RETRY = "FlashRetryCutscene";
// The win screen sets this zoom at once, while the camera pans to the objective over
// WIN_PAN_SECONDS.
constexpr float WIN_ZOOM = 3.0f;
constexpr double WIN_PAN_SECONDS = 0.5;
// Seconds per frame of the forger's animation on the prison's win screen.
constexpr float FORGER_FRAME_SECONDS = 0.3f;

// MakeEndScreen wires each of these buttons that the new screen's UI actually has.
const char* const END_SCREEN_BUTTONS[] = {"BtnTitle", "BtnNext", "BtnRetry", "BtnReturnToStageSelect"};

// The prize of a mission's last level.
struct WinPrize {
  const char* level;
  const char* image;
  const char* animation;
};

// FillWinScreen matches these against the level name. A nullptr animation leaves the prize as a
// still image.
const WinPrize WIN_PRIZES[] = {
    {"Tutorial_10", "Passport", nullptr},
    {"Prison_09", "Forger_01", "Forger"},
    {"Mansion_09", "Money", nullptr},
};

// Gives 0 for a handle without a live unit, so an absent character reads as dead everywhere health
// is checked.
float HealthOf(ObjectHandle handle) {
  const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(handle);
  return unit == nullptr ? 0.0f : unit->_health;
}

bool Alive(ObjectHandle handle) { return play::LiveComponent<ComponentManagers::Unit_C>(handle) != nullptr && HealthOf(handle) > 0.0f; }

// Builds a screen object under the given name and wires each listed button it finds. A screen
// whose object has no UI is returned unwired.
ObjectHandle MakeEndScreen(Level& level, const std::string& name) {
  const ObjectHandle screen = level.CreateObject(name, name, name, Json::Value(), true, true);
  ComponentManagers::UI_C* ui = play::InterfaceOf(screen);
  if (ui == nullptr) return screen;
  for (const char* button : END_SCREEN_BUTTONS) {
    // The lose screen has no next level.
    if (name == "LoseLevelUI" && std::string(button) == "BtnNext") continue;
    const EngineManagers::ComponentHandle element = ui->GetElement(button);
    if (!element.IsNone()) WireElement(element);
  }
  return screen;
}

// Hides the "UI" layer only when the main UI object has a live renderer.
void HideHud(Level& level) {
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(level.GetMainUIObject())) renderer->HideLayer("UI");
}

void SetText(ObjectHandle screen, const std::string& element, const std::string& text) {
  if (ComponentManagers::UI_Elem* found = play::NamedElement(screen, element)) found->SetText(text);
}

}  // namespace

const LevelEndState& LevelEnd() { return levelEnd; }

void ForgetEndScreen() { levelEnd.endScreen = NONE_OBJECT; }

// wonBefore is taken from a non-zero saved score, so a level once won with a total of 0 still
// counts as never won.
void RememberBests(const Level& level) {
  levelEnd.bestScoreBefore = level.GetSavedScore();
  levelEnd.bestTimeBefore = level.GetSavedTime();
  levelEnd.wonBefore = levelEnd.bestScoreBefore != 0;
}

// Thresholds are inclusive and are checked from A down. With rankA 5000 and rankB 3000, a total of
// 5000 gives A, 4999 gives B and 2999 gives C.
std::string GradeImageOf(std::int32_t total, std::int32_t rankA, std::int32_t rankB) {
  if (total >= rankA) return "Scoring_A";
  if (total >= rankB) return "Scoring_B";
  return "Scoring_C";
}

// With no earlier win, every score is a new best. Otherwise the score must beat the saved one
// strictly, so a tie is not new.
bool IsNewBestScore(std::int32_t total) {
  return !levelEnd.wonBefore || total > levelEnd.bestScoreBefore;
}

// Compared as DateTime, so only a strictly shorter play time than the saved one is new.
bool IsNewBestTime(float playSeconds) {
  return !levelEnd.wonBefore || DateTime::FromSeconds(playSeconds) < levelEnd.bestTimeBefore;
}

void FlashRetryButton() {
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  for (const auto* list : {&cutscenes.GetEndless(), &cutscenes.GetQueue()}) {
    for (const std::string& name : *list) {
      if (name == FLASH_RETRY) return;
    }
  }
  cutscenes.PlayCutscene(FLASH_RETRY, true, true);
}

// Acts only when the selected character has no health, which includes having no live unit. It
// stops the character's actions and refreshes its markers, then gives the bar to the first living
// character in slot order. Only when none lives is the selection cleared and the level lost.
void CheckSelectedDeath() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const ObjectHandle selected = level->selectedCharacter;
  if (HealthOf(selected) > 0.0f) return;
  if (auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(selected)) {
    unit->SetAllActionsIdle();
    unit->ClearDestination();
    unit->ClearTargets();
  }
  UpdateCharacterMarkers(selected);
  for (const CharacterSlot& slot : PlayObjects().slots) {
    const ObjectHandle character = slot.character;
    if (Alive(character)) {
      UpdateCharacterBar(character, true);
      return;
    }
  }
  level->selectedCharacter = NONE_OBJECT;
  level->SetState(LEVEL_LOST);
}

void CheckTimeLimit() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  // Passing the limit only flashes retry and does not end the level. Each later call asks again,
  // and FlashRetryButton keeps a single copy running.
  if (DateTime::FromSeconds(level->GetPlayTime()).ToSeconds() > level->GetTimeLimitSeconds()) FlashRetryButton();
}

// Nothing happens without a live target item or once it is activated. Otherwise the objective
// counts as lost when every linked generator is broken, or when Sparky is gone or has no health. A
// target with no linked generators has 0 of 0 broken, which also counts as lost.
void CheckObjectiveLost() {
  const auto* target = play::LiveComponent<ComponentManagers::Item_C>(FindTargetObject().object);
  if (target == nullptr || target->GetObjectState() == ITEM_STATE_ACTIVATED) return;
  int generators = 0;
  int broken = 0;
  for (const ObjectHandle linked : target->linkedObjects) {
    const auto* item = play::LiveComponent<ComponentManagers::Item_C>(linked);
    if (item == nullptr || item->GetItemType() != ITEM_TYPE_GENERATOR) continue;
    ++generators;
    if (item->GetObjectState() == ITEM_STATE_BROKEN) ++broken;
  }
  const ObjectHandle sparky = PlayObjects().slots[SLOT_SPARKY].character;
  if (broken == generators || !play::IsLive(sparky) || HealthOf(sparky) <= 0.0f) FlashRetryButton();
}

// Called while the level is over. Each call turns off edge panning, sets the regular cursor, idles
// the three characters and leaves the planning view. The end screen is built only while none is
// live, so repeated calls do not stack screens.
void UpdateLevelEnd() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  if (ComponentManagers::Camera_C* camera = level->GetCamera()) camera->edgePanning = false;
  level->SetCursor(CURSOR_REGULAR);
  const auto& slots = PlayObjects().slots;
  for (const ObjectHandle character :
       {slots[SLOT_FIREY].character, slots[SLOT_WINDY].character, slots[SLOT_SPARKY].character}) {
    auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character);
    if (unit == nullptr) continue;
    unit->SetIdle();
    UpdateCharacterMarkers(character);
  }
  LeavePlanningView();
  if (play::IsLive(levelEnd.endScreen)) return;
  if (level->GetState() == LEVEL_WON) {
    ShowWinScreen();
  } else if (level->GetState() == LEVEL_LOST) {
    ShowLoseScreen();
  }
}

void ShowLoseScreen() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  levelEnd.endScreen = MakeEndScreen(*level, "LoseLevelUI");
  HideHud(*level);
  CutsceneManager::Instance().PlayCutscene("LoseLevelCutscene", false, false);
}

void ShowWinScreen() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const std::string& next = level->GetNextLevelName();
  // An empty next level name or the final cutscene marks the end of a mission. That choice picks
  // the mission screen, the mission cutscene and the extra mission sound.
  const bool missionEnd = next.empty() || next == FINAL_CUTSCENE;
  levelEnd.endScreen = MakeEndScreen(*level, missionEnd ? "WinMissionUI" : "WinLevelUI");
  HideHud(*level);
  const ObjectHandle target = FindTargetObject().object;
  if (play::IsLive(target)) {
    if (ComponentManagers::Camera_C* camera = level->GetCamera()) {
      // Camera bounds are lifted before the pan toward the objective and the fixed zoom.
      camera->unbounded = true;
      const auto* transform = play::LiveComponent<ComponentManagers::Transform_C>(target);
      if (transform != nullptr) camera->PanTo(WIN_PAN_SECONDS, transform->_position.x, transform->_position.y);
      camera->_zoom = WIN_ZOOM;
    }
    if (auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(target)) {
      interactable->UnhighlightConnected(true, true);
    }
  }
  FillWinScreen(levelEnd.endScreen);
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  if (missionEnd) {
    cutscenes.PlayCutscene("WinMissionCutscene", false, false);
    play::PlayLevelSound("winMission");
  } else {
    cutscenes.PlayCutscene("WinLevelCutscene", false, false);
  }
  // The spinner plays on both kinds of win, next to the level or mission cutscene.
  cutscenes.PlayCutscene("WinSpinnerAnimation", true, true);
  play::PlayLevelSound("winStage");
}

// Does nothing without a level or without a UI on the screen. Score index 1 fills the stage bonus,
// 2 the time bonus and 0 the total.
void FillWinScreen(ObjectHandle screen) {
  Level* level = play::PlayLevel();
  if (level == nullptr || play::InterfaceOf(screen) == nullptr) return;
  const auto& slots = PlayObjects().slots;
  const std::int32_t base = level->GetScore(1);
  const std::int32_t timeBonus = level->GetScore(2);
  const std::int32_t total = level->GetScore(0);
  SetText(screen, "StageBonus", std::to_string(base));
  SetText(screen, "StageName", level->GetGameName());
  SetText(screen, "TimeBonus", std::to_string(timeBonus));
  SetText(screen, "Timing", DateTime::FromSeconds(level->GetPlayTime()).ToMinutesText());
  play::ShowElement(play::NamedElement(screen, "TimeNew"), IsNewBestTime(level->GetPlayTime()));

  // Each icon is named from the slot's look type plus "Icon". A slot without a live unit hides its
  // icon; otherwise the icon's image name ends in _Alive or _Dead by health.
  for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    const char* name = CHARACTER_LOOKS[slot].type;
    const ObjectHandle character = slots[slot].character;
    ComponentManagers::UI_Elem* icon = play::NamedElement(screen, std::string(name) + "Icon");
    if (icon == nullptr) continue;
    if (play::LiveComponent<ComponentManagers::Unit_C>(character) == nullptr) {
      icon->Hide(true);
      continue;
    }
    icon->Show(false);
    play::SheetImage(icon, std::string(name) + (HealthOf(character) > 0.0f ? "_Alive" : "_Dead"));
  }

  SetText(screen, "TotalScore", std::to_string(total));
  play::SheetImage(play::NamedElement(screen, "ScoreGrade"), GradeImageOf(total, level->GetRankAScore(), level->GetRankBScore()));
  play::ShowElement(play::NamedElement(screen, "TotalScoreNew"), IsNewBestScore(total));

  // The prize is hidden first, then given the image of each entry matching the level name. Levels
  // not listed keep it hidden.
  if (ComponentManagers::UI_Elem* prize = play::NamedElement(screen, "WinItem")) {
    prize->Hide(true);
    for (const WinPrize& entry : WIN_PRIZES) {
      if (level->GetName() != entry.level) continue;
      play::SheetImage(prize, entry.image);
      if (entry.animation != nullptr) prize->PlayAnimation(entry.animation, FORGER_FRAME_SECONDS, true);
      prize->Show(true);
    }
  }
  play::ShowElement(play::NamedElement(screen, "StageCompleteIcon"), true);
}

}  // namespace GameManagers
