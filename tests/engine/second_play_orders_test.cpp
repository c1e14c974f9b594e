// Orders met in a second play of the levels, given through the window system's events on a copy of
// the shipped tree on the fixed clock: an order the selected character would drop is refused at
// the cursor and the click, and one dropped on the way is shown at the character. Each case runs
// in a program of its own (one game a program).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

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
#include "world/tile_occupant.h"

namespace {

using EngineManagers::GameObject;
using engine_test::AskedForSound;
using engine_test::BringThePointer;
using engine_test::FRAMES_AFTER_REFUSAL;
using engine_test::PlayedOrder;
using engine_test::PlayedOrderTest;
using engine_test::POINTER_APPROACH;
using engine_test::RefusalSign;
using engine_test::SolutionPlayer;

// Frames at most before an order dropped on the way shows.
constexpr int FRAMES_TO_THE_DROP = 1200;

// An order seen dropped, its target clicked; whether it is dropped only on the way (then the
// character shows it) or at once (then the cursor and the click refuse it).
struct DroppedOrder : PlayedOrder {
  bool onTheWay;
};

void PrintTo(const DroppedOrder& c, std::ostream* out) { *out << c.name; }

class SecondPlay : public PlayedOrderTest<DroppedOrder> {};

TEST_P(SecondPlay, AnOrderTheCharacterWouldDropIsRefusedOrShown) {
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
    Orders, SecondPlay,
    ::testing::Values(
        DroppedOrder{"Prison_06_FireyBelowTheLift", "Prison_06",
                     "key 3\nrclick object Vent1\nframes 600\nkey Q\nlclick object Gen1\nframes 400\nkey 1\nkey Q\n",
                     "Firey", "LockedDoor", false},
        DroppedOrder{"Tutorial_09_WindyThroughTheShutKeypadDoor", "Tutorial_09", "key 2\nkey Q\n", "Windy", "Door1",
                     false},
        DroppedOrder{"Prison_03_FireyAcrossTheArmedLaser", "Prison_03",
                     "key 1\nkey Q\nlclick object CellDoor\nframes 420\nkey Q\n", "Firey", "ExitDoor", true}),
    [](const ::testing::TestParamInfo<DroppedOrder>& param) { return std::string(param.param.name); });

}  // namespace
