#pragma once

// Casting a skill: the wind-up facing the target, the effect of the unit's kind (fire,
// electricity, wind, a hit along the row), the pose held after it and the wait before the next
// order. Orders other than skills skip the wind-up.

#include "behavior/tree_composites.h"
#include "core/enum_registry.h"

namespace EngineManagers {
class GameObject;
}

namespace L_BehaviorTree {

// The INTERACTION_TYPE a unit of that UNIT_TYPE casts: fire, electricity or wind from the three
// characters; empty for the others, whose skill is a hit.
EnumValue SkillElementOf(const EnumValue& unitType);

// Success for every final action but USE_SKILL.
class Condition_ActionHasNoCastTime_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// The wind-up: Running for _beforeCast seconds, facing the target, then Success.
class IsCastingSpell : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;

  double timer = 0.0;
};

// Enter casts; the pose is held for _afterCast seconds; Exit drops a player's order, or a
// guard's whose victim died.
class CastSpellAction : public TreeNode_Base {
 public:
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;
  void Exit(NodeStatus exitStatus, void* context) override;

  double timer = 0.0;
};

class CastSpell : public TreeSequence {
 public:
  CastSpell();
};

class DoAction_DoActionWithoutCastTime_TreeSequence : public TreeSequence {
 public:
  DoAction_DoActionWithoutCastTime_TreeSequence();
};

class DoAction_DoActionWithCastTime_TreeSequence : public TreeSequence {
 public:
  DoAction_DoActionWithCastTime_TreeSequence();
};

class DoAction_DoAction_TreePriority : public TreePriority {
 public:
  DoAction_DoAction_TreePriority();
};

// The hit of a STUPIDGUARD (or a unit of an unregistered kind) along its row: melee on its final
// target within _range, or ranged on the first unit of another team within _damageRange.
void HitAlongRow(EngineManagers::GameObject& caster);

}  // namespace L_BehaviorTree
