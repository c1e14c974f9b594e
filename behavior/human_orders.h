#pragma once

// Whether an order would be carried out, judged before it is given by the same tests the human
// tree makes while it runs it; the walk an order takes toward its target; and the sign a player
// character gives when an order comes to nothing on the way.

#include "behavior/path_search.h"
#include "core/enum_registry.h"

namespace EngineManagers {
class GameObject;
}

namespace L_BehaviorTree {

// Whether the order (ACTION_TYPE on the target) is carried out by the unit on the cell: the target
// is in reach (InRangeFrom) and takes the order's interaction from there. The tree acts on an
// order only where this holds.
bool CarriedOutFrom(EngineManagers::GameObject& unitObject, const EnumValue& action, EngineManagers::GameObject& target,
                    const Tile* from);

// The walk an order takes from where the unit stands.
struct OrderWalk {
  // The search as the walk makes it: start, goal and the path found.
  PathRequest request;
  // The cell the walk heads for: the target's own cell when a walk leads there; otherwise, for a
  // player character, the nearest cell by walk from which the order is carried out
  // (CarriedOutFrom), where it ends.
  Tile* destination = nullptr;
  bool found = false;
};
OrderWalk FindOrderWalk(EngineManagers::GameObject& unitObject, const EnumValue& action,
                        EngineManagers::GameObject& target);

// Whether the unit, given the order now, would carry it out rather than drop it: carried out where
// it stands, or on a cell of the order's walk (FindOrderWalk) that it reaches before a door it
// cannot walk through (as the doors stand now) or, for a unit that never climbs stairs, stairs
// that lead up. What changes on the way is not foreseen: it stops the walk with the sign below.
bool WouldCarryOut(EngineManagers::GameObject& unitObject, const EnumValue& action, EngineManagers::GameObject& target);

// A player character's order that came to nothing: a sign over its head for a few seconds (also
// on its button in the character bar while it is off screen) and the refusal sound. Other units
// drop orders without a word.
void ShowDroppedOrder(EngineManagers::GameObject& unitObject);

}  // namespace L_BehaviorTree
