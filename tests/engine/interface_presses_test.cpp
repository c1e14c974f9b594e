// Presses on the play interface, played through the window system's events on a copy of the
// shipped tree on the fixed clock: a press on the interface never reaches the world beneath it, and
// held and moved it does not drag the view. Each test runs in a program of its own (one game a
// program).

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/game_object.h"
#include "components/transform.h"
#include "game/level_state.h"
#include "render/camera.h"
#include "tests/core/window_input.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_orders.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace interface_presses_test {

using EngineManagers::GameObject;
using engine_test::Before;
using engine_test::BeforeThePress;
using engine_test::ExpectUntouched;
using engine_test::Named;
using engine_test::Play;
using engine_test::PixelInElement;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// The world point the window pixel shows through the level's camera as it is now.
L_Math::Vector2D WorldAtPixel(RunningGame& game, int pixelX, int pixelY) {
  const L_Math::Vector2D screen = engine_test::ScreenOfPixel(pixelX, pixelY);
  return game.Current()->GetCamera()->ScreenToWorld(screen.x, screen.y);
}

// Pans the view with the arrow keys, as a player does, until one of the named objects lies under
// the window pixel, the nearest first; its name, or empty when none comes under it. The pointer
// rests in the middle of the view meanwhile, clear of the edges that pan the view.
std::string BringAnObjectUnder(RunningGame& game, std::vector<std::string> names, int pixelX, int pixelY) {
  SolutionPlayer player(game);
  player.MovePointer(640, 360);
  const ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  const auto placeOf = [&game](const std::string& name) {
    return Named(game, name)->GetComponent<ComponentManagers::Transform_C>()->_position;
  };
  const auto distance = [&game, &placeOf, pixelX, pixelY](const std::string& name) {
    const L_Math::Vector2D at = placeOf(name);
    const L_Math::Vector2D under = WorldAtPixel(game, pixelX, pixelY);
    return std::hypot(at.x - under.x, at.y - under.y);
  };
  std::erase_if(names, [&game](const std::string& name) { return Named(game, name) == nullptr; });
  std::sort(names.begin(), names.end(),
            [&distance](const std::string& a, const std::string& b) { return distance(a) < distance(b); });
  // A step of the keys moves the view by a third of a cell or so: closer than that, the object
  // lies under the pixel.
  const float close = game.Current()->GetTilemap()->TileWidth() / 3.0f;
  for (const std::string& name : names) {
    const EngineManagers::ObjectHandle wanted = Named(game, name)->handle;
    for (int turn = 0; turn < 300; ++turn) {
      const L_Math::Vector2D under = WorldAtPixel(game, pixelX, pixelY);
      int area = -1;
      if (game.Current()->FindTriggerOwnerAt(under, area) == wanted) return name;
      const L_Math::Vector2D at = placeOf(name);
      std::vector<std::string> arrows;
      if (at.x - under.x > close) arrows.push_back("Right");
      if (under.x - at.x > close) arrows.push_back("Left");
      if (at.y - under.y > close) arrows.push_back("Up");
      if (under.y - at.y > close) arrows.push_back("Down");
      if (arrows.empty()) break;
      const L_Math::Vector2D from = camera.GetPosition();
      for (const std::string& arrow : arrows) player.PushKey(arrow, true);
      player.Frames(1);
      for (const std::string& arrow : arrows) player.PushKey(arrow, false);
      player.Frames(static_cast<int>(arrows.size()) + 1);
      // The view stops at the level's edge.
      if (camera.GetPosition().x == from.x && camera.GetPosition().y == from.y) break;
    }
  }
  return {};
}

// A point of a shown element of the play interface, as PixelInElement takes it.
struct ElementPoint {
  const char* name;
  const char* element;
  float across;
  float up;
};

// Tutorial_03 at the start, Windy selected. A right press is a click: the floor under the pop-up
// and the character bar takes a walk, the map beyond the top of the view is nothing (a right press
// there deselects). A left or a middle press is held and moved a little, as a hand does, over an
// item of the level brought under the point with the arrow keys, the view zoomed in: a left press
// that reached the world would take the item into the pop-up and the selection off Windy, and
// either press would drag the view. Every press on an element goes to it or to nothing: Windy
// neither walks nor takes an order, the selection and the pop-up's owner stay, the view stays.
// (Only the bridge comes under the interact button, and Windy has no use for it; RESTART's
// question pauses the level: there a left press that got through would find nothing to do.)
TEST(InterfacePresses, PressesOnTheInterfaceNeverReachTheWorld) {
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
  const std::vector<std::string> items = {"StairsTop", "StairsBottom", "Bridge1", "Door1", "Exit", "Barrel1"};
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
      const bool held = button.button != SDL_BUTTON_RIGHT;
      if (held) Play(game, "key PageUp\nkey PageUp\n");
      int x = 0;
      int y = 0;
      ASSERT_TRUE(PixelInElement(game, "GameUI", point.element, point.across, point.up, x, y)) << "shown";
      const std::string beneath = held ? BringAnObjectUnder(game, items, x, y) : std::string();
      ASSERT_TRUE(!held || !beneath.empty()) << "an item under the point";
      SCOPED_TRACE(held ? beneath + " beneath" : std::string("a click"));
      SolutionPlayer player(game);
      const ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
      const BeforeThePress before = Before(game, *windy);
      if (held) {
        const L_Math::Vector2D view = camera.GetPosition();
        const auto sdlButton = static_cast<Uint8>(button.button);
        WindowInput::Push({WindowInput::Motion(x, y), WindowInput::ButtonEvent(x, y, true, sdlButton),
                           WindowInput::Motion(x + 8, y), WindowInput::Motion(x + 16, y),
                           WindowInput::ButtonEvent(x + 16, y, false, sdlButton)});
        // Taken before the pointer has rested long enough on an edge of the view to pan it.
        player.Frames(6);
        EXPECT_EQ(camera.GetPosition().x, view.x) << "dragged";
        EXPECT_EQ(camera.GetPosition().y, view.y) << "dragged";
      } else {
        player.MovePointer(x, y);
        player.ClickWith(x, y, button.button);
      }
      ExpectUntouched(game, before);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Tutorial_03, Windy selected, the view zoomed in: a left or a middle press held and moved drags
// the view over the world, and over the pop-up's bar it does not. Each press on the bar comes after
// one on the world: a press the bar let by would drag as the last one did. The two drags go
// opposite ways, so neither meets the level's edge.
TEST(InterfacePresses, APressHeldOnTheInterfaceDoesNotDragTheView) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  // Zoomed in, the view has room to move every way.
  Play(game, "key 2\nkey PageUp\nkey PageUp\n");
  int barX = 0;
  int barY = 0;
  ASSERT_TRUE(PixelInElement(game, "GameUI", "PopupArea", 0.43f, 0.64f, barX, barY));
  const struct {
    const char* name;
    Uint8 button;
    int x;
    int y;
    // Pixels the pointer moves across at each step while held.
    int step;
    bool drags;
  } presses[] = {{"left over the world", SDL_BUTTON_LEFT, 640, 300, 40, true},
                 {"middle over the pop-up's bar", SDL_BUTTON_MIDDLE, barX, barY, 40, false},
                 {"middle over the world", SDL_BUTTON_MIDDLE, 640, 300, -40, true},
                 {"left over the pop-up's bar", SDL_BUTTON_LEFT, barX, barY, -40, false}};
  ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  SolutionPlayer player(game);
  for (const auto& press : presses) {
    SCOPED_TRACE(press.name);
    player.MovePointer(press.x, press.y);
    const L_Math::Vector2D before = camera.GetPosition();
    const int x = press.x;
    const int y = press.y;
    WindowInput::Push({WindowInput::ButtonEvent(x, y, true, press.button), WindowInput::Motion(x + press.step, y),
                       WindowInput::Motion(x + 2 * press.step, y), WindowInput::Motion(x + 3 * press.step, y),
                       WindowInput::ButtonEvent(x + 3 * press.step, y, false, press.button)});
    player.Frames(8);
    const L_Math::Vector2D after = camera.GetPosition();
    EXPECT_EQ(after.x != before.x || after.y != before.y, press.drags) << before.x << " -> " << after.x;
  }
}

}  // namespace interface_presses_test
