#pragma once

#include <array>
#include <string>
#include <type_traits>

#include "behavior/cutscene_action.h"
#include "core/vector2d.h"

namespace GameManagers {

// The timed family: each run reads a start value when entered, then every tick adds the real
// frame time to its elapsed time and applies start + (end - start) x elapsed / time, Running,
// until the elapsed time reaches the time; that tick applies the end value exactly and succeeds.
// While the cutscene is being finished early the end value comes at once. A target that is gone,
// or lacks what the action writes, fails the tick.
class CutsceneTree_TimedAction : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_TimedAction(std::string traceName, bool takesTarget, std::string target, bool elementForm,
                           float seconds);

  void Enter(void* context) override;
  L_BehaviorTree::NodeStatus Tick(void* context) override;

  // Seconds.
  float time = 0.0f;
  float elapsed = 0.0f;

 protected:
  // Whether the tick can apply a value: by default the target is found and carries what is written.
  virtual bool Ready() const;
  // Whether the object target carries the component the action writes.
  virtual bool ObjectCanTake(EngineManagers::GameObject& object) const = 0;
  virtual void ReadStart() = 0;
  // t in 0..1 of the way; done: the end value exactly.
  virtual void Apply(float t, bool done) = 0;
};

// Which value of the target a timed transform action changes.
enum class TransformPart { Position, Scale, Rotation };

// Moves, scales or turns the target (an element's local position, scale or rotation in degrees,
// else the Transform_C's): from a given start, or from where the target stands when entered.
template <TransformPart Part>
class CutsceneTree_TransformAction : public CutsceneTree_TimedAction {
 public:
  using Value = std::conditional_t<Part == TransformPart::Rotation, float, L_Math::Vector2D>;
  CutsceneTree_TransformAction(std::string target, bool elementForm, Value end, float seconds);
  CutsceneTree_TransformAction(std::string target, bool elementForm, Value end, float seconds, Value start);
  Value startValue{};
  Value endValue{};
  bool startFromCurrent = true;

 protected:
  bool ObjectCanTake(EngineManagers::GameObject& object) const override;
  void ReadStart() override;
  void Apply(float t, bool done) override;
};

using CutsceneTree_MoveToAction_Base = CutsceneTree_TransformAction<TransformPart::Position>;
using CutsceneTree_ScaleAction_Base = CutsceneTree_TransformAction<TransformPart::Scale>;
using CutsceneTree_RotateAction_Base = CutsceneTree_TransformAction<TransformPart::Rotation>;
extern template class CutsceneTree_TransformAction<TransformPart::Position>;
extern template class CutsceneTree_TransformAction<TransformPart::Scale>;
extern template class CutsceneTree_TransformAction<TransformPart::Rotation>;

// Fades an element (with its descendants when asked), or an object's layer "Default" together with
// its whole interface when it has one.
class CutsceneTree_FadeAction_Base : public CutsceneTree_TimedAction {
 public:
  CutsceneTree_FadeAction_Base(std::string target, bool elementForm, float alpha, float seconds, bool children);
  float startAlpha = 0.0f;
  float endAlpha = 0.0f;
  bool affectChildren = false;

 protected:
  bool ObjectCanTake(EngineManagers::GameObject& object) const override;
  void ReadStart() override;
  void Apply(float t, bool done) override;
};

// Tints an element (itself only), or an object's layer "Default".
class CutsceneTree_TintAction_Base : public CutsceneTree_TimedAction {
 public:
  using Colour = std::array<float, 4>;
  CutsceneTree_TintAction_Base(std::string target, bool elementForm, const Colour& colour, float seconds);
  Colour startColour{};
  Colour endColour{};

 protected:
  bool ObjectCanTake(EngineManagers::GameObject& object) const override;
  void ReadStart() override;
  void Apply(float t, bool done) override;
};

// Zooms the current level's camera. A zoom that is not above 0 would leave no view: the step says
// so and succeeds with the camera as it is.
class CutsceneTree_Zoom_Base : public CutsceneTree_TimedAction {
 public:
  CutsceneTree_Zoom_Base(float zoom, float seconds);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  float startZoom = 0.0f;
  float targetZoom = 0.0f;

 protected:
  bool Ready() const override;
  bool ObjectCanTake(EngineManagers::GameObject&) const override { return true; }
  void ReadStart() override;
  void Apply(float t, bool done) override;
};

// Types a text into an element: the first trunc(t x length) characters, then the whole text.
class CutsceneTree_SetTextAction_Base : public CutsceneTree_TimedAction {
 public:
  CutsceneTree_SetTextAction_Base(std::string target, std::string shownText, float seconds);
  std::string text;
  // Characters shown so far.
  float charactersShown = 0.0f;

 protected:
  bool ObjectCanTake(EngineManagers::GameObject&) const override { return false; }
  void ReadStart() override;
  void Apply(float t, bool done) override;
};

// Moves the target toward another object or element, whose place is taken anew every tick and
// mapped through the level's camera between screen and world when the two lie in different spaces.
class CutsceneTree_MoveToObject_Base : public CutsceneTree_TimedAction {
 public:
  CutsceneTree_MoveToObject_Base(std::string target, bool elementForm, std::string destination,
                                 bool destinationElementForm, float seconds);
  void Enter(void* context) override;

  bool destinationElementFlag = false;
  std::string destinationText;
  EngineManagers::ObjectHandle destinationObject;
  EngineManagers::ComponentHandle destinationElement;
  L_Math::Vector2D startPosition;

 protected:
  bool Ready() const override;
  bool ObjectCanTake(EngineManagers::GameObject& object) const override;
  void ReadStart() override;
  void Apply(float t, bool done) override;

 private:
  L_Math::Vector2D Goal() const;
};

}  // namespace GameManagers
