#pragma once

// The choice of what a unit does on a frame it is not disabled: take over a new order, chase a
// seen enemy, carry out its final action when the target is in range (or walk there), return to
// its patrol point, or idle; and the use of shafts, lifts, doors and other objects.

#include "behavior/tree_composites.h"
#include "behavior/tree_decorators.h"

namespace ComponentManagers {
struct Tile;
}

namespace L_BehaviorTree {

// Takes a new order over (the current slot into the final one); drops an order whose target went
// out of play.
class ActionTreeChoice_CancelAction_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class ActionTreeChoice_ChasePlayer_Sequence : public TreeSequence {
 public:
  ActionTreeChoice_ChasePlayer_Sequence();
};

class PerformAction_HaveFinalAction_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Back to IDLE once the cast-over pose has ended.
class TempFixAnimation : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class IsNotInCooldown : public TreeInverter {
 public:
  IsNotInCooldown();
};

class PerformActionChoice_InCooldown_Sequence : public TreeSequence {
 public:
  PerformActionChoice_InCooldown_Sequence();
};

class PerformActionChoiceInRange_DoAction_TreeSequence : public TreeSequence {
 public:
  PerformActionChoiceInRange_DoAction_TreeSequence();
};

class PerformActionChoice_NotInCooldown_Sequence : public TreeSequence {
 public:
  PerformActionChoice_NotInCooldown_Sequence();
};

// Not carried out where the unit stands: the order's walk (FindOrderWalk) is searched when the unit
// has no path, its destination becomes that of every slot and its path the unit's. Always Failure.
class PerformActionChoice_SetDestination_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;

 private:
  // While the path lasts: the cell the walk heads for when the target's own cell has no walk;
  // null when it heads for the target's cell, which is then followed as the target moves.
  ComponentManagers::Tile* reachCell = nullptr;
};

class PerformAction_PerformActionChoice_Priority : public TreePriority {
 public:
  PerformAction_PerformActionChoice_Priority();
};

class ActionTreeChoice_PerformAction_Sequence : public TreeSequence {
 public:
  ActionTreeChoice_PerformAction_Sequence();
};

class ActionTreeChoice_Walk_Sequence : public TreeSequence {
 public:
  ActionTreeChoice_Walk_Sequence();
};

// A spawned guard away from its first patrol point walks back to it.
class HasToPatrol_SetMoveToPatrolPoint_Base : public TreeSequence {
 public:
  NodeStatus Tick(void* context) override;
};

class ActionTreeChoice_HasToPatrol_Sequence : public TreeSequence {
 public:
  ActionTreeChoice_HasToPatrol_Sequence();
};

// Clears the orders on Enter and holds.
class ActionTreeChoice_Idle_Base : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void*) override { return NodeStatus::Running; }
};

class ActionTree_ActionTreeChoice_Priority : public TreePriority {
 public:
  ActionTree_ActionTreeChoice_Priority();
};

class ActionTree_Action_ParallelEndless : public TreeParallelEndless {
 public:
  ActionTree_Action_ParallelEndless();
};

// ---- object use

class IsUseShaft : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class UseShaftAction : public ReturnSuccess {
 public:
  void Enter(void* context) override;
};

class IsUseLift : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class UseLiftAction : public ReturnSuccess {
 public:
  void Enter(void* context) override;
};

class IsUseDoor : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Sends REGULAR to the door, then drops the order.
class UseDoorAction : public ReturnSuccess {
 public:
  void Exit(NodeStatus exitStatus, void* context) override;
};

class IsUseObject : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class UseObjectAction : public ReturnSuccess {
 public:
  void Exit(NodeStatus exitStatus, void* context) override;
};

class UseShaft : public TreeSequence {
 public:
  UseShaft();
};
class UseLift : public TreeSequence {
 public:
  UseLift();
};
class UseDoor : public TreeSequence {
 public:
  UseDoor();
};
class UseObject : public TreeSequence {
 public:
  UseObject();
};

// Shaft, lift, door, object, skill: the first whose test holds is carried out.
class DoAction_DoActionIf_Priority : public TreePriority {
 public:
  DoAction_DoActionIf_Priority();
};

}  // namespace L_BehaviorTree
