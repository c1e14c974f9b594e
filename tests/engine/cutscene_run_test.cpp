// The real game program driven through the window system: the logo over the start screen on the
// first start, ended by a click; no logo back from the stage select; and buttons of a test layout
// whose scripts start, advance and stop a cutscene.

#include "tests/engine/game_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace cutscene_run_test {

using namespace game_process;
using Colour = std::array<int, 3>;

// Low on the left: the main menu's floor, a building of the stage select (Holbrax/Art), or the
// start screen's black.
constexpr int PROBE_X = 220;
constexpr int PROBE_Y = 640;
constexpr Colour MAIN_MENU = {0x2C, 0x36, 0x4C};
constexpr Colour STAGE_SELECT = {0x2F, 0x32, 0x3D};
constexpr Colour BLACK = {0, 0, 0};
// Inside the title's panel on the start screen, left of its letters.
constexpr int TITLE_X = 360;
constexpr int TITLE_Y = 342;
// The Start button of the main menu and the Back button of the stage select (layouts in UI/).
constexpr int START_X = 640;
constexpr int START_Y = 641;
constexpr int BACK_X = 640;
constexpr int BACK_Y = 612;
// The stage select's first page comes in through it; its buttons take no press meanwhile.
constexpr const char* FIRST_PAGE_TRANSITION = "StageSelectTransistions1";

// The game on a copy of the shipped resources that the test may change before the start, with a
// per-user configuration pointing at the copy.
class CutsceneRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
    exeFolder = std::filesystem::path(QUORVANE_EXECUTABLE).parent_path();
    shipped = exeFolder / ".." / "Holbrax" / "Resources";
    resources = tree.path / "Resources";
    std::filesystem::copy(shipped, resources, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(resources / "Atlases");
  }
  void TearDown() override {
    if (window != 0) {
      EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
    }
  }

  void Launch() {
    std::string config = ReadWholeFile((shipped / "Config.xml").string());
    const std::string key = "<RELATIVE_RESOURCE_PATH>";
    const std::size_t from = config.find(key);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = config.find("</RELATIVE_RESOURCE_PATH>", from);
    std::string relative = "/";
    relative += std::filesystem::relative(resources, exeFolder).string();
    relative += "/";
    config.replace(from + key.size(), to - from - key.size(), relative);
    game.WriteUserConfig(config);
    ASSERT_TRUE(game.Start());
    window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    id = std::to_string(window);
  }
  // Replaces the one occurrence of `from` in a resource file of the copy.
  void Edit(const std::string& relative, const std::string& from, const std::string& to) {
    const std::string path = (resources / relative).string();
    std::string text = ReadWholeFile(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << relative << ": " << from;
    text.replace(at, from.size(), to);
    tree.Write("Resources/" + relative, text);
  }

  Colour Pixel(int clientX, int clientY) {
    const std::optional<Colour> seen = x.Pixel(window, clientX, clientY);
    return seen ? *seen : Colour{-100, -100, -100};
  }
  // Waits for exactly that colour: a fade has ended there.
  bool WaitFor(int clientX, int clientY, const Colour& colour) {
    const std::optional<Colour> seen = x.WaitForPixel(window, clientX, clientY, colour);
    return seen && *seen == colour;
  }
  // Waits until the pixel is no longer black.
  bool WaitForLight(int clientX, int clientY) {
    return WaitUntil([&] {
      const Colour seen = Pixel(clientX, clientY);
      return seen[0] + seen[1] + seen[2] > 24;
    });
  }
  void Click(int clientX, int clientY) { ClickAt(window, clientX, clientY); }

  XConnection x;
  TempFolder tree;
  GameProcess game;
  std::filesystem::path exeFolder;
  std::filesystem::path shipped;
  std::filesystem::path resources;
  Window window = 0;
  std::string id;
};

TEST_F(CutsceneRun, TheFirstStartShowsTheLogoOverTheStartScreenAClickEndsItAndLaterVisitsHaveNone) {
  // The title holds long enough that only the click can end the logo.
  Edit("Cutscenes/LogoCutscene.xml", R"(<Step Type="Wait" Time="2"/>)", R"(<Step Type="Wait" Time="600"/>)");
  Launch();
  ASSERT_TRUE(WaitForLight(TITLE_X, TITLE_Y)) << "the title fades in\n" << game.Out();
  EXPECT_EQ(Pixel(PROBE_X, PROBE_Y), BLACK) << "over the start screen";

  Click(100, 100);
  ASSERT_TRUE(WaitFor(PROBE_X, PROBE_Y, MAIN_MENU)) << "the click ends the logo\n" << game.Out();

  Click(START_X, START_Y);
  ASSERT_TRUE(WaitFor(PROBE_X, PROBE_Y, STAGE_SELECT)) << game.Out();
  ASSERT_TRUE(game.WaitForCutsceneEnds(FIRST_PAGE_TRANSITION, 1)) << game.Out();
  Click(BACK_X, BACK_Y);
  ASSERT_TRUE(WaitFor(PROBE_X, PROBE_Y, MAIN_MENU)) << "back on the menu, no start screen\n" << game.Out();
  ASSERT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  window = 0;
  const std::string out = game.Out();
  EXPECT_EQ(Count(out, "LogoCutscene:Entered Wait"), 2) << "the logo ran once, on the first visit\n" << out;
  EXPECT_EQ(Count(out, "LogoCutscene:Entered"), 14) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

// A lamp (the paper-white inside of a speech bubble) and three buttons on the main menu; their
// scripts act on the cutscene "Lamp", which shows the lamp red, waits to be advanced, turns it
// green, waits ten minutes and turns it blue. A tint keeps only that channel of the paper.
const char* const BUTTONS_LAYOUT = R"~(<?xml version="1.0"?>
<CutsceneButtonsUI Position="(0,0)" Scale="(0.5,0.5)" TexFile="GUI" SpriteFile="SS_GUI" BlocksEvents="true">
  <Lamp Position="(0.7,0.7)" Scale="(0.4,0.2)" TextureName="SparkyBubble" ShowTex="true" Colour="(1,1,1,1)" Visible="false" ReceiveEvents="false" AutoImageChange="false"/>
  <BtnPlay Position="(-0.8,0.7)" Scale="(0.2,0.15)" ShowTex="false" Colour="(1,1,1,1)" Visible="true" ReceiveEvents="true" AutoImageChange="false" IgnoreCutscene="true" OnClick="PlayCutscene:Lamp"/>
  <BtnAdvance Position="(-0.8,0.4)" Scale="(0.2,0.15)" ShowTex="false" Colour="(1,1,1,1)" Visible="true" ReceiveEvents="true" AutoImageChange="false" IgnoreCutscene="true" OnClick="AdvanceCutscene:Lamp"/>
  <BtnStop Position="(-0.8,0.1)" Scale="(0.2,0.15)" ShowTex="false" Colour="(1,1,1,1)" Visible="true" ReceiveEvents="true" AutoImageChange="false" IgnoreCutscene="true" OnClick="StopCutscene:Lamp"/>
</CutsceneButtonsUI>
)~";

const char* const LAMP_CUTSCENE = R"~(<Lamp>
  <Step Type="Show" Target="CutsceneButtonsUI" Element="Lamp"/>
  <Step Type="Tint" Target="CutsceneButtonsUI" Element="Lamp" Colour="(1,0,0,1)"/>
  <Step Type="WaitForCutsceneAdvance"/>
  <Step Type="Tint" Target="CutsceneButtonsUI" Element="Lamp" Colour="(0,1,0,1)"/>
  <Step Type="Wait" Time="600"/>
  <Step Type="Tint" Target="CutsceneButtonsUI" Element="Lamp" Colour="(0,0,1,1)"/>
</Lamp>
)~";

TEST_F(CutsceneRun, ButtonScriptsStartAdvanceAndStopACutscene) {
  std::filesystem::remove(resources / "Cutscenes" / "LogoCutscene.xml");
  tree.Write("Resources/UI/CutsceneButtonsUI.xml", BUTTONS_LAYOUT);
  tree.Write("Resources/Cutscenes/Lamp.xml", LAMP_CUTSCENE);
  tree.Write("Resources/Objects/CutsceneButtonsUI.object", R"({
   "ObjectName" : "CutsceneButtonsUI",
   "ObjectLayer" : -30,
   "Components" : {
      "Transform_C" : { "_position" : { "Type" : "Vector2D", "X" : 0.0, "Y" : 0.0 },
                        "_scale" : { "Type" : "Vector2D", "X" : 1.0, "Y" : 1.0 } },
      "Renderer_C" : {}, "EventHandler_C" : {}, "UI_C" : { "_uiFile" : "CutsceneButtonsUI" }
   }
})");
  Edit("Levels/Stage_MainMenu.level", R"("MenuUI" : {)",
       R"("CutsceneButtonsUI" : { "ObjectType" : "CutsceneButtonsUI", "ObjectName" : "CutsceneButtonsUI" },
   "MenuUI" : {)");
  Launch();
  // Where the lamp is: at the right, high up. The paper is (238, 240, 244).
  constexpr int LAMP_X = 1088;
  constexpr int LAMP_Y = 108;
  constexpr Colour RED = {238, 0, 0};
  constexpr Colour GREEN = {0, 240, 0};
  constexpr Colour BLUE = {0, 0, 244};
  ASSERT_TRUE(WaitFor(PROBE_X, PROBE_Y, MAIN_MENU)) << game.Out();
  const Colour unlit = Pixel(LAMP_X, LAMP_Y);

  Click(128, 108);
  ASSERT_TRUE(WaitFor(LAMP_X, LAMP_Y, RED)) << "Play shows the lamp red\n" << game.Out();
  Click(128, 216);
  ASSERT_TRUE(WaitFor(LAMP_X, LAMP_Y, GREEN)) << "Advance lets it go on to green\n" << game.Out();
  Click(128, 324);
  ASSERT_TRUE(WaitFor(LAMP_X, LAMP_Y, BLUE)) << "Stop ends the long wait at once: blue\n" << game.Out();
  EXPECT_NE(unlit, RED) << "the lamp is hidden before the cutscene shows it";
}

}  // namespace cutscene_run_test
