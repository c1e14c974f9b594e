#pragma once

#include <string>
#include <vector>

#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/vector2d.h"

namespace EngineManagers {
class GameObject;
}

// What the item behaviours share: their object, looks and sounds, the tiles they change, the
// objects they create and the blasts of barrels and TNT.

namespace ComponentManagers {

class I_Item;
class Tilemap_C;
class TileGrid;
struct Tile;

// The behaviour's object; null once its Item_C has none.
EngineManagers::GameObject* ItemObject(const I_Item& item);
EngineManagers::ObjectHandle ItemHandle(const I_Item& item);
// The live object of a handle; null for none or a stale handle.
EngineManagers::GameObject* LiveObject(EngineManagers::ObjectHandle handle);

// The object's animation in the set "Default"; false without an Animation_C or that animation.
bool PlayItemAnimation(EngineManagers::GameObject& object, const std::string& animation);
// As above; when it cannot be played, every render layer of the object is hidden instead.
void PlayOrHide(EngineManagers::GameObject& object, const std::string& animation);
// The sound "Sounds/<name>.ogg" on the object's Audio_C; nothing without one or without the file.
void PlayItemSound(EngineManagers::GameObject& object, const std::string& name);
// The level's camera shakes for that long.
void ShakeLevelCamera(float seconds);
// The object takes no more input events and its trigger areas go off.
void StopInput(EngineManagers::GameObject& object);
// The object's current tile; null without a TileOccupant_C or off the grid.
Tile* CurrentTile(EngineManagers::GameObject& object);
// The object's Transform_C position; (0, 0) without one.
L_Math::Vector2D PositionOf(EngineManagers::GameObject& object);
void PlaceAt(EngineManagers::GameObject& object, L_Math::Vector2D position);

// Sets or clears a bit of a tile's CollisionID and, when it changed, tells the grid for each of
// the two layers in turn.
void SetCollisionBit(Tile& tile, std::uint8_t bit, bool set, int firstLayer, int secondLayer);
bool IsSolid(const Tile* tile);
// A blasted floor: open, without statuses and with the destroyed-floor image for good.
void BlastTile(Tile& tile);
// The first solid tile at or below the tile; null when the column has none.
Tile* SolidAtOrBelow(Tile* tile);
// The lowest open tile reached from the tile by going down until the next tile is solid or there
// is none: the floor cell under a partner item.
Tile* FloorCellUnder(Tile& tile);

// Appends the tile's occupant handles.
void CollectOccupants(const Tile& tile, std::vector<EngineManagers::ObjectHandle>& handles);
// Sorted by slot and generation, each once.
void SortUnique(std::vector<EngineManagers::ObjectHandle>& handles);
// Interacts with each live object other than the source that carries an Interactable_C, with
// the type; objects that have gone since the list was made are passed over. With killGuards, a
// hit guard's health becomes 0.
void HitEach(const std::vector<EngineManagers::ObjectHandle>& handles, EngineManagers::ObjectHandle source,
             const EnumValue& type, bool killGuards);
// Sends the type to each object of the list through its Interactable_C, the source being the
// sender, with that value; objects without one are passed over.
void SendToEach(const std::vector<EngineManagers::ObjectHandle>& handles, EngineManagers::ObjectHandle source,
                const EnumValue& type, std::int32_t value);

// An object made from the stored description of the type through the level, initialised and kept
// out of the level's own list; null when it cannot be made.
EngineManagers::GameObject* CreateItemObject(const std::string& type, const std::string& name, const std::string& tag);
// The explosion object of that type at the point, raised by that fraction of its own height,
// playing "Explosion".
void CreateExplosion(const std::string& type, L_Math::Vector2D point, float raise);
// An object whose TimedDestruction_C (when it has one) ends after that many seconds.
void SetLifetime(EngineManagers::GameObject& object, float seconds);

// A count of cells from content numbers (sizes, halves of sizes): its whole part, 0 for a
// negative or non-finite value, at most a map's side.
int WholeCells(double cells);

// The current level's tile map; null when there is none.
Tilemap_C* LevelTilemap();

}  // namespace ComponentManagers
