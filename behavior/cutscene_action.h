#pragma once

#include <string>
#include <utility>

#include "behavior/tree_node.h"
#include "components/component_handle.h"
#include "components/object_handle.h"

namespace EngineManagers {
class GameObject;
}

namespace ComponentManagers {
class UI_Elem;
}

namespace GameManagers {

struct Cutscene;

// The base of every cutscene action: the target it works on, resolved when the action is entered,
// and the trace lines of its Enter and Exit (info records). The context of every call is the running
// Cutscene record, or null when the runner stops the tree from outside a run.
class CutsceneTree_Action_Base : public L_BehaviorTree::TreeNode_Base {
 public:
  // An action without a target leaves targetText empty.
  CutsceneTree_Action_Base(std::string traceName, bool takesTarget, std::string target, bool elementForm);

  // Traces "Running" and succeeds; every action replaces it.
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  // Traces "Entered" and resolves the target.
  void Enter(void* context) override;
  // Traces the status and "Exitted".
  void Exit(L_BehaviorTree::NodeStatus exitStatus, void* context) override;

  // Fills targetObject (and targetElement in element form); false without a target or when none
  // was found.
  bool ResolveTarget();
  // The element resolved at Enter, while it and its object still live; null otherwise.
  ComponentManagers::UI_Elem* TargetElement() const;
  // The object resolved at Enter while it lives; null otherwise.
  EngineManagers::GameObject* TargetObject() const;
  // The check most ticks begin with: in element form the element, else the object, still there.
  bool TargetFound() const;

  // The record behind a context; null without one.
  static Cutscene* CutsceneOf(void* context);
  // Whether the cutscene still plays; false without a record (nothing plays then).
  static bool IsRunning(void* context);
  // The line prefix: the cutscene's name and ":", or "Some cutscene" without a record.
  static std::string TracePrefix(void* context);
  // Seconds of the last frame as the real clock measured it: neither scaled nor capped.
  static float RealFrameTime();
  // The element while it and the object whose interface holds it live; null otherwise. Element
  // handles carry no generation, so the element must still belong to that object's interface.
  static ComponentManagers::UI_Elem* LiveElement(EngineManagers::ObjectHandle owner,
                                                 EngineManagers::ComponentHandle element);
  static EngineManagers::GameObject* LiveObject(EngineManagers::ObjectHandle object);

  bool hasTarget = false;
  // The name in the trace lines.
  std::string actionName;
  // "Target", with ":" and "Element" appended in element form.
  std::string targetText;
  bool elementTarget = false;
  EngineManagers::ObjectHandle targetObject;
  EngineManagers::ComponentHandle targetElement;
};

// The object a target text names in the current level: an object name, or one of the keywords
// "_TARGET_", "_MAINUI_", "_MAINCAM_", "_CURRENTCHARACTER_", "_CURSOR_". None when nothing is found.
EngineManagers::ObjectHandle ResolveCutsceneTarget(const std::string& text);
// An element target: the text is cut at its first ":" into object and element names (without one,
// the whole text is both). The element is none when the object is not found or has no UI_C.
std::pair<EngineManagers::ObjectHandle, EngineManagers::ComponentHandle> ResolveCutsceneElementTarget(
    const std::string& text);

}  // namespace GameManagers
