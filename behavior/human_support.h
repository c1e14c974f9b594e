#pragma once

// What the nodes of the human and TNT trees share: the owner behind the tick context, the frame
// clock, the level's map, and the one output sink of the trees' trace lines.

#include <functional>
#include <string>

#include "behavior/tree_node.h"
#include "components/game_object.h"
#include "components/object_handle.h"

namespace ComponentManagers {
class Tilemap_C;
class Unit_C;
struct Tile;
}  // namespace ComponentManagers

namespace L_BehaviorTree {

// What the trees need of the game flow above them; the level system installs it. Unset: no level
// is ever over.
struct HumanTreeHooks {
  // The current level is won or lost.
  std::function<bool()> isLevelOver;
};
HumanTreeHooks& GetHumanTreeHooks();

// The object whose tree is ticked (the context is the address of its handle); null when it is
// gone.
EngineManagers::GameObject* OwnerOf(void* context);

template <typename T>
T* PartOf(void* context) {
  EngineManagers::GameObject* owner = OwnerOf(context);
  return owner == nullptr ? nullptr : owner->GetComponent<T>();
}

// The live object of a handle; null for none or a stale one.
EngineManagers::GameObject* LiveObject(EngineManagers::ObjectHandle handle);

// Seconds of scaled frame time of this frame.
double FrameSeconds();

// The current level's map; null without one.
ComponentManagers::Tilemap_C* LevelMap();

// The current level's map, or else the map the object's TileOccupant_C stands on; null without
// either.
ComponentManagers::Tilemap_C* MapOf(EngineManagers::GameObject& object);

// The cell the object's TileOccupant_C stands on; null without one or off the grid.
ComponentManagers::Tile* CellOf(EngineManagers::GameObject& object);

// Bit 0 of the collision code; a missing cell is not solid.
bool IsSolidCell(const ComponentManagers::Tile* cell);

// Plays "Sounds/<name>.ogg" on the object's Audio_C; nothing without either.
void PlayTreeSound(EngineManagers::GameObject& object, const std::string& name);

// The object's type text is one of the player characters'.
bool IsCharacterObjectType(const std::string& type);

// The shared Tick of leaves that only hold their branch: Running.
class ReturnRunning : public TreeNode_Base {
 public:
  NodeStatus Tick(void*) override { return NodeStatus::Running; }
};

// Everything a unit was told to do goes: slots IDLE, no targets, no destinations.
void ForgetOrders(ComponentManagers::Unit_C& unit);

}  // namespace L_BehaviorTree
