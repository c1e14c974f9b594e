// The play stage driven through the platform layer: key presses and mouse clicks pushed into the
// window system's queue of a real window under the X server, taken one message per frame and
// dispatched through the window procedure as the main loop does. Presses come more than 0.2 s
// apart unless a test means a double click.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/system_manager.h"
#include "core/time_manager.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"
#include "tests/core/game_window.h"
#include "tests/core/window_input.h"
#include "tests/game/play_fixture.h"
#include "render/renderer.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace game_test {
namespace {

using namespace GameManagers;
using EngineManagers::ObjectHandle;

constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;
// Frames of 1/60 s between two presses: more than the double-click time.
constexpr int FRAMES_BETWEEN_PRESSES = 20;

class PlayInWindow : public PlayFixture, protected WindowInput::Driver {
 protected:
  // A frame of the play stage after each message taken.
  PlayInWindow() : WindowInput::Driver([this] { Step(); }) {}

  // The level fixture starts the event and input managers for each test.
  static void SetUpTestSuite() {
    window = std::make_unique<GameWindow>("Quorvane play test", WINDOW_WIDTH, WINDOW_HEIGHT, false);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    PlayFixture::SetUp();
    ASSERT_TRUE(window->ok) << "no window: run the tests under an X server (" << window->error << ")";
  }

  // The frames that take the messages, then a few more so that a later press counts as a press
  // of its own.
  void Quiet(int quietFrames = FRAMES_BETWEEN_PRESSES) {
    for (int i = 0; i < quietFrames; ++i) Step();
  }

  void Key(SDL_Scancode scancode) {
    Tap(scancode);
    Quiet();
  }

  // Client pixel of a normalised screen point (y upward).
  static int PixelX(float x) { return static_cast<int>(std::lround((x * 0.5f + 0.5f) * WINDOW_WIDTH)); }
  static int PixelY(float y) { return static_cast<int>(std::lround((0.5f - y * 0.5f) * WINDOW_HEIGHT)); }

  void Click(int x, int y, Uint8 button, int quietFrames = FRAMES_BETWEEN_PRESSES) {
    WindowInput::Driver::Click(x, y, button);
    Quiet(quietFrames);
  }
  void ClickWorld(L_Math::Vector2D world, Uint8 button) {
    const L_Math::Vector2D screen = Current().GetCamera()->WorldToScreen(world.x, world.y);
    Click(PixelX(screen.x), PixelY(screen.y), button);
  }
  void ClickElement(const std::string& ui, const std::string& element, int quietFrames = FRAMES_BETWEEN_PRESSES) {
    ComponentManagers::UI_Elem* found = Element(ui, element);
    ASSERT_NE(found, nullptr) << element;
    const L_Math::Vector2D at = found->GetPosition(false);
    Click(PixelX(at.x), PixelY(at.y), SDL_BUTTON_LEFT, quietFrames);
  }
  double TimeScale() { return EngineManagers::TimeManager::Instance().timeScale; }

  static inline std::unique_ptr<GameWindow> window;
};

TEST_F(PlayInWindow, KeyOneSelectsFireyAndARightClickOnAFreeTileSendsHimThere) {
  StartPlaying();
  Key(SDL_SCANCODE_1);
  ASSERT_EQ(Current().selectedCharacter, Handle("Firey"));
  ComponentManagers::Tilemap_C& map = *Current().GetTilemap();
  ClickWorld(map.TileToWorld(10, 10), SDL_BUTTON_RIGHT);
  EXPECT_EQ(UnitOf("Firey").currentAction.targetTile, map.grid->TileAt(10, 10));
  // His tree walks him there: the flag stands at the destination on the way and goes on arrival.
  auto* flag = system.GetObject(Slot(SLOT_FIREY).flag)->GetComponent<ComponentManagers::Renderer_C>();
  auto* occupant = Named("Firey").GetComponent<ComponentManagers::TileOccupant_C>();
  bool flagSeen = false;
  for (int frame = 0; frame < 900 && !(occupant->_curr.x == 10 && !flag->IsLayerVisible("Default")); ++frame) {
    Step();
    flagSeen = flagSeen || flag->IsLayerVisible("Default");
  }
  EXPECT_TRUE(flagSeen);
  EXPECT_EQ(occupant->_curr.x, 10);
  EXPECT_FALSE(flag->IsLayerVisible("Default"));
  // A click on the wall below changes nothing.
  UnitOf("Firey").currentAction.targetTile = nullptr;
  ClickWorld(map.TileToWorld(10, 11), SDL_BUTTON_RIGHT);
  EXPECT_EQ(UnitOf("Firey").currentAction.targetTile, nullptr);
}

TEST_F(PlayInWindow, QThenAClickOnTheGuardCasts) {
  StartPlaying();
  Key(SDL_SCANCODE_1);
  Key(SDL_SCANCODE_Q);
  ASSERT_EQ(Commands().mode, CommandMode::Skill);
  ClickWorld(Named("Guard").GetComponent<ComponentManagers::Transform_C>()->_position, SDL_BUTTON_LEFT);
  EXPECT_EQ(UnitOf("Firey").currentAction.target, Handle("Guard"));
  EXPECT_EQ(UnitOf("Firey").currentAction.action, ACTION_TYPE_USE_SKILL);
  EXPECT_EQ(Commands().mode, CommandMode::None);
}

TEST_F(PlayInWindow, ZSlowsTimeAndResumeFromThePauseMenuKeepsItSlow) {
  StartPlaying();
  Key(SDL_SCANCODE_Z);
  EXPECT_DOUBLE_EQ(TimeScale(), 0.1);
  EXPECT_FALSE(Current().GetTilemap()->shownWires.empty());
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED);
  EXPECT_DOUBLE_EQ(TimeScale(), 0.0);
  ASSERT_TRUE(Shown("PauseUI"));
  ClickElement("PauseUI", "BtnResume");
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  EXPECT_DOUBLE_EQ(TimeScale(), 0.1);
  EXPECT_FALSE(Shown("PauseUI"));
}

TEST_F(PlayInWindow, RetryThenNoResumesPlay) {
  StartPlaying();
  ClickElement("GameUI", "RetryBtn");
  EXPECT_EQ(Current().GetState(), LEVEL_PAUSED);
  ASSERT_TRUE(Shown("ConfirmationUI"));
  ClickElement("ConfirmationUI", "BtnNo");
  EXPECT_EQ(Current().GetState(), LEVEL_PLAYING);
  EXPECT_DOUBLE_EQ(TimeScale(), 1.0);
  EXPECT_FALSE(Shown("ConfirmationUI"));
  EXPECT_EQ(levels.GetPendingLevelName(), "Test_Play");
}

TEST_F(PlayInWindow, PressesDuringACutsceneAndDoubleClicksDoNothing) {
  StartPlaying();
  // A transition queued with nothing else: the character buttons wait.
  CutsceneManager::Instance().PlayCutscene("ConfirmationTransition", true, false);
  CutsceneManager::Instance().PlayCutscene("ConfirmationOutTransition", true, false);
  ClickElement("GameUI", "FireyBtn", 0);
  EXPECT_EQ(Current().selectedCharacter, EngineManagers::NONE_OBJECT);
  SettleCutscenes();
  for (int i = 0; i < FRAMES_BETWEEN_PRESSES; ++i) Step();

  ClickElement("GameUI", "FireyBtn", 2);
  EXPECT_EQ(Current().selectedCharacter, Handle("Firey"));
  // The second press within 0.2 s is a double click, which the stage ignores.
  ClickElement("GameUI", "SparkyBtn");
  EXPECT_EQ(Current().selectedCharacter, Handle("Firey"));
  ClickElement("GameUI", "SparkyBtn");
  EXPECT_EQ(Current().selectedCharacter, Handle("Sparky"));
}

TEST_F(PlayInWindow, TheLastDeathBringsTheLoseScreenAndRetryReloads) {
  StartPlaying();
  Key(SDL_SCANCODE_3);
  for (const char* name : {"Firey", "Sparky", "Windy"}) UnitOf(name)._health = 0.0f;
  Step();
  ASSERT_EQ(Current().GetState(), LEVEL_LOST);
  Step();
  ASSERT_TRUE(system.IsValid(LevelEnd().endScreen));
  SettleCutscenes();
  ClickElement("LoseLevelUI", "BtnRetry", 0);
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  EXPECT_EQ(levels.GetPendingLevelName(), "Test_Play");
  // The level comes back whole: its characters alive, nothing selected, no end screen.
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_GT(UnitOf("Sparky")._health, 0.0f);
  EXPECT_EQ(Current().selectedCharacter, EngineManagers::NONE_OBJECT);
  EXPECT_FALSE(system.IsValid(LevelEnd().endScreen));
}

}  // namespace
}  // namespace game_test
