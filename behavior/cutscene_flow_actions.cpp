/*
 * Implements the waiting and flow actions. Waits count real frame time from Enter. The advance
 * wait sets the cutscene's waitForAdvance flag at Enter, and PlayAnimation starts an animation on
 * a UI element or on the object's Animation_C and runs while it plays. GoToStage and PlayCutscene
 * act through the installed cutscene hooks.
 */
#include "behavior/cutscene_flow_actions.h"

#include <utility>

#include "behavior/cutscene.h"
#include "behavior/cutscene_hooks.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "presentation/animation.h"
#include "presentation/ui_elem.h"

namespace GameManagers {

using L_BehaviorTree::NodeStatus;

CutsceneTree_WaitAction_Base::CutsceneTree_WaitAction_Base(float seconds)
    : CutsceneTree_Action_Base("Wait", false, std::string(), false), time(seconds) {}

void CutsceneTree_WaitAction_Base::Enter(void* context) {
  CutsceneTree_Action_Base::Enter(context);
  // Reset at every Enter, so a restarted cutscene waits its full time again.
  elapsed = 0.0f;
}

NodeStatus CutsceneTree_WaitAction_Base::Tick(void* context) {
  // Example: time 1.0 with 0.6-second frames: ticks see elapsed 0, 0.6 and 1.2, and the third
  // succeeds. The negated comparison also succeeds at once for a NaN time.
  if (!IsRunning(context) || !(time > elapsed)) return NodeStatus::Success;
  elapsed += RealFrameTime();
  return NodeStatus::Running;
}

CutsceneTree_WaitForCutsceneAdvanceAction_Base::CutsceneTree_WaitForCutsceneAdvanceAction_Base()
    : CutsceneTree_Action_Base("WaitForCutsceneAdvance", false, std::string(), false) {}

void CutsceneTree_WaitForCutsceneAdvanceAction_Base::Enter(void* context) {
  CutsceneTree_Action_Base::Enter(context);
  // Without a record nothing is set, and Tick then succeeds at once.
  if (Cutscene* cutscene = CutsceneOf(context)) cutscene->waitForAdvance = true;
}

NodeStatus CutsceneTree_WaitForCutsceneAdvanceAction_Base::Tick(void* context) {
  const Cutscene* cutscene = CutsceneOf(context);
  const bool waiting = cutscene != nullptr && cutscene->waitForAdvance && cutscene->running;
  return waiting ? NodeStatus::Running : NodeStatus::Success;
}

CutsceneTree_PlayAnimationAction_Base::CutsceneTree_PlayAnimationAction_Base(std::string target, bool elementForm,
                                                                             std::string animation, float seconds)
    : CutsceneTree_Action_Base("PlayAnimation", true, std::move(target), elementForm),
      animationName(std::move(animation)),
      frameTime(seconds) {}

void CutsceneTree_PlayAnimationAction_Base::Enter(void* context) {
  CutsceneTree_Action_Base::Enter(context);
  if (ComponentManagers::UI_Elem* element = TargetElement()) {
    element->PlayAnimation(animationName, frameTime, false);
  } else if (EngineManagers::GameObject* object = elementTarget ? nullptr : TargetObject()) {
    if (auto* animation = object->GetComponent<ComponentManagers::Animation_C>()) animation->Play(animationName, CUTSCENE_ANIMATION_SET);
  }
}

NodeStatus CutsceneTree_PlayAnimationAction_Base::Tick(void*) {
  // Checked first, so a target destroyed mid-animation fails the step.
  if (!TargetFound()) return NodeStatus::Failure;
  if (ComponentManagers::UI_Elem* element = TargetElement()) {
    return element->IsAnimationPlaying(animationName) ? NodeStatus::Running : NodeStatus::Success;
  }
  // Reaching here means an object target: in element form TargetFound is false whenever
  // TargetElement is null.
  auto* animation = TargetObject()->GetComponent<ComponentManagers::Animation_C>();
  if (animation == nullptr) return NodeStatus::Failure;
  const auto* current = animation->GetCurrentAnimation(CUTSCENE_ANIMATION_SET);
  return current != nullptr && current->playing ? NodeStatus::Running : NodeStatus::Success;
}

CutsceneTree_GoToStage_Base::CutsceneTree_GoToStage_Base(std::string stage)
    : CutsceneTree_Action_Base("GoToStage", false, std::string(), false), stageName(std::move(stage)) {}

NodeStatus CutsceneTree_GoToStage_Base::Tick(void* context) {
  // Aborted while the cutscene is being finished early, so Exit then skips the switch.
  return IsRunning(context) ? NodeStatus::Success : NodeStatus::Aborted;
}

void CutsceneTree_GoToStage_Base::Exit(NodeStatus exitStatus, void* context) {
  CutsceneTree_Action_Base::Exit(exitStatus, context);
  // Any other exit status switches the stage.
  if (exitStatus == NodeStatus::Aborted) return;
  const CutsceneHooks& hooks = GetCutsceneHooks();
  if (hooks.goToStage) hooks.goToStage(stageName);
}

CutsceneTree_PlayCutscene_Base::CutsceneTree_PlayCutscene_Base(std::string cutscene, bool once, bool replaceOthers)
    : CutsceneTree_Action_Base("PlayCutscene", false, std::string(), false),
      cutsceneName(std::move(cutscene)),
      singleRun(once),
      stopAll(replaceOthers) {}

NodeStatus CutsceneTree_PlayCutscene_Base::Tick(void* context) {
  const Cutscene* own = CutsceneOf(context);
  // Its own name is refused before any hook is called, so a cutscene cannot restart itself through
  // this step.
  if (own != nullptr && own->name == cutsceneName) {
    Diagnostics::Error("Cutscene") << "BAD BOY ";
    return NodeStatus::Failure;
  }
  const CutsceneHooks& hooks = GetCutsceneHooks();
  if (!hooks.hasCutscene || !hooks.hasCutscene(cutsceneName)) return NodeStatus::Failure;
  // keepOthers and endless are the inverses of stopAll and singleRun.
  if (hooks.playCutscene) hooks.playCutscene(cutsceneName, !stopAll, !singleRun);
  // Read after the play: replacing its own list finishes this very cutscene.
  return IsRunning(context) ? NodeStatus::Success : NodeStatus::Aborted;
}

}  // namespace GameManagers
