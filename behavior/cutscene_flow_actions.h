#pragma once

#include <string>

#include "behavior/cutscene_action.h"

namespace GameManagers {

// Actions that wait, or that act on the game flow and on other cutscenes.

// Running until its time has passed on the real clock; the test comes before the time is added,
// so a wait of T succeeds on the tick after the one that reached T. Ends at once while the
// cutscene is being finished early.
class CutsceneTree_WaitAction_Base : public CutsceneTree_Action_Base {
 public:
  explicit CutsceneTree_WaitAction_Base(float seconds);
  void Enter(void* context) override;
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  // Seconds.
  float time = 0.0f;
  float elapsed = 0.0f;
};

// Holds the cutscene until the interface command "AdvanceCutscene" clears its waitForAdvance.
class CutsceneTree_WaitForCutsceneAdvanceAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_WaitForCutsceneAdvanceAction_Base();
  void Enter(void* context) override;
  L_BehaviorTree::NodeStatus Tick(void* context) override;
};

// Plays an animation once and is Running while it plays, even while the cutscene is being
// finished early.
class CutsceneTree_PlayAnimationAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_PlayAnimationAction_Base(std::string target, bool elementForm, std::string animation, float seconds);
  void Enter(void* context) override;
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string animationName;
  // Seconds per frame.
  float frameTime = 0.0f;
};

// Switches the stage when it ends normally; an early finish or an abort answers or exits with
// Aborted and switches nothing.
class CutsceneTree_GoToStage_Base : public CutsceneTree_Action_Base {
 public:
  explicit CutsceneTree_GoToStage_Base(std::string stage);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  void Exit(L_BehaviorTree::NodeStatus exitStatus, void* context) override;
  std::string stageName;
};

// Starts another cutscene ("Play"): endless unless single run, replacing the others of its list
// when stop all. Its own name gives "BAD BOY " and Failure; an unknown name Failure.
class CutsceneTree_PlayCutscene_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_PlayCutscene_Base(std::string cutscene, bool once, bool replaceOthers);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string cutsceneName;
  bool singleRun = false;
  bool stopAll = true;
};

}  // namespace GameManagers
