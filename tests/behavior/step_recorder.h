#pragma once

#include <string>
#include <utility>
#include <vector>

#include "behavior/cutscene_action_table.h"
#include "behavior/cutscene_step.h"
#include "behavior/tree_composites.h"

namespace behavior_test {

// Stands for an action: keeps the step it was built from and succeeds.
class StepNode : public L_BehaviorTree::TreeNode_Base {
 public:
  explicit StepNode(GameManagers::CutsceneStep fromStep) : step(std::move(fromStep)) {}
  L_BehaviorTree::NodeStatus Tick(void*) override { return L_BehaviorTree::NodeStatus::Success; }

  GameManagers::CutsceneStep step;
};

inline L_BehaviorTree::NodePtr MakeStepNode(const GameManagers::CutsceneStep& step) {
  return std::make_unique<StepNode>(step);
}

// Every action keyword of the cutscene files.
inline const std::vector<std::string>& ActionTypes() {
  static const std::vector<std::string> types = {
      "Wait",          "MoveTo",         "Show",           "Hide",
      "Fade",          "Tint",           "BeginAnimation", "StopAnimation",
      "PlayAnimation", "PlaySound",      "ChangeImage",    "SetText",
      "MoveToObject",  "WaitForCutsceneAdvance",           "CallUIFunction",
      "GoToStage",     "Stop",           "Zoom",           "StopIfConfigIsValue",
      "StopIfConfigIsNotValue",          "SelectCharacter", "Scale",
      "Rotate",        "Play"};
  return types;
}

// Enters MakeStepNode for every action keyword for the scope of this object, then puts back
// whatever was there.
class ScopedStepRecorder {
 public:
  ScopedStepRecorder() {
    for (const std::string& type : ActionTypes()) {
      saved.emplace_back(type, GameManagers::RegisterCutsceneAction(type, MakeStepNode));
    }
  }
  ~ScopedStepRecorder() {
    for (const auto& [type, factory] : saved) GameManagers::RegisterCutsceneAction(type, factory);
  }
  ScopedStepRecorder(const ScopedStepRecorder&) = delete;
  ScopedStepRecorder& operator=(const ScopedStepRecorder&) = delete;

 private:
  std::vector<std::pair<std::string, GameManagers::CutsceneActionFactory>> saved;
};

}  // namespace behavior_test
