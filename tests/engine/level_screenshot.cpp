// Takes a picture of a shipped level as the game shows it, for the README: the game started on
// the level in a real window (run under Xvfb), played until its start cutscene is over and a few
// seconds further with the characters walking, then one frame read back and written as a PNG.
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/level_screenshot Prison_01 shot.png

#include <lodepng.h>

#include <iostream>
#include <string>
#include <vector>

#include "core/global_attrib_manager.h"
#include "engine/game_loop.h"
#include "render/frame_readback.h"
#include "render/renderer_manager.h"
#include "tests/engine/running_game.h"

namespace {

// Frames played before the picture.
constexpr int SETTLE_FRAMES = 120;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: level_screenshot <level name> <picture.png>\n";
    return 2;
  }
  // A fixed 1/60 s clock: the same level gives the same picture on every run.
  engine_test::RunningGame& game = engine_test::RunningGame::Get(argv[1], {.fixedSteps = true});
  if (!game.ok) {
    std::cerr << "the game did not reach play on " << argv[1] << "\n";
    game.ShutDown();
    return 1;
  }
  for (int frame = 0; frame < SETTLE_FRAMES; ++frame) game.Frame();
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
