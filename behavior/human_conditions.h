#pragma once

// The leaves that test a unit's state for the human tree: elemental status, cooldown, range to
// the target, and the wait after a cast.

#include <cstdint>
#include <string>

#include "behavior/tree_node.h"
#include "core/enum_registry.h"

namespace ComponentManagers {
struct Tile;
}

namespace EngineManagers {
class GameObject;
}

namespace L_BehaviorTree {

// Success while the unit has the element ("FIRE", "ELECTROCUTED" or "WIND"). A unit of another
// team than PLAYER, or any unit blown by wind, loses its path and destinations on the way.
class IsElemStatus : public TreeNode_Base {
 public:
  explicit IsElemStatus(std::string statusName) : status_name(std::move(statusName)) {}
  NodeStatus Tick(void* context) override;

  std::string status_name;
};

// Success while the skill recharges and the final action is USE_SKILL.
class IsInCooldown : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Success when the final action is carried out where the unit stands (CarriedOutFrom): the
// target's cell lies within the unit's reach sideways and six rows up or down (eleven for Windy
// aiming at a bridge), and the target takes the interaction from there.
class IsInRange : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Waits the unit's _beforeCast seconds of scaled time.
class AfterCastTimer : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;

  double timer = 0.0;
};

// Columns the unit reaches with its final action: its _range for a skill, 1 for anything else, 1
// plus half its width for a door (Sparky reaches doors only next to it). Clipped by the first wall
// on the unit's row, always counted toward increasing columns.
std::int32_t GetActionReach(EngineManagers::GameObject& unitObject);
// The same for that ACTION_TYPE with the unit on the cell, wherever it stands now.
std::int32_t ActionReachFrom(EngineManagers::GameObject& unitObject, const EnumValue& action,
                             const ComponentManagers::Tile* from);

// IsInRange's test for the unit on the cell, with that ACTION_TYPE on the target.
bool InRangeFrom(EngineManagers::GameObject& unitObject, const EnumValue& action, EngineManagers::GameObject& target,
                 const ComponentManagers::Tile* from);

}  // namespace L_BehaviorTree
