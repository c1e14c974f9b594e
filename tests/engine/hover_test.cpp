// What the pointer hovers in the world, played through the window system's events on a copy of
// the shipped tree on the fixed clock: an object's highlight lasts only while the pointer is over
// it, and the cursor leaves a hovered target that is destroyed. Each test runs in a program of its
// own (one game a program).

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "actors/interactable.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/input_manager.h"
#include "game/level_state.h"
#include "game/play_stage_state.h"
#include "game/play_support.h"
#include "presentation/ui_elem.h"
#include "render/camera.h"
#include "tests/core/window_input.h"
#include "tests/engine/played_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace hover_test {

using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using engine_test::FRAMES_TO_WALK;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// The objects drawn with the hover's highlight (and their names and icons) now.
std::vector<std::string> Highlighted() {
  std::vector<std::string> names;
  auto& interactables = ComponentManagers::InteractableManager::Get();
  for (int i = 0; i < interactables.wrappers.Used(); ++i) {
    auto& wrapper = interactables.wrappers.At(i);
    if (!wrapper.IsActive()) continue;
    const ComponentManagers::Interactable_C* interactable = wrapper.Component();
    if (interactable->hovered && interactable->owner != nullptr) names.push_back(interactable->owner->name);
  }
  return names;
}

TEST(Hover, AHighlightLastsOnlyWhileThePointerIsOverItsObject) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  // Sparky walks under the pointer left on the floor, the skill is armed there and cast on the
  // mains.
  Play(game, "key 3\nrclick tile 6 4\nframes 120\nkey Q\nlclick object Mains1\nframes 240\n");
  // The pointer off to an empty corner of the cell.
  SolutionPlayer player(game);
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  const L_Math::Vector2D corner = map.TileToWorld(2, 2);
  int pixelX = 0;
  int pixelY = 0;
  ASSERT_TRUE(player.WorldToPixel(corner.x, corner.y, pixelX, pixelY));
  player.MovePointer(pixelX, pixelY);
  player.Frames(10);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{});
  game.ShutDown();
}

// Tutorial_07: Windy above the crate in the lower hall, Firey lights it; Windy's skill armed with
// the pointer resting on the crate, which she would take. The blast takes the crate: the pointer is
// left on what lies under it now, here nothing.
TEST(Hover, WhenTheHoveredTargetIsDestroyedTheCursorLeavesIt) {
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

}  // namespace hover_test
