#pragma once

#include <string>

#include "behavior/cutscene_step.h"
#include "behavior/tree_node.h"

namespace GameManagers {

// Builds the action node of one step.
using CutsceneActionFactory = L_BehaviorTree::NodePtr (*)(const CutsceneStep& step);

// The one table from a step's "Type" to the action it builds. Each action enters itself from a
// static initialiser of its own module:
//   const bool WAIT_REGISTERED = (RegisterCutsceneAction("Wait", MakeWaitAction), true);
// Returns the factory it replaces (null when none); a null factory removes the type.
CutsceneActionFactory RegisterCutsceneAction(const std::string& type, CutsceneActionFactory factory);

// The action for the step's type; null for a type without a factory (the step builds nothing).
L_BehaviorTree::NodePtr BuildCutsceneAction(const CutsceneStep& step);

}  // namespace GameManagers
