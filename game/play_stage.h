#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_handle.h"
#include "components/input_event.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/vector2d.h"
#include "core/window_event.h"
#include "game/play_stage_state.h"
#include "render/sprite_info.h"

namespace ComponentManagers {
class UI_Elem;
}

// The play stage's operations on its state (game/play_stage_state.h) and the current level.
namespace GameManagers {

// Zoom limits of the wheel and the keys, and the wheel's step. The player's zoom multiplies the
// camera's zoom at the level's start; below 1 the view is fitted to the level again.
inline constexpr float MAX_PLAY_ZOOM = 2.0f;
inline constexpr float MIN_PLAY_ZOOM = 0.1f;
inline constexpr float WHEEL_NOTCH = 120.0f;
inline constexpr float ZOOM_PER_NOTCH = 0.1f;
// Seconds the pointer rests in the screen's edge before the view pans.
inline constexpr double EDGE_PAN_DELAY = 0.3;
// Time scales of the planning view and of pausing.
inline constexpr double PLANNING_TIME_SCALE = 0.1;
inline constexpr double PAUSED_TIME_SCALE = 0.0;
// Music fade volume while paused.
inline constexpr float PAUSED_MUSIC_VOLUME = 0.3f;
// Seconds of the camera's pans to a character and to the target.
inline constexpr double CHARACTER_PAN_SECONDS = 0.5;

// Interface set-up and element handlers.
void BuildPlayUI();
EngineManagers::ComponentHandle WireElement(EngineManagers::ComponentHandle element);
void OnElementEnter(EngineManagers::ComponentHandle element);
void OnElementExit(EngineManagers::ComponentHandle element);
void OnElementDown(EngineManagers::ComponentHandle element);
void OnElementDoubleClick(EngineManagers::ComponentHandle element);

// Pause menu, how-to pages, hints and confirmation.
void PauseLevel();
void ResumeLevel();
void OpenPauseMenu();
void ClosePauseMenu();
void OpenPauseHowTo();
void OpenPauseOptions();
void BackToPauseMenu();
void ShowHintScreen();
void HideHintScreen();
void OpenConfirmation(Confirmation kind);
void ConfirmRetry();
void ResetRetryButton();
// The confirmation's text of a kind; empty for a value outside the kinds.
std::string ConfirmationText(Confirmation kind);
// The press dispatch while the level is paused.
void PausedElementDown(EngineManagers::ComponentHandle element);

// World listeners, interaction rules, markers and the planning view.
bool CanInteract(CommandMode kind, EngineManagers::ObjectHandle source, EngineManagers::ObjectHandle target);
// The ACTION_TYPE StartInteraction gives for the command on the target; empty when it gives none.
EnumValue OrderAction(CommandMode kind, EngineManagers::ObjectHandle target);
// Whether the command would be taken: CanInteract allows it, and the source, given it now, would
// carry it out rather than drop it (L_BehaviorTree::WouldCarryOut). The cursor and the click
// both ask this.
bool WouldTakeOrder(CommandMode kind, EngineManagers::ObjectHandle source, EngineManagers::ObjectHandle target);
// The object an order given at the world point goes to: the pointed object, or, when that is the
// selected character itself (standing in front of what it is to use), the object beneath it when
// there is one.
EngineManagers::ObjectHandle OrderTargetAt(EngineManagers::ObjectHandle pointed, L_Math::Vector2D world);
// WouldTakeOrder as the cursor shows it, worked out again only when something it reads changed:
// the command, the two objects, the cells they stand on, the source being in play, the map's
// cells or any item's state.
bool CursorWouldTake(CommandMode kind, EngineManagers::ObjectHandle source, EngineManagers::ObjectHandle target);
// Each playing frame while a command is armed: the cursor over the hovered object says whether a
// click there would be taken now, the world having changed under the pointer or not.
void KeepCursorAnswer();
void StartInteraction(CommandMode kind, EngineManagers::ObjectHandle source, EngineManagers::ObjectHandle target);
void UpdateCharacterMarkers(EngineManagers::ObjectHandle character);
void EnterPlanningView();
void LeavePlanningView();
void SetSlowMotionSound(EngineManagers::ObjectHandle object, float volume, bool on);
void FitPopupImage(ComponentManagers::UI_Elem& element, const ComponentManagers::SpriteInfo& picture, L_Math::Vector2D scale);
void OnRightButtonDown(WindowEvent event);
void OnMouseWheel(WindowEvent event);
bool OnLevelPressed(ComponentManagers::InputEvent event);
bool OnTilePressed(ComponentManagers::InputEvent event);
bool OnEmptyPressed(ComponentManagers::InputEvent event);
bool OnObjectPressed(ComponentManagers::InputEvent event);
bool OnObjectEnter(ComponentManagers::InputEvent event);
bool OnObjectLeave(ComponentManagers::InputEvent event);
// The zoom after a wheel turn of that many 120ths of a notch, clamped.
float ZoomAfterWheel(float zoom, std::int32_t rotation);

// Selection, commands, keys, camera and cursor.
void UpdateCharacterBar(EngineManagers::ObjectHandle character, bool pan);
void SetCommandMode(EngineManagers::ObjectHandle character, CommandMode mode, bool stop);
void HandlePlayKeys();
void HandleCommandKeys();
void UpdateCameraAndCursor();
// Zoom kept within the play limits.
float ClampPlayZoom(float zoom);
// The player's zoom after a step of the wheel or the keys: within the limits, and never below the
// fitted view.
float StepPlayZoom(float zoom, float step);

// HUD.
void UpdatePopup();
void UpdateCooldownDisplay();
void UpdateObjectiveArrow();
void UpdateAllMarkers();
// The cooldown text: one decimal above 0, empty otherwise.
std::string CooldownText(float seconds);
// Degrees of the arrow from the view's centre toward the target.
float ObjectiveArrowAngle(L_Math::Vector2D centre, L_Math::Vector2D target);

// Win and lose.
void CheckSelectedDeath();
void CheckTimeLimit();
void CheckObjectiveLost();
void UpdateLevelEnd();
void ShowLoseScreen();
void ShowWinScreen();
void FillWinScreen(EngineManagers::ObjectHandle screen);
// "A", "B" or "C" of a total against the two thresholds.
std::string GradeImageOf(std::int32_t total, std::int32_t rankA, std::int32_t rankB);
void FlashRetryButton();
// Whether this win's total and play time beat the bests from before it (a first win beats both).
bool IsNewBestScore(std::int32_t total);
bool IsNewBestTime(float playSeconds);

// Stage steps.
void UpdatePlaying();
void UpdatePaused();
void CheckCheatMode();
void HandleCheatKeys();
void KillUnits(const std::vector<EngineManagers::ObjectHandle>& units);

}  // namespace GameManagers
