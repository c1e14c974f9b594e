// The orders a player gives, through the window system's events on a copy of the shipped tree on
// the fixed clock: an order whose target's own cell has no walk is carried out from the nearest cell
// in reach; a drawbridge gives one answer for one cell; an order the character could not keep,
// known at the click, is refused at the cursor and the click; one the character would drop is
// refused so, or shown at the character when it is dropped on the way; the cursor keeps its answer
// true while the world changes under a still pointer. Each level's cases run in a program of their
// own (one game a program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "actors/item.h"
#include "actors/unit.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "game/level_state.h"
#include "game/play_stage_state.h"
#include "game/play_support.h"
#include "presentation/ui_elem.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_orders.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/physics.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace orders_test {

using EngineManagers::GameObject;
using engine_test::AskedForSound;
using engine_test::BringThePointer;
using engine_test::FRAMES_AFTER_REFUSAL;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::PlayedOrder;
using engine_test::PlayedOrderTest;
using engine_test::POINTER_APPROACH;
using engine_test::RefusalSign;
using engine_test::RunningGame;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// Frames at most until an order is carried out.
constexpr int FRAMES_TO_CARRY_OUT = 1200;

// What the cursor shows over the object under the pointer.
struct CursorLook {
  std::string status;
  bool noEntryMark = false;

  bool Can() const { return status == CURSOR_STATUS_ACTIVE.GetName() && !noEntryMark; }
  bool Cannot() const { return status == CURSOR_STATUS_INACTIVE.GetName() && noEntryMark; }
};

std::ostream& operator<<(std::ostream& out, const CursorLook& look) {
  return out << look.status << (look.noEntryMark ? " with" : " without") << " the no-entry mark";
}

CursorLook LookOf(RunningGame& game) {
  ComponentManagers::UI_Elem* mark =
      GameManagers::PlaySupport::NamedElement(game.Current()->GetCursorObject(), "NoInteract");
  return {game.Current()->GetCursorStatus().GetName(), mark != nullptr && mark->visible};
}

L_Math::Vector2D PositionOf(GameObject& object) {
  return object.GetComponent<ComponentManagers::Transform_C>()->_position;
}

const ComponentManagers::Tile* CellOf(GameObject& object) {
  return object.GetComponent<ComponentManagers::TileOccupant_C>()->GetTile();
}

// The target brought into view and the pointer brought onto it from the point given (a pixel
// offset from the target, or another object's place); the target's pixel.
struct Pointed {
  int x = 0;
  int y = 0;
};
Pointed PointAt(SolutionPlayer& player, GameObject& target, GameObject* from) {
  Pointed at;
  const L_Math::Vector2D place = PositionOf(target);
  EXPECT_TRUE(player.BringIntoView(place.x, place.y, at.x, at.y));
  Pointed start{at.x, at.y + POINTER_APPROACH};
  if (from != nullptr) {
    const L_Math::Vector2D other = PositionOf(*from);
    EXPECT_TRUE(player.WorldToPixel(other.x, other.y, start.x, start.y));
  }
  BringThePointer(player, start.x, start.y, at.x, at.y);
  return at;
}

// Nothing of the order was taken: no target, no walk, no cast, and the command still armed.
void ExpectNothingTaken(RunningGame& game, GameObject& character, GameManagers::CommandMode armed) {
  auto* unit = character.GetComponent<ComponentManagers::Unit_C>();
  const ComponentManagers::Tile* from = CellOf(character);
  EXPECT_EQ(static_cast<int>(GameManagers::Commands().mode), static_cast<int>(armed));
  for (int frame = 0; frame < FRAMES_AFTER_REFUSAL; ++frame) {
    ASSERT_EQ(unit->currentAction.target, EngineManagers::NONE_OBJECT) << "frame " << frame;
    ASSERT_EQ(unit->finalAction.target, EngineManagers::NONE_OBJECT) << "frame " << frame;
    ASSERT_EQ(CellOf(character), from) << "frame " << frame;
    ASSERT_EQ(unit->cooldownTimer, 0.0f) << "frame " << frame;
    game.Frame();
  }
}

// Whether the target is done with: a bridge lowered, or a puddle burning (its floor on fire).
bool Done(GameObject& target, const std::vector<ComponentManagers::Tile*>& puddleFloor) {
  if (puddleFloor.empty()) {
    return target.GetComponent<ComponentManagers::Item_C>()->GetObjectState() == ITEM_STATE_ACTIVATED;
  }
  for (const ComponentManagers::Tile* tile : puddleFloor) {
    if (tile->HasStatus(TILE_STATUS_FIRE)) return true;
  }
  return false;
}

// An order whose target's own cell has no walk (a drawbridge over a gap, a puddle in a floor), its
// play before ending with the skill armed; the object the pointer comes from onto the target
// (none: from below it); and the cell the order is carried out from, the nearest in reach.
struct ReachedOrder : PlayedOrder {
  const char* pointerFrom;
  int fromColumn;
  int fromRow;
};

void PrintTo(const ReachedOrder& c, std::ostream* out) { *out << c.name; }

class ReachedOrders : public PlayedOrderTest<ReachedOrder> {};

TEST_P(ReachedOrders, AnOrderWhoseTargetHasNoWalkIsCarriedOutFromTheNearestCellInReach) {
  const ReachedOrder& c = GetParam();
  ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill);
  std::vector<ComponentManagers::Tile*> puddleFloor;
  if (target->GetComponent<ComponentManagers::Item_C>()->GetItemType() != ITEM_TYPE_BRIDGE) {
    for (ComponentManagers::Tile* tile : target->GetComponent<ComponentManagers::TileOccupant_C>()->GetOccupiedTiles()) {
      if ((tile->CollisionID & 1) != 0) puddleFloor.push_back(tile);
    }
    ASSERT_FALSE(puddleFloor.empty());
  }
  ASSERT_FALSE(Done(*target, puddleFloor));

  SolutionPlayer player(game);
  GameObject* from = c.pointerFrom == nullptr ? nullptr : Named(game, c.pointerFrom);
  const Pointed at = PointAt(player, *target, from);
  EXPECT_TRUE(LookOf(game).Can()) << LookOf(game) << "; " << player.Describe();

  player.Click(at.x, at.y, false);
  EXPECT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::None) << "the click is taken";
  bool done = false;
  for (int frame = 0; frame < FRAMES_TO_CARRY_OUT && !done; ++frame) {
    game.Frame();
    done = Done(*target, puddleFloor);
  }
  EXPECT_TRUE(done) << player.Describe();
  const ComponentManagers::Tile* stop = CellOf(*character);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->x, c.fromColumn) << "carried out from the nearest cell in reach, on it";
  EXPECT_EQ(stop->y, c.fromRow);
}

// Windy on her ledge, the drawbridge up beyond her reach; Firey in the cell block with the oil
// spilt into the floor beyond the barrel; Windy in the top corridor, the bridge below and to the
// east, out of reach or in reach left of its middle, from where wind leaves it as it is: she
// stops on the middle column, 17; Firey on the guest floor, the pointer coming onto the oil from
// the laser above it.
INSTANTIATE_TEST_SUITE_P(
    Levels, ReachedOrders,
    ::testing::Values(
        ReachedOrder{"Tutorial_03_WindyOnTheLedge", "Tutorial_03", "key 2\nkey Q\n", "Windy", "Bridge1", nullptr,
                     7, 5},
        ReachedOrder{"Prison_03_FireyInTheCellBlock", "Prison_03",
                     "key 1\nkey Q\nlclick object CellDoor\nframes 420\nkey 2\nrclick tile 10 4\nframes 420\n"
                     "key Q\nlclick object Barrel\nframes 420\nkey 1\nkey Q\n",
                     "Firey", "Puddle", nullptr, 8, 4},
        ReachedOrder{"Prison_06_WindyInTheTopCorridor", "Prison_06", "key 2\nkey Q\n", "Windy", "Bridge1", nullptr,
                     17, 4},
        ReachedOrder{"Prison_06_WindyInReachOnTheSideTheBridgeIgnores", "Prison_06",
                     "key 2\nrclick tile 14 4\nframes 300\nkey Q\n", "Windy", "Bridge1", nullptr, 17, 4},
        ReachedOrder{"Mansion_06_FireyOnTheGuestFloor", "Mansion_06",
                     "key 1\nkey Q\nlclick object LockedDoor\nframes 420\nkey 2\nrclick tile 10 4\nframes 420\n"
                     "key Q\nlclick object Cask\nframes 420\nkey 1\nkey Q\n",
                     "Firey", "Puddle", "Laser1", 8, 4}),
    [](const ::testing::TestParamInfo<ReachedOrder>& param) { return std::string(param.param.name); });

// Prison_06's left drawbridge, lowered by wind from above on its middle column (17) or right of
// it: Windy on 17,4 however she got there and wherever in the cell she stands.
TEST(Orders, OneCellGivesOneAnswerForTheDrawbridge) {
  RunningGame& game = RunningGame::Get("Prison_06", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  struct Arrival {
    const char* name;
    const char* walk;
    // Fraction of a cell the figure stands off the cell's middle.
    float offset;
  };
  const Arrival arrivals[] = {
      {"from the left", "rclick tile 17 4\nframes 420\n", 0.0f},
      {"from the right", "rclick tile 21 4\nframes 480\nrclick tile 17 4\nframes 240\n", 0.0f},
      {"from the left, a little left of the middle", "rclick tile 17 4\nframes 420\n", -0.4f},
      {"from the left, a little right of the middle", "rclick tile 17 4\nframes 420\n", 0.4f},
  };
  bool first = true;
  for (const Arrival& arrival : arrivals) {
    SCOPED_TRACE(arrival.name);
    if (!first) {
      ASSERT_TRUE(game.RestartLevel());
    }
    first = false;
    Play(game, std::string("key 2\n") + arrival.walk);
    GameObject* windy = Named(game, "Windy");
    GameObject* bridge = Named(game, "Bridge1");
    ASSERT_NE(windy, nullptr);
    ASSERT_NE(bridge, nullptr);
    const ComponentManagers::Tile* cell = CellOf(*windy);
    ASSERT_NE(cell, nullptr);
    // Where she is seen to stand, and the cell the game has her on, are 17,4.
    const ComponentManagers::Tilemap_C* map = game.Current()->GetTilemap();
    EXPECT_EQ(map->WorldToTileX(PositionOf(*windy).x), 17);
    EXPECT_EQ(cell->x, 17);
    EXPECT_EQ(cell->y, 4);
    windy->GetComponent<ComponentManagers::Transform_C>()->_position.x += arrival.offset * map->TileWidth();
    SolutionPlayer player(game);
    player.Frames(2);
    EXPECT_EQ(CellOf(*windy), cell) << "a sub-cell offset stays on the cell";
    player.Key("Q");
    const Pointed at = PointAt(player, *bridge, nullptr);
    EXPECT_TRUE(LookOf(game).Can()) << LookOf(game) << "; " << player.Describe();
    player.Click(at.x, at.y, false);
    bool lowered = false;
    for (int frame = 0; frame < FRAMES_TO_CARRY_OUT && !lowered; ++frame) {
      game.Frame();
      lowered = bridge->GetComponent<ComponentManagers::Item_C>()->GetObjectState() == ITEM_STATE_ACTIVATED;
    }
    EXPECT_TRUE(lowered) << player.Describe();
    EXPECT_EQ(CellOf(*windy)->x, 17) << "lowered from where she stands, with no step";
  }
}

// An order the character could not keep, for a reason known at the click.
using UnkeptOrder = PlayedOrder;

class UnkeptOrders : public PlayedOrderTest<UnkeptOrder> {};

TEST_P(UnkeptOrders, AnOrderTheCharacterCouldNotKeepIsRefusedAtTheCursorAndTheClick) {
  const GameManagers::CommandMode armed = GameManagers::Commands().mode;
  ASSERT_NE(armed, GameManagers::CommandMode::None);

  SolutionPlayer player(game);
  const Pointed at = PointAt(player, *target, nullptr);
  EXPECT_TRUE(LookOf(game).Cannot()) << LookOf(game) << "; " << player.Describe();
  player.Click(at.x, at.y, false);
  ExpectNothingTaken(game, *character, armed);
}

// Firey on the bottom floor, the locked door upstairs (he never climbs stairs); Firey beside the
// shut ordinary door, the locked door in reach beyond it; Firey before the vault's shut keypad
// gate; Windy stopped at the shut door, the exit beyond it.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnkeptOrders,
    ::testing::Values(
        UnkeptOrder{"Tutorial_04_FireyBelowTheStairs", "Tutorial_04",
                    "key 3\nrclick tile 25 4\nframes 900\nkey Q\nlclick object Gen1\nframes 300\nkey 1\nkey Q\n",
                    "Firey", "LockedDoor"},
        UnkeptOrder{"Tutorial_09_FireyBeforeTheShutDoor", "Tutorial_09",
                    "key 3\nkey Q\nlclick object Gen1\nframes 300\nkey 1\nrclick tile 22 4\nframes 900\nkey Q\n",
                    "Firey", "LockedDoor"},
        UnkeptOrder{"Prison_09_FireyBeforeTheVaultGate", "Prison_09",
                    "key 3\nkey Q\nlclick object Mains1\nframes 420\nkey 2\nrclick tile 23 9\nframes 1500\nkey Q\n"
                    "lclick object TNT1\nframes 400\nkey 1\nrclick tile 12 4\nframes 600\nkey Q\nlclick object TNT1\n"
                    "frames 600\nkey 2\nkey Q\nlclick object Bridge1\nframes 400\nkey 1\nrclick tile 30 14\n"
                    "frames 1500\nkey Q\n",
                    "Firey", "VaultDoor"},
        UnkeptOrder{"Tutorial_03_WindyAtTheShutDoor", "Tutorial_03",
                    "key 2\nrclick tile 8 5\nframes 420\nkey Q\nlclick object Bridge1\nframes 420\nrclick tile 22 10\n"
                    "frames 900\nkey E\n",
                    "Windy", "Exit"}),
    [](const ::testing::TestParamInfo<UnkeptOrder>& param) { return std::string(param.param.name); });

// Frames at most before an order dropped on the way shows.
constexpr int FRAMES_TO_THE_DROP = 1200;

// An order seen dropped, its target clicked; whether it is dropped only on the way (then the
// character shows it) or at once (then the cursor and the click refuse it).
struct DroppedOrder : PlayedOrder {
  bool onTheWay;
};

void PrintTo(const DroppedOrder& c, std::ostream* out) { *out << c.name; }

class DroppedOrders : public PlayedOrderTest<DroppedOrder> {};

TEST_P(DroppedOrders, AnOrderTheCharacterWouldDropIsRefusedOrShown) {
  const DroppedOrder& c = GetParam();
  auto* unit = character->GetComponent<ComponentManagers::Unit_C>();
  auto* occupant = character->GetComponent<ComponentManagers::TileOccupant_C>();
  const GameManagers::CommandMode armed = GameManagers::Commands().mode;
  ASSERT_NE(armed, GameManagers::CommandMode::None);

  SolutionPlayer player(game);
  const L_Math::Vector2D at = target->GetComponent<ComponentManagers::Transform_C>()->_position;
  int pixelX = 0;
  int pixelY = 0;
  ASSERT_TRUE(player.BringIntoView(at.x, at.y, pixelX, pixelY));
  // From beside the target onto it, as a hand brings the pointer there.
  BringThePointer(player, pixelX, pixelY + POINTER_APPROACH, pixelX, pixelY);
  const std::string described = player.Describe();

  if (!c.onTheWay) {
    ComponentManagers::UI_Elem* noInteract =
        GameManagers::PlaySupport::NamedElement(game.Current()->GetCursorObject(), "NoInteract");
    EXPECT_EQ(game.Current()->GetCursorStatus().GetName(), CURSOR_STATUS_INACTIVE.GetName()) << described;
    ASSERT_NE(noInteract, nullptr);
    EXPECT_TRUE(noInteract->visible);
  }

  const ComponentManagers::Tile* from = occupant->GetTile();
  player.Click(pixelX, pixelY, false);
  if (!c.onTheWay) {
    // Taken nothing: no walk, no cast, no cooldown; the command stays armed as for any refused click.
    EXPECT_EQ(static_cast<int>(GameManagers::Commands().mode), static_cast<int>(armed));
    for (int frame = 0; frame < FRAMES_AFTER_REFUSAL; ++frame) {
      ASSERT_EQ(unit->currentAction.target, EngineManagers::NONE_OBJECT) << "frame " << frame;
      ASSERT_EQ(unit->finalAction.target, EngineManagers::NONE_OBJECT) << "frame " << frame;
      ASSERT_EQ(occupant->GetTile(), from) << "frame " << frame;
      ASSERT_EQ(unit->cooldownTimer, 0.0f) << "frame " << frame;
      ASSERT_FALSE(unit->GetActionState() == ACTION_TYPE_USE_SKILL) << "frame " << frame;
      game.Frame();
    }
    EXPECT_EQ(RefusalSign(), nullptr);
    return;
  }
  GameObject* sign = nullptr;
  for (int frame = 0; frame < FRAMES_TO_THE_DROP && sign == nullptr; ++frame) {
    game.Frame();
    sign = RefusalSign();
  }
  ASSERT_NE(sign, nullptr) << "no sign: " << player.Describe();
  // Over the character's head.
  const L_Math::Vector2D head = character->GetComponent<ComponentManagers::Transform_C>()->_position;
  const L_Math::Vector2D shown = sign->GetComponent<ComponentManagers::Transform_C>()->_position;
  EXPECT_LT(std::fabs(shown.x - head.x), 16.0f);
  EXPECT_GT(shown.y, head.y);
  EXPECT_TRUE(AskedForSound(*character, "Refused"));
  EXPECT_EQ(unit->GetFinalAction(), ACTION_TYPE_IDLE);
}

// Firey in the cellar with the locked door up the lift; Windy sent through the shut keypad door;
// Firey sent down to the exit's door through the open keypad door, which his own crossing of the
// armed laser on the way shuts.
INSTANTIATE_TEST_SUITE_P(
    Levels, DroppedOrders,
    ::testing::Values(
        DroppedOrder{"Prison_06_FireyBelowTheLift", "Prison_06",
                     "key 3\nrclick object Vent1\nframes 600\nkey Q\nlclick object Gen1\nframes 400\nkey 1\nkey Q\n",
                     "Firey", "LockedDoor", false},
        DroppedOrder{"Tutorial_09_WindyThroughTheShutKeypadDoor", "Tutorial_09", "key 2\nkey Q\n", "Windy", "Door1",
                     false},
        DroppedOrder{"Prison_03_FireyAcrossTheArmedLaser", "Prison_03",
                     "key 1\nkey Q\nlclick object CellDoor\nframes 420\nkey Q\n", "Firey", "ExitDoor", true}),
    [](const ::testing::TestParamInfo<DroppedOrder>& param) { return std::string(param.param.name); });

// Mansion_04's play up to Firey sent to the exit's cell while it is off (the bedroom and pantry
// doors and the gate burnt, Sparky and Windy by the pantry).
constexpr const char* MANSION_04_FIREY_TO_THE_EXIT =
    "key 1\nkey Q\nlclick object BedroomDoor\nframes 420\nkey 2\nrclick tile 16 4\nframes 600\nkey Q\n"
    "lclick object PantryDoor\nframes 420\nrclick tile 15 16\nframes 60\nkey 3\nrclick tile 13 16\nframes 60\n"
    "key 1\nrclick tile 12 16\nframes 1500\nkey 1\nkey Q\nlclick object Gate\nframes 420\nrclick tile 3 16\n";

// Mansion_04: Firey walks onto the exit's cell while it is off; once Sparky lights it, a right
// click on the exit, where Firey stands in front of it, uses it.
TEST(Orders, ACharacterStandingOnItsTargetUsesIt) {
  RunningGame& game = RunningGame::Get("Mansion_04", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game,
       std::string(MANSION_04_FIREY_TO_THE_EXIT) + "frames 400\nkey 3\nkey Q\nlclick object Gen1\nframes 400\nkey 1\n");
  GameObject* firey = Named(game, "Firey");
  GameObject* exit = Named(game, "Exit");
  ASSERT_NE(firey, nullptr);
  ASSERT_NE(exit, nullptr);
  ASSERT_EQ(CellOf(*firey), CellOf(*exit));
  ASSERT_EQ(exit->GetComponent<ComponentManagers::Item_C>()->GetObjectState(), ITEM_STATE_ACTIVATED);
  SolutionPlayer player(game);
  const Pointed at = PointAt(player, *exit, nullptr);
  player.Click(at.x, at.y, true);
  for (int frame = 0; frame < FRAMES_AFTER_REFUSAL && game.Current()->GetState() != GameManagers::LEVEL_WON; ++frame) {
    game.Frame();
  }
  EXPECT_EQ(game.Current()->GetState(), GameManagers::LEVEL_WON) << player.Describe();
}

// Mansion_04: Firey stands on the exit's cell, the interact command armed and the pointer still on
// the exit, which is off: "cannot". Sparky's spark on the generator lights it, and no cell of the
// map changes: the cursor says "can" without a move of the pointer.
TEST(Orders, TheCursorIsAskedAgainWhenOnlyAnItemsStateChangesUnderAStillPointer) {
  RunningGame& game = RunningGame::Get("Mansion_04", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  // Sparky waits at the scullery's east end: his walk into the generator's reach leaves the time to
  // arm Firey's command over the exit.
  Play(game, std::string(MANSION_04_FIREY_TO_THE_EXIT) + "key 3\nrclick tile 24 16\nframes 400\n");
  GameObject* firey = Named(game, "Firey");
  GameObject* exit = Named(game, "Exit");
  GameObject* generator = Named(game, "Gen1");
  ASSERT_NE(firey, nullptr);
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(CellOf(*firey), CellOf(*exit));
  auto* exitItem = exit->GetComponent<ComponentManagers::Item_C>();
  const ComponentManagers::TileGrid& grid = *game.Current()->GetTilemap()->grid;
  // The exit and the generator in one view: Sparky is sent with a click, the pointer comes back.
  SolutionPlayer player(game);
  Pointed at;
  ASSERT_TRUE(player.BringIntoView(PositionOf(*exit).x, PositionOf(*exit).y, at.x, at.y));
  Pointed spark;
  ASSERT_TRUE(player.WorldToPixel(PositionOf(*generator).x, PositionOf(*generator).y, spark.x, spark.y));
  player.Key("3");
  player.Key("Q");
  player.Click(spark.x, spark.y, false);
  player.Key("1");
  player.Key("E");
  BringThePointer(player, at.x, at.y + POINTER_APPROACH, at.x, at.y);
  ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Interact);
  ASSERT_NE(exitItem->GetObjectState(), ITEM_STATE_ACTIVATED) << "lit too soon";
  EXPECT_TRUE(LookOf(game).Cannot()) << LookOf(game) << "; " << player.Describe();
  const std::uint64_t mapChanges = grid.changes;
  for (int frame = 0; frame < FRAMES_TO_CARRY_OUT && exitItem->GetObjectState() != ITEM_STATE_ACTIVATED; ++frame) {
    game.Frame();
  }
  ASSERT_EQ(exitItem->GetObjectState(), ITEM_STATE_ACTIVATED) << "lit";
  player.Frames(2);
  ASSERT_EQ(grid.changes, mapChanges) << "the exit's state alone changed";
  EXPECT_TRUE(LookOf(game).Can()) << LookOf(game) << "; " << player.Describe();
}

// Prison_03: Firey's skill armed, the pointer still on the exit's locked door below; the keypad
// door on the way shuts as Sparky crosses the laser. The cursor says so without a move of the
// pointer, and the click takes nothing.
TEST(Orders, TheCursorIsAskedAgainWhenTheWorldChangesUnderAStillPointer) {
  RunningGame& game = RunningGame::Get("Prison_03", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  Play(game, "key 1\nkey Q\nlclick object CellDoor\nframes 420\nkey 3\nrclick tile 18 4\nkey 1\nkey Q\n");
  GameObject* firey = Named(game, "Firey");
  GameObject* exitDoor = Named(game, "ExitDoor");
  GameObject* keypadDoor = Named(game, "KeypadDoor");
  ASSERT_NE(firey, nullptr);
  ASSERT_NE(exitDoor, nullptr);
  ASSERT_NE(keypadDoor, nullptr);
  auto* keypad = keypadDoor->GetComponent<ComponentManagers::Item_C>();
  ASSERT_EQ(keypad->GetObjectState(), ITEM_STATE_DEACTIVATED) << "open";
  SolutionPlayer player(game);
  const Pointed at = PointAt(player, *exitDoor, nullptr);
  ASSERT_EQ(keypad->GetObjectState(), ITEM_STATE_DEACTIVATED) << "Sparky crossed the laser too soon";
  EXPECT_TRUE(LookOf(game).Can()) << LookOf(game) << "; " << player.Describe();
  for (int frame = 0; frame < FRAMES_TO_CARRY_OUT && keypad->GetObjectState() != ITEM_STATE_ACTIVATED; ++frame) {
    game.Frame();
  }
  ASSERT_EQ(keypad->GetObjectState(), ITEM_STATE_ACTIVATED) << "shut";
  player.Frames(2);
  EXPECT_TRUE(LookOf(game).Cannot()) << LookOf(game) << "; " << player.Describe();
  player.Click(at.x, at.y, false);
  ExpectNothingTaken(game, *firey, GameManagers::CommandMode::Skill);
}

}  // namespace orders_test
