#pragma once

#include "game/stage.h"

namespace GameManagers {

// The three stages. They hold no data of their own (one main menu per process keeps its state at
// module level); what they do not do yet comes with the menus and the play stage.

// The main menu. Its first visit of a run shows the logo cutscene over the start screen until it
// ends or the player skips it (a mouse button, Enter, Space or Escape); later visits skip the
// logo at once and hide the start screen.
class Stage_MainMenu final : public IStage {
 public:
  // Hides "StartScreenUI" on any visit but the first.
  void Enter() override;
  // Finishes "LogoCutscene" when it leads the cutscene queue and may be skipped; once it no
  // longer leads, the first visit is over (the start screen goes, should the logo not have hidden
  // it) and the menu music plays.
  void Update() override;
  void Exit() override {}

  // True at program start; tests set it back.
  static bool IsFirstVisit();
  static void SetFirstVisit(bool first);
};

class Stage_StageSelect final : public IStage {
 public:
  void Enter() override {}
  void Update() override {}
  void Exit() override {}
};

// The play stage: every play level gets an object of its own; they share one record,
// PlayStageState (game/play_stage_state.h). Enter builds the level's play interface, markers and
// listeners, Update runs the playing, paused and ended steps, Exit lets go of the input and sound.
class Stage_0_0 final : public IStage {
 public:
  void Enter() override;
  void Update() override;
  void Exit() override;
};

}  // namespace GameManagers
