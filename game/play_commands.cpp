#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "actors/interactable.h"
#include "actors/unit.h"
#include "components/transform.h"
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
constexpr float KEY_ZOOM_STEP = 0.5f;
constexpr double HOME_PAN_SECONDS = 0.1;

bool Pressed(int key) { return EngineManagers::InputManager::Instance().Key(key).state == KEY_PRESSED; }
bool Down(int key) { return EngineManagers::InputManager::Instance().Key(key).IsDown(); }

ComponentManagers::UI_Elem* PopupPart(const std::string& name) { return play::NamedElement(PlayState().gameUI, name); }

// The skill's cursor and its interaction type, by the selected character.
bool SkillCursorOf(ObjectHandle selected, EnumValue& cursor, EnumValue& interaction) {
  const PlayStageState& state = PlayState();
  if (!play::IsLive(selected)) return false;
  if (selected == state.firey) {
    cursor = CURSOR_FIRE;
    interaction = INTERACTION_TYPE_FIRE;
  } else if (selected == state.sparky) {
    cursor = CURSOR_SPARK;
    interaction = INTERACTION_TYPE_ELECTRIC;
  } else if (selected == state.windy) {
    cursor = CURSOR_WIND;
    interaction = INTERACTION_TYPE_WIND;
  } else {
    return false;
  }
  return true;
}

// The owner of the first trigger area under the pointer; none when there is none.
ObjectHandle ObjectUnderPointer(Level& level) {
  ComponentManagers::Camera_C* camera = level.GetCamera();
  if (camera == nullptr) return NONE_OBJECT;
  auto& input = EngineManagers::InputManager::Instance();
  const L_Math::Vector2D world = camera->ScreenToWorld(input.mouseX, input.mouseY);
  int area = -1;
  const ComponentManagers::Trigger_C* trigger = ComponentManagers::TriggerManager::Get().FindAt(world, area);
  return trigger == nullptr || trigger->owner == nullptr ? NONE_OBJECT : trigger->owner->handle;
}

void ApplyStatusRule(Level& level, ObjectHandle hovered, const EnumValue& interaction) {
  ComponentManagers::UI_Elem* noInteract = play::NamedElement(level.cursorObject, "NoInteract");
  auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(hovered);
  const bool planning = PlayState().planningView;
  if (interactable != nullptr && interactable->AllowsInteraction(interaction)) {
    level.SetCursorStatus(CURSOR_STATUS_ACTIVE);
    play::ShowElement(noInteract, false);
    interactable->HighlightConnected(!planning, true);
    return;
  }
  level.SetCursorStatus(CURSOR_STATUS_INACTIVE);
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
  const L_Math::Vector2D step{input.mouseDeltaX * DRAG_FACTOR, input.mouseDeltaY * DRAG_FACTOR};
  const L_Math::Vector2D at = camera.GetPosition();
  camera.SetPosition({at.x + step.x, at.y + step.y});
  if (std::fabs(step.x) <= DRAG_CURSOR_THRESHOLD && std::fabs(step.y) <= DRAG_CURSOR_THRESHOLD) return;
  level.ActivateCursor();
  level.SetCursor(CURSOR_CAMERA);
  if (std::fabs(step.x) > std::fabs(step.y)) {
    level.SetCursorStatus(step.x > 0.0f ? CURSOR_STATUS_CAM_MOVE_RIGHT : CURSOR_STATUS_CAM_MOVE_LEFT);
  } else {
    level.SetCursorStatus(step.y > 0.0f ? CURSOR_STATUS_CAM_MOVE_UP : CURSOR_STATUS_CAM_MOVE_DOWN);
  }
}

void CursorFollowsCommand(Level& level) {
  const PlayStageState& state = PlayState();
  if (!play::IsLive(level.selectedCharacter)) {
    level.SetCursor(CURSOR_REGULAR);
    return;
  }
  if (state.commandMode == COMMAND_INTERACT) {
    level.ActivateCursor();
    level.SetCursor(CURSOR_INTERACT);
    return;
  }
  if (state.commandMode == COMMAND_SKILL) {
    level.ActivateCursor();
    EnumValue cursor;
    EnumValue interaction;
    level.SetCursor(SkillCursorOf(level.selectedCharacter, cursor, interaction) ? cursor : CURSOR_REGULAR);
    return;
  }
  level.SetCursor(CURSOR_REGULAR);
}

void CameraKeys(PlayStageState& state, ComponentManagers::Camera_C& camera) {
  // The frame's own time, not the game's: the camera keeps its pace in the planning view.
  const float step = state.panSpeed * KEY_PAN_SPEED * static_cast<float>(EngineManagers::TimeManager::Instance().frameTime);
  auto move = [&camera](float dx, float dy) {
    const L_Math::Vector2D at = camera.GetPosition();
    camera.SetPosition({at.x + dx, at.y + dy});
  };
  if (Down(VK_LEFT)) move(-step, 0.0f);
  if (Down(VK_RIGHT)) move(step, 0.0f);
  if (Down(VK_UP)) move(0.0f, step);
  if (Down(VK_DOWN)) move(0.0f, -step);
  // A step a press: held down for a frame or two, the key would jump to the limit.
  if (Pressed(VK_PRIOR)) state.zoom = StepPlayZoom(state.zoom, KEY_ZOOM_STEP);
  if (Pressed(VK_NEXT)) state.zoom = StepPlayZoom(state.zoom, -KEY_ZOOM_STEP);
  // Home resets the view: the zoom and the place it had when the level started.
  if (Pressed(VK_HOME)) {
    state.zoom = 1.0f;
    // Now rather than at the end of the frame, so the pan's target is kept inside the level as
    // that view sees it.
    camera._zoom = state.startZoom;
    camera.PanTo(HOME_PAN_SECONDS, state.startPosition.x, state.startPosition.y);
  }
}

}  // namespace

float ClampPlayZoom(float zoom) {
  if (zoom > MAX_PLAY_ZOOM) return MAX_PLAY_ZOOM;
  if (zoom < MIN_PLAY_ZOOM) return MIN_PLAY_ZOOM;
  return zoom;
}

float StepPlayZoom(float zoom, float step) { return std::max(1.0f, ClampPlayZoom(zoom + step)); }

void UpdateCharacterBar(ObjectHandle character, bool pan) {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  PlayStageState& state = PlayState();
  ComponentManagers::UI_Elem* menuArea = PopupPart("MenuArea");
  if (!play::IsLive(character)) {
    if (play::IsLive(level->selectedCharacter) && !state.selectedButton.IsNone()) {
      play::SheetImage(play::ChildOf(play::ElementOf(state.selectedButton), "Image"), "Icon_" + play::TypeOf(level->selectedCharacter) + "_Idle");
    }
    level->selectedCharacter = character;
    state.selectedButton = {};
    state.popupOwner = NONE_OBJECT;
    if (play::IsLive(state.gameUI)) {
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

  const std::string previous = play::IsLive(level->selectedCharacter) ? play::TypeOf(level->selectedCharacter) : std::string();
  if (!state.selectedButton.IsNone() && !previous.empty()) {
    play::SheetImage(play::ChildOf(play::ElementOf(state.selectedButton), "Image"), "Icon_" + previous + "_Idle");
  }
  state.selectedButton = {};
  if (character == state.firey) {
    state.selectedButton = state.fireyButton;
  } else if (character == state.sparky) {
    state.selectedButton = state.sparkyButton;
  } else if (character == state.windy) {
    state.selectedButton = state.windyButton;
  }
  const std::string type = play::TypeOf(character);
  if (!state.selectedButton.IsNone()) {
    play::SheetImage(play::ChildOf(play::ElementOf(state.selectedButton), "Image"), "Icon_" + type + "_Selected");
  }
  SetCommandMode(character, COMMAND_NONE, false);
  level->selectedCharacter = character;
  play::SheetImage(menuArea, "Selected_BG_" + type);
  if (pan) {
    if (ComponentManagers::Camera_C* camera = level->GetCamera()) camera->PanToObject(CHARACTER_PAN_SECONDS, character);
  }
  state.popupOwner = character;
  play::PlayObjectSound(character, "ChangeChar", true);
}

void SetCommandMode(ObjectHandle character, std::int32_t mode, bool stop) {
  if (!play::IsLive(character)) return;
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  PlayStageState& state = PlayState();
  const std::string type = play::TypeOf(character);
  ComponentManagers::UI_Elem* skill = PopupPart("SkillImage");
  ComponentManagers::UI_Elem* interact = PopupPart("InteractImage");
  ComponentManagers::UI_Elem* cancel = PopupPart("CancelImage");
  play::SheetImage(skill, "SelChar_" + type + "_Ability");
  play::SheetImage(interact, "SelChar_All_Interact");
  play::SheetImage(cancel, "SelChar_All_Stop");
  for (ComponentManagers::UI_Elem* part : {interact, cancel}) {
    if (part != nullptr) part->autoImages = true;
  }
  for (ComponentManagers::UI_Elem* part : {skill, interact, cancel}) play::ShowElement(play::ChildOf(part, "Text"), true);

  if (mode == COMMAND_SKILL) {
    play::SheetImage(skill, "SelChar_" + type + "_Ability_Active");
    play::ShowElement(play::ChildOf(skill, "Text"), false);
    state.commandMode = COMMAND_SKILL;
  } else if (mode == COMMAND_INTERACT) {
    play::SheetImage(interact, "SelChar_All_Interact_Active");
    if (interact != nullptr) interact->autoImages = false;
    play::ShowElement(play::ChildOf(interact, "Text"), false);
    state.commandMode = COMMAND_INTERACT;
  } else if (mode == COMMAND_NONE) {
    state.commandMode = COMMAND_NONE;
  }
  if (stop) {
    if (auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character)) unit->SetIdle();
  }

  const ObjectHandle hovered = ObjectUnderPointer(*level);
  if (mode == COMMAND_SKILL) {
    level->ActivateCursor();
    state.commandCursor = true;
    EnumValue cursor;
    EnumValue interaction;
    if (!SkillCursorOf(level->selectedCharacter, cursor, interaction)) return;
    level->SetCursor(cursor);
    ApplyStatusRule(*level, hovered, interaction);
  } else if (mode == COMMAND_INTERACT) {
    level->ActivateCursor();
    state.commandCursor = true;
    level->SetCursor(CURSOR_INTERACT);
    ApplyStatusRule(*level, hovered, INTERACTION_TYPE_REGULAR);
  } else {
    state.commandCursor = false;
    level->SetCursor(CURSOR_REGULAR);
    play::ShowElement(play::NamedElement(level->cursorObject, "NoInteract"), false);
  }
}

void HandlePlayKeys() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  if (Pressed(VK_ESCAPE)) {
    OpenPauseMenu();
    return;
  }
  PlayStageState& state = PlayState();
  const std::pair<int, ObjectHandle> selections[] = {
      {KEY_SELECT_FIREY, state.firey}, {KEY_SELECT_WINDY, state.windy}, {KEY_SELECT_SPARKY, state.sparky}};
  for (const auto& [key, character] : selections) {
    if (!Pressed(key)) continue;
    if (!(level->selectedCharacter == character)) UpdateCharacterBar(character, false);
    break;
  }
  if (play::IsLive(level->selectedCharacter)) HandleCommandKeys();
  if (Pressed(KEY_PLANNING)) {
    if (!state.planningView) {
      EnterPlanningView();
      SetSlowMotionSound(level->levelObject, PAUSED_MUSIC_VOLUME, true);
    } else {
      LeavePlanningView();
      SetSlowMotionSound(level->levelObject, 1.0f, false);
    }
  }
}

void HandleCommandKeys() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  const ObjectHandle selected = level->selectedCharacter;
  if (Pressed(KEY_SKILL)) {
    const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(selected);
    if (unit != nullptr && unit->cooldownTimer <= 0.0f) {
      SetCommandMode(selected, COMMAND_SKILL, false);
    } else {
      std::cout << "In cooldown!" << std::endl;
    }
  }
  if (Pressed(KEY_INTERACT)) SetCommandMode(selected, COMMAND_INTERACT, false);
  if (Pressed(KEY_STOP)) SetCommandMode(selected, COMMAND_NONE, true);
}

void UpdateCameraAndCursor() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  ComponentManagers::Camera_C* camera = level->GetCamera();
  if (camera == nullptr) return;
  PlayStageState& state = PlayState();
  if ((Down(VK_LBUTTON) && state.commandMode == COMMAND_NONE) || Down(VK_MBUTTON)) {
    Drag(*level, *camera);
  } else {
    CursorFollowsCommand(*level);
  }
  CameraKeys(state, *camera);
  camera->UpdateEdgePan();
  camera->_zoom = state.startZoom * state.zoom;
  camera->FitZoom();
  camera->ClampToLevel();
}

}  // namespace GameManagers
