// Takes pictures of the game's screens as a player meets them, for a look by eye: the game
// started from its beginning in a real window (run under Xvfb) on the fixed clock, driven by the
// window system's events, and one frame read back as a PNG at each screen:
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/screen_screenshots <folder>
//
// main_menu, main_menu_hover, credits, how_to_play, options, reset_confirmation, stage_select,
// stage_select_popup, play_hud, planning_view, pause_menu, pause_settings, pause_how_to, win,
// stage_select_popup_won, lose, hint_Prison_01 to hint_Prison_04 and three moments of the ending.

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "actors/unit.h"
#include "presentation/user_interface.h"
#include "tests/core/window_input.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "tests/engine/window_picture.h"

namespace {

namespace fs = std::filesystem;
using engine_test::GameSetup;
using engine_test::RunningGame;
using engine_test::SolutionPlayer;
using engine_test::SolutionStep;
using engine_test::WriteWindowPicture;

// Frames left for a page to settle after a press before its picture; on the fixed clock 120 frames
// are 2 s of game time (1000 ticks a frame of 60000 a second).
constexpr int PAGE_FRAMES = 120;
// Most frames Until runs before giving up: 6000 frames, 100 s of game time.
constexpr int LEVEL_FRAMES = 6000;

// A window position in pixels, from the top left corner, y growing downward.
struct Pixel {
  int x;
  int y;
};

// Drives the game through its window events with a SolutionPlayer and writes pictures into one
// folder; it keeps a reference to the RunningGame, which must outlive it.
class ScreenTour {
 public:
  ScreenTour(RunningGame& running, fs::path into) : game(running), player(running), folder(std::move(into)) {}

  // Reads back the current frame into folder/name.png and prints its path; false when the picture
  // is not written.
  bool Shoot(const std::string& name) {
    const std::string file = (folder / (name + ".png")).string();
    if (!WriteWindowPicture(file)) return false;
    std::cout << "wrote " << file << "\n";
    return true;
  }

  // Named object of the current level, among live objects only, then its UI component's named
  // element; nullptr when there is no level, no such object or no UI_C.
  ComponentManagers::UI_Elem* Find(const std::string& object, const std::string& element) {
    if (game.Current() == nullptr) return nullptr;
    auto* found = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(game.Current()->FindObjectByName(object));
    auto* ui = found == nullptr ? nullptr : found->GetComponent<ComponentManagers::UI_C>();
    return ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetElement(element));
  }

  // Maps the element's position from device coordinates (-1..1, y up) to window pixels: at (0.5,
  // 0.5) in 1280 x 720 gives x = (0.25 + 0.5) * 1280 = 960 and y = (0.5 - 0.25) * 720 = 180.
  bool At(const std::string& object, const std::string& element, Pixel& pixel) {
    ComponentManagers::UI_Elem* found = Find(object, element);
    if (found == nullptr) {
      std::cerr << "no element " << object << "." << element << "\n";
      return false;
    }
    const L_Math::Vector2D at = found->GetPosition(false);
    auto& system = EngineManagers::SystemManager::Instance();
    pixel = {static_cast<int>(std::lround((at.x * 0.5f + 0.5f) * system.width)),
             static_cast<int>(std::lround((0.5f - at.y * 0.5f) * system.height))};
    return true;
  }

  // One motion event, then 30 frames for the hover image to show.
  void Hover(Pixel pixel) {
    WindowInput::Push({WindowInput::Motion(pixel.x, pixel.y)});
    player.Frames(30);
  }

  // The pointer rests just off the centre, then the click lands on the centre, then frames
  // (PAGE_FRAMES by default) for the page it opens; nothing is sent when the element is not found.
  bool Press(const std::string& object, const std::string& element, int frames = PAGE_FRAMES) {
    Pixel pixel{};
    if (!At(object, element, pixel)) return false;
    Hover({pixel.x - 2, pixel.y - 2});
    player.Click(pixel.x, pixel.y, false);
    player.Frames(frames);
    return true;
  }

  // Checks before each frame, so a level already in that name and state returns at once with no
  // frame run.
  bool Until(const std::string& level, std::int32_t state = GameManagers::LEVEL_PLAYING) {
    for (int frame = 0; frame < LEVEL_FRAMES; ++frame) {
      if (game.Current() != nullptr && game.Current()->GetName() == level && game.Current()->GetState() == state) {
        return true;
      }
      game.Frame();
    }
    std::cerr << "never reached " << level << " in state " << state << "\n";
    return false;
  }

  // Straight to a level, as the stage select's start does.
  bool Open(const std::string& level) {
    // Until then waits for the default LEVEL_PLAYING.
    GameManagers::LevelSystemManager::Instance().GoToStage(level);
    return Until(level);
  }

  // Reads the level's solution text from tests/engine/solutions in the source tree; a parse or
  // play error is printed with the level's name.
  bool PlaySolution(const std::string& level) {
    std::vector<SolutionStep> steps;
    std::string error;
    const fs::path file = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions" / (level + ".txt");
    if (!engine_test::ReadSolution(ReadWholeFile(file.string()), steps, error) || !player.Play(steps, error)) {
      std::cerr << level << ": " << error << "\n";
      return false;
    }
    return true;
  }

  RunningGame& game;
  SolutionPlayer player;
  fs::path folder;
};

// The screens in a fixed order, each reached from the one before; the first element or state not
// found ends the tour with false.
bool Tour(ScreenTour& tour) {
  SolutionPlayer& player = tour.player;
  player.Frames(60);
  // A click at the middle of the 1280 x 720 window the game starts with.
  player.Click(640, 360, false);
  player.Frames(240);
  if (!tour.Until("Stage_MainMenu")) return false;
  player.Frames(PAGE_FRAMES);
  tour.Shoot("main_menu");
  Pixel start{};
  if (!tour.At("MenuUI", "BtnStart", start)) return false;
  // One move onto the button shows its hover image.
  tour.Hover(start);
  tour.Shoot("main_menu_hover");

  for (const char* panel : {"Credits", "HowTo", "Options"}) {
    const std::string button = std::string("Btn") + panel;
    if (!tour.Press("MenuUI", button)) return false;
    // The picture's name for each panel; Escape after it returns to the main menu.
    tour.Shoot(panel == std::string("Credits") ? "credits" : panel == std::string("HowTo") ? "how_to_play" : "options");
    player.Key("Escape");
    player.Frames(PAGE_FRAMES);
  }
  // The confirmation of erasing the progress.
  if (!tour.Press("MenuUI", "BtnOptions") || !tour.Press("OptionsUI", "BtnReset")) return false;
  tour.Shoot("reset_confirmation");
  // "No" leaves the progress as it is; Escape then closes the options.
  if (!tour.Press("ConfirmationUI", "BtnNo")) return false;
  player.Key("Escape");
  player.Frames(PAGE_FRAMES);

  if (!tour.Press("MenuUI", "BtnStart", 240) || !tour.Until("Stage_StageSelect")) return false;
  player.Frames(PAGE_FRAMES);
  Pixel button{};
  tour.Shoot("stage_select");
  if (!tour.At("StageSelectMission1UI", "Tutorial_01", button)) return false;
  tour.Hover(button);
  tour.Shoot("stage_select_popup");

  if (!tour.Open("Tutorial_01")) return false;
  player.Frames(60);
  tour.Shoot("play_hud");
  // Z twice: the planning view on for its picture, then off before Escape pauses.
  player.Key("Z");
  player.Frames(10);
  tour.Shoot("planning_view");
  player.Key("Z");
  player.Key("Escape");
  player.Frames(PAGE_FRAMES);
  tour.Shoot("pause_menu");
  if (!tour.Press("PauseUI", "BtnSettings")) return false;
  tour.Shoot("pause_settings");
  if (!tour.Press("PauseOptionsUI", "BtnBack")) return false;
  if (!tour.Press("PauseUI", "BtnHowTo")) return false;
  tour.Shoot("pause_how_to");
  // Play resumes before the solution, which is given through the same window events as a player's.
  if (!tour.Press("PauseHowToPlayUI", "BtnBack") || !tour.Press("PauseUI", "BtnResume")) return false;
  if (!tour.PlaySolution("Tutorial_01")) return false;
  player.Frames(240);
  tour.Shoot("win");
  // The stage select again, through the win screen: the won level's pop-up.
  if (!tour.Press("WinLevelUI", "BtnReturnToStageSelect", 240) || !tour.Until("Stage_StageSelect")) return false;
  player.Frames(PAGE_FRAMES);
  if (!tour.At("StageSelectMission1UI", "Tutorial_01", button)) return false;
  tour.Hover(button);
  tour.Shoot("stage_select_popup_won");

  if (!tour.Open("Tutorial_02")) return false;
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  // Sparky's health at zero brings the level to LEVEL_LOST; without Sparky, Until waits out its
  // frames and the tour fails.
  if (auto* sparky = system.GetLiveObject(tour.game.Current()->FindObjectByName("Sparky"))) {
    sparky->GetComponent<ComponentManagers::Unit_C>()->_health = 0.0f;
  }
  if (!tour.Until("Tutorial_02", GameManagers::LEVEL_LOST)) return false;
  player.Frames(240);
  tour.Shoot("lose");

  for (const char* level : {"Prison_01", "Prison_02", "Prison_03", "Prison_04"}) {
    if (!tour.Open(level)) return false;
    player.Frames(30);
    if (!tour.Press("GameUI", "HintBtn")) return false;
    tour.Shoot(std::string("hint_") + level);
    player.Key("Escape");
    player.Frames(PAGE_FRAMES);
  }

  GameManagers::LevelSystemManager::Instance().GoToStage("Stage_FinalCutscene");
  if (!tour.Until("Stage_FinalCutscene", GameManagers::LEVEL_START_CUTSCENE)) return false;
  // Pictures after 8, 14 and 19 s of game time from the start of the cutscene, the same moments on
  // every run because of the fixed clock.
  player.Frames(8 * 60);
  tour.Shoot("ending_prizes");
  player.Frames(6 * 60);
  tour.Shoot("ending_credits");
  player.Frames(5 * 60);
  tour.Shoot("ending_thanks");
  return tour.Until("Stage_MainMenu");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: screen_screenshots <folder>\n";
    return 2;
  }
  fs::create_directories(argv[1]);
  // ownTree, fixedSteps, fromStart and the temporary home, with draws left on for the pictures;
  // the empty level starts at the logo and main menu and sets no STARTING_LEVEL.
  RunningGame& game = RunningGame::Get("", GameSetup{true, true, true, ""});
  if (!game.ok) {
    std::cerr << "the game did not start\n";
    game.ShutDown();
    return 1;
  }
  ScreenTour tour(game, fs::absolute(argv[1]));
  const bool toured = Tour(tour);
  // Shut down before returning in either case, so the window goes before the program's static
  // objects.
  game.ShutDown();
  return toured ? 0 : 1;
}
