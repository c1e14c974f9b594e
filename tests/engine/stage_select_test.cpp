// The stage select's pop-up of a level, played through the window system's own key and mouse events
// on a copy of the shipped tree, on the fixed clock: its best time as the win screen showed it, and
// its title legible on a won and an unwon stage. Each test runs in a program of its own (one game a
// program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "core/global_attrib_manager.h"
#include "core/system_manager.h"
#include "game/level_scores.h"
#include "game/level_state.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "tests/core/window_input.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

// A namespace of its own: the program's files are compiled as one.
namespace stage_select_test {

using ComponentManagers::UI_Elem;
using engine_test::Box;
using engine_test::DrawnFrame;
using engine_test::ElementBox;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_FROM_THE_START;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// Frames given to a menu page or an end screen to come in, and to a hover to be taken.
constexpr int PAGE_FRAMES = 240;
constexpr int HOVER_FRAMES = 30;

struct Pixel {
  int x;
  int y;
};

UI_Elem* ElementOf(RunningGame& game, const std::string& object, const std::string& element) {
  EngineManagers::GameObject* found = game.Current() == nullptr ? nullptr : Named(game, object);
  auto* ui = found == nullptr ? nullptr : found->GetComponent<ComponentManagers::UI_C>();
  return ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetElement(element));
}

UI_Elem* ChildOf(const UI_Elem& element, const std::string& name) {
  return ComponentManagers::UIManager::Get().Element(element.FindChild(name));
}

// The window pixel of an element's centre.
Pixel PixelOf(const UI_Elem& element) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  const L_Math::Vector2D at = element.GetPosition(false);
  return {static_cast<int>(std::lround((at.x * 0.5f + 0.5f) * static_cast<float>(system.width))),
          static_cast<int>(std::lround((0.5f - at.y * 0.5f) * static_cast<float>(system.height)))};
}

// Frames until the named level plays; whether it came.
bool FramesUntilPlaying(RunningGame& game, const std::string& level) {
  for (int frame = 0; frame < RunningGame::FRAMES_TO_PLAY * 2; ++frame) {
    if (game.Current() != nullptr && game.Current()->GetName() == level &&
        game.Current()->GetState() == GameManagers::LEVEL_PLAYING) {
      return true;
    }
    game.Frame();
  }
  return false;
}

// Past the logo with a click, to the main menu.
void ToTheMainMenu(RunningGame& game, SolutionPlayer& player) {
  player.Frames(60);
  player.Click(640, 360, false);
  ASSERT_TRUE(FramesUntilPlaying(game, "Stage_MainMenu"));
  player.Frames(PAGE_FRAMES);
}

// The pointer brought onto the element from a little beside it, as a hand moves it there.
void Hover(SolutionPlayer& player, const UI_Elem& element) {
  const Pixel at = PixelOf(element);
  WindowInput::Push({WindowInput::Motion(at.x - 2, at.y - 2)});
  player.Frames(HOVER_FRAMES);
  WindowInput::Push({WindowInput::Motion(at.x, at.y)});
  player.Frames(HOVER_FRAMES);
}

// Minutes and seconds of whole seconds, written out here as a player reads them.
std::string MinutesAndSeconds(std::int32_t seconds) {
  const std::int32_t rest = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

TEST(StageSelect, TheWinScreenAndTheStageSelectShowTheSameTimeInMinutesAndSeconds) {
  RunningGame& game = RunningGame::Get("", PLAYED_FROM_THE_START);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ToTheMainMenu(game, player);
  GameManagers::LevelSystemManager::Instance().GoToStage("Tutorial_07");
  ASSERT_TRUE(FramesUntilPlaying(game, "Tutorial_07"));
  const std::filesystem::path solution =
      std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions" / "Tutorial_07.txt";
  Play(game, ReadWholeFile(solution.string()));
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_WON);
  player.Frames(PAGE_FRAMES);

  const std::int32_t saved = GameManagers::SavedSecondsOf("Tutorial_07");
  // The recorded solution wins in about 35 s.
  ASSERT_GT(saved, 20);
  ASSERT_LT(saved, 60);
  const UI_Elem* timing = ElementOf(game, "WinLevelUI", "Timing");
  ASSERT_NE(timing, nullptr) << "no win screen";
  const std::string won = timing->GetText();
  EXPECT_TRUE(std::regex_match(won, std::regex("[0-9]+:[0-5][0-9]"))) << won;
  EXPECT_EQ(won, MinutesAndSeconds(saved));

  // The win screen's stage select button, then the level's pop-up there.
  const UI_Elem* stages = ElementOf(game, "WinLevelUI", "BtnReturnToStageSelect");
  ASSERT_NE(stages, nullptr);
  const Pixel at = PixelOf(*stages);
  player.Click(at.x, at.y, false);
  ASSERT_TRUE(FramesUntilPlaying(game, "Stage_StageSelect"));
  player.Frames(PAGE_FRAMES);
  const UI_Elem* button = ElementOf(game, "StageSelectMission1UI", "Tutorial_07");
  ASSERT_NE(button, nullptr);
  Hover(player, *button);
  const UI_Elem* panel = ChildOf(*button, "HoverPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->visible);
  const UI_Elem* best = ChildOf(*button, "TopTime");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->GetText(), "Best Time : " + won);
  EXPECT_EQ(GameManagers::SavedSecondsOf("Tutorial_07"), saved);
}

// WCAG's relative luminance of an sRGB colour (0..255 a channel).
double Luminance(const std::uint8_t* rgb) {
  double sum = 0.0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int channel = 0; channel < 3; ++channel) {
    const double c = rgb[channel] / 255.0;
    sum += weights[channel] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double ContrastRatio(const std::uint8_t* a, const std::uint8_t* b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast ratio asked of body text for it to be read at ease (WCAG's AA level).
constexpr double LEGIBLE_CONTRAST = 4.5;
// Channel steps within which a drawn pixel is the text's own colour: a glyph's solid middle.
constexpr int SOLID_TOLERANCE = 12;

// Each solid pixel of the pop-up's title against the pixel the pop-up shows there without the
// title (what the glyph stands on): the lowest contrast ratio, and how many solid pixels there were.
struct TitleContrast {
  double lowest = 1e9;
  int solidPixels = 0;
};

TitleContrast ContrastOfTheTitle(UI_Elem& panel, UI_Elem& title) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  const L_Shader::FramePixels with = DrawnFrame();
  const std::string text = title.GetText();
  title.SetText("");
  const L_Shader::FramePixels without = DrawnFrame();
  title.SetText(text);
  std::uint8_t colour[3];
  for (std::size_t channel = 0; channel < 3; ++channel) {
    colour[channel] = static_cast<std::uint8_t>(std::lround(title.textStyle.colour[channel] * 255.0f));
  }
  // The whole pop-up: a title may run past its own box.
  const Box box = ElementBox(panel);
  const auto column = [&](float x) { return std::clamp(static_cast<int>((x + 1.0f) * 0.5f * system.width), 0, system.width); };
  const auto row = [&](float y) { return std::clamp(static_cast<int>((1.0f - y) * 0.5f * system.height), 0, system.height); };
  TitleContrast found;
  for (int y = row(box.top); y < row(box.bottom); ++y) {
    for (int x = column(box.left); x < column(box.right); ++x) {
      const std::uint8_t* drawn = with.At(x, y);
      const std::uint8_t* under = without.At(x, y);
      if (std::equal(drawn, drawn + 3, under)) continue;
      bool solid = true;
      for (int channel = 0; channel < 3; ++channel) solid = solid && std::abs(drawn[channel] - colour[channel]) <= SOLID_TOLERANCE;
      if (!solid) continue;
      ++found.solidPixels;
      found.lowest = std::min(found.lowest, ContrastRatio(colour, under));
    }
  }
  return found;
}

TEST(StageSelect, TheStagePopUpsTitleStandsOutOnAWonAndAnUnwonStage) {
  RunningGame& game = RunningGame::Get("", PLAYED_FROM_THE_START);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ToTheMainMenu(game, player);
  // The first tutorial won before: the stage select shows it won and the second as the next.
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  attributes.SetAttribute<int>("Tutorial_01_SCORE", 2000, "Levels");
  attributes.SetAttribute<int>("Tutorial_01_TIME", 40, "Levels");
  const UI_Elem* start = ElementOf(game, "MenuUI", "BtnStart");
  ASSERT_NE(start, nullptr);
  const Pixel at = PixelOf(*start);
  player.Click(at.x, at.y, false);
  ASSERT_TRUE(FramesUntilPlaying(game, "Stage_StageSelect"));
  player.Frames(PAGE_FRAMES);

  struct Case {
    const char* level;
    const char* panelImage;
  };
  const Case cases[] = {{"Tutorial_01", "StageSelect_Popup_Played"}, {"Tutorial_02", "StageSelect_Popup_Unplayed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    UI_Elem* button = ElementOf(game, "StageSelectMission1UI", c.level);
    ASSERT_NE(button, nullptr);
    Hover(player, *button);
    UI_Elem* panel = ChildOf(*button, "HoverPanel");
    UI_Elem* title = ChildOf(*button, "Title");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(panel->visible);
    EXPECT_EQ(panel->GetImageName(), c.panelImage);
    const TitleContrast contrast = ContrastOfTheTitle(*panel, *title);
    // "Stage 1" at its size has about a hundred solid pixels.
    EXPECT_GT(contrast.solidPixels, 40);
    EXPECT_GE(contrast.lowest, LEGIBLE_CONTRAST) << contrast.solidPixels << " solid pixels";
  }
}

}  // namespace stage_select_test
