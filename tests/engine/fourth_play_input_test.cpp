// Faults met in a fourth play of the levels, played through the window system's events on a copy
// of the shipped tree on the fixed clock: presses on the interface that reached the world beneath
// it, a right-click that disarmed a command and walked as well, the floor band the characters stand
// on that took no walk, and a cursor that kept its answer over a target that had gone. Each level's
// cases run in a program of their own (one game a program).

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "actors/unit.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/input_manager.h"
#include "core/system_manager.h"
#include "game/level_state.h"
#include "game/play_stage_state.h"
#include "game/play_support.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_orders.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/core/window_input.h"
#include "tests/engine/solution_player.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace {

using ComponentManagers::Tile;
using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using engine_test::Before;
using engine_test::BeforeThePress;
using engine_test::Box;
using engine_test::ElementBox;
using engine_test::ExpectUntouched;
using engine_test::FRAMES_TO_WALK;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

const Tile* CellOf(GameObject& object) { return object.GetComponent<ComponentManagers::TileOccupant_C>()->GetTile(); }

// The window pixel of a point in screen units (-1..1 across the view, y upward).
void PixelOf(float x, float y, int& pixelX, int& pixelY) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  pixelX = static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(system.width));
  pixelY = static_cast<int>((1.0f - y) * 0.5f * static_cast<float>(system.height));
}

// The window pixel of a point of a shown element of the play interface, as a fraction of its box
// from the bottom left; false when the element is missing or hidden.
bool PixelInElement(RunningGame& game, const char* name, float across, float up, int& pixelX, int& pixelY) {
  GameObject* gameUI = Named(game, "GameUI");
  auto* interface = gameUI == nullptr ? nullptr : gameUI->GetComponent<ComponentManagers::UI_C>();
  const UI_Elem* element = interface == nullptr ? nullptr : interface->ElementFromHandle(interface->GetElement(name));
  if (element == nullptr || !element->visible) return false;
  const Box box = ElementBox(*element);
  PixelOf(box.left + (box.right - box.left) * across, box.bottom + (box.top - box.bottom) * up, pixelX, pixelY);
  return true;
}

// A point of a shown element of the play interface, as in PixelInElement.
struct ElementPoint {
  const char* name;
  const char* element;
  float across;
  float up;
};

// Tutorial_03 at the start, Windy selected: the floor under the pop-up and the character bar
// takes a walk, the map beyond the top of the view is nothing (a right press there deselects).
// Every press on an element goes to it or to nothing: Windy neither walks nor takes an order, and
// the selection stays.
TEST(FourthPlay, PressesOnTheInterfaceNeverReachTheWorld) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  const ElementPoint points[] = {
      {"the pop-up's bar where a player clicks it", "PopupArea", 0.43f, 0.64f},
      {"the pop-up's bar beside its buttons", "PopupArea", 0.97f, 0.05f},
      {"the pop-up's picture", "PopupImage", 0.5f, 0.5f},
      {"the skill button", "SkillImage", 0.5f, 0.5f},
      {"the interact button", "InteractImage", 0.5f, 0.5f},
      {"the stop button", "CancelImage", 0.5f, 0.5f},
      {"the selected character's button", "WindyBtn", 0.5f, 0.5f},
      {"the character bar below the buttons", "MenuArea", 0.5f, 0.05f},
      {"RESTART", "RetryBtn", 0.5f, 0.5f},
  };
  const struct {
    const char* name;
    int button;
  } buttons[] = {{"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT}};
  bool first = true;
  for (const ElementPoint& point : points) {
    for (const auto& button : buttons) {
      SCOPED_TRACE(std::string(point.name) + ", " + button.name + " button");
      if (!first) {
        ASSERT_TRUE(game.RestartLevel());
      }
      first = false;
      Play(game, "key 2\n");
      GameObject* windy = Named(game, "Windy");
      ASSERT_NE(windy, nullptr);
      int x = 0;
      int y = 0;
      ASSERT_TRUE(PixelInElement(game, point.element, point.across, point.up, x, y)) << "shown";
      SolutionPlayer player(game);
      const BeforeThePress before = Before(game, *windy);
      player.MovePointer(x, y);
      player.ClickWith(x, y, button.button);
      ExpectUntouched(game, before);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Tutorial_03, Windy selected, the view zoomed in: a left press held and moved drags the view over
// the world, and over the pop-up's bar it does not.
TEST(FourthPlay, APressHeldOnTheInterfaceDoesNotDragTheView) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  // Zoomed in, the view has room to move every way.
  Play(game, "key 2\nkey PageUp\nkey PageUp\n");
  int barX = 0;
  int barY = 0;
  ASSERT_TRUE(PixelInElement(game, "PopupArea", 0.43f, 0.64f, barX, barY));
  const struct {
    const char* name;
    int x;
    int y;
    bool drags;
  } presses[] = {{"over the world", 640, 300, true}, {"over the pop-up's bar", barX, barY, false}};
  ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  SolutionPlayer player(game);
  for (const auto& press : presses) {
    SCOPED_TRACE(press.name);
    player.MovePointer(press.x, press.y);
    const L_Math::Vector2D before = camera.GetPosition();
    WindowInput::Push({WindowInput::ButtonEvent(press.x, press.y, true), WindowInput::Motion(press.x + 40, press.y),
                       WindowInput::Motion(press.x + 80, press.y), WindowInput::Motion(press.x + 120, press.y),
                       WindowInput::ButtonEvent(press.x + 120, press.y, false)});
    player.Frames(8);
    const L_Math::Vector2D after = camera.GetPosition();
    EXPECT_EQ(after.x != before.x || after.y != before.y, press.drags) << before.x << " -> " << after.x;
  }
}

// Tutorial_09: Firey's skill armed, a right press on the air of his corridor, above its floor.
TEST(FourthPlay, ARightClickWhileACommandIsArmedOnlyDisarmsIt) {
  RunningGame& game = RunningGame::Get("Tutorial_09", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game, "key 1\nkey Q\n");
  ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill);
  GameObject* firey = Named(game, "Firey");
  ASSERT_NE(firey, nullptr);
  const BeforeThePress before = Before(game, *firey);
  Play(game, "rclick tile 6 3\n");
  EXPECT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::None) << "disarmed";
  ExpectUntouched(game, before);
}

// Prison_01, Firey selected in the holding cell: the floor band under Sparky, two cells on, takes
// a walk to the cell above it; a wall (a solid tile under another) takes nothing.
TEST(FourthPlay, ARightClickOnTheFloorBandWalksToTheCellAboveIt) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game, "key 1\n");
  GameObject* firey = Named(game, "Firey");
  ASSERT_NE(firey, nullptr);
  const ComponentManagers::Tilemap_C* map = game.Current()->GetTilemap();
  ASSERT_TRUE((map->grid->TileAt(6, 7)->CollisionID & 1) != 0 && (map->grid->TileAt(6, 6)->CollisionID & 1) != 0);
  const BeforeThePress before = Before(game, *firey);
  Play(game, "rclick tile 6 7\n");
  ExpectUntouched(game, before);

  ASSERT_TRUE((map->grid->TileAt(4, 5)->CollisionID & 1) != 0) << "the floor band";
  ASSERT_TRUE((map->grid->TileAt(4, 4)->CollisionID & 1) == 0);
  Play(game, "rclick tile 4 5\n");
  for (int frame = 0; frame < FRAMES_TO_WALK && CellOf(*firey) != map->grid->TileAt(4, 4); ++frame) game.Frame();
  EXPECT_EQ(CellOf(*firey), map->grid->TileAt(4, 4)) << SolutionPlayer(game).Describe();
}

// Tutorial_07: Windy above the crate in the lower hall, Firey lights it; Windy's skill armed with
// the pointer resting on the crate, which she would take. The blast takes the crate: the pointer is
// left on what lies under it now, here nothing.
TEST(FourthPlay, WhenTheHoveredTargetIsDestroyedTheCursorLeavesIt) {
  RunningGame& game = RunningGame::Get("Tutorial_07", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game, "key 2\nrclick tile 15 4\nframes 420\nkey 1\nkey Q\n");
  GameObject* crate = Named(game, "TNT1");
  ASSERT_NE(crate, nullptr);
  const EngineManagers::ObjectHandle crateHandle = crate->handle;
  SolutionPlayer player(game);
  // A point of the crate that nothing else covers.
  L_Math::Vector2D place = crate->GetComponent<ComponentManagers::Transform_C>()->_position;
  const float cellWidth = game.Current()->GetTilemap()->TileWidth();
  for (float step = -0.45f; step <= 0.45f; step += 0.05f) {
    int area = -1;
    const L_Math::Vector2D at{place.x + step * cellWidth, place.y};
    if (game.Current()->FindTriggerOwnerAt(at, area) == crateHandle) {
      place = at;
      break;
    }
  }
  int x = 0;
  int y = 0;
  ASSERT_TRUE(player.BringIntoView(place.x, place.y, x, y));
  // Firey's click, then Windy and her skill at once, as a quick hand gives them: the crate burns
  // for a few frames before it blows.
  WindowInput::Push({WindowInput::Motion(x, y), WindowInput::ButtonEvent(x, y, true),
                     WindowInput::ButtonEvent(x, y, false), WindowInput::KeyEvent(SDL_SCANCODE_2, true),
                     WindowInput::KeyEvent(SDL_SCANCODE_2, false), WindowInput::KeyEvent(SDL_SCANCODE_Q, true),
                     WindowInput::KeyEvent(SDL_SCANCODE_Q, false)});
  player.Frames(7);
  ASSERT_NE(Named(game, "TNT1"), nullptr) << "not blown yet";
  ASSERT_EQ(game.Current()->selectedCharacter, Named(game, "Windy")->handle);
  ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill);
  ASSERT_EQ(game.Current()->HoveredObject(), crateHandle);
  ASSERT_EQ(game.Current()->GetCursorStatus().GetName(), CURSOR_STATUS_ACTIVE.GetName()) << "can";
  for (int frame = 0; frame < FRAMES_TO_WALK && Named(game, "TNT1") != nullptr; ++frame) game.Frame();
  ASSERT_EQ(Named(game, "TNT1"), nullptr) << "the blast took the crate; " << player.Describe();
  player.Frames(30);

  // Nothing lies under the pointer now: the level hovers nothing and the cursor says so.
  const auto& input = EngineManagers::InputManager::Instance();
  const L_Math::Vector2D world = game.Current()->GetCamera()->ScreenToWorld(input.mouseX, input.mouseY);
  int area = -1;
  const EngineManagers::ObjectHandle under = game.Current()->FindTriggerOwnerAt(world, area);
  ASSERT_EQ(under, NONE_OBJECT);
  EXPECT_EQ(game.Current()->HoveredObject(), NONE_OBJECT);
  const UI_Elem* mark = GameManagers::PlaySupport::NamedElement(game.Current()->GetCursorObject(), "NoInteract");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(game.Current()->GetCursorStatus().GetName(), CURSOR_STATUS_INACTIVE.GetName()) << "nothing to take";
  EXPECT_FALSE(mark->visible) << "nothing refuses";
  EXPECT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill) << "still armed";
}

}  // namespace
