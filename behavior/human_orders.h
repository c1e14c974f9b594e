#pragma once

// Whether an order would be carried out, judged before it is given by the same tests the human
// tree makes while it runs it, and the sign a player character gives when an order comes to
// nothing on the way.

#include "core/enum_registry.h"

namespace EngineManagers {
class GameObject;
}

namespace L_BehaviorTree {

// Whether the unit, given the order (ACTION_TYPE on the target) now, would carry it out rather
// than drop it: the target is in range (IsInRange) where the unit stands or on a cell of the walk
// toward it (FindPath, as the walk searches it), and the target takes the interaction from there.
// Doors on the way are not judged: one may open before the unit gets there, and one that stays
// shut stops the walk with the sign below.
bool WouldCarryOut(EngineManagers::GameObject& unitObject, const EnumValue& action, EngineManagers::GameObject& target);

// A player character's order that came to nothing: a sign over its head for a few seconds (also
// on its button in the character bar while it is off screen) and the refusal sound. Other units
// drop orders without a word.
void ShowDroppedOrder(EngineManagers::GameObject& unitObject);

}  // namespace L_BehaviorTree
