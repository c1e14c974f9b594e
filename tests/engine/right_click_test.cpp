// Right-clicks, given through the window system's events on a copy of the shipped tree on the
// fixed clock: with a command armed, a right-click on the air, an item or off the map only
// disarms it; a right-click on a wall leaves a walk or an order under way. And a guard's walk,
// which keeps a cell of clearance before a wall where a player's walk does not. Each test runs in a
// program of its own (one game a program).

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "actors/item.h"
#include "actors/unit.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "game/play_stage_state.h"
#include "render/camera.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_orders.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace right_click_test {

using EngineManagers::GameObject;
using engine_test::Before;
using engine_test::BeforeThePress;
using engine_test::ExpectUntouched;
using engine_test::FRAMES_TO_WALK;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// Frames at most for an order carried out at the end of a walk along a corridor.
constexpr int FRAMES_TO_CARRY_OUT = 1200;

const ComponentManagers::Tile* StandingCell(GameObject& object) {
  return object.GetComponent<ComponentManagers::TileOccupant_C>()->GetTile();
}

bool Solid(const ComponentManagers::Tile* tile) { return tile != nullptr && (tile->CollisionID & 1) != 0; }

// The window pixel that shows the world point, if it lies in the view off the interface.
bool PixelOffTheInterface(RunningGame& game, L_Math::Vector2D world, int& pixelX, int& pixelY) {
  const ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  const L_Math::Vector2D screen = camera.WorldToScreen(world.x, world.y);
  if (game.Current()->FindUIObjectAt(camera.ScreenToViewSpace(screen.x, screen.y)) != EngineManagers::NONE_OBJECT) {
    return false;
  }
  return SolutionPlayer(game).WorldToPixel(world.x, world.y, pixelX, pixelY);
}

// Tutorial_09: Firey's skill armed, a right press on the air of his corridor, above its floor.
TEST(RightClick, ARightClickWhileACommandIsArmedOnlyDisarmsIt) {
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

// Tutorial_03 at the start: Windy on the ledge two cells from the top of the stairs. Her skill
// armed, a right click on the stairs only disarms it: she takes no order for them as well. The
// same click unarmed sends her down them.
TEST(RightClick, ARightClickOnAnItemWhileACommandIsArmedOnlyDisarmsIt) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game, "key 2\nkey Q\n");
  ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill);
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  const BeforeThePress before = Before(game, *windy);
  Play(game, "rclick object StairsTop\n");
  EXPECT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::None) << "disarmed";
  ExpectUntouched(game, before);
  if (HasFatalFailure()) return;

  Play(game, "rclick object StairsTop\n");
  const int lowerFloor = Named(game, "StairsBottom")->GetComponent<ComponentManagers::TileOccupant_C>()->GetTile()->y;
  for (int frame = 0; frame < FRAMES_TO_WALK && StandingCell(*windy)->y != lowerFloor; ++frame) game.Frame();
  EXPECT_EQ(StandingCell(*windy)->y, lowerFloor) << "down the stairs unarmed; " << SolutionPlayer(game).Describe();
}

// Tutorial_03 at the start, Windy selected: the view shows rows of nothing above the map. Her
// skill armed, a right click there only disarms it: she stays selected. The same click unarmed
// takes the selection off her.
TEST(RightClick, ARightClickOffTheMapWhileACommandIsArmedOnlyDisarmsIt) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game, "key 2\nkey Q\n");
  ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill);
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  // A cell above the top row, over the middle of the map.
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  const L_Math::Vector2D above = map.TileToWorld(static_cast<int>(map.grid->width) / 2, -1);
  ASSERT_EQ(map.GetTileAt(above.x, above.y), nullptr) << "off the map";
  int x = 0;
  int y = 0;
  ASSERT_TRUE(PixelOffTheInterface(game, above, x, y));
  SolutionPlayer player(game);
  player.MovePointer(x, y);
  const BeforeThePress before = Before(game, *windy);
  player.ClickWith(x, y, SDL_BUTTON_RIGHT);
  EXPECT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::None) << "disarmed";
  ExpectUntouched(game, before);
  if (HasFatalFailure()) return;

  player.ClickWith(x, y, SDL_BUTTON_RIGHT);
  EXPECT_EQ(game.Current()->selectedCharacter, EngineManagers::NONE_OBJECT) << "deselected unarmed";
}

// Prison_02 at the start: the guard of the middle floor (22,9) sent on a walk along it, as the game
// sends a unit on one. He keeps a cell of clearance before a wall: to a free cell he walks onto it,
// to the cell before the shut locked door (28,9) he stops a cell short of it. (A player's walk goes
// right up to a wall or a shut door.)
TEST(GuardWalk, AGuardsWalkStopsACellShortOfAShutDoor) {
  RunningGame& game = RunningGame::Get("Prison_02", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  ASSERT_TRUE(Solid(map.grid->TileAt(28, 9))) << "the door is shut";
  const struct {
    const char* name;
    int sentTo;
    int endsOn;
  } walks[] = {{"to a free cell", 25, 25}, {"to the cell before the shut door", 27, 26}};
  bool first = true;
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.name);
    if (!first) {
      ASSERT_TRUE(game.RestartLevel());
    }
    first = false;
    GameObject* guard = Named(game, "Guard1");
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(StandingCell(*guard), map.grid->TileAt(22, 9));
    const L_Math::Vector2D goal = map.TileToWorld(walk.sentTo, 9);
    ComponentManagers::SetUnitTargetTile(guard->name, goal.x, goal.y);
    SolutionPlayer(game).Frames(FRAMES_TO_WALK);
    EXPECT_EQ(StandingCell(*guard), map.grid->TileAt(walk.endsOn, 9)) << "on " << StandingCell(*guard)->x;
    EXPECT_EQ(map.WorldToTileX(guard->GetComponent<ComponentManagers::Transform_C>()->_position.x), walk.endsOn);
  }
}

// Tutorial_09: a walk along the cell block, and an order that ends in a walk through it (Sparky has
// powered the keypad door open; Windy's skill on the ordinary door behind it). While either is
// under way, a right click on the wall above the keypad door (a solid cell under another) is
// nothing to walk to: the walk and the order go on to their end.
TEST(RightClick, ARightClickOnAWallLeavesAWalkOrAnOrderUnderWay) {
  RunningGame& game = RunningGame::Get("Tutorial_09", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  const ComponentManagers::Tile* wall = map.grid->TileAt(19, 2);
  ASSERT_TRUE(Solid(wall) && Solid(wall->up)) << "a wall";
  const L_Math::Vector2D onTheWall = map.TileToWorld(wall->x, wall->y);
  int area = -1;
  ASSERT_EQ(game.Current()->FindTriggerOwnerAt(onTheWall, area), EngineManagers::NONE_OBJECT) << "nothing else";
  const ComponentManagers::Tile* walkEnd = map.grid->TileAt(16, 4);
  const struct {
    const char* name;
    const char* steps;
    const char* character;
  } cases[] = {
      {"a walk", "key 1\nrclick tile 16 4\n", "Firey"},
      {"an order", "key 3\nkey Q\nlclick object Gen1\nframes 300\nkey 2\nkey Q\nlclick object Door1\n", "Windy"},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      ASSERT_TRUE(game.RestartLevel());
    }
    first = false;
    Play(game, c.steps);
    GameObject* character = Named(game, c.character);
    ASSERT_NE(character, nullptr);
    const auto* unit = character->GetComponent<ComponentManagers::Unit_C>();
    GameObject* door = Named(game, "Door1");
    ASSERT_NE(door, nullptr);
    auto* doorItem = door->GetComponent<ComponentManagers::Item_C>();
    const bool order = unit->finalAction.target != EngineManagers::NONE_OBJECT;
    ASSERT_EQ(order, c.character == std::string("Windy")) << "under way";
    ASSERT_TRUE(order ? unit->finalAction.target == door->handle : unit->finalAction.targetTile == walkEnd);
    ASSERT_FALSE(doorItem->GetObjectState() == ITEM_STATE_ACTIVATED) << "shut";
    ASSERT_NE(StandingCell(*character), walkEnd);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PixelOffTheInterface(game, onTheWall, x, y));
    SolutionPlayer player(game);
    player.ClickWith(x, y, SDL_BUTTON_RIGHT);
    const auto done = [&] {
      return order ? doorItem->GetObjectState() == ITEM_STATE_ACTIVATED : StandingCell(*character) == walkEnd;
    };
    for (int frame = 0; frame < FRAMES_TO_CARRY_OUT && !done(); ++frame) game.Frame();
    EXPECT_TRUE(done()) << player.Describe();
  }
}

}  // namespace right_click_test
