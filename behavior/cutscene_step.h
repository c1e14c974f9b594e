#pragma once

#include <string>

#include "core/vector2d.h"
#include "render/ui_layout.h"

namespace GameManagers {

// What the reader took from one action step of a cutscene file: the step's type and every value
// of that type, absent ones at their defaults. Fields a type does not read keep the defaults
// below. Times are seconds, rotations degrees, alphas and colour components 0..1.
struct CutsceneStep {
  // The "Type" attribute: the action's keyword.
  std::string type;
  // For types that take a target: "Target", with ":" and "Element" appended in element form;
  // empty when "Target" is absent or the type takes none.
  std::string target;
  // The target names a user-interface element (always for "SetText" and "CallUIFunction").
  bool elementTarget = false;

  float time = 0.0f;
  // "TargetPosition" of "MoveTo"; "TargetScale" of "Scale".
  L_Math::Vector2D pair;
  // "Alpha" of "Fade".
  float alpha = 0.0f;
  bool affectChildren = false;
  // "Colour" of "Tint".
  UIColour colour{0.0f, 0.0f, 0.0f, 0.0f};
  std::string animation;
  float frameTime = 0.0f;
  bool looping = true;
  std::string sound;
  float volume = 1.0f;
  std::string image;
  std::string text;
  // "MoveToObject": "Object", with ":" and "ObjElement" appended in element form.
  std::string destination;
  bool destinationElement = false;
  std::string command;
  std::string stage;
  // "Cutscene" of "Stop" and "Play".
  std::string cutscene;
  float zoom = 0.0f;
  std::string configAttrib;
  std::string value;
  // "StopIfConfigIsNotValue".
  bool negate = false;
  std::string character;
  // "TargetRotation" of "Rotate"; it starts from "StartRotation" when given, else from the
  // target's rotation when the action is entered.
  float rotation = 0.0f;
  float startRotation = 0.0f;
  bool startFromCurrent = true;
  // "Play": single run only when "Endless" is given and false; stop all from "StopAll".
  bool singleRun = false;
  bool stopAll = true;
};

}  // namespace GameManagers
