// The cell a right-click walks a character to, given through the window system's events on a copy
// of the shipped tree on the fixed clock: the floor band the characters stand on takes a walk to the
// cell above it, and a free floor cell beside a wall or a shut door takes a walk onto that cell, as
// any other does. Each test runs in a program of its own (one game a program).

#include <gtest/gtest.h>

#include <string>

#include "components/game_object.h"
#include "components/transform.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_orders.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace walk_to_cell_test {

using ComponentManagers::Tile;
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

const Tile* CellOf(GameObject& object) { return object.GetComponent<ComponentManagers::TileOccupant_C>()->GetTile(); }

// Prison_01, Firey selected in the holding cell: the floor band under Sparky, two cells on, takes
// a walk to the cell above it; a wall (a solid tile under another) takes nothing.
TEST(WalkToCell, ARightClickOnTheFloorBandWalksToTheCellAboveIt) {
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

// Prison_01 at the start: Firey on 2,4, Windy 3,4, Sparky 4,4, the mains 5,4, the shut keypad door
// 7,4, the wall 0,4. Firey and Windy, the two figures the walk ever kept off a wall.
TEST(WalkToCell, ARightClickOnAFreeCellBesideAWallOrAShutDoorWalksThere) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  struct Walk {
    const char* name;
    const char* steps;
    const char* character;
    int x;
    int y;
  };
  const Walk walks[] = {
      {"Firey to the wall", "key 1\nrclick tile 1 4\nframes 300\n", "Firey", 1, 4},
      {"Firey to the shut door", "key 1\nrclick tile 6 4\nframes 300\n", "Firey", 6, 4},
      {"Windy to the wall", "key 2\nrclick tile 1 4\nframes 300\n", "Windy", 1, 4},
  };
  bool first = true;
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.name);
    if (!first) {
      ASSERT_TRUE(game.RestartLevel());
    }
    first = false;
    Play(game, walk.steps);
    GameObject* character = Named(game, walk.character);
    ASSERT_NE(character, nullptr);
    const ComponentManagers::Tile* cell = character->GetComponent<ComponentManagers::TileOccupant_C>()->GetTile();
    ASSERT_NE(cell, nullptr);
    SolutionPlayer player(game);
    EXPECT_EQ(cell->x, walk.x) << player.Describe();
    EXPECT_EQ(cell->y, walk.y) << player.Describe();
    // Seen there too, not only counted there.
    const ComponentManagers::Tilemap_C* map = game.Current()->GetTilemap();
    EXPECT_EQ(map->WorldToTileX(character->GetComponent<ComponentManagers::Transform_C>()->_position.x), walk.x);
  }
}

}  // namespace walk_to_cell_test
