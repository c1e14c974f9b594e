// The main menu's logo: on the first visit of a run "LogoCutscene" plays over the start screen
// until a mouse button, Enter, Space or Escape skips it; later visits skip it at once and hide the
// start screen. Headless, with the shipped logo cutscene, start screen and menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "behavior/cutscene.h"
#include "components/game_object.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/stages.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;

class MainMenuLogo : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    const std::filesystem::path shipped = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    Write("Cutscenes/LogoCutscene.xml", ReadWholeFile((shipped / "Cutscenes" / "LogoCutscene.xml").string()));
    // Named only: no graphics device decodes it here.
    Write("Textures/DefaultBlack.png", "not an image");
    Stage_MainMenu::SetFirstVisit(true);
  }
  void TearDown() override {
    LevelFixture::TearDown();
    Stage_MainMenu::SetFirstVisit(true);
  }

  ComponentManagers::UI_C& UIOf(const std::string& object) {
    return *system.GetObject(Current().FindObjectByName(object))->GetComponent<ComponentManagers::UI_C>();
  }
  ComponentManagers::UI_Elem& ElementOf(const std::string& object, const std::string& element) {
    ComponentManagers::UI_C& ui = UIOf(object);
    return *ui.ElementFromHandle(ui.GetElement(element));
  }
  bool LogoPlays() { return cutscenes.GetPlayingCutsceneName() == "LogoCutscene"; }
  // The main menu shown and the logo past its first steps.
  void StartOnTheLogo() {
    Start();
    ASSERT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
    ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
    for (int i = 0; i < 20; ++i) Frame(0.05);
  }

  CutsceneManager& cutscenes = CutsceneManager::Instance();
};

TEST_F(MainMenuLogo, TheFirstVisitShowsTheLogoOverTheStartScreenUntilItEnds) {
  StartOnTheLogo();
  ASSERT_TRUE(LogoPlays());
  EXPECT_TRUE(UIOf("StartScreenUI").IsLayerVisible());
  EXPECT_GT(ElementOf("StartScreenUI", "Title").colour[3], 0.0f) << "the title fades in";
  EXPECT_TRUE(Stage_MainMenu::IsFirstVisit());
  // Played to its end, it leaves the menu in view.
  for (int i = 0; i < 400 && LogoPlays(); ++i) Frame(0.05);
  EXPECT_FALSE(LogoPlays());
  EXPECT_FALSE(UIOf("StartScreenUI").IsLayerVisible());
  EXPECT_FLOAT_EQ(ElementOf("StartScreenUI", "Title").colour[3], 0.0f);
  EXPECT_FALSE(ElementOf("MainCamera", "FadeOverlay").visible);
  Frame();
  EXPECT_FALSE(Stage_MainMenu::IsFirstVisit());
}

TEST_F(MainMenuLogo, AClickEnterSpaceOrEscapeSkipsTheLogoAndOtherKeysDoNot) {
  StartOnTheLogo();
  struct Case {
    const char* what;
    bool click;
    int key;
  };
  const Case cases[] = {{"a click", true, 0}, {"Enter", false, VK_RETURN}, {"Space", false, VK_SPACE},
                        {"Escape", false, VK_ESCAPE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!LogoPlays()) {
      Stage_MainMenu::SetFirstVisit(true);
      ASSERT_TRUE(cutscenes.PlayCutscene("LogoCutscene", false, false));
      UIOf("StartScreenUI").ShowUI();
      for (int i = 0; i < 20; ++i) Frame(0.05);
    }
    ASSERT_TRUE(LogoPlays());
    // A key that does not skip, pressed and let go.
    KeyMessage('A', true);
    Frame();
    KeyMessage('A', false);
    Frame();
    EXPECT_TRUE(LogoPlays());
    EXPECT_TRUE(UIOf("StartScreenUI").IsLayerVisible());

    if (c.click) {
      Message(WM_LBUTTONDOWN, 0.1f, 0.1f);
    } else {
      KeyMessage(c.key, true);
    }
    Frame();
    // Finished in that frame: every remaining step applied, the start screen gone.
    EXPECT_FALSE(cutscenes.GetPlayingCutscene()->running);
    EXPECT_FALSE(UIOf("StartScreenUI").IsLayerVisible());
    EXPECT_FALSE(ElementOf("MainCamera", "FadeOverlay").visible);
    if (c.click) {
      Message(WM_LBUTTONUP, 0.1f, 0.1f);
    } else {
      KeyMessage(c.key, false);
    }
    Frame();
    EXPECT_FALSE(LogoPlays());
    Frame();
    EXPECT_FALSE(Stage_MainMenu::IsFirstVisit());
  }
}

TEST_F(MainMenuLogo, BackFromTheStageSelectThereIsNoLogoAndNoStartScreen) {
  StartOnTheLogo();
  Message(WM_LBUTTONDOWN, 0.1f, 0.1f);
  Frame();
  Message(WM_LBUTTONUP, 0.1f, 0.1f);
  Frame();
  Frame();
  ASSERT_FALSE(Stage_MainMenu::IsFirstVisit());
  ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  ASSERT_EQ(levels.GetCurrentLevelName(), "Stage_StageSelect");
  ASSERT_TRUE(levels.GoToStage("Stage_MainMenu"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_FALSE(UIOf("StartScreenUI").IsLayerVisible()) << "hidden when the menu is entered";
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying());

  // Were the logo queued again, a later visit ends it at once.
  ASSERT_TRUE(cutscenes.PlayCutscene("LogoCutscene", false, false));
  Frame();
  EXPECT_FALSE(cutscenes.GetPlayingCutscene()->running);
  Frame();
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying());
}

TEST_F(MainMenuLogo, WithoutALogoTheFirstVisitEndsAtOnceAndTheStartScreenGoes) {
  std::filesystem::remove(tree.path / "Cutscenes" / "LogoCutscene.xml");
  Start();
  EXPECT_TRUE(UIOf("StartScreenUI").IsLayerVisible());
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_FALSE(UIOf("StartScreenUI").IsLayerVisible());
  EXPECT_FALSE(Stage_MainMenu::IsFirstVisit());
}

TEST_F(MainMenuLogo, ALaterVisitOfARunHidesTheStartScreenAndSkipsTheQueuedLogo) {
  Stage_MainMenu::SetFirstVisit(false);
  Start();
  EXPECT_FALSE(UIOf("StartScreenUI").IsLayerVisible());
  EXPECT_TRUE(LogoPlays());
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  Frame();
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying());
}

}  // namespace game_test
