/*
 * Runs a play level: Enter resets the play state, subscribes the stage's input forwarders, finds
 * one character per slot, creates the per-character flags and pointers and the win spinner, starts
 * the level's music and hint, sets up the target and places the camera. Update dispatches by level
 * state to the playing, paused or level-end updates, after checking the cheat keys; it does
 * nothing without the game interface. Exit undoes the input subscriptions, stops the level's
 * sounds, restores the time scale and fades out every playing track. The created handles live in
 * stageObjects, which PlayObjects and SlotIndexOf expose to the rest of the play code.
 */
#include <exception>
#include <string>

#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/unit.h"
#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/event_manager.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/input_manager.h"
#include "core/key_state.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/how_to_pages.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "game/stages.h"
#include "platform/virtual_keys.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "presentation/audio_manager.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

namespace {

// The Windows codes of the cheat keys (digits 48-57).
constexpr int CHEAT_KEY_MOVE = '0';
constexpr int CHEAT_KEY_HEAL = '9';
constexpr int CHEAT_KEY_KILL = '8';

// Filled by Enter and CreateStageObjects; the character handles are reset at each Enter before the
// level is checked.
StageObjects stageObjects;
// Listener ids of the level object's pointer kinds 13, 21, 24, 25, removed by Exit.
std::vector<std::int32_t> levelListenerIds;

// The stage's objects: flags and pointers per character, then the spinner.
struct StageMarker {
  // Index into stageObjects.slots, one of the SLOT_ values.
  std::size_t slot;
  // Member pointer picking which handle of the slot (flag or pointer) receives the created object.
  ObjectHandle CharacterSlot::*field;
  const char* type;
  const char* name;
  // Flags: the image of layer "Default"; pointers: the animation of set "Default".
  const char* image;
  // True plays `image` as an animation; false loads it as a png layer image.
  bool animated;
};

const StageMarker STAGE_MARKERS[] = {
    {SLOT_FIREY, &CharacterSlot::flag, "MoveFlag", "FireyFlag", "Effect_MoveFlag_Red", false},
    {SLOT_SPARKY, &CharacterSlot::flag, "MoveFlag", "SparkyFlag", "Effect_MoveFlag_Yellow", false},
    {SLOT_WINDY, &CharacterSlot::flag, "MoveFlag", "WindyFlag", "Effect_MoveFlag_Blue", false},
    {SLOT_FIREY, &CharacterSlot::pointer, "InteractionPointer", "FireyPointer", "RedPointer", true},
    {SLOT_SPARKY, &CharacterSlot::pointer, "InteractionPointer", "SparkyPointer", "YellowPointer", true},
    {SLOT_WINDY, &CharacterSlot::pointer, "InteractionPointer", "WindyPointer", "BluePointer", true},
};

// Music by the level name's first word.
struct LevelMusic {
  const char* prefix;
  const char* name;
  const char* extension;
};

// Only the prefix is matched, so "Prison_03" plays PrisonBGM.mp3; a name matching none plays no
// music.
const LevelMusic LEVEL_MUSIC[] = {
    {"Tutorial", "TutorialBGM", "wav"},
    {"Prison", "PrisonBGM", "mp3"},
    {"Mansion", "MansionBGM", "wav"},
};

// The four levels with a hint image of their own.
const char* const HINT_LEVELS[] = {"Prison_01", "Prison_02", "Prison_03", "Prison_04"};

// Input forwarders: each copies the event into one handler.
void ForwardWheel(void*, WindowEvent event) { OnMouseWheel(event); }
void ForwardRightDown(void*, WindowEvent event) { OnRightButtonDown(event); }
bool ForwardEmpty(void*, ObjectHandle, ComponentManagers::InputEvent event) { return OnEmptyPressed(event); }
bool ForwardTile(void*, ObjectHandle, ComponentManagers::InputEvent event) { return OnTilePressed(event); }
bool ForwardObject(void*, ObjectHandle, ComponentManagers::InputEvent event) { return OnObjectPressed(event); }
bool ForwardEnter(void*, ObjectHandle, ComponentManagers::InputEvent event) { return OnObjectEnter(event); }
bool ForwardLeave(void*, ObjectHandle, ComponentManagers::InputEvent event) { return OnObjectLeave(event); }
bool ForwardLevel(void*, ObjectHandle, ComponentManagers::InputEvent event) { return OnLevelPressed(event); }

// The kinds whose listeners Exit removes, in the order of levelListenerIds.
constexpr std::int32_t REMOVED_KINDS[] = {POINTER_TILE_PRESSED, POINTER_OBJECT_PRESSED, POINTER_OBJECT_ENTERED,
                                          POINTER_OBJECT_EXITED};

// Higher than the world's handlers at 0, so this forwarder runs first on a right press.
constexpr float RIGHT_DOWN_PRIORITY = 1.0f;

// Without a PAN_SPEED attribute the speed is 0 rather than the setting's default.
float ConfigPanSpeed() {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  if (!attributes.HasAttribute("PAN_SPEED")) return 0.0f;
  return EngineManagers::ReadNumberSetting<float>("PAN_SPEED", 0.0f);
}

// The four pointer listeners on the level object are recorded in REMOVED_KINDS order, so
// UnsubscribeInput can pair each id with its kind.
void SubscribeInput(Level& level) {
  auto& channels = EngineManagers::EventManager::Instance().channels;
  channels[EngineManagers::CHANNEL_WHEEL].Connect(0.0f, nullptr, ForwardWheel);
  // After the input manager has taken the press, before the world's handlers of it (at 0): they
  // must know whether the press disarmed a command.
  channels[EngineManagers::CHANNEL_RIGHT_DOWN].Connect(RIGHT_DOWN_PRIORITY, nullptr, ForwardRightDown);
  levelListenerIds.clear();
  if (auto* events = play::LiveComponent<ComponentManagers::EventHandler_C>(level.GetLevelObject())) {
    events->AddListener(POINTER_NOTHING_PRESSED, 1, {nullptr, ForwardEmpty});
    levelListenerIds.push_back(events->AddListener(POINTER_TILE_PRESSED, -1, {nullptr, ForwardTile}));
    levelListenerIds.push_back(events->AddListener(POINTER_OBJECT_PRESSED, -1, {nullptr, ForwardObject}));
    levelListenerIds.push_back(events->AddListener(POINTER_OBJECT_ENTERED, -1, {nullptr, ForwardEnter}));
    levelListenerIds.push_back(events->AddListener(POINTER_OBJECT_EXITED, -1, {nullptr, ForwardLeave}));
  }
  if (auto* events = play::LiveComponent<ComponentManagers::EventHandler_C>(level.GetTilemapObject())) {
    events->AddListener(ComponentManagers::INPUT_OBJECT_PRESSED, -1, {nullptr, ForwardLevel});
  }
}

// Works with a null level: the channel forwarders are still disconnected and the recorded ids are
// dropped.
void UnsubscribeInput(Level* level) {
  auto& channels = EngineManagers::EventManager::Instance().channels;
  channels[EngineManagers::CHANNEL_WHEEL].Disconnect(nullptr, ForwardWheel);
  channels[EngineManagers::CHANNEL_RIGHT_DOWN].Disconnect(nullptr, ForwardRightDown);
  auto* events = level == nullptr ? nullptr : play::LiveComponent<ComponentManagers::EventHandler_C>(level->GetLevelObject());
  if (events != nullptr) {
    // Pairs ids and kinds by position, stopping at the shorter of the two lists.
    for (std::size_t i = 0; i < levelListenerIds.size() && i < std::size(REMOVED_KINDS); ++i) {
      ComponentManagers::EventHandlerManager::Get().RemoveListener(events, REMOVED_KINDS[i], levelListenerIds[i]);
      events->ForgetListener(levelListenerIds[i]);
    }
  }
  levelListenerIds.clear();
}

// A made object with its layer "Default" hidden and no input.
void QuietenMarker(ObjectHandle handle) {
  // Markers start hidden and ignore input; the play code shows them when needed.
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(handle)) renderer->HideLayer("Default");
  if (auto* events = play::LiveComponent<ComponentManagers::EventHandler_C>(handle)) events->_receiveEvents = false;
}

void CreateStageObjects(Level& level) {
  for (const StageMarker& marker : STAGE_MARKERS) {
    // Each marker's name is passed as both its name and its second name argument.
    const ObjectHandle made = level.CreateObject(marker.type, marker.name, marker.name, Json::Value(), true, true);
    // Writes through the member pointer: the Firey flag entry stores the handle in
    // slots[SLOT_FIREY].flag.
    stageObjects.slots[marker.slot].*marker.field = made;
    if (marker.animated) {
      if (auto* animation = play::LiveComponent<ComponentManagers::Animation_C>(made)) animation->Play(marker.image, "Default");
    } else if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(made)) {
      renderer->LoadLayerImage(true, marker.image, "png", "Default");
    }
    QuietenMarker(made);
  }
  ObjectHandle& spinner = stageObjects.winSpinner;
  spinner = level.CreateObject("WinSpinner", "WinSpinner", "WinSpinner", Json::Value(), true, true);
  if (auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(spinner)) {
    // The spinner's layer is given a quarter-opacity white.
    renderer->SetLayerColour(1.0f, 1.0f, 1.0f, 0.25f, "Default");
  }
  QuietenMarker(spinner);
}

void StartLevelMusic(const std::string& levelName) {
  auto* audio = play::Objects().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  for (const LevelMusic& music : LEVEL_MUSIC) {
    // rfind at position 0 is a prefix test: it is 0 only when the level name starts with the
    // prefix.
    if (levelName.rfind(music.prefix, 0) != 0) continue;
    const ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(music.name, music.extension, "Music");
    // A file id of 0 means the track was not found; the loop still ends, leaving the level silent.
    if (file.id != 0) audio->PlayMusic(ResourceFileFullPath(file));
    return;
  }
}

void SetHintImage(const std::string& levelName) {
  ComponentManagers::UI_Elem* hint = play::NamedElement(Interfaces().gameUI, "HintScreen");
  bool hasHint = false;
  for (const char* name : HINT_LEVELS) {
    if (levelName != name) continue;
    // Skipping the 7 characters of "Prison_" keeps the number, so "Prison_02" loads
    // "Prison_Hint_02".
    hasHint = true;
    if (hint != nullptr) hint->ChangeImage(true, std::string("Prison_Hint_") + (name + 7), -1.0f, -1.0f, -1.0f, -1.0f);
  }
  // The card starts hidden even when it has an image; the hint button opens it.
  if (hint != nullptr) hint->Hide(true);
  // Without a picture the card would be an empty panel: no "?" to open it.
  play::ShowElement(play::NamedElement(Interfaces().gameUI, "HintBtn"), hasHint);
}

// Without a live item at the target, no objective is set up and no objective arrow is made.
void SetUpTarget(Level& level) {
  const TargetObject target = FindTargetObject();
  auto* item = play::LiveComponent<ComponentManagers::Item_C>(target.object);
  if (item == nullptr) return;
  if (auto* behaviour = dynamic_cast<ComponentManagers::Item_Target*>(item->behaviour.get())) {
    behaviour->SetupObjective();
    behaviour->ShowState(false);
  }
  stageObjects.objectiveArrow = level.CreateObject("ObjectiveArrow", "ObjectiveArrow", "", Json::Value(), true, true);
}

void PlaceCameraAtStart(Level& level) {
  const auto& slots = stageObjects.slots;
  ComponentManagers::Camera_C* camera = level.GetCamera();
  if (camera == nullptr) return;
  auto positionOf = [](ObjectHandle handle) {
    const auto* transform = play::LiveComponent<ComponentManagers::Transform_C>(handle);
    return transform == nullptr ? L_Math::Vector2D{} : transform->_position;
  };
  // Firey's position is used unless the level is "Tutorial_04"; next Sparky's; Windy is snapped to
  // instead. With no live character the camera keeps its place but is still fitted and clamped.
  if (play::IsLive(slots[SLOT_FIREY].character) && level.GetName() != "Tutorial_04") {
    camera->SetPosition(positionOf(slots[SLOT_FIREY].character));
  } else if (play::IsLive(slots[SLOT_SPARKY].character)) {
    camera->SetPosition(positionOf(slots[SLOT_SPARKY].character));
  } else if (play::IsLive(slots[SLOT_WINDY].character)) {
    camera->SnapToObject(slots[SLOT_WINDY].character);
  }
  camera->FitZoom();
  camera->ClampToLevel();
  camera->edgePanDelay = EDGE_PAN_DELAY;
}

}  // namespace

const StageObjects& PlayObjects() { return stageObjects; }

// Returns SLOT_COUNT when the handle is no slot's character, including an empty handle once every
// slot is empty.
std::size_t SlotIndexOf(ObjectHandle character) {
  for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    if (stageObjects.slots[slot].character == character) return slot;
  }
  return SLOT_COUNT;
}

namespace PlaySupport {

void PlayLevelSound(const std::string& name) {
  Level* level = PlayLevel();
  // A level object without sounds plays none.
  auto* audio = level == nullptr ? nullptr : LiveComponent<ComponentManagers::Audio_C>(level->GetLevelObject());
  if (audio == nullptr) return;
  // Sounds are looked up as ogg files under "Sounds"; an unfound name plays nothing.
  const ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(name, "ogg", "Sounds");
  if (file.id != 0) audio->Play(ResourceFileFullPath(file), false);
}

void PlayObjectSound(ObjectHandle object, const std::string& name, bool stopFirst) {
  auto* audio = LiveComponent<ComponentManagers::Audio_C>(object);
  if (audio == nullptr) return;
  // stopFirst silences the object's other sounds so the new one doesn't overlap them.
  if (stopFirst) audio->StopAll();
  const ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(name, "ogg", "Sounds");
  if (file.id != 0) audio->Play(ResourceFileFullPath(file), false);
}

}  // namespace PlaySupport

// Commands, end screen, world view, character slots, play interface and popup are reset before the
// level is checked, so a level that failed to load keeps nothing from the previous one.
void Stage_0_0::Enter() {
  Diagnostics::Info("Play") << "Stage 0 started!";
  StartCommands(ConfigPanSpeed());
  ForgetEndScreen();
  ResetWorldView();
  for (CharacterSlot& slot : stageObjects.slots) slot.character = NONE_OBJECT;
  ForgetPlayUI();
  SetPopupOwner(NONE_OBJECT);
  Level* level = play::PlayLevel();
  // A level file that could not be read built nothing to play in.
  if (level == nullptr || !level->IsLoaded()) return;

  // The play interface is built only when the level has a live "GameUI" object; Update does
  // nothing otherwise.
  if (play::IsLive(level->FindObjectByName("GameUI"))) BuildPlayUI();
  SubscribeInput(*level);
  for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    // One character per slot, found by the type that slot's look names; a level lacking that type
    // leaves the slot empty.
    stageObjects.slots[slot].character = level->FindObjectOfType(CHARACTER_LOOKS[slot].type);
  }
  if (auto* cursorUI = play::InterfaceOf(level->GetCursorObject())) {
    cursorUI->ShowUI();
    if (EngineManagers::SystemManager::Instance().cursorVisible) SetSystemCursorShown(false);
  }
  UpdateCharacterBar(NONE_OBJECT, true);
  CreateStageObjects(*level);
  StartLevelMusic(level->GetName());
  SetHintImage(level->GetName());
  SetUpTarget(*level);
  // Buttons of characters absent from this level are hidden.
  if (play::IsLive(Interfaces().gameUI)) {
    for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
      if (play::IsLive(stageObjects.slots[slot].character)) continue;
      play::ShowElement(play::NamedElement(Interfaces().gameUI, CHARACTER_LOOKS[slot].button), false);
    }
  }
  PlaceCameraAtStart(*level);
  LoadPausePages();
  RememberBests(*level);
}

void Stage_0_0::Update() {
  if (!play::IsLive(Interfaces().gameUI)) return;
  CheckCheatMode();
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  // Won and lost levels run the end update with the slow-motion sound set back to rate 1; other
  // states, such as loading, do nothing.
  switch (level->GetState()) {
    case LEVEL_WON:
    case LEVEL_LOST:
      UpdateLevelEnd();
      SetSlowMotionSound(level->GetLevelObject(), 1.0f, false);
      break;
    case LEVEL_PLAYING:
      UpdatePlaying();
      break;
    case LEVEL_PAUSED:
      UpdatePaused();
      break;
    default:
      break;
  }
}

void Stage_0_0::Exit() {
  Diagnostics::Info("Play") << "Stage 0 ended!";
  Level* level = play::PlayLevel();
  UnsubscribeInput(level);
  if (level != nullptr) {
    if (auto* audio = play::LiveComponent<ComponentManagers::Audio_C>(level->GetLevelObject())) audio->StopAll();
  }
  // Restores normal time whatever scale the level ended with, so the next stage doesn't start
  // slowed.
  EngineManagers::TimeManager::Instance().timeScale = 1.0;
  ForgetPausePages();
  auto* audio = play::Objects().GetComponentManager<ComponentManagers::AudioManager>();
  if (audio == nullptr) return;
  // The level's music fades out, and any other track still playing with it (the menu's, or a
  // rumble left by the planning view), so none carries over into the next level.
  for (ComponentManagers::MusicRecord& track : audio->preloadedMusic) {
    if (!track.playing) continue;
    track.fadeState = ComponentManagers::FADE_OUT;
    track.fadeStart = -1.0;
  }
}

void UpdatePlaying() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  CheckTimeLimit();
  if (play::IsLive(FindTargetObject().object)) UpdateObjectiveArrow();
  // The popup is updated only while its owner has a live renderer.
  if (play::LiveComponent<ComponentManagers::Renderer_C>(Hud().popupOwner) != nullptr) UpdatePopup();
  // Checked twice: CheckSelectedDeath may leave no live selected character for the cooldown
  // display.
  if (play::IsLive(level->selectedCharacter)) CheckSelectedDeath();
  if (play::IsLive(level->selectedCharacter)) UpdateCooldownDisplay();
  UpdateAllMarkers();
  HandlePlayKeys();
  // Escape may have paused the level.
  if (level->GetState() != LEVEL_PLAYING) return;
  UpdateCameraAndCursor();
  KeepCursorAnswer();
  CheckObjectiveLost();
}

void UpdatePaused() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  level->SetCursor(CURSOR_REGULAR);
  // Nothing happens until Escape goes down this frame.
  if (EngineManagers::InputManager::Instance().Key(VK_ESCAPE).state != KEY_PRESSED) return;
  // Escape closes whichever is up: the hint card as its own button does, else the pause menu.
  const ComponentManagers::UI_Elem* hint = play::NamedElement(Interfaces().gameUI, "HintScreen");
  if (hint != nullptr && hint->visible) {
    HideHintScreen();
  } else {
    ClosePauseMenu();
  }
}

void CheckCheatMode() {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // The attribute must exist and read exactly "true"; any other text leaves the cheats off.
  if (attributes.HasAttribute("CHEAT_MODE") && attributes.GetAttribute<std::string>("CHEAT_MODE", "Config") == "true") {
    HandleCheatKeys();
  }
}

void HandleCheatKeys() {
  auto& input = EngineManagers::InputManager::Instance();
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  // Moves the selected character to the tile under the mouse; a point off the map gives no tile
  // and no move.
  if (input.Key(CHEAT_KEY_MOVE).state == KEY_PRESSED && play::IsLive(level->selectedCharacter)) {
    ComponentManagers::Camera_C* camera = level->GetCamera();
    ComponentManagers::Tilemap_C* map = level->GetTilemap();
    auto* occupant = play::LiveComponent<ComponentManagers::TileOccupant_C>(level->selectedCharacter);
    if (camera != nullptr && map != nullptr && occupant != nullptr) {
      const L_Math::Vector2D world = camera->ScreenToWorld(input.mouseX, input.mouseY);
      if (const ComponentManagers::Tile* tile = map->GetTileAt(world.x, world.y)) occupant->MoveToTile(tile->x, tile->y);
    }
  }
  if (input.Key(CHEAT_KEY_HEAL).state == KEY_PRESSED) {
    for (const CharacterSlot& slot : stageObjects.slots) {
      const ObjectHandle character = slot.character;
      auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character);
      if (unit == nullptr) continue;
      // Heals every live character to full and sets it back to its idle animation.
      unit->_health = unit->_maxHealth;
      if (auto* animation = play::LiveComponent<ComponentManagers::Animation_C>(character)) animation->Play("Idle", "Default");
    }
  }
  if (input.Key(CHEAT_KEY_KILL).state == KEY_PRESSED) {
    if (auto* units = play::Objects().GetComponentManager<ComponentManagers::UnitManager>()) {
      // Only enemies and prisoners are killed; the player's characters are left alone.
      KillUnits(units->GetUnitsOfTeam(TEAM_ENEMY));
      KillUnits(units->GetUnitsOfTeam(TEAM_PRISONER));
    }
  }
}

void KillUnits(const std::vector<ObjectHandle>& units) {
  for (const ObjectHandle handle : units) {
    // Only sets health to 0; handles without a live unit are skipped.
    if (auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(handle)) unit->_health = 0.0f;
  }
}

}  // namespace GameManagers
