// Oil and water barrels: wind tips them over and their liquid runs along the floor into puddles,
// fire blows an oil barrel up, electricity runs through a barrel into everything wet around it.

#include <algorithm>
#include <cmath>
#include <utility>

#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "render/renderer.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Wet if the tile has water status or the lowest bit of its flags is set.
bool Wet(const Tile& tile) { return tile.HasStatus(TILE_STATUS_WATER) || (tile.flags & 1u) != 0; }

// The column the puddle's occupant must stand on to cover the cells first..last of its row
// exactly, by the occupant's own alignment.
int PuddleColumn(const TileOccupant_C& occupant, int first, int last) {
  // For cells 3..7: left alignment gives 3, right gives 7, centre gives 3 + round(2.0) = 5. For
  // cells 4..7, centre gives 4 + round(1.5) = 6.
  const int low = std::min(first, last);
  const int high = std::max(first, last);
  if (occupant._xAlign == TILEX_ALIGN_LEFT) return low;
  if (occupant._xAlign == TILEX_ALIGN_RIGHT) return high;
  return low + static_cast<int>(std::round((high - low) * 0.5));
}

}  // namespace

// Depth-first flood fill from the given cell over the four neighbours. A tile already found is
// skipped, and a tile that does not qualify is not expanded. The result is empty when the start is
// off the grid or does not qualify.
std::vector<Tile*> CollectWetTiles(TileGrid& grid, int column, int row) {
  std::vector<Tile*> found;
  Tile* start = grid.TileAt(column, row);
  if (start == nullptr) return found;
  std::vector<Tile*> stack{start};
  while (!stack.empty()) {
    Tile* tile = stack.back();
    stack.pop_back();
    if (std::find(found.begin(), found.end(), tile) != found.end()) continue;
    // A tile qualifies when it is wet itself or stands on a wet tile, so the row just above water
    // also counts.
    if (!Wet(*tile) && (tile->down == nullptr || !Wet(*tile->down))) continue;
    found.push_back(tile);
    for (Tile* next : {tile->up, tile->down, tile->left, tile->right}) {
      if (next != nullptr) stack.push_back(next);
    }
  }
  return found;
}

Item_Barrel::Item_Barrel(Item_C* ownerItem, EnumValue kind, EnumValue barrelLiquid, std::string info)
    : I_Item(ownerItem, std::move(kind), std::move(info)), liquid(std::move(barrelLiquid)) {}

void Item_Barrel::OnInteraction(const InteractionMessage* message) {
  // A barrel ignores its own blasts and sparks when they come back to it. A broken barrel ignores
  // everything.
  if (message == nullptr || IsBroken() || message->source == ItemHandle(*this)) return;
  if (message->type == INTERACTION_TYPE_FIRE) {
    Explode(message);
  } else if (message->type == INTERACTION_TYPE_WIND) {
    // Only a standing barrel, one in the DEACTIVATED state, can be tipped over.
    if (owner->_objectState.NameEquals("DEACTIVATED")) Fall(message);
  } else if (message->type == INTERACTION_TYPE_ELECTRIC) {
    Electrify(message);
  }
}

void Item_Barrel::Explode(const InteractionMessage*) {
  // Water barrels do not explode.
  if (liquid != TILE_STATUS_OIL) return;
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  // First, so that a chain of blasts coming back here finds the barrel gone.
  owner->SetObjectState(ITEM_STATE_BROKEN);
  const ObjectHandle self = object->handle;
  Tilemap_C* map = LevelTilemap();
  Tile* centre = CurrentTile(*object);
  if (map != nullptr && centre != nullptr) {
    std::vector<ObjectHandle> hit;
    // A square of tiles around the barrel's cell. Only solid tiles are blasted, and their
    // occupants are gathered along with those of the tile above.
    for (Tile* tile : map->grid->TilesAround(centre->x, centre->y, BARREL_BLAST_HALF_SIZE, BARREL_BLAST_HALF_SIZE)) {
      if (!IsSolid(tile)) continue;
      BlastTile(*tile);
      CollectOccupants(*tile, hit);
      if (tile->up != nullptr) CollectOccupants(*tile->up, hit);
    }
    // An object standing on two blasted tiles is hit only once.
    SortUnique(hit);
    HitEach(hit, self, INTERACTION_TYPE_FIRE, true);
  }
  const TileOccupant_C* occupant = object->GetComponent<TileOccupant_C>();
  // The blast is drawn at the occupant's grid cell, or at the transform's position when there is
  // no map or occupant.
  const L_Math::Vector2D point = map != nullptr && occupant != nullptr
                                     ? map->TileToWorld(occupant->_curr.x, occupant->_curr.y)
                                     : PositionOf(*object);
  CreateExplosion("Explosion", point, BARREL_EXPLOSION_RAISE);
  PlayItemSound(*object, "OilBarrel-Explodes");
  PlayOrHide(*object, "Barrel_Destroyed");
  StopInput(*object);
  ShakeLevelCamera(EXPLOSION_SHAKE_SECONDS);
}

void Item_Barrel::Fall(const InteractionMessage* message) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  // ACTIVATED marks the barrel as fallen, and OnInteraction tips only DEACTIVATED barrels, so wind
  // cannot tip it a second time.
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
  Tilemap_C* map = LevelTilemap();
  Tile* current = map == nullptr ? nullptr : CurrentTile(*object);
  Tile* below = current == nullptr ? nullptr : current->down;
  const L_Math::Vector2D p = below != nullptr ? map->TileToWorld(below->x, below->y) : PositionOf(*object);

  // The wind pushes the barrel away from its source; without one it falls to the right.
  bool toLeft = false;
  if (message != nullptr) {
    // For example, a source at x 5 with p.x 3 gives a difference of 2, so the barrel falls left. A
    // source directly above also sends it left.
    if (GameObject* source = LiveObject(message->source)) toLeft = PositionOf(*source).x - p.x >= 0.0f;
  }
  PlayItemAnimation(*object, toLeft ? "Barrel_Fall_Left" : "Barrel_Fall_Right");

  // A barrel off the grid, or with nothing under it, spills nothing.
  const TileOccupant_C* occupant = object->GetComponent<TileOccupant_C>();
  if (below != nullptr && occupant != nullptr) {
    // Half the barrel's height, halves rounded up: 1 for heights 1 and 2, 2 for 3.
    const int reach = WholeCells(std::fabs(static_cast<double>(occupant->_size.y)) * 0.5 + 0.5);
    const int step = toLeft ? -1 : 1;
    // The spill begins reach cells along the fall direction from the tile below, then drops to the
    // first solid tile at or below. With reach 1 falling right, that is column below.x + 1.
    Tile* start = SolidAtOrBelow(map->grid->TileAt(std::int64_t{below->x} + step * reach, below->y));
    if (start != nullptr) {
      const Tile* first = start;
      const Tile* last = start;
      Tile* at = start;
      // The run first..last grows for at most SPILL_STEPS cells. A puddle is placed at each gap,
      // at a wall, or on the final step.
      for (int i = 0; i < SPILL_STEPS && at != nullptr; ++i) {
        if (!IsSolid(at)) {
          // A gap: the liquid drops to the next floor down and runs on there.
          PlacePuddle(*first, *last);
          at = SolidAtOrBelow(at);
          if (at == nullptr) break;
          first = last = at;
          continue;
        }
        // A solid cell above means a wall, so the puddle ends at the previous cell; last is not
        // moved onto the wall.
        if (IsSolid(at->up)) {
          PlacePuddle(*first, *last);
          break;
        }
        if (i == SPILL_STEPS - 1) PlacePuddle(*first, *last);
        last = at;
        at = map->grid->TileAt(std::int64_t{at->x} + step, at->y);
      }
    }
  }
  PlayItemSound(*object, "OilBarrel-CollidesFloor");
}

// The puddle is a new OilArea or WaterArea object. Its occupant and its effect-area behaviour are
// both needed, and without them the object is destroyed.
void Item_Barrel::PlacePuddle(const Tile& first, const Tile& last) {
  const std::string type = liquid == TILE_STATUS_OIL ? "OilArea" : "WaterArea";
  GameObject* puddle = CreateItemObject(type, "Puddle", "");
  if (puddle == nullptr) return;
  TileOccupant_C* occupant = puddle->GetComponent<TileOccupant_C>();
  Item_C* item = puddle->GetComponent<Item_C>();
  auto* area = item == nullptr ? nullptr : dynamic_cast<Item_EffectArea*>(item->behaviour.get());
  if (occupant == nullptr || area == nullptr) {
    Diagnostics::Error("Item_C")
        << "ERROR: The object " << type
        << " is no puddle (it needs a TileOccupant_C and an OIL_AREA or WATER_AREA Item_C); the spill "
           "leaves it as it is";
    EngineManagers::DestroyObject(*puddle);
    return;
  }
  // For first.x 2 and last.x 5, the width is 4 cells, and the transform's x scale becomes four
  // tile widths.
  const int width = std::abs(last.x - first.x) + 1;
  occupant->SetSize(static_cast<float>(width), occupant->_size.y);
  occupant->MoveToTile(PuddleColumn(*occupant, first.x, last.x), first.y);
  if (Transform_C* transform = puddle->GetComponent<Transform_C>()) {
    if (const Tilemap_C* map = LevelTilemap()) transform->_scale.x = map->TileWidth() * static_cast<float>(width);
  }
  // Spill runs only after the size and cell are set.
  area->Spill();
}

void Item_Barrel::Electrify(const InteractionMessage*) {
  GameObject* object = ItemObject(*this);
  Tilemap_C* map = LevelTilemap();
  Tile* current = object == nullptr ? nullptr : CurrentTile(*object);
  if (current == nullptr || map == nullptr) return;
  const ObjectHandle self = object->handle;
  // The wet region, plus the barrel's four neighbours whether wet or not.
  std::vector<Tile*> tiles = CollectWetTiles(*map->grid, current->x, current->y);
  for (Tile* next : {current->right, current->left, current->up, current->down}) {
    if (next != nullptr) tiles.push_back(next);
  }
  std::vector<ObjectHandle> hit;
  for (Tile* tile : tiles) {
    // Every tile gets the electrified status and a spark object lasting ELECTRIFIED_SECONDS, and
    // the occupants on the tile and the tile above are gathered.
    tile->AddStatus({TILE_STATUS_ELECTRIFIED, ELECTRIFIED_SECONDS, ELECTRIFIED_SECONDS}, true);
    if (GameObject* spark = CreateItemObject("MiniElectric", "MiniElectric", "")) {
      SetLifetime(*spark, ELECTRIFIED_SECONDS);
      PlaceAt(*spark, map->TileToWorld(tile->x, tile->y));
    }
    CollectOccupants(*tile, hit);
    if (tile->up != nullptr) CollectOccupants(*tile->up, hit);
  }
  // Each object is hit once, with the barrel as the source.
  SortUnique(hit);
  HitEach(hit, self, INTERACTION_TYPE_ELECTRIC, false);
}

// The argument is ignored; the state alone chooses the look.
void Item_Barrel::ShowState(bool) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  Renderer_C* renderer = object->GetComponent<Renderer_C>();
  if (renderer != nullptr) renderer->ShowLayer("Default");
  const bool looks = renderer != nullptr && object->GetComponent<Animation_C>() != nullptr;
  if (IsActivated()) {
    // A fallen barrel spills from Item_C::Update, where Fall runs with no message and the flag is
    // cleared.
    fallPending = true;
  } else if (owner->_objectState.NameEquals("DEACTIVATED")) {
    if (looks) PlayItemAnimation(*object, "Barrel_Idle");
  } else if (IsBroken()) {
    if (looks) PlayOrHide(*object, "Barrel_Destroyed");
    // A broken barrel also stops taking input, even when it has no animation to play.
    StopInput(*object);
  }
}

}  // namespace ComponentManagers
