#pragma once

#include <cstdint>

#include "game/stage.h"

namespace ComponentManagers {
class UI_Elem;
}

namespace GameManagers {

// The three stages. They hold no data of their own (one main menu per process keeps its state at
// module level); what they do not do yet comes with the menus and the play stage.

struct HowToPages;

// The main menu. Its first visit of a run shows the logo cutscene over the start screen until it
// ends or the player skips it (a mouse button, Enter, Space or Escape); later visits skip the
// logo at once and hide the start screen. The main screen ("MenuUI") opens four panels, each
// through its transition cutscene: credits, how to play, options (the settings panel) and a
// yes/no confirmation. Arrow keys switch to keyboard mode; a real mouse move ends it.
class Stage_MainMenu final : public IStage {
 public:
  // Finds and wires the interfaces, loads the how-to pages, sets up the settings panel and shows
  // the main screen; hides "StartScreenUI" on any visit but the first.
  void Enter() override;
  // Finishes "LogoCutscene" when it leads the cutscene queue and may be skipped; once it no
  // longer leads, the first visit is over and the menu music plays. Then Escape, the page keys
  // and keyboard mode.
  void Update() override;
  void Exit() override;

  // True at program start; tests set it back.
  static bool IsFirstVisit();
  static void SetFirstVisit(bool first);
  // The question last asked: 0 quit, 1 default settings, 4 erase the progress.
  static int ConfirmationKind();
  static const HowToPages& Pages();
};

// The stage select: one mission page at a time (tutorial, prison, mansion), opened as the
// missions are completed; each level button shows its best time, score and grade in a hover
// panel whose "StartBtn" starts the level.
class Stage_StageSelect final : public IStage {
 public:
  void Enter() override;
  void Update() override;
  void Exit() override;

  // Kept from visit to visit; tests set it.
  static std::int32_t CurrentPage();
  static void SetCurrentPage(std::int32_t page);
  // 0 only the tutorial, 1 up to the prison, 2 all three, 3 all three completed.
  static std::int32_t HighestOpenPage();
};

// The game's ending, after the last mission's final level: its start cutscene shows the three
// characters with their prizes and rolls the credits; when it is over, or the player skips it (a
// click, Enter, Space or Escape), the main menu follows.
class Stage_FinalCutscene final : public IStage {
 public:
  void Enter() override;
  void Update() override;
  void Exit() override;
};

// The play stage: every play level gets an object of its own; they share the play state's parts
// (game/play_stage_state.h). Enter builds the level's play interface, markers and
// listeners, Update runs the playing, paused and ended steps, Exit lets go of the input and sound.
class Stage_0_0 final : public IStage {
 public:
  void Enter() override;
  void Update() override;
  void Exit() override;
};

}  // namespace GameManagers
