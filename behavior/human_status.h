#pragma once

// Elemental status effects on a unit: burning hurts the non-characters once a second, an
// electrocuted character runs three times as fast, an electrocuted non-player unit is stunned, a
// burning STUPIDGUARD panics; and a unit that left the grid is put back on it.

#include "behavior/tree_composites.h"
#include "behavior/tree_decorators.h"

namespace L_BehaviorTree {

// Puts a unit whose cell lies off the grid on column 1, row 1. Always Failure.
class ElemStatus_OutOfBound_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Held for the whole electrocution: a character's move speed x 3 on Enter, / 3 on Exit. A speed
// nobody changed meanwhile gets its old value back exactly (float x 3 / 3 may miss it by a bit).
class ElectrocutedStatus_ElectrocutedStatusEffect_Base : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void*) override { return NodeStatus::Running; }
  void Exit(NodeStatus exitStatus, void* context) override;

  float speedBefore = 0.0f;
  float speedDuring = 0.0f;
};

class ElectrocutedStatus_IsNotElectrocuted_Inverter : public TreeInverter {
 public:
  ElectrocutedStatus_IsNotElectrocuted_Inverter();
};

class ElemStatus_ElectrocutedStatus_Priority : public TreePriority {
 public:
  ElemStatus_ElectrocutedStatus_Priority();
};

// Run once a second while the unit burns: a non-character loses 1 health.
class BurntStatus_BurntStatusEffect_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class BurntStatus_BurntTick_Ticker : public TickedEffect {
 public:
  BurntStatus_BurntTick_Ticker();
};

class BurntStatus_IsNotBurnt_Inverter : public TreeInverter {
 public:
  BurntStatus_IsNotBurnt_Inverter();
};

class ElemStatus_BurntStatus_Priority : public TreePriority {
 public:
  ElemStatus_BurntStatus_Priority();
};

class HumanBehavior_ElemStatus_ParallelEndless : public TreeParallelEndless {
 public:
  HumanBehavior_ElemStatus_ParallelEndless();
};

// Disabled branch 6: Failure only for an electrocuted unit that is not a player's.
class ElecBranch_ElecConditionNot_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class ElecBranch_ElecAction_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void*) override { return NodeStatus::Running; }
};

class Elec_ElecBranch_Priority : public TreePriority {
 public:
  Elec_ElecBranch_Priority();
};

class DisabledTree_Elec_Inverter : public TreeInverter {
 public:
  DisabledTree_Elec_Inverter();
};

// Disabled branch 7: Failure only for a burning STUPIDGUARD.
class BurntTree_IsNotGuardBurnt_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// One 0.5 s leg of a panicking guard's run; a wall (or the grid's edge) on the running side
// keeps it on the spot.
class BurntTree_MoveLeft_Base : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;
  void Exit(NodeStatus exitStatus, void* context) override;

  double timer = 0.0;
};

class BurntTree_MoveRight_Base : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;
  void Exit(NodeStatus exitStatus, void* context) override;

  double timer = 0.0;
};

class BurntTree_GuardAction_RandomSelector : public TreeRandomSelector {
 public:
  BurntTree_GuardAction_RandomSelector();
};

class BurntTree_BurntTree_Priority : public TreePriority {
 public:
  BurntTree_BurntTree_Priority();
};

class DisabledTree_BurntTree_Invertor : public TreeInverter {
 public:
  DisabledTree_BurntTree_Invertor();
};

}  // namespace L_BehaviorTree
