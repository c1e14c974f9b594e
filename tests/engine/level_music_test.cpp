// The real game program heard through SDL's disk audio driver, which writes what would be played
// to a file: a level started directly (the player's STARTING_LEVEL) plays its music once play has
// begun, as one reached through the main menu and the stage select does.

#include "tests/engine/disk_audio.h"
#include "tests/engine/game_process.h"
#include "tests/engine/menu_spots.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace level_music_test {

using namespace game_process;
using namespace menu_spots;

using disk_audio::BYTES_PER_SECOND;
using disk_audio::FileBytes;
using disk_audio::FRAME_BYTES;
using disk_audio::HEARD_RMS;
using disk_audio::Rms;

constexpr std::int64_t HALF_SECOND = BYTES_PER_SECOND / 2;
// The span listened to starts a second after play has begun and lasts two seconds, in halves. The
// driver writes in real time from the first sound's start, so the span is heard at least a second
// after the start cutscene's end however slowly the game runs: past the 2-second fade-in of the
// level's track, which starts as the level does, before its start cutscene.
constexpr std::int64_t SPAN_DELAY = BYTES_PER_SECOND;
constexpr int SPAN_HALVES = 4;


// How the level is reached: started directly, or from the main menu through the stage select.
enum class Route { Direct, Menus };

struct Start {
  const char* level;
  const char* intro;
  Route route;
};

void PrintTo(const Start& start, std::ostream* out) {
  *out << start.level << (start.route == Route::Direct ? " started directly" : " through the menus");
}

// The game on the shipped tree (its atlases packed by the test shipped_atlases), its sound
// written to a file instead of a device.
class LevelMusic : public testing::TestWithParam<Start> {
 protected:
  void TearDown() override { Quit(); }

  // Starts the game with the shipped configuration, the starting level replaced.
  void Launch(const std::string& startingLevel) {
    ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
    std::string config = ReadWholeFile(
        (std::filesystem::path(QUORVANE_EXECUTABLE).parent_path() / ".." / "Holbrax" / "Resources" / "Config.xml")
            .string());
    const std::string key = "<STARTING_LEVEL>";
    const std::size_t from = config.find(key);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = config.find("</STARTING_LEVEL>", from);
    ASSERT_NE(to, std::string::npos);
    config.replace(from + key.size(), to - from - key.size(), startingLevel);
    game.WriteUserConfig(config);
    ASSERT_TRUE(game.Start());
    window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    id = std::to_string(window);
    // Music pauses while the window is not in front.
    EXPECT_EQ(Shell("xdotool windowfocus --sync " + id), 0) << "xdotool is missing: run scripts/install-deps";
  }
  void Quit() {
    if (window == 0) return;
    EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
    window = 0;
  }

  // Once the level's start cutscene has ended (play has begun): the sound heard over each half
  // second of the span that follows. Empty when no sound had started by then.
  std::vector<double> ListenAfter(const std::string& intro) {
    EXPECT_TRUE(game.WaitForCutsceneEnds(intro, 1)) << intro << " never ended\n" << game.Out();
    const std::int64_t begun = FileBytes(output);
    if (begun < 0) return {};
    const std::int64_t from = begun / FRAME_BYTES * FRAME_BYTES + SPAN_DELAY;
    const std::int64_t to = from + SPAN_HALVES * HALF_SECOND;
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(output) >= to; }, std::chrono::milliseconds(100)))
        << "the sound output stopped at " << FileBytes(output) << " bytes";
    std::vector<double> heard;
    for (std::int64_t at = from; at < to; at += HALF_SECOND) heard.push_back(Rms(output, at, HALF_SECOND));
    return heard;
  }

  void ExpectMusicThroughout(const std::vector<double>& heard) {
    ASSERT_FALSE(heard.empty()) << "no sound had started by the time play began: the music never did\n"
                                << game.Out() << game.Err();
    for (std::size_t half = 0; half < heard.size(); ++half) {
      EXPECT_GT(heard[half], HEARD_RMS) << "half second " << half << " of the span after the start cutscene";
    }
  }

  void WaitFor(Spot spot, const Colour& colour) {
    const auto seen = x.WaitForPixel(window, spot.x, spot.y, colour);
    ASSERT_TRUE(seen && *seen == colour) << "at " << spot.x << "," << spot.y << "\n" << game.Out();
  }

  // The main menu (past the logo), the stage select, and the start button of the tutorial page's
  // first level.
  void StartFirstLevelThroughTheMenus() {
    EXPECT_EQ(Shell("xdotool windowfocus --sync " + id + " key Escape"), 0);
    WaitFor(START_FILL, LIT);
    const int transitions = game.CutsceneEnds("StageSelectTransistions1");
    ClickAt(window, START.x, START.y);
    ASSERT_TRUE(game.WaitForCutsceneEnds("StageSelectTransistions1", transitions + 1)) << game.Out();
    WaitFor(FIRST_LEVEL_FILL, NEXT_TO_PLAY);
    EXPECT_EQ(Shell("xdotool mousemove --window " + id + " " + std::to_string(FIRST_LEVEL.x) + " " +
                    std::to_string(FIRST_LEVEL.y)),
              0);
    WaitFor(PANEL_START, LIT);
    ClickAt(window, PANEL_START.x, PANEL_START.y);
  }

  TempFolder sound;
  const std::filesystem::path output = sound.path / "output.raw";
  XConnection x;
  GameProcess game{{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output.string()}}};
  Window window = 0;
  std::string id;
};

// Started directly, the level is the first stage the game enters: it used to ask for its track
// before the audio manager had listed the game's tracks (its init pass runs after the stage's
// enter), so the request found no track and nothing played.
TEST_P(LevelMusic, IsHeardOncePlayHasBegun) {
  const Start& start = GetParam();
  if (start.route == Route::Direct) {
    Launch(start.level);
  } else {
    Launch("Stage_MainMenu");
    StartFirstLevelThroughTheMenus();
  }
  if (HasFatalFailure()) return;
  ExpectMusicThroughout(ListenAfter(start.intro));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMusic,
                         testing::Values(Start{"Prison_01", "Prison_01_Intro", Route::Direct},
                                         Start{"Tutorial_01", "Tutorial_01_Intro", Route::Direct},
                                         Start{"Mansion_01", "Mansion_01_Intro", Route::Direct},
                                         Start{"Tutorial_01", "Tutorial_01_Intro", Route::Menus}),
                         [](const ::testing::TestParamInfo<Start>& param) {
                           return std::string(param.param.level) +
                                  (param.param.route == Route::Direct ? "_StartedDirectly" : "_ThroughTheMenus");
                         });

}  // namespace level_music_test
