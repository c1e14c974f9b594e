// Enters every cutscene action in the action table, by the step type that builds it.

#include <memory>

#include "behavior/cutscene_action_table.h"
#include "behavior/cutscene_flow_actions.h"
#include "behavior/cutscene_instant_actions.h"
#include "behavior/cutscene_timed_actions.h"

namespace GameManagers {

namespace {

using L_BehaviorTree::NodePtr;

// Wraps std::make_unique so each factory returns its concrete action as the NodePtr the table
// expects.
template <typename T, typename... Args>
NodePtr Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

// One table row: a step type and the lambda that builds its action. The lambdas capture nothing,
// so they convert to plain factory pointers.
struct ActionEntry {
  const char* type;
  CutsceneActionFactory factory;
};

// Each lambda passes only the step fields that its action's constructor takes. StopIfConfigIsValue
// and StopIfConfigIsNotValue build the same action class and differ only in the last argument,
// false or true.
const ActionEntry ACTIONS[] = {
    {"Wait", [](const CutsceneStep& s) { return Make<CutsceneTree_WaitAction_Base>(s.time); }},
    {"MoveTo",
     [](const CutsceneStep& s) {
       return Make<CutsceneTree_MoveToAction_Base>(s.target, s.elementTarget, s.pair, s.time);
     }},
    {"Show", [](const CutsceneStep& s) { return Make<CutsceneTree_ShowAction_Base>(s.target, s.elementTarget); }},
    {"Hide", [](const CutsceneStep& s) { return Make<CutsceneTree_HideAction_Base>(s.target, s.elementTarget); }},
    {"Fade",
     [](const CutsceneStep& s) {
       return Make<CutsceneTree_FadeAction_Base>(s.target, s.elementTarget, s.alpha, s.time, s.affectChildren);
     }},
    {"Tint",
     [](const CutsceneStep& s) {
       // The four colour components are copied in order into the action's own Colour type.
       const CutsceneTree_TintAction_Base::Colour colour{s.colour[0], s.colour[1], s.colour[2], s.colour[3]};
       return Make<CutsceneTree_TintAction_Base>(s.target, s.elementTarget, colour, s.time);
     }},
    {"BeginAnimation",
     [](const CutsceneStep& s) {
       // BeginAnimation passes the looping flag, while PlayAnimation below takes none.
       return Make<CutsceneTree_BeginAnimationAction_Base>(s.target, s.elementTarget, s.animation, s.frameTime,
                                                           s.looping);
     }},
    {"StopAnimation",
     [](const CutsceneStep& s) { return Make<CutsceneTree_StopAnimationAction_Base>(s.target, s.elementTarget); }},
    {"PlayAnimation",
     [](const CutsceneStep& s) {
       return Make<CutsceneTree_PlayAnimationAction_Base>(s.target, s.elementTarget, s.animation, s.frameTime);
     }},
    {"PlaySound", [](const CutsceneStep& s) { return Make<CutsceneTree_PlaySoundAction_Base>(s.sound, s.volume); }},
    {"ChangeImage",
     [](const CutsceneStep& s) {
       return Make<CutsceneTree_ChangeImageAction_Base>(s.target, s.elementTarget, s.image);
     }},
    {"SetText", [](const CutsceneStep& s) { return Make<CutsceneTree_SetTextAction_Base>(s.target, s.text, s.time); }},
    {"MoveToObject",
     [](const CutsceneStep& s) {
       return Make<CutsceneTree_MoveToObject_Base>(s.target, s.elementTarget, s.destination, s.destinationElement,
                                                   s.time);
     }},
    {"WaitForCutsceneAdvance",
     [](const CutsceneStep&) { return Make<CutsceneTree_WaitForCutsceneAdvanceAction_Base>(); }},
    {"CallUIFunction",
     [](const CutsceneStep& s) { return Make<CutsceneTree_CallUIFunction_Base>(s.target, s.command); }},
    {"GoToStage", [](const CutsceneStep& s) { return Make<CutsceneTree_GoToStage_Base>(s.stage); }},
    {"Stop", [](const CutsceneStep& s) { return Make<CutsceneTree_StopCutscene_Base>(s.cutscene); }},
    {"Zoom", [](const CutsceneStep& s) { return Make<CutsceneTree_Zoom_Base>(s.zoom, s.time); }},
    {"StopIfConfigIsValue",
     [](const CutsceneStep& s) { return Make<CutsceneTree_StopIfConfigIsValue>(s.configAttrib, s.value, false); }},
    {"StopIfConfigIsNotValue",
     [](const CutsceneStep& s) { return Make<CutsceneTree_StopIfConfigIsValue>(s.configAttrib, s.value, true); }},
    {"SelectCharacter", [](const CutsceneStep& s) { return Make<CutsceneTree_SelectCharacter>(s.character); }},
    {"Scale",
     [](const CutsceneStep& s) {
       return Make<CutsceneTree_ScaleAction_Base>(s.target, s.elementTarget, s.pair, s.time);
     }},
    {"Rotate",
     [](const CutsceneStep& s) {
       // With startFromCurrent the start rotation is left out and the shorter constructor is used;
       // otherwise startRotation is passed explicitly.
       if (s.startFromCurrent) return Make<CutsceneTree_RotateAction_Base>(s.target, s.elementTarget, s.rotation, s.time);
       return Make<CutsceneTree_RotateAction_Base>(s.target, s.elementTarget, s.rotation, s.time, s.startRotation);
     }},
    {"Play",
     [](const CutsceneStep& s) { return Make<CutsceneTree_PlayCutscene_Base>(s.cutscene, s.singleRun, s.stopAll); }},
};

bool RegisterAll() {
  // Rows register in array order, and a repeated type would overwrite the earlier row.
  for (const ActionEntry& entry : ACTIONS) RegisterCutsceneAction(entry.type, entry.factory);
  return true;
}

// Runs during static initialisation. The table is a function-local static, so it exists whichever
// module registers first; a registration elsewhere under one of these names replaces, or is
// replaced by, this one depending on that unspecified order.
const bool ACTIONS_REGISTERED = RegisterAll();

}  // namespace

}  // namespace GameManagers
