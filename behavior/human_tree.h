#pragma once

// The tree of every character, guard and prisoner (behaviour types "Character" and "Guard"), and
// the TNT crate's (type "TNT"): both enter themselves in the tree table at start-up.

#include "behavior/tree_composites.h"

namespace L_BehaviorTree {

class HumanBehavior_ActionTree_Priority : public TreePriority {
 public:
  HumanBehavior_ActionTree_Priority();
};

class HumanRoot_HumanBehavior_ParallelEndless : public TreeParallelEndless {
 public:
  HumanRoot_HumanBehavior_ParallelEndless();
};

// Status effects, then the behaviour (disabled states or the choice of actions), then the
// animation, every frame.
class HumanRoot_ParallelEndless : public TreeParallelEndless {
 public:
  HumanRoot_ParallelEndless();
};

// A crate flies when blown and falls when unsupported.
class TNT_BehaviorTree_Priority : public TreePriority {
 public:
  TNT_BehaviorTree_Priority();
};

class TNT_BehaviorTree_ParallelEndless : public TreeParallelEndless {
 public:
  TNT_BehaviorTree_ParallelEndless();
};

}  // namespace L_BehaviorTree
