// TNT crates: wind sets them rolling (their behaviour tree moves them), fire blows them up.

#include <cmath>
#include <utility>

#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "actors/level_hooks.h"
#include "actors/status.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// An object without a Status_C counts as not blown, so Roll and ShowState show it idle.
EnumValue BlowDirection(GameObject& object) {
  const Status_C* status = object.GetComponent<Status_C>();
  return status == nullptr ? WIND_DIRECTION_NONE : status->blowDirection;
}

// Whole tiles of the crate's width: 1 for widths 1 and 1.5, 2 for 2.
int BlastRadius(const TileOccupant_C& occupant) {
  // Doubling before the whole part and halving after keeps half tiles: a width of 1.5 gives 3
  // cells and then 1, a width of 2 gives 4 and then 2, a width of 0.4 gives 0, just the centre
  // tile.
  return WholeCells(2.0 * std::fabs(static_cast<double>(occupant._size.x))) / 2;
}

}  // namespace

Item_TNT::Item_TNT(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_TNT, std::move(info)) {}

void Item_TNT::OnInteraction(const InteractionMessage* message) {
  // A broken crate ignores every later message, so a second fire cannot blow it up twice; its own
  // messages are ignored too.
  if (message == nullptr || IsBroken() || message->source == ItemHandle(*this)) return;
  if (message->type == INTERACTION_TYPE_FIRE) {
    Explode(message);
  } else if (message->type == INTERACTION_TYPE_WIND) {
    Blow(message);
  }
}

void Item_TNT::Blow(const InteractionMessage* message) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr || object->GetComponent<Animation_C>() == nullptr) return;
  // Right is kept when there is no message or its source is gone.
  EnumValue direction = WIND_DIRECTION_RIGHT;
  if (message == nullptr) {
    Diagnostics::Error("Item_C") << "There's TNT without interaction";
  } else if (GameObject* source = LiveObject(message->source)) {
    // Pushed away from a source at its right or straight above it.
    direction = PositionOf(*source).x - PositionOf(*object).x >= 0.0f ? WIND_DIRECTION_LEFT : WIND_DIRECTION_RIGHT;
  }
  // Only the direction is stored; the behaviour tree does the moving.
  if (Status_C* status = object->GetComponent<Status_C>()) status->SetBlowDirection(direction);
}

void Item_TNT::Explode(const InteractionMessage*) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  // Marked broken first, so any message that reaches the crate during its own blast returns at the
  // IsBroken check.
  owner->SetObjectState(ITEM_STATE_BROKEN);
  // Kept so HitEach passes over the crate itself, which is an occupant of its own tile.
  const ObjectHandle self = object->handle;
  Tilemap_C* map = LevelTilemap();
  const TileOccupant_C* occupant = object->GetComponent<TileOccupant_C>();
  Tile* centre = CurrentTile(*object);
  // A crate off the grid blasts no tiles and hits nothing; it still goes.
  if (map != nullptr && centre != nullptr) {
    const int radius = BlastRadius(*occupant);
    std::vector<ObjectHandle> hit;
    // A radius of 1 takes the 3 by 3 box around the crate, a radius of 2 the 5 by 5 box.
    for (Tile* tile : map->grid->TilesAround(centre->x, centre->y, radius, radius)) {
      // Only solid tiles are blasted open, but the occupants of every tile in the box are
      // gathered.
      if (IsSolid(tile)) BlastTile(*tile);
      CollectOccupants(*tile, hit);
    }
    // An object that covers several tiles of the box is hit only once.
    SortUnique(hit);
    // With killGuards set, guards in the blast are killed outright.
    HitEach(hit, self, INTERACTION_TYPE_FIRE, true);
  }
  // The blast is centred on the crate's tile when there is a map and an occupant; otherwise on the
  // object's position.
  const L_Math::Vector2D point = map != nullptr && occupant != nullptr
                                     ? map->TileToWorld(occupant->_curr.x, occupant->_curr.y)
                                     : PositionOf(*object);
  CreateExplosion("Explosion", point, TNT_EXPLOSION_RAISE);
  // The crate is gone before the sound ends, so the level's object plays it.
  if (GameObject* level = LiveObject(LevelObject())) PlayItemSound(*level, "OilBarrel-ExplodesWithFloorCollapse");
  // The wreck is shown, or hidden when it has no such animation, before input stops.
  PlayOrHide(*object, "TNT_Destroyed");
  StopInput(*object);
  ShakeLevelCamera(EXPLOSION_SHAKE_SECONDS);
  // Released once the crate's own event has run; this behaviour goes with it.
  EngineManagers::DestroyObject(*object);
}

void Item_TNT::Roll() {
  GameObject* object = ItemObject(*this);
  if (object == nullptr || IsBroken()) return;
  // The animation follows the stored blow direction only; a broken crate keeps its wreck.
  PlayItemAnimation(*object, BlowDirection(*object) != WIND_DIRECTION_NONE ? "TNT_Rolling" : "TNT_Idle");
}

void Item_TNT::ShowState(bool) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr || object->GetComponent<Animation_C>() == nullptr) return;
  Transform_C* transform = object->GetComponent<Transform_C>();
  // A broken crate's wreck wins over any blow direction still stored.
  if (IsBroken()) {
    PlayOrHide(*object, "TNT_Destroyed");
    StopInput(*object);
  } else if (BlowDirection(*object) != WIND_DIRECTION_NONE) {
    PlayItemAnimation(*object, "TNT_Rolling");
    if (transform != nullptr) {
      const double dt = EngineManagers::TimeManager::Instance().scaledFrameTime;
      // Example: rotation 10 with dt 0.1 gives 10 − 180 × 0.1 = −8, which wraps to 352.
      float rotation = transform->_rotation - static_cast<float>(TNT_ROLL_DEGREES_PER_SECOND * dt);
      if (rotation > 360.0f) rotation -= 360.0f;
      if (rotation < 0.0f) rotation += 360.0f;
      transform->_rotation = rotation;
    }
  } else {
    // A crate that stops rolling is set upright again at once.
    if (transform != nullptr) transform->_rotation = 0.0f;
    PlayItemAnimation(*object, "TNT_Idle");
  }
}

}  // namespace ComponentManagers
