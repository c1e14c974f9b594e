// The behaviour test level run by the level system as the game runs it, with fixed 1/60 s frames:
// orders reach the characters through their unit's slots, the guard door's guards patrol.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/unit.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "game/level.h"
#include "tests/core/collected_lines.h"
#include "tests/game/level_fixture.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace game_test {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;

constexpr double HUMAN_STEP = 1.0 / 60.0;

class HumanLevel : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    UseActorContent("tests/behavior/data");
    SetConfig("STARTING_LEVEL", "Test_Human");
    SetConfig("GRAVITY", "-20");
    SetConfig("WIND_SPEED", "4");
  }
  void Step() {
    system.CallManagersUpdate();
    Frame(HUMAN_STEP);
  }
  template <typename Test>
  bool StepUntil(Test done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  GameObject& Named(const std::string& name) {
    GameObject* object = system.GetObject(Current().FindObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  L_Math::IVector2D TileOf(GameObject& object) { return object.GetComponent<TileOccupant_C>()->_curr; }
  Unit_C& UnitOf(const std::string& name) { return *Named(name).GetComponent<Unit_C>(); }
  std::string State(const std::string& name) { return Named(name).GetComponent<Item_C>()->GetObjectState().GetName(); }
};

TEST_F(HumanLevel, OrdersWalkTheCharactersAndTheGuardDoorsGuardsPatrol) {
  CollectLines();
  Start();
  ASSERT_EQ(levels.GetCurrentLevelName(), "Test_Human");
  ASSERT_TRUE(StepUntil([&] { return Current().GetState() == GameManagers::LEVEL_PLAYING; }, 400));

  // Firey: over the ledge, down the stairs, to the lower room (the play stage's order).
  const L_Math::Vector2D goal = Current().GetTilemap()->TileToWorld(4, 10);
  SetUnitTargetTile("Firey", goal.x, goal.y);
  GameObject& firey = Named("Firey");
  EXPECT_TRUE(StepUntil([&] { return TileOf(firey) == L_Math::IVector2D{4, 10}; }, 900));
  EXPECT_GT(UnitOf("Firey")._health, 0.0f);

  // Sparky walks through the closed door, pushing it open.
  Unit_C& sparky = UnitOf("Sparky");
  sparky.currentAction.targetTile = Current().GetTilemap()->grid->TileAt(11, 7);
  EXPECT_TRUE(StepUntil([&] { return TileOf(Named("Sparky")) == L_Math::IVector2D{11, 7}; }, 600));
  EXPECT_EQ(State("Door"), "ACTIVATED");

  // Powered, the guard door sends guards out; they walk to the tile above the spawn mark.
  Named("GuardDoor").GetComponent<Interactable_C>()->InteractFrom(INTERACTION_TYPE_GENERATOR_ON, 0,
                                                                  EngineManagers::NONE_OBJECT);
  std::vector<GameObject*> guards;
  const bool patrolled = StepUntil(
      [&] {
        guards.clear();
        for (const auto handle : system.FindObjectsOfType("Enemy")) guards.push_back(system.GetObject(handle));
        return !guards.empty() && TileOf(*guards.front()) == L_Math::IVector2D{12, 3};
      },
      900);
  CollectedLines();
  ASSERT_TRUE(patrolled);
  EXPECT_EQ(guards.front()->GetComponent<Guard_C>()->_patrolPointVec.front(), (L_Math::IVector2D{12, 3}));
  EXPECT_EQ(TileOf(firey), (L_Math::IVector2D{4, 10})) << "nobody disturbed Firey";
}

}  // namespace
}  // namespace game_test
