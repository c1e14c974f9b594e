/*
 * Runs cutscene actions that take time. CutsceneTree_TimedAction keeps the seconds elapsed: Enter
 * resets them and calls ReadStart so each action captures its start value when entered. Each Tick
 * first checks Ready, failing when the target or what it needs is gone, then adds the frame time
 * and calls Apply with elapsed/time until the time is used up, when Apply(1, true) writes the
 * exact end value. The position, scale and rotation actions share one template whose PartOf
 * chooses the field. Fade, tint, zoom, text reveal and move-to-object supply their own ReadStart
 * and Apply.
 */
#include "behavior/cutscene_timed_actions.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "behavior/cutscene_hooks.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/renderer.h"

namespace GameManagers {

using ComponentManagers::Camera_C;
using ComponentManagers::Renderer_C;
using ComponentManagers::Transform_C;
using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;
using L_BehaviorTree::NodeStatus;
using L_Math::Vector2D;

namespace {

float Lerp(float from, float to, float t, bool done) { return done ? to : from + (to - from) * t; }

// Interpolates each component separately with the same t and done.
Vector2D Lerp(Vector2D from, Vector2D to, float t, bool done) {
  return {Lerp(from.x, to.x, t, done), Lerp(from.y, to.y, t, done)};
}

Transform_C* TransformOf(GameObject* object) {
  return object == nullptr ? nullptr : object->GetComponent<Transform_C>();
}

// The colour of the object's layer "Default" (the first layer when it has none of that name).
std::array<float, 4>* DefaultLayerColour(GameObject* object) {
  auto* renderer = object == nullptr ? nullptr : object->GetComponent<Renderer_C>();
  // Null when the object is missing, has no Renderer_C, or GetLayerColor finds no layer.
  return renderer == nullptr ? nullptr : renderer->GetLayerColor(CUTSCENE_LAYER);
}

Camera_C* LevelCamera() {
  const CutsceneHooks& hooks = GetCutsceneHooks();
  // An unset levelCamera hook, a dead handle or an object without Camera_C all give no camera.
  GameObject* object = hooks.levelCamera ? CutsceneTree_Action_Base::LiveObject(hooks.levelCamera()) : nullptr;
  return object == nullptr ? nullptr : object->GetComponent<Camera_C>();
}

// The byte length of the first `count` characters of UTF-8 text, so no character is cut.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
  // For "héllo" with count 2, h and é are counted and the loop stops at the lead byte of "l",
  // returning 3 bytes, so é stays whole. A count at or above the character count returns the whole
  // size.
  std::size_t bytes = 0;
  for (std::size_t seen = 0; bytes < text.size(); ++bytes) {
    // UTF-8 continuation bytes have 10 as their top two bits; every other byte begins a character.
    const bool continuation = (static_cast<unsigned char>(text[bytes]) & 0xC0u) == 0x80u;
    if (!continuation && seen++ == count) break;
  }
  return bytes;
}

std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  // Counts characters as bytes that are not continuations.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  return count;
}

// Gives the trace name each transform action passes to the base.
const char* TransformActionName(TransformPart part) {
  switch (part) {
    case TransformPart::Position:
      return "MoveTo";
    case TransformPart::Scale:
      return "Scale";
    case TransformPart::Rotation:
      return "Rotate";
  }
  return "";
}

// if constexpr keeps only one branch, so auto& deduces a reference to the field's own type for
// each part.
template <TransformPart Part>
auto& PartOf(UI_Elem& element) {
  if constexpr (Part == TransformPart::Position) return element.localPosition;
  else if constexpr (Part == TransformPart::Scale) return element.localScale;
  else return element.localRotation;
}

template <TransformPart Part>
auto& PartOf(Transform_C& transform) {
  if constexpr (Part == TransformPart::Position) return transform._position;
  else if constexpr (Part == TransformPart::Scale) return transform._scale;
  else return transform._rotation;
}

// The element's value when there is an element, else the object's transform's; zero without either.
template <TransformPart Part>
auto ReadPart(UI_Elem* element, GameObject* object) {
  using Value = typename CutsceneTree_TransformAction<Part>::Value;
  // An element, when present, is read in preference to the object's transform.
  if (element != nullptr) return Value(PartOf<Part>(*element));
  Transform_C* transform = TransformOf(object);
  // Value{} gives a zero start when there is neither an element nor a transform.
  return transform == nullptr ? Value{} : Value(PartOf<Part>(*transform));
}

template <TransformPart Part, typename Value>
void WritePart(UI_Elem* element, GameObject* object, Value value) {
  if (element != nullptr) {
    PartOf<Part>(*element) = value;
    // An element needs UpdateTransform after its local value changes; the transform field is
    // written directly with no such call.
    element->UpdateTransform();
  } else if (Transform_C* transform = TransformOf(object)) {
    PartOf<Part>(*transform) = value;
  }
}

}  // namespace

CutsceneTree_TimedAction::CutsceneTree_TimedAction(std::string traceName, bool takesTarget, std::string target,
                                                   bool elementForm, float seconds)
    : CutsceneTree_Action_Base(std::move(traceName), takesTarget, std::move(target), elementForm), time(seconds) {}

void CutsceneTree_TimedAction::Enter(void* context) {
  // The base Enter runs first, before the timer reset and the start read.
  CutsceneTree_Action_Base::Enter(context);
  elapsed = 0.0f;
  // ReadStart runs on every Enter, so a node entered again starts from the target's value at that
  // moment.
  ReadStart();
}

bool CutsceneTree_TimedAction::Ready() const {
  // Element form needs only a live element; object form also needs ObjectCanTake, which each
  // action defines.
  if (elementTarget) return TargetElement() != nullptr;
  GameObject* object = TargetObject();
  return object != nullptr && ObjectCanTake(*object);
}

NodeStatus CutsceneTree_TimedAction::Tick(void* context) {
  if (!Ready()) return NodeStatus::Failure;
  // When IsRunning(context) is false, elapsed is set to the full time, so this tick applies the
  // end value and succeeds.
  if (!IsRunning(context)) elapsed = time;
  elapsed += RealFrameTime();
  // With time 2 and frames of 0.5 seconds, three ticks give t 0.25, 0.5 and 0.75 and return
  // Running, and the fourth reaches 2 and succeeds. A time of 0 or less finishes on the first tick
  // without dividing.
  if (time > elapsed) {
    Apply(elapsed / time, false);
    return NodeStatus::Running;
  }
  Apply(1.0f, true);
  return NodeStatus::Success;
}

template <TransformPart Part>
CutsceneTree_TransformAction<Part>::CutsceneTree_TransformAction(std::string target, bool elementForm, Value end,
                                                                 float seconds)
    : CutsceneTree_TimedAction(TransformActionName(Part), true, std::move(target), elementForm, seconds),
      endValue(end) {}

// An explicit start turns off startFromCurrent, so ReadStart leaves startValue as given.
template <TransformPart Part>
CutsceneTree_TransformAction<Part>::CutsceneTree_TransformAction(std::string target, bool elementForm, Value end,
                                                                 float seconds, Value start)
    : CutsceneTree_TimedAction(TransformActionName(Part), true, std::move(target), elementForm, seconds),
      startValue(start),
      endValue(end),
      startFromCurrent(false) {}

template <TransformPart Part>
bool CutsceneTree_TransformAction<Part>::ObjectCanTake(GameObject& object) const {
  return object.HasComponent<Transform_C>();
}

template <TransformPart Part>
void CutsceneTree_TransformAction<Part>::ReadStart() {
  if (startFromCurrent) startValue = ReadPart<Part>(TargetElement(), TargetObject());
}

template <TransformPart Part>
void CutsceneTree_TransformAction<Part>::Apply(float t, bool done) {
  // Writes to the element when there is one, else to the object's transform; with neither, nothing
  // is written.
  WritePart<Part>(TargetElement(), TargetObject(), Lerp(startValue, endValue, t, done));
}

// Explicit instantiations, because the template's members are defined only in this file.
template class CutsceneTree_TransformAction<TransformPart::Position>;
template class CutsceneTree_TransformAction<TransformPart::Scale>;
template class CutsceneTree_TransformAction<TransformPart::Rotation>;

CutsceneTree_FadeAction_Base::CutsceneTree_FadeAction_Base(std::string target, bool elementForm, float alpha,
                                                           float seconds, bool children)
    : CutsceneTree_TimedAction("Fade", true, std::move(target), elementForm, seconds),
      endAlpha(alpha),
      affectChildren(children) {}

// Object-form fades and tints need a layer colour to work on; a Transform_C is not needed.
bool CutsceneTree_FadeAction_Base::ObjectCanTake(GameObject& object) const {
  return DefaultLayerColour(&object) != nullptr;
}

void CutsceneTree_FadeAction_Base::ReadStart() {
  // Reset first, so a target with neither an element nor a layer colour starts from 0 instead of
  // the previous run's value.
  startAlpha = 0.0f;
  if (UI_Elem* element = TargetElement()) {
    // Index 3 of the colour is the alpha.
    startAlpha = element->colour[3];
  } else if (std::array<float, 4>* colour = DefaultLayerColour(TargetObject())) {
    startAlpha = (*colour)[3];
  }
}

void CutsceneTree_FadeAction_Base::Apply(float t, bool done) {
  const float alpha = Lerp(startAlpha, endAlpha, t, done);
  if (UI_Elem* element = TargetElement()) {
    element->SetAlpha(alpha, affectChildren);
    return;
  }
  GameObject* object = TargetObject();
  // The object path sets the layer's alpha and also the root interface element's alpha with its
  // children; affectChildren plays no part here.
  if (std::array<float, 4>* colour = DefaultLayerColour(object)) (*colour)[3] = alpha;
  auto* ui = object == nullptr ? nullptr : object->GetComponent<UI_C>();
  if (UI_Elem* root = ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetRootElement())) root->SetAlpha(alpha, true);
}

CutsceneTree_TintAction_Base::CutsceneTree_TintAction_Base(std::string target, bool elementForm,
                                                           const Colour& colour, float seconds)
    : CutsceneTree_TimedAction("Tint", true, std::move(target), elementForm, seconds), endColour(colour) {}

bool CutsceneTree_TintAction_Base::ObjectCanTake(GameObject& object) const {
  return DefaultLayerColour(&object) != nullptr;
}

void CutsceneTree_TintAction_Base::ReadStart() {
  // Reset first, like Fade's start alpha, so nothing from an earlier run carries over.
  startColour = {};
  if (UI_Elem* element = TargetElement()) {
    startColour = element->colour;
  } else if (std::array<float, 4>* colour = DefaultLayerColour(TargetObject())) {
    startColour = *colour;
  }
}

void CutsceneTree_TintAction_Base::Apply(float t, bool done) {
  Colour colour{};
  // Each of the four components is interpolated separately with the same t.
  for (std::size_t i = 0; i < colour.size(); ++i) colour[i] = Lerp(startColour[i], endColour[i], t, done);
  if (UI_Elem* element = TargetElement()) {
    // SetColour gets all four interpolated components, with false as its last argument.
    element->SetColour(colour[0], colour[1], colour[2], colour[3], false);
  } else if (std::array<float, 4>* layer = DefaultLayerColour(TargetObject())) {
    *layer = colour;
  }
}

CutsceneTree_Zoom_Base::CutsceneTree_Zoom_Base(float zoom, float seconds)
    : CutsceneTree_TimedAction("Zoom", false, std::string(), false, seconds), targetZoom(zoom) {}

NodeStatus CutsceneTree_Zoom_Base::Tick(void* context) {
  if (!Ready()) return NodeStatus::Failure;
  // A zero, negative, infinite or NaN zoom is reported and the step succeeds at once, without
  // starting the timer or touching the camera.
  if (!(std::isfinite(targetZoom) && targetZoom > 0.0f)) {
    Diagnostics::Error("Cutscene") << "ERROR: " << TracePrefix(context) << " \"Zoom\" step: zoom " << targetZoom
                                   << " is not above 0; the camera keeps its zoom";
    return NodeStatus::Success;
  }
  return CutsceneTree_TimedAction::Tick(context);
}

// Replaces the base check entirely: a zoom has no target, so only the level camera matters.
bool CutsceneTree_Zoom_Base::Ready() const { return LevelCamera() != nullptr; }

void CutsceneTree_Zoom_Base::ReadStart() {
  Camera_C* camera = LevelCamera();
  // Without a camera when entered the start is 0, which the check in Apply guards against.
  startZoom = camera == nullptr ? 0.0f : camera->_zoom;
}

void CutsceneTree_Zoom_Base::Apply(float t, bool done) {
  Camera_C* camera = LevelCamera();
  // The camera is looked up again on every Apply, so one that disappears mid-zoom just stops being
  // written.
  if (camera == nullptr) return;
  const float zoom = Lerp(startZoom, targetZoom, t, done);
  // A start of 0 (no camera when entered) must not pass 0 on the way.
  if (zoom > 0.0f) camera->_zoom = zoom;
}

CutsceneTree_SetTextAction_Base::CutsceneTree_SetTextAction_Base(std::string target, std::string shownText,
                                                                 float seconds)
    : CutsceneTree_TimedAction("SetText", true, std::move(target), true, seconds), text(std::move(shownText)) {}

// Only the count is reset here; Apply works out the visible text from t each tick.
void CutsceneTree_SetTextAction_Base::ReadStart() { charactersShown = 0.0f; }

void CutsceneTree_SetTextAction_Base::Apply(float t, bool done) {
  UI_Elem* element = TargetElement();
  if (element == nullptr) return;
  const std::size_t length = CharacterCount(text);
  // For 10 characters at t 0.35, trunc gives 3 characters; done shows all 10, so the full text
  // appears even if t never reaches 1.
  const auto shown = done ? length : static_cast<std::size_t>(std::trunc(t * static_cast<float>(length)));
  charactersShown = static_cast<float>(shown);
  // Cuts by PrefixBytes, so a multi-byte character is never split.
  element->SetText(text.substr(0, PrefixBytes(text, shown)));
}

CutsceneTree_MoveToObject_Base::CutsceneTree_MoveToObject_Base(std::string target, bool elementForm,
                                                               std::string destination, bool destinationElementForm,
                                                               float seconds)
    : CutsceneTree_TimedAction("MoveToObject", true, std::move(target), elementForm, seconds),
      destinationElementFlag(destinationElementForm),
      destinationText(std::move(destination)) {}

void CutsceneTree_MoveToObject_Base::Enter(void* context) {
  // The destination first: ReadStart, called from the base, reads only the mover.
  destinationObject = EngineManagers::NONE_OBJECT;
  destinationElement = EngineManagers::ComponentHandle{};
  if (destinationElementFlag) {
    // Element form yields both the owning object and the element handle, so Ready and Goal can
    // check the element is still live.
    std::tie(destinationObject, destinationElement) = ResolveCutsceneElementTarget(destinationText);
  } else {
    destinationObject = ResolveCutsceneTarget(destinationText);
  }
  // Called after the destination is resolved, so the base's ReadStart and the Ready checks see
  // current handles.
  CutsceneTree_TimedAction::Enter(context);
}

bool CutsceneTree_MoveToObject_Base::ObjectCanTake(GameObject& object) const {
  return object.HasComponent<Transform_C>();
}

bool CutsceneTree_MoveToObject_Base::Ready() const {
  if (!CutsceneTree_TimedAction::Ready()) return false;
  // The destination is checked on every tick, so a destination that disappears mid-move fails the
  // action.
  if (destinationElementFlag) return LiveElement(destinationObject, destinationElement) != nullptr;
  return TransformOf(LiveObject(destinationObject)) != nullptr;
}

void CutsceneTree_MoveToObject_Base::ReadStart() {
  startPosition = ReadPart<TransformPart::Position>(TargetElement(), TargetObject());
}

// Worked out again on each Apply, so a destination that moves is followed. An interface
// destination is turned into world space with ScreenToWorld for an object mover, and an object
// destination into screen space with WorldToScreen for an element mover. Neither is converted when
// the owner of the interface element is in game space or there is no camera.
Vector2D CutsceneTree_MoveToObject_Base::Goal() const {
  UI_Elem* mover = TargetElement();
  Camera_C* camera = LevelCamera();
  if (UI_Elem* destination = destinationElementFlag ? LiveElement(destinationObject, destinationElement) : nullptr) {
    const Vector2D place = destination->worldPosition;
    if (mover != nullptr || destination->owner->_inGameSpace || camera == nullptr) return place;
    return camera->ScreenToWorld(place.x, place.y);
  }
  // Dereferenced without a check because Tick calls Ready, which requires this transform, before
  // every Apply.
  const Vector2D place = TransformOf(LiveObject(destinationObject))->_position;
  if (mover == nullptr || mover->owner->_inGameSpace || camera == nullptr) return place;
  return camera->WorldToScreen(place.x, place.y);
}

void CutsceneTree_MoveToObject_Base::Apply(float t, bool done) {
  // Interpolates from the position read on Enter toward the current goal.
  WritePart<TransformPart::Position>(TargetElement(), TargetObject(), Lerp(startPosition, Goal(), t, done));
}

}  // namespace GameManagers
