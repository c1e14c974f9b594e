/*
 * Builds each tree by adding children in constructors, so constructing a root builds the whole
 * subtree under it. Factories for the roots are entered in the behaviour-tree table while this
 * unit's statics are initialised.
 */
#include "behavior/human_tree.h"

#include "behavior/behavior_trees.h"
#include "behavior/human_animation.h"
#include "behavior/human_choice.h"
#include "behavior/human_disabled.h"
#include "behavior/human_status.h"

namespace L_BehaviorTree {

HumanBehavior_ActionTree_Priority::HumanBehavior_ActionTree_Priority() {
  // In a priority the first child that does not fail wins, so actions run only on ticks when the
  // disabled subtree fails.
  Add<ActionTree_DisabledTree_Priority>();
  Add<ActionTree_Action_ParallelEndless>();
}

HumanRoot_HumanBehavior_ParallelEndless::HumanRoot_HumanBehavior_ParallelEndless() {
  // A ParallelEndless ticks its children in the order added: status effects run before the
  // behaviour every frame.
  Add<HumanBehavior_ElemStatus_ParallelEndless>();
  Add<HumanBehavior_ActionTree_Priority>();
}

HumanRoot_ParallelEndless::HumanRoot_ParallelEndless() {
  Add<HumanRoot_HumanBehavior_ParallelEndless>();
  Add<HumanRoot_Animation_ParallelEndless>();
}

TNT_BehaviorTree_Priority::TNT_BehaviorTree_Priority() {
  Add<DisabledTree_Fly_Sequence>();
  Add<DisabledTree_Fall_Inverter>();
}

TNT_BehaviorTree_ParallelEndless::TNT_BehaviorTree_ParallelEndless() { Add<TNT_BehaviorTree_Priority>(); }

namespace {

NodePtr MakeHumanTree() { return std::make_unique<HumanRoot_ParallelEndless>(); }
NodePtr MakeTntTree() { return std::make_unique<TNT_BehaviorTree_ParallelEndless>(); }

// The comma expression makes the three registrations in order during static initialisation; the
// bool exists only to run them. "Character" and "Guard" share one factory, and each call makes a
// new tree.
const bool HUMAN_TREES_REGISTERED = (ComponentManagers::RegisterBehaviorTree("Character", MakeHumanTree),
                                     ComponentManagers::RegisterBehaviorTree("Guard", MakeHumanTree),
                                     ComponentManagers::RegisterBehaviorTree("TNT", MakeTntTree), true);

}  // namespace

}  // namespace L_BehaviorTree
