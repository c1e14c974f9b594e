/*
 * Handles the player's pointer input over the world during play, turning it into camera zoom,
 * character walks, pop-ups and interaction orders, and draws each character's order markers. The
 * wheel and button handlers all read the file-wide `worldView`. Every world handler first checks
 * `WorldGateOpen`. `OnRightButtonDown` records in `rightPressDisarmed` whether a right press only
 * cancelled an armed command, and `OnLevelPressed`, `OnEmptyPressed` and `OnObjectPressed` skip
 * their right-press work while that flag is set. An order goes through `OrderTargetAt`, then
 * `WouldTakeOrder` (which is `CanInteract` plus `OrderAction` plus the behaviour tree's check),
 * then `StartInteraction`. Planning view changes the time scale and how connected objects are
 * highlighted, and `FitPopupImage` keeps a base scale that `ResetWorldView` clears.
 */
#include <cmath>
#include <limits>
#include <string>

#include "actors/character.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_orders.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "presentation/audio.h"
#include "presentation/audio_manager.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace GameManagers {

namespace play = PlaySupport;
using ComponentManagers::InputEvent;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

namespace {

// State shared by every handler in this file. `ResetWorldView` restores its defaults, and a
// `popupImageBaseScale` of {-1, -1} marks the base scale as not yet captured.
WorldViewState worldView;

// Pop-up pictures are fitted into this many pixels; objects this many world units wide or more
// show at full size.
constexpr float POPUP_PICTURE_PIXELS = 256.0f;
// The pop-up picture's corner sits this far in from the interface's corner.
constexpr float POPUP_PICTURE_INSET = 0.95f;

// Bit 0 of the collision ID marks a solid tile. A null tile counts as not solid, so a missing
// neighbour reads as open space.
bool Solid(const ComponentManagers::Tile* tile) { return tile != nullptr && (tile->CollisionID & 1) != 0; }

// The cell a right press on the tile sends the selected character to: a free cell itself, or the
// free cell above a floor tile (the band the characters are seen to stand on); none for a wall.
const ComponentManagers::Tile* WalkCellAt(const ComponentManagers::Tile* tile) {
  // A null tile stays null, and a free tile is its own walk cell. For a solid tile with a free
  // tile above it, the upper tile is the answer. A solid tile with a solid or missing tile above
  // gives null.
  if (tile == nullptr || !Solid(tile)) return tile;
  return tile->up != nullptr && !Solid(tile->up) ? tile->up : nullptr;
}

// An object with no Status_C counts as in play.
bool InPlay(ObjectHandle handle) {
  const auto* status = play::LiveComponent<ComponentManagers::Status_C>(handle);
  return status == nullptr || status->IsInPlay();
}

// The world listeners act only while the level is played, the camera is free and no cutscene is
// queued.
bool WorldGateOpen() {
  Level* level = play::PlayLevel();
  if (level == nullptr || level->GetState() != LEVEL_PLAYING) return false;
  const ComponentManagers::Camera_C* camera = level->GetCamera();
  if (camera != nullptr && camera->holdTime > 0.0) return false;
  return !CutsceneManager::Instance().IsAnyCutscenePlaying();
}

// Looked up on the level's cursor object on each call. It is null when there is no level or the
// cursor object lacks the element.
ComponentManagers::UI_Elem* NoInteractElement() {
  Level* level = play::PlayLevel();
  return level == nullptr ? nullptr : play::NamedElement(level->GetCursorObject(), "NoInteract");
}

// Only the "Default" layer is toggled, and an object without a renderer is left alone.
void SetLayerShown(ObjectHandle object, bool shown) {
  auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(object);
  if (renderer == nullptr) return;
  if (shown) {
    renderer->ShowLayer("Default");
  } else {
    renderer->HideLayer("Default");
  }
}

void MoveObjectTo(ObjectHandle object, L_Math::Vector2D position) {
  if (auto* transform = play::LiveComponent<ComponentManagers::Transform_C>(object)) transform->_position = position;
}

void Highlight(ObjectHandle target, const std::array<float, 4>& colour) {
  if (auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(target)) interactable->SetHighlight(colour);
}

// The element a source's skill calls for, by its unit type; empty for any other unit.
EnumValue SkillInteraction(const ComponentManagers::Unit_C& unit) {
  // The match is on the unit type's name. `CanInteract` tells the empty result apart by its empty
  // name.
  const std::string type = unit.GetType().GetName();
  if (type == "FIREY") return INTERACTION_TYPE_FIRE;
  if (type == "WINDY") return INTERACTION_TYPE_WIND;
  if (type == "SPARKY") return INTERACTION_TYPE_ELECTRIC;
  return {};
}

// Expects the target to have an Interactable_C, since it is dereferenced unchecked; `CanInteract`
// checks this before calling. A source with no Character_C counts as misc. Sparky may not use
// doors, and only Sparky uses ventilation shafts. Firey may not use stairs whose behaviour has
// `lowerEnd` set. Elevators and targets must be activated, and any broken item is refused.
bool CanUseRegularly(EngineManagers::GameObject& source, EngineManagers::GameObject& target) {
  auto* interactable = target.GetComponent<ComponentManagers::Interactable_C>();
  if (!interactable->AllowsInteraction(INTERACTION_TYPE_REGULAR)) return false;
  auto* item = target.GetComponent<ComponentManagers::Item_C>();
  if (item == nullptr) {
    // A target with no item is logged and still allowed once regular interaction passes.
    Diagnostics::Error("Play") << "... Why does the target have no item";
    return true;
  }
  const auto* character = source.GetComponent<ComponentManagers::Character_C>();
  const EnumValue sourceType = character == nullptr ? CHARACTER_TYPE_MISC : character->_charType;
  const EnumValue itemType = item->GetItemType();
  if (item->IsDoor() && sourceType == CHARACTER_TYPE_SPARKY) return false;
  if (itemType == ITEM_TYPE_VENTILATION_SHAFT && sourceType != CHARACTER_TYPE_SPARKY) return false;
  if (itemType == ITEM_TYPE_STAIRS && sourceType == CHARACTER_TYPE_FIREY) {
    // A behaviour that is not Item_Stairs does not block Firey.
    const auto* stairs = dynamic_cast<const ComponentManagers::Item_Stairs*>(item->behaviour.get());
    if (stairs != nullptr && stairs->lowerEnd) return false;
  }
  if ((itemType == ITEM_TYPE_ELEVATOR || itemType == ITEM_TYPE_TARGET) && item->GetObjectState() != ITEM_STATE_ACTIVATED) {
    return false;
  }
  return item->GetObjectState() != ITEM_STATE_BROKEN;
}

}  // namespace

// The rotation is measured in whole notches of WHEEL_NOTCH. For example, a rotation of -2 ×
// WHEEL_NOTCH subtracts 2 × ZOOM_PER_NOTCH, and the result is clamped into [MIN_PLAY_ZOOM,
// MAX_PLAY_ZOOM].
float ZoomAfterWheel(float zoom, std::int32_t rotation) {
  float next = zoom + static_cast<float>(rotation) / WHEEL_NOTCH * ZOOM_PER_NOTCH;
  if (next > MAX_PLAY_ZOOM) {
    next = MAX_PLAY_ZOOM;
  } else if (next < MIN_PLAY_ZOOM) {
    next = MIN_PLAY_ZOOM;
  }
  return next;
}

const WorldViewState& WorldView() { return worldView; }

// Setting the base scale back to {-1, -1} makes the next `FitPopupImage` call capture the
// element's scale again.
void ResetWorldView() {
  worldView.planningView = false;
  worldView.rightPressDisarmed = false;
  worldView.popupImageBaseScale = {-1.0f, -1.0f};
}

void OnRightButtonDown(WindowEvent) {
  Level* level = play::PlayLevel();
  // Paused, the press is behind the overlay: the command armed waits for the level to resume.
  if (level == nullptr || level->GetState() == LEVEL_PAUSED) return;
  // A right press while a command is armed only disarms it: the world's handlers pass it by.
  worldView.rightPressDisarmed = Commands().mode != CommandMode::None;
  // Clears any armed command for the selected character, whether or not one was armed.
  SetCommandMode(level->selectedCharacter, CommandMode::None, false);
}

void OnMouseWheel(WindowEvent event) {
  if (!WorldGateOpen()) return;
  // The camera takes it in this frame's update.
  const float zoom = Commands().zoom;
  // `StepPlayZoom` gets the current zoom and the change to the clamped target, so a wheel turn at
  // a limit asks for no change.
  SetPlayZoom(StepPlayZoom(zoom, ZoomAfterWheel(zoom, event.wheelDelta) - zoom));
}

// Right-press handler for the level: it sends the selected character to the walk cell under the
// pointer. Every path returns true.
bool OnLevelPressed(InputEvent event) {
  if (!WorldGateOpen() || event.code != ComponentManagers::BUTTON_RIGHT || worldView.rightPressDisarmed) return true;
  Level* level = play::PlayLevel();
  const ObjectHandle selected = level->selectedCharacter;
  // Only a live character that is in play can be sent.
  if (!play::IsLive(selected) || !InPlay(selected)) return true;
  ComponentManagers::Camera_C* camera = level->GetCamera();
  ComponentManagers::Tilemap_C* map = level->GetTilemap();
  if (camera == nullptr || map == nullptr) return true;
  // A press on the interface is the interface's, whatever lies behind it.
  if (level->FindUIObjectAt(camera->ScreenToViewSpace(event.x, event.y)) != NONE_OBJECT) return true;
  const L_Math::Vector2D world = camera->ScreenToWorld(event.x, event.y);
  // A press on a wall, or off the map, has no walk cell and is ignored.
  const ComponentManagers::Tile* tile = WalkCellAt(map->GetTileAt(world.x, world.y));
  if (tile == nullptr) return true;

  auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(selected);
  if (unit == nullptr) return true;
  // A pending interaction on a live target is dropped, with its highlight cleared, so the walk
  // replaces it.
  if (play::IsLive(unit->finalAction.target)) {
    if (auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(unit->finalAction.target)) {
      interactable->ClearHighlight();
    }
    unit->SetAllActionsIdle();
    unit->ClearTargets();
  }
  // Firey's extra check uses the tile he occupies now, not the cell he is sent to.
  if (selected == PlayObjects().slots[SLOT_FIREY].character) {
    // Firey walks only from a floor; standing on the map's bottom row he has none below.
    const auto* occupant = play::LiveComponent<ComponentManagers::TileOccupant_C>(selected);
    const ComponentManagers::Tile* standing = occupant == nullptr ? nullptr : occupant->GetTile();
    if (standing == nullptr || !Solid(standing->down)) return true;
  }
  // The unit is sent to the centre of the walk cell, named by its object name.
  const L_Math::Vector2D centre = map->TileToWorld(tile->x, tile->y);
  ComponentManagers::SetUnitTargetTile(play::LiveObject(selected)->name, centre.x, centre.y);
  return true;
}

bool OnTilePressed(InputEvent) { return true; }

// A right press on empty space, unless it only disarmed a command, clears any armed command and
// resets the character bar.
bool OnEmptyPressed(InputEvent event) {
  if (!WorldGateOpen()) return true;
  if (event.code == ComponentManagers::BUTTON_RIGHT && !worldView.rightPressDisarmed) {
    SetCommandMode(play::PlayLevel()->selectedCharacter, CommandMode::None, false);
    UpdateCharacterBar(NONE_OBJECT, true);
  }
  return true;
}

// Middle presses, and objects without an Interactable_C, are ignored. A left press with no command
// armed selects: tutorial objects show their description, objects without a TileOccupant_C only
// open the pop-up, and characters become the bar's character. After selecting, WouldTakeOrder
// refuses CommandMode::None, because `CanInteract` accepts only Skill and Interact. A right press
// always tries Interact, whatever command is armed.
bool OnObjectPressed(InputEvent event) {
  if (!WorldGateOpen()) return true;
  if (event.code == ComponentManagers::BUTTON_MIDDLE) return true;
  EngineManagers::GameObject* object = play::LiveObject(event.other);
  if (object == nullptr || object->GetComponent<ComponentManagers::Interactable_C>() == nullptr) return true;
  Level* level = play::PlayLevel();
  const ObjectHandle pressed = event.other;

  if (event.code == ComponentManagers::BUTTON_LEFT) {
    if (Commands().mode == CommandMode::None) {
      // Tutorial objects show the description box and return before any order is tried.
      if (object->tag == "Tutorial") {
        play::ShowElement(play::NamedElement(Interfaces().gameUI, "DescText"), true);
        play::ShowElement(play::NamedElement(Interfaces().gameUI, "DescBack"), true);
        UpdateCharacterBar(NONE_OBJECT, true);
        SetPopupOwner(pressed);
        const std::string description = object->GetComponent<ComponentManagers::Interactable_C>()->descriptionText;
        if (!description.empty()) {
          play::ShowElement(play::NamedElement(level->GetMainUIObject(), "DescBack"), true);
          if (ComponentManagers::UI_Elem* text = play::NamedElement(Interfaces().gameUI, "DescText")) text->SetText(description);
        }
        return true;
      }
      if (object->GetComponent<ComponentManagers::TileOccupant_C>() == nullptr) {
        SetPopupOwner(pressed);
        return true;
      }
      if (object->GetComponent<ComponentManagers::Character_C>() != nullptr) {
        SetCommandMode(level->selectedCharacter, CommandMode::None, false);
        UpdateCharacterBar(pressed, false);
      } else {
        UpdateCharacterBar(NONE_OBJECT, true);
      }
      SetPopupOwner(pressed);
    }
    // A press on the selected character itself is redirected to whatever trigger owner lies under
    // the point.
    const ObjectHandle target = OrderTargetAt(pressed, {event.x, event.y});
    // The armed command runs only while `cursor` is set and the order would be taken. The command
    // is disarmed after it starts.
    if (Commands().cursor && WouldTakeOrder(Commands().mode, level->selectedCharacter, target)) {
      StartInteraction(Commands().mode, level->selectedCharacter, target);
      SetCommandMode(level->selectedCharacter, CommandMode::None, false);
    }
    return false;
  }
  if (event.code == ComponentManagers::BUTTON_RIGHT && !worldView.rightPressDisarmed) {
    const ObjectHandle target = OrderTargetAt(pressed, {event.x, event.y});
    if (play::IsLive(level->selectedCharacter) &&
        WouldTakeOrder(CommandMode::Interact, level->selectedCharacter, target)) {
      StartInteraction(CommandMode::Interact, level->selectedCharacter, target);
      SetCommandMode(level->selectedCharacter, CommandMode::None, false);
    }
  }
  return false;
}

// Highlights the connected objects, passing the inverse of `planningView` as the first argument.
// The cursor turns active only when an armed command would take this target. With a command armed
// but refused, the NoInteract element is shown.
bool OnObjectEnter(InputEvent event) {
  if (!WorldGateOpen()) return true;
  Level* level = play::PlayLevel();
  auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(event.other);
  if (interactable == nullptr) {
    play::ShowElement(NoInteractElement(), false);
    return true;
  }
  interactable->HighlightConnected(!worldView.planningView, true);
  const ObjectHandle target = OrderTargetAt(event.other, {event.x, event.y});
  if (Commands().mode != CommandMode::None && CursorWouldTake(Commands().mode, level->selectedCharacter, target)) {
    level->SetCursorStatus(CURSOR_STATUS_ACTIVE);
    play::ShowElement(NoInteractElement(), false);
  } else {
    level->SetCursorStatus(CURSOR_STATUS_INACTIVE);
    if (Commands().mode != CommandMode::None) play::ShowElement(NoInteractElement(), true);
  }
  return true;
}

bool OnObjectLeave(InputEvent event) {
  if (!WorldGateOpen()) return true;
  auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(event.other);
  // An object gone from under a still pointer (burnt, blown up) is left as well: the cursor no
  // longer speaks of it.
  if (interactable == nullptr && play::IsLive(event.other)) return true;
  // Unhighlighting is skipped for an object that has lost its interactable, but the cursor is
  // still reset for it.
  if (interactable != nullptr) interactable->UnhighlightConnected(!worldView.planningView, true);
  play::PlayLevel()->SetCursorStatus(CURSOR_STATUS_INACTIVE);
  play::ShowElement(NoInteractElement(), false);
  return true;
}

// The source must be live, have a Unit_C and be in play, and the target must be live with an
// Interactable_C. Skill needs the source's element to be one the target allows. Interact follows
// `CanUseRegularly`, and any other mode is refused.
bool CanInteract(CommandMode kind, ObjectHandle source, ObjectHandle target) {
  EngineManagers::GameObject* sourceObject = play::LiveObject(source);
  EngineManagers::GameObject* targetObject = play::LiveObject(target);
  if (sourceObject == nullptr || targetObject == nullptr) return false;
  auto* interactable = targetObject->GetComponent<ComponentManagers::Interactable_C>();
  auto* unit = sourceObject->GetComponent<ComponentManagers::Unit_C>();
  if (interactable == nullptr || unit == nullptr || !InPlay(source)) return false;
  if (kind == CommandMode::Skill) {
    const EnumValue element = SkillInteraction(*unit);
    return !element.GetName().empty() && interactable->AllowsInteraction(element);
  }
  if (kind == CommandMode::Interact) return CanUseRegularly(*sourceObject, *targetObject);
  return false;
}

// Doors are tested before item type, so a door gives ACTION_TYPE_OPEN_DOOR whatever its type. Item
// types not listed give ACTION_TYPE_MOVING. A non-item target, or a mode other than Skill and
// Interact, gives an empty action.
EnumValue OrderAction(CommandMode kind, ObjectHandle target) {
  if (kind == CommandMode::Skill) return ACTION_TYPE_USE_SKILL;
  if (kind != CommandMode::Interact) return {};
  auto* item = play::LiveComponent<ComponentManagers::Item_C>(target);
  if (item == nullptr) return {};
  const EnumValue itemType = item->GetItemType();
  if (item->IsDoor()) return ACTION_TYPE_OPEN_DOOR;
  if (itemType == ITEM_TYPE_ELEVATOR) return ACTION_TYPE_USE_LIFT;
  if (itemType == ITEM_TYPE_VENTILATION_SHAFT) return ACTION_TYPE_USE_SHAFT;
  if (itemType == ITEM_TYPE_TARGET || itemType == ITEM_TYPE_STAIRS) return ACTION_TYPE_USE_OBJECT;
  return ACTION_TYPE_MOVING;
}

bool WouldTakeOrder(CommandMode kind, ObjectHandle source, ObjectHandle target) {
  if (!CanInteract(kind, source, target)) return false;
  const EnumValue action = OrderAction(kind, target);
  // A command that sets no action leaves the source as it is: nothing to drop.
  if (action.GetName().empty()) return true;
  return L_BehaviorTree::WouldCarryOut(*play::LiveObject(source), action, *play::LiveObject(target));
}

ObjectHandle OrderTargetAt(ObjectHandle pointed, L_Math::Vector2D world) {
  Level* level = play::PlayLevel();
  // Any press other than one on the live selected character keeps the object pressed.
  if (level == nullptr || !play::IsLive(pointed) || !(pointed == level->selectedCharacter)) return pointed;
  int area = -1;
  const ObjectHandle beneath = level->FindTriggerOwnerAt(world, area, pointed);
  // If no live trigger owner is found, the pointed object itself is kept.
  return play::IsLive(beneath) ? beneath : pointed;
}

void StartInteraction(CommandMode kind, ObjectHandle source, ObjectHandle target) {
  auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(source);
  if (unit == nullptr) return;
  if (kind == CommandMode::Skill) {
    unit->SetTarget(target);
    // `SlotIndexOf` gives SLOT_COUNT for an object in no slot, and that object gets no highlight.
    const std::size_t slot = SlotIndexOf(source);
    if (slot < SLOT_COUNT) Highlight(target, CHARACTER_LOOKS[slot].colour);
  } else if (kind == CommandMode::Interact) {
    unit->SetTarget(target);
    Highlight(target, INTERACT_COLOUR);
    // A target that is not an item keeps the unit's new target but loses its highlight and gets no
    // action.
    if (play::LiveComponent<ComponentManagers::Item_C>(target) == nullptr) {
      if (auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(target)) interactable->ClearHighlight();
      return;
    }
  } else {
    // Any mode other than Skill or Interact only disarms the command.
    SetCommandMode(source, CommandMode::None, false);
    return;
  }
  // Only Skill orders and Interact orders on items reach this line.
  unit->SetAction(OrderAction(kind, target));
}

// Places the slot's pointer marker on the unit's final target and its flag on the floor under the
// destination. Both markers are hidden for a dead or out-of-play unit, and the flag is also hidden
// while the unit is idle.
void UpdateCharacterMarkers(ObjectHandle character) {
  const std::size_t slot = SlotIndexOf(character);
  if (slot == SLOT_COUNT) return;
  const CharacterSlot& markers = PlayObjects().slots[slot];
  const std::array<float, 4>& colour = CHARACTER_LOOKS[slot].colour;
  const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character);
  if (unit == nullptr) return;
  const bool alive = InPlay(character) && unit->_health > 0.0f;
  const EnumValue actionState = unit->GetActionState();

  // The pointer is also hidden in the used-skill state, and when the final target is no longer
  // live.
  const bool pointerShown = play::IsLive(unit->finalAction.target) && actionState != ACTION_TYPE_IDLE &&
                            actionState != ACTION_TYPE_USED_SKILL && alive;
  if (pointerShown) {
    if (const auto* target = play::LiveComponent<ComponentManagers::Transform_C>(unit->finalAction.target)) {
      MoveObjectTo(markers.pointer, target->_position);
    }
  }
  SetLayerShown(markers.pointer, pointerShown);

  Level* level = play::PlayLevel();
  ComponentManagers::Tilemap_C* map = level == nullptr ? nullptr : level->GetTilemap();
  const ComponentManagers::Tile* destination = unit->finalAction.targetTile;
  if (destination == nullptr || actionState == ACTION_TYPE_IDLE || !alive || map == nullptr) {
    SetLayerShown(markers.flag, false);
    return;
  }
  // Down to the floor under the destination; the flag stands on it. Without a floor below, the
  // bottom cell reached; a floor on the map's top row, the floor's own cell.
  const ComponentManagers::Tile* floor = destination;
  const ComponentManagers::Tile* lastFree = destination;
  // For example, a destination two free cells above a floor walks down both cells, stops on the
  // floor and places the flag in the floor's upper cell. A solid destination skips the loop, and
  // the flag goes in the cell above it.
  while (floor != nullptr && !Solid(floor)) {
    lastFree = floor;
    floor = floor->down;
  }
  const ComponentManagers::Tile* cell = floor == nullptr ? lastFree : (floor->up != nullptr ? floor->up : floor);
  MoveObjectTo(markers.flag, map->TileToWorld(cell->x, cell->y));
  SetLayerShown(markers.flag, true);
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(markers.flag)) {
    renderer->SetLayerColour(colour[0], colour[1], colour[2], colour[3], "Default");
  }
}

void EnterPlanningView() {
  worldView.planningView = true;
  // Time keeps running, at PLANNING_TIME_SCALE, while the planning interface is shown faintly at
  // alpha 0.1 and the wire network is drawn.
  EngineManagers::TimeManager::Instance().timeScale = PLANNING_TIME_SCALE;
  if (ComponentManagers::UI_C* planning = play::InterfaceOf(Interfaces().planningUI)) planning->ShowUI();
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(Interfaces().planningUI)) {
    renderer->SetColor(1.0f, 1.0f, 1.0f, 0.1f);
  }
  Level* level = play::PlayLevel();
  if (ComponentManagers::Tilemap_C* map = level == nullptr ? nullptr : level->GetTilemap()) map->ShowWireNetwork(-1);
}

void LeavePlanningView() {
  worldView.planningView = false;
  // The time scale goes back to exactly 1.0, not to any value it had before planning.
  EngineManagers::TimeManager::Instance().timeScale = 1.0;
  if (ComponentManagers::UI_C* planning = play::InterfaceOf(Interfaces().planningUI)) planning->HideUI();
  Level* level = play::PlayLevel();
  if (ComponentManagers::Tilemap_C* map = level == nullptr ? nullptr : level->GetTilemap()) map->HideWireNetwork(-1);
}

// Sets the fade volume of each playing preloaded track and flags the change. Then it plays or
// pauses the slow-motion rumble on the object's own Audio_C. With no Audio_C, or when the rumble
// file lookup gives id 0, only the music fade is applied.
void SetSlowMotionSound(ObjectHandle object, float volume, bool on) {
  if (auto* audio = play::Objects().GetComponentManager<ComponentManagers::AudioManager>()) {
    for (ComponentManagers::MusicRecord& track : audio->preloadedMusic) {
      if (track.playing) track.fadeVolume = volume;
    }
    audio->volumesChanged = true;
  }
  auto* own = play::LiveComponent<ComponentManagers::Audio_C>(object);
  const ResourceFile rumble = EngineManagers::ResourceManager::Instance().FindFile("SlowMoRumble", "ogg", "Music");
  if (own == nullptr || rumble.id == 0) return;
  if (on) {
    own->Play(ResourceFileFullPath(rumble), true);
  } else {
    own->SetMusicPaused(ResourceFileFullPath(rumble), true);
  }
}

void FitPopupImage(ComponentManagers::UI_Elem& element, const ComponentManagers::SpriteInfo& picture,
                   L_Math::Vector2D scale) {
  // The first call after a reset records the element's scale as the base that every later fit
  // multiplies.
  if (std::fabs(worldView.popupImageBaseScale.x + 1.0f) <= std::numeric_limits<float>::epsilon()) {
    worldView.popupImageBaseScale = element.GetScale(false);
  }
  const float w = picture.width * picture.uvSize.x;
  const float h = picture.height * picture.uvSize.y;
  // A picture of no size keeps the element as it is.
  if (w <= 0.0f || h <= 0.0f) return;
  // The picture's larger side is fitted to 256 pixels, and a smaller picture is not enlarged. For
  // example, a 512×256 picture gives f = 0.5, so (0.5, 0.25), and a 128×64 picture gives f = 2,
  // which becomes (1, 0.5).
  const float f = POPUP_PICTURE_PIXELS / (w > h ? w : h);
  float sx = f;
  float sy = f * h / w;
  if (f > 1.0f) {
    sx = 1.0f;
    sy = h / w;
  }
  float x = worldView.popupImageBaseScale.x * sx;
  float y = worldView.popupImageBaseScale.y * sy;
  // An object narrower than 256 units shrinks the picture by its width over 256; 128 halves both
  // axes. When width passes, a smaller height is used instead.
  if (std::fabs(scale.x) < POPUP_PICTURE_PIXELS) {
    x *= std::fabs(scale.x) / POPUP_PICTURE_PIXELS;
    y *= std::fabs(scale.x) / POPUP_PICTURE_PIXELS;
  } else if (std::fabs(scale.y) < POPUP_PICTURE_PIXELS) {
    x *= std::fabs(scale.y) / POPUP_PICTURE_PIXELS;
    y *= std::fabs(scale.y) / POPUP_PICTURE_PIXELS;
  }
  // Negative scales mirror the picture on that axis.
  if (scale.x < 0.0f) x = -x;
  if (scale.y < 0.0f) y = -y;
  element.SetScale(false, x, y);
  // Positioned from the scale's magnitude, so a mirrored picture stays in the same corner.
  element.SetPosition(false, std::fabs(x) - POPUP_PICTURE_INSET, std::fabs(y) - POPUP_PICTURE_INSET);
}

}  // namespace GameManagers
