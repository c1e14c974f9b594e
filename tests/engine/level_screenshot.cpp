// Takes a picture of a shipped level as the game shows it, for the README: the game started on
// the level in a real window (run under Xvfb), played until its start cutscene is over and a few
// seconds further with the characters walking, then one frame read back and written as a PNG.
// A third word shows more of the game first: "pause" opens the pause menu with Escape, "win" plays
// the level's recorded solution until the win screen is up (both through the window's events).
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/level_screenshot Prison_01 shot.png [pause|win]


#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "tests/engine/window_picture.h"

namespace {

// Frames played before the picture.
constexpr int SETTLE_FRAMES = 120;
// Frames for the pause menu or the win screen to come in.
constexpr int SCREEN_FRAMES = 240;

bool PlaySolution(engine_test::RunningGame& game, const std::string& level) {
  const std::filesystem::path file =
      std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions" / (level + ".txt");
  std::vector<engine_test::SolutionStep> steps;
  std::string error;
  engine_test::SolutionPlayer player(game);
  if (!engine_test::ReadSolution(ReadWholeFile(file.string()), steps, error) || !player.Play(steps, error)) {
    std::cerr << file.string() << ": " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: level_screenshot <level name> <picture.png> [pause|win]\n";
    return 2;
  }
  const std::string shown = argc == 4 ? argv[3] : "";
  if (!shown.empty() && shown != "pause" && shown != "win") {
    std::cerr << "level_screenshot: \"" << shown << "\" is neither pause nor win\n";
    return 2;
  }
  // A fixed 1/60 s clock: the same level gives the same picture on every run, and a solution is
  // replayed on the clock it was recorded on.
  engine_test::RunningGame& game =
      engine_test::RunningGame::Get(argv[1], {.ownTree = shown == "win", .fixedSteps = true});
  if (!game.ok) {
    std::cerr << "the game did not reach play on " << argv[1] << "\n";
    game.ShutDown();
    return 1;
  }
  engine_test::SolutionPlayer player(game);
  if (shown == "win" && !PlaySolution(game, argv[1])) {
    game.ShutDown();
    return 1;
  }
  player.Frames(SETTLE_FRAMES);
  if (shown == "pause") player.Key("Escape");
  if (!shown.empty()) player.Frames(SCREEN_FRAMES);
  const bool written = engine_test::WriteWindowPicture(argv[2]);
  game.ShutDown();
  return written ? 0 : 1;
}
