#pragma once

#include <functional>
#include <string>

namespace EngineManagers {
class GameObject;
}

namespace ComponentManagers {

class Camera_C;

// What the user interface needs of the layers above it: cutscenes and the level system.
// Each owner installs its part when it starts (UIManager::Get().hooks); an unset hook means that
// part does not exist yet, and the interface acts as if there were nothing of it: no cutscene
// queued, no current level.
struct UIHooks {
  // Cutscenes. isCutsceneQueued: whether the play queue holds any cutscene (element events are
  // held back then). playCutscene: starts one by name; false when there is none of that name.
  // playingCutsceneName: the name of the cutscene first in the queue, empty when none plays.
  // finishPlayingCutscene and advancePlayingCutscene act on that first cutscene: finish it at
  // once, or let its wait-for-advance step end.
  std::function<bool()> isCutsceneQueued;
  std::function<bool(const std::string& name, bool keepOthers, bool endless)> playCutscene;
  std::function<std::string()> playingCutsceneName;
  std::function<void()> finishPlayingCutscene;
  std::function<void()> advancePlayingCutscene;

  // Level system. goToStage: requests a change to the named level or stage. currentLevelName:
  // empty when no level is current. nextLevelName: the current level's next level, empty when it
  // has none or no level is current. levelState: the current level's state (2 loading, 8 fading
  // out), -1 when no level is current. levelCamera: the camera that maps interfaces in game space
  // and the level cursor's points; unset, the active camera is used.
  std::function<void(const std::string& name)> goToStage;
  std::function<std::string()> currentLevelName;
  std::function<std::string()> nextLevelName;
  std::function<int()> levelState;
  std::function<Camera_C*()> levelCamera;
};

// Level states in which interfaces let all input pass untouched.
inline constexpr int LEVEL_STATE_LOADING = 2;
inline constexpr int LEVEL_STATE_FADING_OUT = 8;

}  // namespace ComponentManagers
