// Walks met in a fourth play of the levels, given through the window system's events on a copy of
// the shipped tree on the fixed clock: a right-click on a free floor cell beside a wall or a shut
// door walks the character onto that cell, as onto any other.

#include <gtest/gtest.h>

#include <string>

#include "components/game_object.h"
#include "components/transform.h"
#include "tests/engine/played_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace {

using EngineManagers::GameObject;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// Prison_01 at the start: Firey on 2,4, Windy 3,4, Sparky 4,4, the mains 5,4, the shut keypad door
// 7,4, the wall 0,4. Firey and Windy, the two figures the walk ever kept off a wall.
TEST(FourthPlay, ARightClickOnAFreeCellBesideAWallOrAShutDoorWalksThere) {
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

}  // namespace
