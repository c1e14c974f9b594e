/*
 * Implements the shared base of cutscene actions. Enter traces and turns the target text into an
 * object handle, or an object handle plus a UI element handle, through the installed cutscene
 * hooks. Later ticks recheck through LiveObject and LiveElement that what was resolved still
 * exists. The context pointer is read as the running Cutscene record for the running flag and the
 * trace prefix.
 */
#include "behavior/cutscene_action.h"

#include <tuple>

#include "behavior/cutscene.h"
#include "behavior/cutscene_hooks.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "core/time_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"

namespace GameManagers {

using EngineManagers::ComponentHandle;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;
using L_BehaviorTree::NodeStatus;

namespace {

EngineManagers::ComponentSystemManager& System() { return EngineManagers::ComponentSystemManager::Instance(); }

}  // namespace

CutsceneTree_Action_Base::CutsceneTree_Action_Base(std::string traceName, bool takesTarget, std::string target,
                                                   bool elementForm)
    : hasTarget(takesTarget),
      actionName(std::move(traceName)),
      targetText(takesTarget ? std::move(target) : std::string()),
      elementTarget(takesTarget && elementForm) {}

NodeStatus CutsceneTree_Action_Base::Tick(void* context) {
  Diagnostics::Info("Cutscene") << TracePrefix(context) << "Running " << actionName;
  return NodeStatus::Success;
}

void CutsceneTree_Action_Base::Enter(void* context) {
  Diagnostics::Info("Cutscene") << TracePrefix(context) << "Entered " << actionName;
  ResolveTarget();
}

void CutsceneTree_Action_Base::Exit(NodeStatus exitStatus, void* context) {
  Diagnostics::Info("Cutscene") << TracePrefix(context) << "(Status: " << static_cast<int>(exitStatus) << ")Exitted "
                                << actionName;
}

bool CutsceneTree_Action_Base::ResolveTarget() {
  // Both handles are reset first, so a failed resolution never leaves a target from an earlier
  // Enter.
  targetObject = EngineManagers::NONE_OBJECT;
  targetElement = ComponentHandle{};
  if (!hasTarget) return false;
  if (elementTarget) {
    // In element form the object handle is filled even when no element is found, but success
    // depends only on the element.
    std::tie(targetObject, targetElement) = ResolveCutsceneElementTarget(targetText);
    return !targetElement.IsNone();
  }
  targetObject = ResolveCutsceneTarget(targetText);
  // Success here means the handle is valid now; later ticks check again through TargetObject.
  return System().IsValid(targetObject);
}

ComponentManagers::UI_Elem* CutsceneTree_Action_Base::TargetElement() const {
  return LiveElement(targetObject, targetElement);
}

ComponentManagers::UI_Elem* CutsceneTree_Action_Base::LiveElement(ObjectHandle owner, ComponentHandle element) {
  if (element.IsNone()) return nullptr;
  GameObject* object = LiveObject(owner);
  auto* ui = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::UI_C>();
  if (ui == nullptr) return nullptr;
  ComponentManagers::UI_Elem* record = ComponentManagers::UIManager::Get().Element(element);
  // The owner comparison rejects an element record that the manager now holds for a different
  // object's interface.
  return record != nullptr && record->owner == ui ? record : nullptr;
}

GameObject* CutsceneTree_Action_Base::LiveObject(ObjectHandle object) {
  // Validity is checked first, so a stale handle never reaches GetObject.
  return System().IsValid(object) ? System().GetObject(object) : nullptr;
}

GameObject* CutsceneTree_Action_Base::TargetObject() const { return LiveObject(targetObject); }

bool CutsceneTree_Action_Base::TargetFound() const {
  return elementTarget ? TargetElement() != nullptr : TargetObject() != nullptr;
}

// The context is cast without a check: it must be null or point to a Cutscene.
Cutscene* CutsceneTree_Action_Base::CutsceneOf(void* context) { return static_cast<Cutscene*>(context); }

bool CutsceneTree_Action_Base::IsRunning(void* context) {
  const Cutscene* cutscene = CutsceneOf(context);
  return cutscene != nullptr && cutscene->running;
}

std::string CutsceneTree_Action_Base::TracePrefix(void* context) {
  const Cutscene* cutscene = CutsceneOf(context);
  return cutscene == nullptr ? std::string("Some cutscene") : cutscene->name + ":";
}

float CutsceneTree_Action_Base::RealFrameTime() {
  return static_cast<float>(EngineManagers::TimeManager::Instance().frameTime);
}

ObjectHandle ResolveCutsceneTarget(const std::string& text) {
  const CutsceneHooks& hooks = GetCutsceneHooks();
  return hooks.resolveTarget ? hooks.resolveTarget(text) : EngineManagers::NONE_OBJECT;
}

std::pair<ObjectHandle, ComponentHandle> ResolveCutsceneElementTarget(const std::string& text) {
  // Example: "Hud:Score" gives object "Hud" and element "Score", and "Hud" alone gives object and
  // element "Hud". Only the first colon splits, so "A:B:C" gives element "B:C".
  const std::string::size_type colon = text.find(':');
  const std::string objectName = colon == std::string::npos ? text : text.substr(0, colon);
  const std::string elementName = colon == std::string::npos ? text : text.substr(colon + 1);
  const ObjectHandle object = ResolveCutsceneTarget(objectName);
  GameObject* record = CutsceneTree_Action_Base::LiveObject(object);
  auto* ui = record == nullptr ? nullptr : record->GetComponent<ComponentManagers::UI_C>();
  // Without a live object or a UI_C the object handle is still returned, paired with a none
  // element.
  if (ui == nullptr) return {object, ComponentHandle{}};
  return {object, ui->GetElement(elementName)};
}

}  // namespace GameManagers
