// Drawbridges: lowered, the deck is a floor from the pivot to one side; raised, the deck is a gap
// and the column above the pivot a wall. Wind and power move them.

#include <cmath>
#include <utility>

#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "render/renderer.h"
#include "world/current_tilemap.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace ComponentManagers {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Every solidity change of the bridge goes through here, setting or clearing SOLID_BIT with the
// tiles and props layers passed together.
void SetSolid(Tile& tile, bool solid) { SetCollisionBit(tile, SOLID_BIT, solid, TILE_LAYER_TILES, TILE_LAYER_PROPS); }

// The wall of a raised bridge: the pivot's column from the pivot upward, pivot included, since a
// smaller y lies higher.
bool InColumn(const Tile& tile, const Tile& pivot) { return tile.x == pivot.x && tile.y <= pivot.y; }

// The floor of a lowered bridge, pivot included: with pivot (5, 8) a right bridge's deck is (5,
// 8), (6, 8) and on, a left one's (5, 8), (4, 8) and back.
bool OnDeck(const Tile& tile, const Tile& pivot, bool right) {
  return tile.y == pivot.y && (right ? tile.x >= pivot.x : tile.x <= pivot.x);
}

// The cell a source of wind stands on: its current tile, or else the level map's cell under its
// position.
const Tile* SourceCell(GameObject& source) {
  if (const Tile* tile = CurrentTile(source)) return tile;
  Tilemap_C* map = LevelTilemap();
  if (map == nullptr || map->grid == nullptr) return nullptr;
  const L_Math::Vector2D at = PositionOf(source);
  return map->grid->TileAt(map->WorldToTileX(at.x), map->WorldToTileY(at.y));
}

// The column of the bridge's middle (its position); the pivot's when the position is off its map.
int MiddleColumn(GameObject& bridge, const Tile& pivot) {
  const TileOccupant_C* occupant = bridge.GetComponent<TileOccupant_C>();
  const Tilemap_C* map = occupant == nullptr ? nullptr : TilemapOf(occupant->tileMap);
  // -1 marks a missing occupant or map; any negative column falls back to the pivot's.
  const int column = map == nullptr ? -1 : map->WorldToTileX(PositionOf(bridge).x);
  return column < 0 ? pivot.x : column;
}

bool IsTnt(GameObject& object) {
  const Item_C* item = object.GetComponent<Item_C>();
  return item != nullptr && item->GetItemType().NameEquals("TNT");
}

}  // namespace

// Any extra info other than exactly "Right" makes a left bridge.
Item_Bridge::Item_Bridge(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_BRIDGE, std::move(info)), right(extraInfo == "Right") {}

// The column is freed before the deck is set, so the pivot, which lies in both, ends solid as
// floor. Without an occupant or pivot it returns false with nothing touched, and the caller plays
// no sound. ACTIVATED means lowered.
bool Item_Bridge::LowerTiles() {
  GameObject* object = ItemObject(*this);
  const TileOccupant_C* occupant = object == nullptr ? nullptr : object->GetComponent<TileOccupant_C>();
  const Tile* pivot = occupant == nullptr ? nullptr : occupant->GetTile();
  if (pivot == nullptr) return false;
  const std::vector<Tile*> tiles = occupant->GetOccupiedTiles();
  for (Tile* tile : tiles) {
    if (InColumn(*tile, *pivot)) SetSolid(*tile, false);
  }
  for (Tile* tile : tiles) {
    if (OnDeck(*tile, *pivot, right)) SetSolid(*tile, true);
  }
  PlayItemAnimation(*object, "Bridge_Down");
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
  return true;
}

// Each tile is cleared of what stands on it before its deck bit is freed, and the column is set
// only after the loop, so the pivot ends solid as wall. Both paths push away from the deck, left
// for a right bridge. DEACTIVATED means raised.
bool Item_Bridge::RaiseTiles(bool inPlay) {
  GameObject* object = ItemObject(*this);
  const TileOccupant_C* occupant = object == nullptr ? nullptr : object->GetComponent<TileOccupant_C>();
  const Tile* pivot = occupant == nullptr ? nullptr : occupant->GetTile();
  if (pivot == nullptr) return false;
  const std::vector<Tile*> tiles = occupant->GetOccupiedTiles();
  for (Tile* tile : tiles) {
    if (inPlay) {
      if (right) {
        BlowOffLeft(*tile);
      } else {
        BlowOffRight(*tile);
      }
    } else {
      BlowOff(*tile, false, right);
    }
    if (OnDeck(*tile, *pivot, right)) SetSolid(*tile, false);
  }
  for (Tile* tile : tiles) {
    if (InColumn(*tile, *pivot)) SetSolid(*tile, true);
  }
  PlayItemAnimation(*object, "Bridge_Up");
  owner->SetObjectState(ITEM_STATE_DEACTIVATED);
  return true;
}

void Item_Bridge::BlowOffLeft(Tile& tile) { BlowOff(tile, true, true); }

void Item_Bridge::BlowOffRight(Tile& tile) { BlowOff(tile, true, false); }

// Only tiles one row above the pivot count, the row things stand in on the deck; each unit, or TNT
// by wind, is put in that row beside the pivot.
void Item_Bridge::BlowOff(Tile& tile, bool byWind, bool toLeft) {
  GameObject* object = ItemObject(*this);
  const Tile* pivot = object == nullptr ? nullptr : CurrentTile(*object);
  if (pivot == nullptr || tile.y != pivot->y - 1) return;
  // A copy: placing an occupant changes the tile's list.
  const std::vector<ObjectHandle> standing = tile.grid->OccupantsOf(tile);
  for (const ObjectHandle handle : standing) {
    GameObject* other = LiveObject(handle);
    // The bridge itself is skipped, and anything without Status_C or TileOccupant_C cannot be
    // turned or moved.
    if (other == nullptr || handle == object->handle) continue;
    Status_C* status = other->GetComponent<Status_C>();
    TileOccupant_C* occupant = other->GetComponent<TileOccupant_C>();
    if (status == nullptr || occupant == nullptr) continue;
    const bool unit = other->GetComponent<Unit_C>() != nullptr;
    const bool tnt = byWind && !unit && IsTnt(*other);
    if (!unit && !tnt) continue;
    int distance = 1;
    // By wind the distance grows with width: a unit 3 cells wide hands (3 + 1) * 0.5 = 2.0 to
    // WholeCells, and TNT goes one cell further. Otherwise everything lands one cell away.
    if (byWind) distance = WholeCells((std::fabs(static_cast<double>(occupant->_size.x)) + 1.0) * 0.5) + (tnt ? 1 : 0);
    status->SetBlowDirection(toLeft ? WIND_DIRECTION_LEFT : WIND_DIRECTION_RIGHT);
    occupant->MoveToTile(toLeft ? pivot->x - distance : pivot->x + distance, pivot->y - 1);
  }
}

// Set-up paths used by ShowState; Raise moves only units, one cell.
void Item_Bridge::Lower() { LowerTiles(); }

void Item_Bridge::Raise() { RaiseTiles(false); }

// Power does not look at the current state: a repeated GENERATOR_ON lowers again, replaying
// animation and sound. Wind picks through WindFrom and may do nothing.
void Item_Bridge::OnInteraction(const InteractionMessage* message) {
  GameObject* object = ItemObject(*this);
  if (message == nullptr || object == nullptr) return;
  bool lowering = message->type == INTERACTION_TYPE_GENERATOR_ON;
  bool raising = message->type == INTERACTION_TYPE_GENERATOR_OFF;
  if (message->type == INTERACTION_TYPE_WIND) {
    // Wind needs a place to come from.
    GameObject* source = LiveObject(message->source);
    if (source == nullptr) return;
    const WindEffect effect = WindFrom(SourceCell(*source));
    lowering = effect == WindEffect::Lower;
    raising = effect == WindEffect::Raise;
  }
  if (lowering) {
    if (LowerTiles()) PlayItemSound(*object, "BridgeFall");
  } else if (raising) {
    if (RaiseTiles(true)) PlayItemSound(*object, "BridgeUp");
  }
}

// A right bridge with pivot (5, 8) and middle column 7: raised, wind from (3, 6) is above and left
// of 7, so it lowers, while from (9, 6) it is on the deck side and does nothing; lowered, wind
// from (9, 8) or (3, 10) raises. No cell or pivot gives None.
Item_Bridge::WindEffect Item_Bridge::WindFrom(const Tile* from) const {
  GameObject* object = ItemObject(*this);
  const Tile* pivot = object == nullptr ? nullptr : CurrentTile(*object);
  if (from == nullptr || pivot == nullptr) return WindEffect::None;
  const bool above = from->y < pivot->y;
  const int middle = MiddleColumn(*object, *pivot);
  const bool awayFromDeck = right ? from->x < middle : from->x >= middle;
  if (above && awayFromDeck && !IsActivated()) return WindEffect::Lower;
  if (!above && IsActivated()) return WindEffect::Raise;
  return WindEffect::None;
}

// Non-wind messages are always taken; wind only when it would move the bridge from the source's
// cell.
bool Item_Bridge::AcceptsInteractionFrom(EnumValue type, const Tile* from) const {
  return type != INTERACTION_TYPE_WIND || WindFrom(from) != WindEffect::None;
}

// ACTIVATED and DEACTIVATED are replayed through the set-up paths; a broken bridge gets its broken
// look, or all layers hidden without Animation_C, and its triggers off. Other states leave the
// bridge as it is.
void Item_Bridge::ShowState(bool) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  if (IsActivated()) {
    Lower();
  } else if (owner->_objectState.NameEquals("DEACTIVATED")) {
    Raise();
  } else if (IsBroken()) {
    if (object->GetComponent<Animation_C>() != nullptr) {
      PlayOrHide(*object, "Bridge_Broken");
    } else if (Renderer_C* renderer = object->GetComponent<Renderer_C>()) {
      renderer->HideAllLayers();
    }
    if (Trigger_C* triggers = object->GetComponent<Trigger_C>()) triggers->_triggersEnabled = false;
  }
}

}  // namespace ComponentManagers
