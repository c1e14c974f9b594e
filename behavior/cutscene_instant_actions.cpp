/*
 * Runs the cutscene actions that finish in a single tick. Each Tick resolves its target through
 * the base class's TargetElement or TargetObject, does its work at once and returns Success or
 * Failure, never Running. Element-form actions work on a UI_Elem. Object-form actions work on the
 * GameObject's Renderer_C layer CUTSCENE_LAYER or its Animation_C set CUTSCENE_ANIMATION_SET. The
 * actions without a target reach engine state through the resource manager, audio manager and
 * global attribute singletons, or through the cutscene hooks; SelectCharacter and StopCutscene
 * check each hook function before calling it.
 */
#include "behavior/cutscene_instant_actions.h"

#include <utility>

#include "actors/character.h"
#include "behavior/cutscene.h"
#include "behavior/cutscene_hooks.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/global_attrib_manager.h"
#include "core/resource_manager.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/renderer.h"

namespace GameManagers {

using ComponentManagers::Animation_C;
using ComponentManagers::Renderer_C;
using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;
using L_BehaviorTree::NodeStatus;

namespace {

// Turns the helpers' bool results into the tick status, so true gives Success and false gives
// Failure.
NodeStatus Answer(bool success) { return success ? NodeStatus::Success : NodeStatus::Failure; }

// Shows or hides the element with its descendants, or the object's layer "Default" with its
// interface; false when the target is gone or the object has no Renderer_C.
bool SetShown(const CutsceneTree_Action_Base& action, bool shown) {
  // elementTarget alone picks the branch: an element-form action whose element is gone fails even
  // when the object still exists, and it never falls back to the object's layer.
  if (action.elementTarget) {
    UI_Elem* element = action.TargetElement();
    if (element == nullptr) return false;
    if (shown) {
      element->Show(true);
    } else {
      element->Hide(true);
    }
    return true;
  }
  GameObject* object = action.TargetObject();
  // The null check comes first so GetComponent is never called on a missing object.
  auto* renderer = object == nullptr ? nullptr : object->GetComponent<Renderer_C>();
  if (renderer == nullptr) return false;
  // UI_C is optional: an object without one still has its layer shown or hidden and the action
  // succeeds.
  auto* ui = object->GetComponent<UI_C>();
  if (shown) {
    renderer->ShowLayer(CUTSCENE_LAYER);
    if (ui != nullptr) ui->ShowUI();
  } else {
    renderer->HideLayer(CUTSCENE_LAYER);
    if (ui != nullptr) ui->HideUI();
  }
  return true;
}

// The target object's Animation_C; null when the target is gone or has none.
Animation_C* AnimationOf(const CutsceneTree_Action_Base& action) {
  GameObject* object = action.TargetObject();
  return object == nullptr ? nullptr : object->GetComponent<Animation_C>();
}

}  // namespace

// Passes the trace name "Show" and takesTarget true to the base, which resolves the target on
// later ticks.
CutsceneTree_ShowAction_Base::CutsceneTree_ShowAction_Base(std::string target, bool elementForm)
    : CutsceneTree_Action_Base("Show", true, std::move(target), elementForm) {}

NodeStatus CutsceneTree_ShowAction_Base::Tick(void*) { return Answer(SetShown(*this, true)); }

CutsceneTree_HideAction_Base::CutsceneTree_HideAction_Base(std::string target, bool elementForm)
    : CutsceneTree_Action_Base("Hide", true, std::move(target), elementForm) {}

NodeStatus CutsceneTree_HideAction_Base::Tick(void*) { return Answer(SetShown(*this, false)); }

CutsceneTree_ChangeImageAction_Base::CutsceneTree_ChangeImageAction_Base(std::string target, bool elementForm,
                                                                         std::string image)
    : CutsceneTree_Action_Base("ChangeImage", true, std::move(target), elementForm), imageName(std::move(image)) {}

NodeStatus CutsceneTree_ChangeImageAction_Base::Tick(void*) {
  // The target check comes first, before either branch, so both the element path and the object
  // path start from a found target.
  if (!TargetFound()) return NodeStatus::Failure;
  // A null TargetElement sends the tick down the object path, which calls TargetObject without a
  // null check and so relies on TargetFound having succeeded above.
  if (UI_Elem* element = TargetElement()) {
    // The first argument false asks for a sheet image; an empty GetImageName afterwards means the
    // sheet has no image of that name.
    element->ChangeImage(false, imageName, -1.0f, -1.0f, -1.0f, -1.0f);
    if (!element->GetImageName().empty()) return NodeStatus::Success;
    // Not in the sheet: a picture file of its own. The texture is made only where there is a
    // graphics device, so the file's existence decides.
    element->ChangeImage(true, imageName, -1.0f, -1.0f, -1.0f, -1.0f);
    // Either a texture was made or, where no texture can exist, FindFile locates a "png" of that
    // name; a file id of 0 counts as not found.
    const bool found = element->spriteInfo.textureId != 0 ||
                       EngineManagers::ResourceManager::Instance().FindFile(imageName, "png", "").id != 0;
    if (found) return NodeStatus::Success;
    // Before failing, the element is given an empty sheet image name, so it does not keep the
    // texture-form name that was not found.
    element->ChangeImage(false, std::string(), -1.0f, -1.0f, -1.0f, -1.0f);
    return NodeStatus::Failure;
  }
  auto* renderer = TargetObject()->GetComponent<Renderer_C>();
  if (renderer == nullptr) return NodeStatus::Failure;
  // Succeeds whatever LoadLayerImage does; only a missing Renderer_C fails the object path.
  renderer->LoadLayerImage(true, imageName, "png", CUTSCENE_LAYER);
  return NodeStatus::Success;
}

CutsceneTree_BeginAnimationAction_Base::CutsceneTree_BeginAnimationAction_Base(std::string target, bool elementForm,
                                                                               std::string animation, float seconds,
                                                                               bool loop)
    : CutsceneTree_Action_Base("BeginAnimation", true, std::move(target), elementForm),
      animationName(std::move(animation)),
      frameTime(seconds),
      looping(loop) {}

NodeStatus CutsceneTree_BeginAnimationAction_Base::Tick(void*) {
  if (!TargetFound()) return NodeStatus::Failure;
  if (UI_Elem* element = TargetElement()) {
    // Only the element form uses frameTime and looping; the object form passes just the name and
    // the animation set to Animation_C::Play.
    element->PlayAnimation(animationName, frameTime, looping);
    return NodeStatus::Success;
  }
  Animation_C* animation = AnimationOf(*this);
  if (animation == nullptr) return NodeStatus::Failure;
  animation->Play(animationName, CUTSCENE_ANIMATION_SET);
  return NodeStatus::Success;
}

CutsceneTree_StopAnimationAction_Base::CutsceneTree_StopAnimationAction_Base(std::string target, bool elementForm)
    : CutsceneTree_Action_Base("StopAnimation", true, std::move(target), elementForm) {}

NodeStatus CutsceneTree_StopAnimationAction_Base::Tick(void*) {
  if (!TargetFound()) return NodeStatus::Failure;
  if (UI_Elem* element = TargetElement()) {
    element->StopAnimation(false);
    return NodeStatus::Success;
  }
  Animation_C* animation = AnimationOf(*this);
  if (animation == nullptr) return NodeStatus::Failure;
  // An object with no current animation in the set still succeeds, so stopping an idle target is
  // not an error.
  if (auto* current = animation->GetCurrentAnimation(CUTSCENE_ANIMATION_SET)) {
    current->playing = false;
    current->frame = 0;
    current->time = 0.0f;
  }
  return NodeStatus::Success;
}

// A sound action has no target: takesTarget is false and the target text is empty.
CutsceneTree_PlaySoundAction_Base::CutsceneTree_PlaySoundAction_Base(std::string sound, float soundVolume)
    : CutsceneTree_Action_Base("PlaySound", false, std::string(), false),
      soundName(std::move(sound)),
      volume(soundVolume) {}

NodeStatus CutsceneTree_PlaySoundAction_Base::Tick(void*) {
  // Empty extension and folder arguments let FindFile match the name without restricting the type
  // or folder; id 0 means no file.
  const ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(soundName, "", "");
  if (file.id == 0) return NodeStatus::Failure;
  // Takes the first owner that is still live and has an Audio_C; dead handles and owners without
  // one are skipped, and Failure comes only after all are tried.
  for (const ObjectHandle owner : ComponentManagers::AudioManager::Get().GetOwners()) {
    GameObject* object = LiveObject(owner);
    auto* audio = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::Audio_C>();
    if (audio == nullptr) continue;
    audio->PlayAtVolume(ResourceFileFullPath(file), volume, false);
    return NodeStatus::Success;
  }
  return NodeStatus::Failure;
}

// elementForm is always true here, because scripts run only on interface elements.
CutsceneTree_CallUIFunction_Base::CutsceneTree_CallUIFunction_Base(std::string target, std::string script)
    : CutsceneTree_Action_Base("CallUIFunction", true, std::move(target), true), command(std::move(script)) {}

NodeStatus CutsceneTree_CallUIFunction_Base::Tick(void*) {
  UI_Elem* element = TargetElement();
  if (element == nullptr) return NodeStatus::Failure;
  // The script's own bool result decides the status.
  return Answer(element->RunScript(command));
}

CutsceneTree_StopCutscene_Base::CutsceneTree_StopCutscene_Base(std::string cutscene)
    : CutsceneTree_Action_Base("StopCutscene", false, std::string(), false), cutsceneName(std::move(cutscene)) {}

NodeStatus CutsceneTree_StopCutscene_Base::Tick(void* context) {
  const CutsceneHooks& hooks = GetCutsceneHooks();
  const Cutscene* own = CutsceneOf(context);
  // An unset hasCutscene hook fails the step just as an unknown name does.
  if (cutsceneName.empty() || !hooks.hasCutscene || !hooks.hasCutscene(cutsceneName)) return NodeStatus::Failure;
  // When CutsceneOf gives null, no running cutscene is known, so the own-name check is skipped.
  if (own != nullptr && own->name == cutsceneName) return NodeStatus::Failure;
  // An unset stopCutscene hook still returns Success, because the name was checked as known above.
  if (hooks.stopCutscene) hooks.stopCutscene(cutsceneName);
  return NodeStatus::Success;
}

CutsceneTree_StopIfConfigIsValue::CutsceneTree_StopIfConfigIsValue(std::string key, std::string text, bool negated)
    : CutsceneTree_Action_Base("StopIfConfigIsValue", false, std::string(), false),
      configKey(std::move(key)),
      value(std::move(text)),
      negate(negated) {}

NodeStatus CutsceneTree_StopIfConfigIsValue::Tick(void*) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // A missing key counts as not equal: without negate the tick succeeds and the sequence
  // continues; with negate it fails.
  if (!attributes.HasAttribute(configKey)) return Answer(!negate);
  // The attribute is read as a string under the "Config" group and compared exactly.
  const bool equal = attributes.GetAttribute<std::string>(configKey, "Config") == value;
  // Fails when equal differs from negate: without negate, equal gives Failure and unequal gives
  // Success; with negate, equal gives Success and unequal gives Failure.
  return Answer(equal == negate);
}

CutsceneTree_SelectCharacter::CutsceneTree_SelectCharacter(std::string character)
    : CutsceneTree_Action_Base("SelectCharacter", false, std::string(), false), characterName(std::move(character)) {}

NodeStatus CutsceneTree_SelectCharacter::Tick(void*) {
  const CutsceneHooks& hooks = GetCutsceneHooks();
  // Stays NONE_OBJECT for an empty name, which is what the bar updater receives to clear the
  // selection.
  ObjectHandle character = EngineManagers::NONE_OBJECT;
  if (!characterName.empty()) {
    // Without a findObject hook the handle stays NONE_OBJECT and the LiveObject check below
    // decides the result.
    if (hooks.findObject) character = hooks.findObject(characterName);
    GameObject* object = LiveObject(character);
    if (object == nullptr || !object->HasComponent<ComponentManagers::Character_C>()) return NodeStatus::Failure;
  }
  // An unset updateCharacterBar hook still counts as Success once the name checks have passed.
  if (hooks.updateCharacterBar) hooks.updateCharacterBar(character, true);
  return NodeStatus::Success;
}

}  // namespace GameManagers
