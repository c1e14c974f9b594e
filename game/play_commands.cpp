/*
 * Turns the player's keys and mouse into play commands: character selection, the skill and
 * interact modes, the planning view toggle, dragging, key panning, zoom, and Home's reset of the
 * view. All of these share one file-level CommandState. StartCommands resets that state when play
 * begins, and the first UpdateCameraAndCursor call fills in the starting view. UpdateCharacterBar
 * and SetCommandMode keep the selected character, its bar button images, the popup and the cursor
 * in step, and HandlePlayKeys routes key presses to them. Each frame the camera's zoom is the
 * start zoom times the player's zoom factor, then fitted and clamped to the level.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/interactable.h"
#include "actors/unit.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "core/time_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "platform/virtual_keys.h"
#include "render/camera.h"
#include "world/trigger.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

namespace {

// Keys by their Windows codes (letters and digits are their characters).
constexpr int KEY_SELECT_FIREY = '1';
constexpr int KEY_SELECT_WINDY = '2';
constexpr int KEY_SELECT_SPARKY = '3';
constexpr int KEY_SKILL = 'Q';
constexpr int KEY_INTERACT = 'E';
constexpr int KEY_STOP = 'S';
constexpr int KEY_PLANNING = 'Z';

// The camera keys move the view PAN_SPEED times this many world units per second.
constexpr float KEY_PAN_SPEED = 600.0f;
// Mouse drag: world units per unit of normalised mouse movement (the sign makes the world follow).
constexpr float DRAG_FACTOR = -1000.0f;
// A drag step at most this long on both axes leaves the cursor as it is.
constexpr float DRAG_CURSOR_THRESHOLD = 0.001f;
// Each Page Up or Page Down press changes the zoom factor by this much, e.g. from 1.0 to 1.5.
constexpr float KEY_ZOOM_STEP = 0.5f;
// Home pans back to the start position over this many seconds.
constexpr double HOME_PAN_SECONDS = 0.1;

// Only the first-press state counts, so a double click is not a press for keys read through this
// function.
bool Pressed(int key) { return EngineManagers::InputManager::Instance().Key(key).state == KEY_PRESSED; }
// A button that went down this frame, as a first press or a double click.
bool WentDown(int key) {
  const std::uint8_t state = EngineManagers::InputManager::Instance().Key(key).state;
  return state == KEY_PRESSED || state == KEY_DOUBLE_CLICKED;
}
bool Down(int key) { return EngineManagers::InputManager::Instance().Key(key).IsDown(); }

// The one command state that every function here reads and changes; other play code reads it
// through Commands().
CommandState commands;

ComponentManagers::UI_Elem* PopupPart(const std::string& name) { return play::NamedElement(Interfaces().gameUI, name); }

// The skill's cursor, by the selected character.
bool SkillCursorOf(ObjectHandle selected, EnumValue& cursor) {
  // A character that is not live or holds no known slot gives no skill cursor and leaves cursor
  // unset; callers either fall back or return.
  if (!play::IsLive(selected)) return false;
  const std::size_t slot = SlotIndexOf(selected);
  if (slot == SLOT_FIREY) {
    cursor = CURSOR_FIRE;
  } else if (slot == SLOT_SPARKY) {
    cursor = CURSOR_SPARK;
  } else if (slot == SLOT_WINDY) {
    cursor = CURSOR_WIND;
  } else {
    return false;
  }
  return true;
}

// The world point under the pointer; the origin without a camera.
L_Math::Vector2D PointerWorld(Level& level) {
  ComponentManagers::Camera_C* camera = level.GetCamera();
  if (camera == nullptr) return {};
  auto& input = EngineManagers::InputManager::Instance();
  return camera->ScreenToWorld(input.mouseX, input.mouseY);
}

// The owner of the first trigger area under the pointer; none when there is none.
ObjectHandle ObjectUnderPointer(Level& level) {
  if (level.GetCamera() == nullptr) return NONE_OBJECT;
  const L_Math::Vector2D world = PointerWorld(level);
  // The area index that is found goes unused; only the owning object counts.
  int area = -1;
  const ComponentManagers::Trigger_C* trigger = ComponentManagers::TriggerManager::Get().FindAt(world, area);
  return trigger == nullptr || trigger->owner == nullptr ? NONE_OBJECT : trigger->owner->handle;
}

// The cursor over the hovered object for the command just armed: it can when the selected
// character would take the command on it.
void ApplyStatusRule(Level& level, ObjectHandle pointed, CommandMode mode) {
  ComponentManagers::UI_Elem* noInteract = play::NamedElement(level.GetCursorObject(), "NoInteract");
  // The cursor judges the object OrderTargetAt picks from that handle and the pointer's world
  // point, not the pointed handle itself.
  const ObjectHandle hovered = OrderTargetAt(pointed, PointerWorld(level));
  auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(hovered);
  const bool planning = WorldView().planningView;
  // A live interactable that the selected character would act on makes the cursor active, hides
  // the NoInteract mark and highlights its connections.
  if (interactable != nullptr && CursorWouldTake(mode, level.selectedCharacter, hovered)) {
    level.SetCursorStatus(CURSOR_STATUS_ACTIVE);
    play::ShowElement(noInteract, false);
    interactable->HighlightConnected(!planning, true);
    return;
  }
  level.SetCursorStatus(CURSOR_STATUS_INACTIVE);
  // Over nothing live, the cursor only turns inactive; over a live object, the NoInteract mark
  // shows just when the object is interactable but refused.
  if (!play::IsLive(hovered)) return;
  if (interactable != nullptr) {
    interactable->UnhighlightConnected(!planning, true);
    play::ShowElement(noInteract, true);
  } else {
    play::ShowElement(noInteract, false);
  }
}

void Drag(Level& level, ComponentManagers::Camera_C& camera) {
  auto& input = EngineManagers::InputManager::Instance();
  camera.edgePanning = false;
  // The view moves against the mouse: a delta of 0.01 moves the camera by -10 world units.
  const L_Math::Vector2D step{input.mouseDeltaX * DRAG_FACTOR, input.mouseDeltaY * DRAG_FACTOR};
  const L_Math::Vector2D at = camera.GetPosition();
  camera.SetPosition({at.x + step.x, at.y + step.y});
  // The camera moves even on tiny steps; only the cursor change is skipped, so a still hold keeps
  // the current cursor.
  if (std::fabs(step.x) <= DRAG_CURSOR_THRESHOLD && std::fabs(step.y) <= DRAG_CURSOR_THRESHOLD) return;
  level.ActivateCursor();
  level.SetCursor(CURSOR_CAMERA);
  // The larger axis names the direction: a step of (12, -5) shows the move-right status.
  if (std::fabs(step.x) > std::fabs(step.y)) {
    level.SetCursorStatus(step.x > 0.0f ? CURSOR_STATUS_CAM_MOVE_RIGHT : CURSOR_STATUS_CAM_MOVE_LEFT);
  } else {
    level.SetCursorStatus(step.y > 0.0f ? CURSOR_STATUS_CAM_MOVE_UP : CURSOR_STATUS_CAM_MOVE_DOWN);
  }
}

void CursorFollowsCommand(Level& level) {
  // With no live selection, the regular cursor shows whatever mode is stored.
  if (!play::IsLive(level.selectedCharacter)) {
    level.SetCursor(CURSOR_REGULAR);
    return;
  }
  if (commands.mode == CommandMode::Interact) {
    level.ActivateCursor();
    level.SetCursor(CURSOR_INTERACT);
    return;
  }
  if (commands.mode == CommandMode::Skill) {
    level.ActivateCursor();
    EnumValue cursor;
    level.SetCursor(SkillCursorOf(level.selectedCharacter, cursor) ? cursor : CURSOR_REGULAR);
    return;
  }
  level.SetCursor(CURSOR_REGULAR);
}

void CameraKeys(ComponentManagers::Camera_C& camera) {
  // The frame's own time, not the game's: the camera keeps its pace in the planning view.
  const float step = commands.panSpeed * KEY_PAN_SPEED * static_cast<float>(EngineManagers::TimeManager::Instance().frameTime);
  auto move = [&camera](float dx, float dy) {
    const L_Math::Vector2D at = camera.GetPosition();
    camera.SetPosition({at.x + dx, at.y + dy});
  };
  // At a panSpeed of 1, a 0.016 s frame moves 9.6 units per held arrow; opposite arrows held
  // together cancel out.
  if (Down(VK_LEFT)) move(-step, 0.0f);
  if (Down(VK_RIGHT)) move(step, 0.0f);
  if (Down(VK_UP)) move(0.0f, step);
  if (Down(VK_DOWN)) move(0.0f, -step);
  // A step a press: held down for a frame or two, the key would jump to the limit.
  if (Pressed(VK_PRIOR)) commands.zoom = StepPlayZoom(commands.zoom, KEY_ZOOM_STEP);
  if (Pressed(VK_NEXT)) commands.zoom = StepPlayZoom(commands.zoom, -KEY_ZOOM_STEP);
  // Home resets the view: the zoom and the place it had when the level started.
  if (Pressed(VK_HOME)) {
    // The factor goes back to 1, so the end-of-frame product gives exactly the start zoom.
    commands.zoom = 1.0f;
    // Now rather than at the end of the frame, so the pan's target is kept inside the level as
    // that view sees it.
    camera._zoom = commands.startZoom;
    camera.PanTo(HOME_PAN_SECONDS, commands.startPosition.x, commands.startPosition.y);
  }
}

}  // namespace

const CommandState& Commands() { return commands; }

void StartCommands(float panSpeed) {
  commands.panSpeed = panSpeed;
  // Each level's play starts at factor 1 with no selected button; the cleared startViewTaken makes
  // the next UpdateCameraAndCursor record the view as it is then.
  commands.zoom = 1.0f;
  commands.selectedButton = {};
  commands.startViewTaken = false;
  // Starts true, so a drag can begin before any press has been tested.
  commands.pressOnWorld = true;
}

void SetPlayZoom(float zoom) { commands.zoom = zoom; }

float ClampPlayZoom(float zoom) {
  if (zoom > MAX_PLAY_ZOOM) return MAX_PLAY_ZOOM;
  if (zoom < MIN_PLAY_ZOOM) return MIN_PLAY_ZOOM;
  return zoom;
}

// The stepped zoom never drops below 1: from 1.0 a step of -0.5 stays 1.0, so the keys never zoom
// out past the start view.
float StepPlayZoom(float zoom, float step) { return std::max(1.0f, ClampPlayZoom(zoom + step)); }

void UpdateCharacterBar(ObjectHandle character, bool pan) {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  ComponentManagers::UI_Elem* menuArea = PopupPart("MenuArea");
  // A handle that is not live clears the selection: the old button gets its idle icon back, the
  // popup hides, and the menu area dims to half-transparent black.
  if (!play::IsLive(character)) {
    if (play::IsLive(level->selectedCharacter) && !commands.selectedButton.IsNone()) {
      play::SheetImage(play::ChildOf(play::ElementOf(commands.selectedButton), "Image"), "Icon_" + play::TypeOf(level->selectedCharacter) + "_Idle");
    }
    // The non-live handle becomes the selection, which later IsLive checks read as nothing
    // selected.
    level->selectedCharacter = character;
    commands.selectedButton = {};
    SetPopupOwner(NONE_OBJECT);
    if (play::IsLive(Interfaces().gameUI)) {
      if (ComponentManagers::UI_Elem* popup = PopupPart("PopupArea")) {
        popup->ForEachChild(&ComponentManagers::UI_Elem::Hide, true);
        popup->visible = false;
      }
      if (menuArea != nullptr) menuArea->SetColour(0.0f, 0.0f, 0.0f, 0.5f, false);
    }
    return;
  }
  if (menuArea != nullptr) menuArea->SetColour(1.0f, 1.0f, 1.0f, 0.75f, false);
  const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character);
  // A dead character cannot be selected.
  if (unit == nullptr || unit->_health <= 0.0f) return;

  // The previous type is taken before the selection changes, so the previous button can be reset
  // to its idle icon.
  const std::string previous = play::IsLive(level->selectedCharacter) ? play::TypeOf(level->selectedCharacter) : std::string();
  if (!commands.selectedButton.IsNone() && !previous.empty()) {
    play::SheetImage(play::ChildOf(play::ElementOf(commands.selectedButton), "Image"), "Icon_" + previous + "_Idle");
  }
  const std::size_t slot = SlotIndexOf(character);
  // A slot outside SLOT_COUNT leaves no button selected, and the icon updates below are skipped.
  commands.selectedButton = slot < SLOT_COUNT ? Interfaces().characterButtons[slot] : EngineManagers::ComponentHandle{};
  const std::string type = play::TypeOf(character);
  if (!commands.selectedButton.IsNone()) {
    play::SheetImage(play::ChildOf(play::ElementOf(commands.selectedButton), "Image"), "Icon_" + type + "_Selected");
  }
  // Switching character always drops back to no command mode, without stopping the character.
  SetCommandMode(character, CommandMode::None, false);
  level->selectedCharacter = character;
  play::SheetImage(menuArea, "Selected_BG_" + type);
  if (pan) {
    if (ComponentManagers::Camera_C* camera = level->GetCamera()) camera->PanToObject(CHARACTER_PAN_SECONDS, character);
  }
  SetPopupOwner(character);
  play::PlayObjectSound(character, "ChangeChar", true);
}

void SetCommandMode(ObjectHandle character, CommandMode mode, bool stop) {
  if (!play::IsLive(character)) return;
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const std::string type = play::TypeOf(character);
  ComponentManagers::UI_Elem* skill = PopupPart("SkillImage");
  ComponentManagers::UI_Elem* interact = PopupPart("InteractImage");
  ComponentManagers::UI_Elem* cancel = PopupPart("CancelImage");
  // All three popup images are reset to their plain sheets first; the chosen mode then swaps one
  // of them for its active image and hides its text.
  play::SheetImage(skill, "SelChar_" + type + "_Ability");
  play::SheetImage(interact, "SelChar_All_Interact");
  play::SheetImage(cancel, "SelChar_All_Stop");
  for (ComponentManagers::UI_Elem* part : {interact, cancel}) {
    if (part != nullptr) part->autoImages = true;
  }
  for (ComponentManagers::UI_Elem* part : {skill, interact, cancel}) play::ShowElement(play::ChildOf(part, "Text"), true);

  if (mode == CommandMode::Skill) {
    play::SheetImage(skill, "SelChar_" + type + "_Ability_Active");
    play::ShowElement(play::ChildOf(skill, "Text"), false);
    commands.mode = CommandMode::Skill;
  } else if (mode == CommandMode::Interact) {
    play::SheetImage(interact, "SelChar_All_Interact_Active");
    if (interact != nullptr) interact->autoImages = false;
    play::ShowElement(play::ChildOf(interact, "Text"), false);
    commands.mode = CommandMode::Interact;
  } else if (mode == CommandMode::None) {
    commands.mode = CommandMode::None;
  }
  // Idles the unit after the mode is set; the Stop key asks for this, while character switching
  // does not.
  if (stop) {
    if (auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character)) unit->SetIdle();
  }

  // The cursor is judged at once for what is under the pointer, without waiting for a pointer
  // move.
  const ObjectHandle hovered = ObjectUnderPointer(*level);
  if (mode == CommandMode::Skill) {
    level->ActivateCursor();
    commands.cursor = true;
    EnumValue cursor;
    // In skill mode, a character with no skill cursor leaves the cursor active but unchanged.
    if (!SkillCursorOf(level->selectedCharacter, cursor)) return;
    level->SetCursor(cursor);
    ApplyStatusRule(*level, hovered, mode);
  } else if (mode == CommandMode::Interact) {
    level->ActivateCursor();
    commands.cursor = true;
    level->SetCursor(CURSOR_INTERACT);
    ApplyStatusRule(*level, hovered, mode);
  } else {
    commands.cursor = false;
    level->SetCursor(CURSOR_REGULAR);
    play::ShowElement(play::NamedElement(level->GetCursorObject(), "NoInteract"), false);
  }
}

void HandlePlayKeys() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  // Escape opens the pause menu and ends key handling for this frame.
  if (Pressed(VK_ESCAPE)) {
    OpenPauseMenu();
    return;
  }
  const auto& slots = PlayObjects().slots;
  const std::pair<int, ObjectHandle> selections[] = {{KEY_SELECT_FIREY, slots[SLOT_FIREY].character},
                                                     {KEY_SELECT_WINDY, slots[SLOT_WINDY].character},
                                                     {KEY_SELECT_SPARKY, slots[SLOT_SPARKY].character}};
  // Only the first pressed selection key counts; the loop stops there even when that key's
  // character is absent.
  for (const auto& [key, character] : selections) {
    if (!Pressed(key)) continue;
    // A key whose character is not in the level does nothing (rather than deselect).
    if (play::IsLive(character) && !(level->selectedCharacter == character)) UpdateCharacterBar(character, false);
    break;
  }
  // The command keys need a live selection; the planning toggle works without one.
  if (play::IsLive(level->selectedCharacter)) HandleCommandKeys();
  if (Pressed(KEY_PLANNING)) {
    // The planning key toggles: entering lowers the level's music to PAUSED_MUSIC_VOLUME, and
    // leaving restores full volume.
    if (!WorldView().planningView) {
      EnterPlanningView();
      SetSlowMotionSound(level->GetLevelObject(), PAUSED_MUSIC_VOLUME, true);
    } else {
      LeavePlanningView();
      SetSlowMotionSound(level->GetLevelObject(), 1.0f, false);
    }
  }
}

void HandleCommandKeys() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const ObjectHandle selected = level->selectedCharacter;
  if (Pressed(KEY_SKILL)) {
    const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(selected);
    // Skill mode is armed only at a cooldown of 0 or below; otherwise only the info line is
    // logged.
    if (unit != nullptr && unit->cooldownTimer <= 0.0f) {
      SetCommandMode(selected, CommandMode::Skill, false);
    } else {
      Diagnostics::Info("Play") << "In cooldown!";
    }
  }
  // Interact and Stop need no cooldown; Stop also idles the unit.
  if (Pressed(KEY_INTERACT)) SetCommandMode(selected, CommandMode::Interact, false);
  if (Pressed(KEY_STOP)) SetCommandMode(selected, CommandMode::None, true);
}

void UpdateCameraAndCursor() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  ComponentManagers::Camera_C* camera = level->GetCamera();
  if (camera == nullptr) return;
  // The view play begins with, where any start cutscene left it: Home returns to it.
  if (!commands.startViewTaken) {
    commands.startZoom = camera->_zoom;
    commands.startPosition = camera->GetPosition();
    commands.startViewTaken = true;
  }
  // A press on the interface is the interface's: held and moved, it does not drag the view.
  if (WentDown(VK_LBUTTON) || WentDown(VK_MBUTTON)) {
    const auto& input = EngineManagers::InputManager::Instance();
    // A press over a UI object keeps the view from being dragged until the next press, which tests
    // again.
    commands.pressOnWorld =
        level->FindUIObjectAt(camera->ScreenToViewSpace(input.mouseX, input.mouseY)) == NONE_OBJECT;
  }
  // The left button drags only with no command armed; the middle button always drags.
  const bool dragging = (Down(VK_LBUTTON) && commands.mode == CommandMode::None) || Down(VK_MBUTTON);
  if (dragging && commands.pressOnWorld) {
    Drag(*level, *camera);
  } else {
    CursorFollowsCommand(*level);
  }
  // Key panning and edge panning run after the drag, each adding to the position.
  CameraKeys(*camera);
  camera->UpdateEdgePan();
  // The zoom is rebuilt each frame from the start zoom and the factor, e.g. a start of 0.8 and a
  // factor of 1.5 give 1.2, before fitting.
  camera->_zoom = commands.startZoom * commands.zoom;
  camera->FitZoom();
  // Clamped last, after every move and the zoom, so each frame ends inside the level limits.
  camera->ClampToLevel();
}

}  // namespace GameManagers
