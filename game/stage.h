#pragma once

#include <string>

namespace GameManagers {

// The two menu levels, which every game has.
inline const std::string MAIN_MENU = "Stage_MainMenu";
inline const std::string STAGE_SELECT = "Stage_StageSelect";
// The ending, which follows the last mission's final level.
inline const std::string FINAL_CUTSCENE = "Stage_FinalCutscene";

// One stage of the game: the main menu, the stage select or a play level. The level system owns
// one per level name; Enter runs after the level loaded, Update each frame while the level is
// past its loading screen and not fading out, Exit before the level unloads.
class IStage {
 public:
  virtual ~IStage() = default;
  virtual void Enter() = 0;
  virtual void Update() = 0;
  virtual void Exit() = 0;
};

}  // namespace GameManagers
