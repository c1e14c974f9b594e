#pragma once

#include <functional>
#include <string>

#include "components/object_handle.h"

namespace GameManagers {

// Cutscene steps play animations from this set and fill or show this renderer layer.
inline const std::string CUTSCENE_ANIMATION_SET = "Default";
inline const std::string CUTSCENE_LAYER = "Default";

// What cutscene actions need of the game flow above them: the current level, the stage switch,
// the cutscene manager and the play stage's character bar. The owners install their parts when
// they start (the cutscene manager all but updateCharacterBar, which the play stage replaces).
// An unset hook means that part does not exist: no level (every target is missing), no cutscene
// of any name, nothing to switch to.
struct CutsceneHooks {
  // An object of the current level by name or by keyword ("_TARGET_", "_MAINUI_", "_MAINCAM_",
  // "_CURRENTCHARACTER_", "_CURSOR_"); none when there is no such object or no level.
  std::function<EngineManagers::ObjectHandle(const std::string& target)> resolveTarget;
  // An object of the current level by name only; none for an empty name or no level.
  std::function<EngineManagers::ObjectHandle(const std::string& name)> findObject;
  // The current level's camera object; none without a level.
  std::function<EngineManagers::ObjectHandle()> levelCamera;
  // Asks the level system for the named level or stage.
  std::function<void(const std::string& stage)> goToStage;
  std::function<bool(const std::string& name, bool keepOthers, bool endless)> playCutscene;
  std::function<bool(const std::string& name)> stopCutscene;
  std::function<bool(const std::string& name)> hasCutscene;
  // Makes the character the level's selected one and refreshes the character bar (a handle that
  // is not valid clears the selection); pan moves the camera to it. The play stage's own
  // UpdateCharacterBar belongs here; until it is installed, the cutscene manager installs one
  // that only records the level's selected character.
  std::function<void(EngineManagers::ObjectHandle character, bool pan)> updateCharacterBar;
};

// The one set of hooks the actions read.
CutsceneHooks& GetCutsceneHooks();

}  // namespace GameManagers
