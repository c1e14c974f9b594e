#pragma once

// A guard's sight along its row, and the alarm it raises to the guards around it.

#include "behavior/tree_node.h"

namespace L_BehaviorTree {

// Success for a STUPIDGUARD, the only kind that chases.
class Condition_IsGuard_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Scans the guard's row from its own cell as far as _view reaches in the direction it faces, up
// to the first solid cell; the first living, in-play unit of another team becomes its target and
// the guard's current action USE_SKILL (its neighbours within _broadCastRange are alerted too).
// Success only while the guard has not yet taken the attack as its final action.
class Condition_DetectedPlayer_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

}  // namespace L_BehaviorTree
