// Takes a picture of a shipped level as the game shows it, for the README: the game started on
// the level in a real window (run under Xvfb), played until its start cutscene is over and a few
// seconds further with the characters walking, then one frame read back and written as a PNG.
// A third word shows more of the game first: "pause" opens the pause menu with Escape, "win" plays
// the level's recorded solution until the win screen is up (both through the window's events).
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/level_screenshot Prison_01 shot.png [pause|win]

#include <lodepng.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/global_attrib_manager.h"
#include "engine/game_loop.h"
#include "render/frame_readback.h"
#include "render/renderer_manager.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

namespace {

// Frames played before the picture, at the game's own pace.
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
  // A solution is replayed on the fixed clock it was recorded on.
  engine_test::RunningGame& game =
      engine_test::RunningGame::Get(argv[1], shown == "win" ? engine_test::GameSetup{true, true} : engine_test::GameSetup{});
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
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  const int width = attributes.GetAttribute<int>("WIN_SIZE_WIDTH");
  const int height = attributes.GetAttribute<int>("WIN_SIZE_HEIGHT");
  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  renderers.DrawFrame();
  const L_Shader::FramePixels frame = L_Shader::ReadBackFrame(width, height);
  renderers.EndFrame();
  std::vector<unsigned char> opaque = frame.rgba;
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  const unsigned error = lodepng::encode(argv[2], opaque, static_cast<unsigned>(width), static_cast<unsigned>(height));
  game.ShutDown();
  if (error != 0) {
    std::cerr << argv[2] << ": " << lodepng_error_text(error) << "\n";
    return 1;
  }
  return 0;
}
