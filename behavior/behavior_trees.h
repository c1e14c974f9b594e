#pragma once

#include <string>

#include "behavior/tree_node.h"

namespace ComponentManagers {

// Makes the whole tree of one behaviour type.
using BehaviorTreeFactory = L_BehaviorTree::NodePtr (*)();

// The one table from behaviour type to tree. Each game tree enters itself from a static
// initialiser of its own module:
//   const bool TNT_TREE_REGISTERED = (RegisterBehaviorTree("TNT", MakeTntTree), true);
// Returns the factory it replaces (null when none); a null factory removes the type.
BehaviorTreeFactory RegisterBehaviorTree(const std::string& behaviorType, BehaviorTreeFactory factory);

// A new tree for the type, compared exactly; null for a type without one.
L_BehaviorTree::NodePtr BuildBehaviorTree(const std::string& behaviorType);

}  // namespace ComponentManagers
