#pragma once

#include <string>

#include "behavior/cutscene_action.h"

namespace GameManagers {

// Actions whose one tick does their work. A target that is gone, or lacks what the action works
// on, fails the tick.

// Shows an element with its descendants, or an object's layer "Default" and its interface.
class CutsceneTree_ShowAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_ShowAction_Base(std::string target, bool elementForm);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
};

// Hides what Show shows.
class CutsceneTree_HideAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_HideAction_Base(std::string target, bool elementForm);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
};

// An element takes an image of its interface's sheet, else a texture of that name; an object's
// layer "Default" takes the image from the atlas or as a texture.
class CutsceneTree_ChangeImageAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_ChangeImageAction_Base(std::string target, bool elementForm, std::string image);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string imageName;
};

// Starts an element animation, or the object's animation in its set "Default".
class CutsceneTree_BeginAnimationAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_BeginAnimationAction_Base(std::string target, bool elementForm, std::string animation, float seconds,
                                         bool loop);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string animationName;
  // Seconds per frame.
  float frameTime = 0.0f;
  bool looping = true;
};

// Stops the element's animation (it keeps its image), or the object's current animation of its set
// "Default" (back to its first frame).
class CutsceneTree_StopAnimationAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_StopAnimationAction_Base(std::string target, bool elementForm);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
};

// Plays a sound file of that name found anywhere in the resources, through the first object that
// owns an Audio_C. Fails when there is no such file or no such object.
class CutsceneTree_PlaySoundAction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_PlaySoundAction_Base(std::string sound, float soundVolume);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string soundName;
  // 0..1.
  float volume = 1.0f;
};

// Runs interface script on an element; fails with the script.
class CutsceneTree_CallUIFunction_Base : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_CallUIFunction_Base(std::string target, std::string script);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string command;
};

// Stops another loaded cutscene by name; fails for an empty name, an unknown one or its own.
class CutsceneTree_StopCutscene_Base : public CutsceneTree_Action_Base {
 public:
  explicit CutsceneTree_StopCutscene_Base(std::string cutscene);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string cutsceneName;
};

// Fails (stopping an enclosing sequence) when the configuration key holds the value; negated,
// when it does not hold it or the key does not exist.
class CutsceneTree_StopIfConfigIsValue : public CutsceneTree_Action_Base {
 public:
  CutsceneTree_StopIfConfigIsValue(std::string key, std::string text, bool negated);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string configKey;
  std::string value;
  bool negate = false;
};

// Selects a character of the current level by object name through the character bar's updater; an
// empty name clears the selection. Fails for a name that names no object with a Character_C.
class CutsceneTree_SelectCharacter : public CutsceneTree_Action_Base {
 public:
  explicit CutsceneTree_SelectCharacter(std::string character);
  L_BehaviorTree::NodeStatus Tick(void* context) override;
  std::string characterName;
};

}  // namespace GameManagers
