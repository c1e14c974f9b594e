#pragma once

// The animation half of the human tree: which way the unit faces and which animation of its set
// "Default" plays, with a sound on some changes.

#include <string>

#include "behavior/tree_composites.h"

namespace L_BehaviorTree {

// Faces left when the next step (or the target) lies in a column to the left.
class Animation_isFacingLeft_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Faces right when it lies to the right; Success in every case.
class Animation_isFacingRight_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class Animation_CheckDirection_Priority : public TreePriority {
 public:
  Animation_CheckDirection_Priority();
};

// The tests.
class Animation_IsBlown_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};
class Animation_IsFalling_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};
class Animation_IsDead_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};
class Animation_IsElectrocuted_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};
// Success when the action state has the value name given.
class Animation_ActionStateIs : public TreeNode_Base {
 public:
  explicit Animation_ActionStateIs(std::string actionName) : action_name(std::move(actionName)) {}
  NodeStatus Tick(void* context) override;

  std::string action_name;
};
class Animation_IsCasting_Base : public Animation_ActionStateIs {
 public:
  Animation_IsCasting_Base() : Animation_ActionStateIs("USE_SKILL") {}
};
class Animation_IsCasted_Base : public Animation_ActionStateIs {
 public:
  Animation_IsCasted_Base() : Animation_ActionStateIs("USED_SKILL") {}
};
class Animation_IsMoving_Base : public Animation_ActionStateIs {
 public:
  Animation_IsMoving_Base() : Animation_ActionStateIs("MOVING") {}
};
class Animation_IsIdle_Base : public Animation_ActionStateIs {
 public:
  Animation_IsIdle_Base() : Animation_ActionStateIs("IDLE") {}
};

// Plays its animation when another one is selected; on the change it may play a sound.
class Animation_Play : public TreeNode_Base {
 public:
  explicit Animation_Play(std::string animationName) : animation_name(std::move(animationName)) {}
  NodeStatus Tick(void* context) override;
  // The sound of a change to this animation for the object; empty for none.
  virtual std::string SoundFor(const std::string&) const { return {}; }

  std::string animation_name;
};
class Animation_PlayFalling_Base : public Animation_Play {
 public:
  Animation_PlayFalling_Base() : Animation_Play("Falling") {}
};
using Animation_PlayBlown_Base = Animation_PlayFalling_Base;
class Animation_PlayDead_Base : public Animation_Play {
 public:
  Animation_PlayDead_Base() : Animation_Play("Dead") {}
  // "ouch" for anyone but the three characters.
  std::string SoundFor(const std::string& objectType) const override;
};
class Animation_PlayElectrocuted_Base : public Animation_Play {
 public:
  Animation_PlayElectrocuted_Base() : Animation_Play("Electrified") {}
};
class Animation_PlayCasting_Base : public Animation_Play {
 public:
  Animation_PlayCasting_Base() : Animation_Play("Cast") {}
};
class Animation_PlayCasted_Base : public Animation_Play {
 public:
  Animation_PlayCasted_Base() : Animation_Play("Casted") {}
  // The cast sound of the object's type.
  std::string SoundFor(const std::string& objectType) const override;
};
class Animation_PlayMove_Base : public Animation_Play {
 public:
  Animation_PlayMove_Base() : Animation_Play("Moving") {}
};
class Animation_PlayIdle_Base : public Animation_Play {
 public:
  Animation_PlayIdle_Base() : Animation_Play("Idle") {}
};

// A test and its play.
template <typename Test, typename Play>
class Animation_Pair : public TreeSequence {
 public:
  Animation_Pair() {
    Add<Test>();
    Add<Play>();
  }
};
using Animation_Blown_Sequence = Animation_Pair<Animation_IsBlown_Base, Animation_PlayBlown_Base>;
using Animation_Falling_Sequence = Animation_Pair<Animation_IsFalling_Base, Animation_PlayFalling_Base>;
using Animation_Dead_Sequence = Animation_Pair<Animation_IsDead_Base, Animation_PlayDead_Base>;
using Animation_Electrocuted_Sequence = Animation_Pair<Animation_IsElectrocuted_Base, Animation_PlayElectrocuted_Base>;
using Animation_Casting_Sequence = Animation_Pair<Animation_IsCasting_Base, Animation_PlayCasting_Base>;
using Animation_Casted_Sequence = Animation_Pair<Animation_IsCasted_Base, Animation_PlayCasted_Base>;
using Animation_Move_Sequence = Animation_Pair<Animation_IsMoving_Base, Animation_PlayMove_Base>;
using Animation_Idle_Sequence = Animation_Pair<Animation_IsIdle_Base, Animation_PlayIdle_Base>;

class Animation_Effect_Priority : public TreePriority {
 public:
  Animation_Effect_Priority();
};

class Animation_Action_Priority : public TreePriority {
 public:
  Animation_Action_Priority();
};

class Animation_CheckAction_Priority : public TreePriority {
 public:
  Animation_CheckAction_Priority();
};

class Animation_Sequence : public TreeSequence {
 public:
  Animation_Sequence();
};

class HumanRoot_Animation_ParallelEndless : public TreeParallelEndless {
 public:
  HumanRoot_Animation_ParallelEndless();
};

}  // namespace L_BehaviorTree
