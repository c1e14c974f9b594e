/*
 * Shared helpers for item behaviours. They find an item's object and handle, check handles against
 * the component system before use, and play animations and sounds. They also edit tile collision
 * bits and images, telling the grid of each change, and send interactions to lists of handles.
 * Others create level objects such as explosions and clamp cell counts. Most take a GameObject and
 * quietly do nothing when the component they need is missing.
 */
#include "actors/item_support.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "actors/guard.h"
#include "actors/i_item.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/item_tuning.h"
#include "actors/level_hooks.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/resource_manager.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "presentation/timed_destruction.h"
#include "presentation/ui_manager.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/current_tilemap.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"
#include "world/tile_occupant.h"
#include "world/trigger.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

const char* const ANIMATION_SET = "Default";
const char* const SOUND_FOLDER = "Sounds";
const char* const SOUND_EXTENSION = "ogg";

}  // namespace

// Null when the behaviour has no Item_C owner or that owner has no object.
GameObject* ItemObject(const I_Item& item) { return item.owner == nullptr ? nullptr : item.owner->owner; }

// NONE_OBJECT stands in for a behaviour with no object.
ObjectHandle ItemHandle(const I_Item& item) {
  const GameObject* object = ItemObject(item);
  return object == nullptr ? NONE_OBJECT : object->handle;
}

GameObject* LiveObject(ObjectHandle handle) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // The handle is validated first, so a stale handle gives null instead of being looked up.
  return system.IsValid(handle) ? system.GetObject(handle) : nullptr;
}

bool PlayItemAnimation(GameObject& object, const std::string& animation) {
  Animation_C* animations = object.GetComponent<Animation_C>();
  // Returns false when there is no Animation_C or Play fails; PlayOrHide relies on this.
  if (animations == nullptr || !animations->Play(animation, ANIMATION_SET)) return false;
  // During the object's own set-up the animation component has yet to start its first animation,
  // which would replace this one: it starts this one instead.
  if (!object.initialised) animations->_defaultStartAnim = animation;
  return true;
}

void PlayOrHide(GameObject& object, const std::string& animation) {
  if (PlayItemAnimation(object, animation)) return;
  // When the animation can't play, every renderer layer is hidden so no wrong frame shows.
  if (Renderer_C* renderer = object.GetComponent<Renderer_C>()) renderer->HideAllLayers();
}

void PlayItemSound(GameObject& object, const std::string& name) {
  Audio_C* audio = object.GetComponent<Audio_C>();
  if (audio == nullptr) return;
  const ResourceFile file = ResourceManager::Instance().FindFile(name, SOUND_EXTENSION, SOUND_FOLDER);
  // An id of 0 means no file was found, and the sound is skipped.
  if (file.id == 0) return;
  audio->Play(ResourceFileFullPath(file), false);
}

void ShakeLevelCamera(float seconds) {
  if (Camera_C* camera = UIManager::Get().LevelCamera()) camera->Shake(seconds);
}

void StopInput(GameObject& object) {
  if (EventHandler_C* events = object.GetComponent<EventHandler_C>()) events->_receiveEvents = false;
  if (Trigger_C* triggers = object.GetComponent<Trigger_C>()) triggers->_triggersEnabled = false;
}

Tile* CurrentTile(GameObject& object) {
  const TileOccupant_C* occupant = object.GetComponent<TileOccupant_C>();
  return occupant == nullptr ? nullptr : occupant->GetTile();
}

L_Math::Vector2D PositionOf(GameObject& object) {
  const Transform_C* transform = object.GetComponent<Transform_C>();
  return transform == nullptr ? L_Math::Vector2D{} : transform->_position;
}

void PlaceAt(GameObject& object, L_Math::Vector2D position) {
  if (Transform_C* transform = object.GetComponent<Transform_C>()) transform->_position = position;
}

void SetCollisionBit(Tile& tile, std::uint8_t bit, bool set, int firstLayer, int secondLayer) {
  const bool isSet = (tile.CollisionID & bit) != 0;
  // Changes and notifications happen only when the bit really flips. With CollisionID 0b0101,
  // clearing bit 0b0100 gives 0b0001 and notifies both layers; clearing it again returns at once.
  if (isSet == set) return;
  tile.CollisionID = static_cast<std::uint8_t>(set ? tile.CollisionID | bit : tile.CollisionID & ~bit);
  tile.grid->NotifyTileChanged(&tile, firstLayer);
  tile.grid->NotifyTileChanged(&tile, secondLayer);
}

bool IsSolid(const Tile* tile) { return tile != nullptr && (tile->CollisionID & SOLID_BIT) != 0; }

// Opens the tile, drops its statuses and shows the blast image, then notifies the tiles layer once
// more for the image change.
void BlastTile(Tile& tile) {
  SetCollisionBit(tile, SOLID_BIT, false, TILE_LAYER_TILES, TILE_LAYER_PROPS);
  tile.ClearStatuses();
  tile.ImageID = BLAST_IMAGE_ID;
  // Statuses that come later show over it and give it back when they end.
  tile.baseImageID = BLAST_IMAGE_ID;
  tile.grid->NotifyTileChanged(&tile, TILE_LAYER_TILES);
}

// Returns the tile itself when it is solid, otherwise the first solid tile below it, or null at
// the bottom edge.
Tile* SolidAtOrBelow(Tile* tile) {
  while (tile != nullptr && !IsSolid(tile)) tile = tile->down;
  return tile;
}

// Walks down to the lowest open cell above a solid tile or the grid's bottom edge; the starting
// tile is returned even if it is solid.
Tile* FloorCellUnder(Tile& tile) {
  Tile* cell = &tile;
  while (cell->down != nullptr && !IsSolid(cell->down)) cell = cell->down;
  return cell;
}

void CollectOccupants(const Tile& tile, std::vector<ObjectHandle>& handles) {
  const std::vector<ObjectHandle>& list = tile.grid->OccupantsOf(tile);
  // Appends without clearing, so gathering several tiles can repeat handles; SortUnique removes
  // them.
  handles.insert(handles.end(), list.begin(), list.end());
}

void SortUnique(std::vector<ObjectHandle>& handles) {
  const auto key = [](ObjectHandle h) { return std::make_tuple(h.slot, h.generation); };
  // Orders by slot, then generation, so that equal handles sit next to each other for std::unique.
  std::sort(handles.begin(), handles.end(), [&](ObjectHandle a, ObjectHandle b) { return key(a) < key(b); });
  handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
}

void HitEach(const std::vector<ObjectHandle>& handles, ObjectHandle source, const EnumValue& type, bool killGuards) {
  for (const ObjectHandle handle : handles) {
    if (handle == source) continue;
    GameObject* object = LiveObject(handle);
    if (object == nullptr) continue;
    Interactable_C* interactable = object->GetComponent<Interactable_C>();
    if (interactable == nullptr) continue;
    // Each hit carries value 0 and the given source. With killGuards, a guard still alive after it
    // gets its health set to 0.
    interactable->InteractFrom(type, 0, source);
    if (!killGuards) continue;
    // The hit may have destroyed the object.
    object = LiveObject(handle);
    if (object == nullptr || object->GetComponent<Guard_C>() == nullptr) continue;
    if (Unit_C* unit = object->GetComponent<Unit_C>()) unit->_health = 0.0f;
  }
}

void SendToEach(const std::vector<ObjectHandle>& handles, ObjectHandle source, const EnumValue& type,
                std::int32_t value) {
  // Unlike HitEach, the source is not skipped and the value is passed on; each target gets its own
  // message naming it.
  for (const ObjectHandle handle : handles) {
    GameObject* object = LiveObject(handle);
    Interactable_C* interactable = object == nullptr ? nullptr : object->GetComponent<Interactable_C>();
    if (interactable != nullptr) interactable->Interact(InteractionMessage(source, handle, type, value));
  }
}

GameObject* CreateItemObject(const std::string& type, const std::string& name, const std::string& tag) {
  // Null when creation fails or gives a handle that isn't valid.
  return LiveObject(CreateLevelObject(type, name, tag));
}

void CreateExplosion(const std::string& type, L_Math::Vector2D point, float raise) {
  GameObject* explosion = CreateItemObject(type, type, type);
  if (explosion == nullptr) return;
  if (Transform_C* transform = explosion->GetComponent<Transform_C>()) {
    // The raise is scaled by the explosion's own y scale: a raise of 0.5 with scale.y 64 lifts it
    // by 32.
    transform->_position = {point.x, point.y + raise * transform->_scale.y};
  }
  PlayItemAnimation(*explosion, "Explosion");
}

void SetLifetime(GameObject& object, float seconds) {
  // Objects without a TimedDestruction_C keep their lifetime unchanged.
  if (TimedDestruction_C* timer = object.GetComponent<TimedDestruction_C>()) timer->remaining = seconds;
}

int WholeCells(double cells) {
  // NaN, infinities, zero and negative counts give 0.
  if (!std::isfinite(cells) || cells <= 0.0) return 0;
  // Truncates, then caps at MAX_TILEMAP_SIDE before the cast, so 3.9 gives 3 and a huge count
  // can't overflow the int.
  return static_cast<int>(std::min(std::trunc(cells), static_cast<double>(MAX_TILEMAP_SIDE)));
}

Tilemap_C* LevelTilemap() { return CurrentTilemap(); }

}  // namespace ComponentManagers
