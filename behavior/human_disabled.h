#pragma once

// The disabled branch of the human tree: the conditions under which a unit does not choose an
// action on a frame (level over, out of play, blown, falling, dead, electrocuted, burning). The
// flight and the fall are also the whole tree of a TNT crate, so they ask only for the parts
// any flying or falling object has.

#include "behavior/tree_composites.h"
#include "behavior/tree_decorators.h"

namespace L_BehaviorTree {

// 1. Success while the current level is won or lost.
class DisabledTree_Game_Won_Condition_Base : public TreeSequence {
 public:
  NodeStatus Tick(void* context) override;
};

// 2. Out of play: riding a lift, crawling a shaft, taking stairs.
class DisabledTree_Not_In_Play_Condition_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Three seconds: fade out, use the object of the final action (which moves the unit), stay
// unseen, show the unit again and fade it in.
class DisabledTree_Not_In_Play_Action_Base : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;
  // Orders and status back to rest.
  void Exit(NodeStatus exitStatus, void* context) override;

  double timer = 0.0;
  bool interactionSent = false;
  bool reappearancePending = false;
};

class DisabledTree_Not_In_Play_Sequence : public TreeSequence {
 public:
  DisabledTree_Not_In_Play_Sequence();
};

// 3. Blown by the wind.
class Fly_IsFlying_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Spins and carries the object along its row at WIND_SPEED columns a second until it meets a wall
// or a unit of another team than the player's.
class Fly_FlyingAction_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
  // Ends the flight: upright, not blown, falling; a guard is hurt, a unit forgets its orders.
  void Exit(NodeStatus exitStatus, void* context) override;
};

class DisabledTree_Fly_Sequence : public TreeSequence {
 public:
  DisabledTree_Fly_Sequence();
};

// 4. Support and landing test: Success while the object stands on something, and on the frame
// it lands.
class NoGravity : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Falls; on the end of the fall a unit is hurt by the whole rows beyond two that it fell.
class HasGravity : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void*) override { return NodeStatus::Running; }
  void Exit(NodeStatus exitStatus, void* context) override;

  // Fractional row of the anchor point when the fall began.
  float startRow = 0.0f;
};

class GravityCheck : public TreePriority {
 public:
  GravityCheck();
};

class DisabledTree_Fall_Inverter : public TreeInverter {
 public:
  DisabledTree_Fall_Inverter();
};

// 5. Dead.
class Dead_IsNotDead_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Holds a dead unit; an electric shock revives a dead player character at full health.
class Dead_DeadAction_Base : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;
};

class Dead_Dead_Priority : public TreePriority {
 public:
  Dead_Dead_Priority();
};

class DisabledTree_Dead_Inverter : public TreeInverter {
 public:
  DisabledTree_Dead_Inverter();
};

// The seven branches in priority order (6 and 7 are in human_status.h).
class ActionTree_DisabledTree_Priority : public TreePriority {
 public:
  ActionTree_DisabledTree_Priority();
};

}  // namespace L_BehaviorTree
