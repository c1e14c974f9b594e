// The real game program started straight into a level (the player's STARTING_LEVEL) whose content
// would make every frame cost seconds and gigabytes: particle emitters of ten thousand particles
// each larger than the screen, and a HUD layout of thousands of full-screen panels. The game draws
// the level within its bounds, tells each bound met in one line, stays under a gigabyte and quits
// on Escape+Delete.

#include "tests/engine/game_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace frame_bounds_run_test {

using namespace game_process;
namespace fs = std::filesystem;

// The emitter of a level object that once held the game for half a minute: 10,000 particles, each
// 300 times the sparkle's size, that never move or die.
std::string HostileEmitter(int index, const std::string& scale) {
  return "\"z" + std::to_string(10000 + index) + "_Hostile\": {\"ObjectName\": \"Hostile" + std::to_string(index) +
         "\", \"ObjectType\": \"Sparkles\", \"Components\": {\"Transform_C\": {\"_position\": {\"Type\": "
         "\"Vector2D\", \"X\": -400.0, \"Y\": -200.0}}, \"ParticleEmitter_C\": {\"_scale\": " +
         scale +
         ", \"_maxParticles\": 10000, \"_spawnRate\": 10000, \"_particleLifeTime\": 100000.0, \"_maxDistance\": "
         "1000000000.0, \"_particleSpeed\": 0.0, \"_spawnCircleRadius\": 0.0, \"_spawningAtEdge\": false, "
         "\"_fading\": false}}}";
}

std::string Replaced(std::string text, const std::string& key, const std::string& value) {
  const std::size_t from = text.find("<" + key + ">");
  const std::size_t to = text.find("</" + key + ">", from);
  if (from == std::string::npos || to == std::string::npos) return {};
  const std::size_t start = from + key.size() + 2;
  return text.replace(start, to - start, value);
}

TEST(FrameBounds, ALevelOfHostileParticlesAndAHostileHudDrawsTellsItsBoundsAndQuits) {
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  TempFolder tree;
  const fs::path exeFolder = fs::path(QUORVANE_EXECUTABLE).parent_path();
  const fs::path shipped = exeFolder / ".." / "Holbrax" / "Resources";
  const fs::path resources = tree.path / "Resources";
  fs::copy(shipped, resources, fs::copy_options::recursive);

  // One emitter of a size past 10^30 pixels and 900 of 10,000 particles 300 times the sparkle's
  // size (before the bounds: 2 GB, and frames of seconds).
  const fs::path levelFile = resources / "Levels" / "Prison_01.level";
  std::string level = ReadWholeFile(levelFile.string());
  std::string emitters = ",\n" + HostileEmitter(0, "1e30");
  for (int i = 1; i <= 900; ++i) emitters += ",\n" + HostileEmitter(i, "300.0");
  const std::size_t end = level.rfind('}');
  ASSERT_NE(end, std::string::npos);
  level.insert(end, emitters + "\n");
  tree.Write("Resources/Levels/Prison_01.level", level);

  // 3,900 translucent panels over the whole screen on the HUD (537 KB, within a layout's bytes).
  const fs::path hudFile = resources / "UI" / "GameUI.xml";
  std::string hud = ReadWholeFile(hudFile.string());
  std::string panels;
  for (int i = 0; i < 3900; ++i) {
    panels += "<Hostile" + std::to_string(i) +
              R"~( Position="(0,0)" Scale="(2,2)" TextureName="Panel" ShowTex="true" Visible="true" )~"
              R"~(Colour="(1,1,1,0.01)"/>)~";
  }
  const std::size_t close = hud.rfind("</GameUI>");
  ASSERT_NE(close, std::string::npos);
  hud.insert(close, panels);
  tree.Write("Resources/UI/GameUI.xml", hud);

  std::string config = ReadWholeFile((shipped / "Config.xml").string());
  std::string relative = "/";
  relative += fs::relative(resources, exeFolder).string();
  relative += "/";
  config = Replaced(config, "RELATIVE_RESOURCE_PATH", relative);
  config = Replaced(config, "STARTING_LEVEL", "Prison_01");
  ASSERT_FALSE(config.empty());

  GameProcess game;
  game.WriteUserConfig(config);
  ASSERT_TRUE(game.Start());
  const Window window = x.FindWindowOf(game.pid);
  ASSERT_NE(window, 0u) << game.Out() << game.Err();

  // Each line is printed as the level's frames are drawn.
  const std::string lines[] = {
      "ERROR: ParticleEmitter_C: object Hostile0 (Sparkles) in level Prison_01: its particles (\"_scale\" 1e+30) "
      "would be drawn ",
      "ERROR: ParticleEmitter_C: object Hostile1 (Sparkles) in level Prison_01: its particles (\"_scale\" 300) would "
      "be drawn ",
      "ERROR: ParticleEmitter_C: object Hostile2 (Sparkles) in level Prison_01 would take the particles of the level "
      "past 20000; ",
      "GameUI.xml: it holds more than 256 elements; element Hostile214 and those after it are left out",
      "ERROR: UI_C: layout UI/GameUI.xml of object GameUI would draw more than 4096 quads or 8 screens a frame; "
      "element Hostile",
  };
  for (const std::string& line : lines) {
    EXPECT_TRUE(WaitUntil([&] { return game.Out().find(line) != std::string::npos; })) << line << "\n" << game.Out();
  }
  // The level is drawn, once it has faded in: many colours over the window.
  std::set<std::array<int, 3>> colours;
  EXPECT_TRUE(WaitUntil(
      [&] {
        colours.clear();
        for (int y = 10; y < 720; y += 40) {
          for (int x0 = 10; x0 < 1280; x0 += 40) {
            if (const std::optional<std::array<int, 3>> seen = x.Pixel(window, x0, y)) colours.insert(*seen);
          }
        }
        return colours.size() > 20u;
      },
      200ms))
      << colours.size() << " colours";

  const std::int64_t peak = PeakResidentBytes(game.pid);
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, std::int64_t{1} << 30);
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  const std::string out = game.Out();
  for (const std::string& line : lines) EXPECT_EQ(Count(out, line), 1) << line;
}

}  // namespace frame_bounds_run_test
