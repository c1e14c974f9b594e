// Scripted fights and flights of the human and TNT trees: fixed 1/60 s frames, end states asserted.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/behavior/human_world.h"

namespace {

using EngineManagers::GameObject;
using HumanTest::HumanWorld;

const std::vector<std::string> ARENA = {
    "############",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "######.....#",  //
    "#..........#",  //
    "#..........#",  //
    "############",  //
    "############",
};

class HumanCombat : public HumanWorld {
 protected:
  void SetUp() override {
    HumanWorld::SetUp();
    World(ARENA);
  }
  // World x of the left edge of a column (the map is centred on the origin).
  float ColumnLeft(int column) const { return -static_cast<float>(ARENA[0].size()) * ActorTest::TILE / 2.0f +
                                              static_cast<float>(column) * ActorTest::TILE; }
  // The collision box where the object stands now.
  static L_Math::Rect Box(GameObject& object) {
    auto* shape = object.GetComponent<ComponentManagers::Collision_C>();
    shape->UpdateShape();
    return shape->GetRect();
  }
};

TEST_F(HumanCombat, AGuardSeesWindyWalksUpAndHitsAfterItsWindUp) {
  GameObject& windy = Place("Windy", 2, 3);
  GameObject& guard = Place("MeleeGuard", 5, 3);
  // A positive scale x faces left, toward Windy.
  ASSERT_GT(PlaceOf(guard)._scale.x, 0.0f);
  const bool winding = RunUntil([&] { return UnitOf(guard).GetActionState() == ACTION_TYPE_USE_SKILL; }, 300);
  ASSERT_TRUE(winding);
  EXPECT_EQ(UnitOf(guard).finalAction.target, windy.handle);
  EXPECT_EQ(TileOf(guard).x, 3) << "walked up next to Windy";
  // Still winding up half-way through _beforeCast.
  Run(static_cast<int>(UnitOf(guard)._beforeCast * 30.0));
  EXPECT_FLOAT_EQ(UnitOf(windy)._health, 3.0f);
  const bool hit = RunUntil([&] { return UnitOf(windy)._health < 3.0f; }, 120);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(UnitOf(windy)._health, 3.0f - UnitOf(guard)._damage);
  EXPECT_EQ(UnitOf(guard).GetActionState(), ACTION_TYPE_USED_SKILL);
  // Set on the cast, then counted down by the unit's own step of the same frame.
  EXPECT_NEAR(UnitOf(guard).cooldownTimer, UnitOf(guard)._cooldown, HumanTest::FRAME + 1e-4);
  EXPECT_EQ(OfType("DamagedPS").size(), 1u);
  EXPECT_EQ(Anim(guard), "Casted");
  EXPECT_EQ(TakeSounds(guard), std::vector<std::string>{"GuardMelee"});
  // The victim lives: the guard keeps its order and strikes again after its cooldown.
  EXPECT_EQ(UnitOf(guard).GetFinalAction(), ACTION_TYPE_USE_SKILL);
}

TEST_F(HumanCombat, WindyBlowsAGuardIntoAWallOneUnitShortAndItFalls) {
  GameObject& windy = Place("Windy", 2, 3);
  GameObject& guard = Place("Enemy", 4, 3);
  FaceRight(guard);
  Order(windy, 4, 3, ACTION_TYPE_USE_SKILL, guard.handle);
  const bool blown = RunUntil([&] { return StatusOf(guard).IsBlown(); }, 400);
  ASSERT_TRUE(blown);
  EXPECT_EQ(StatusOf(guard).GetBlowDirection(), WIND_DIRECTION_RIGHT);
  EXPECT_EQ(TakeSounds(windy), std::vector<std::string>{"Windy-Ability1"});
  const bool stopped = RunUntil([&] { return !StatusOf(guard).IsBlown(); }, 300);
  ASSERT_TRUE(stopped);
  EXPECT_NEAR(Box(guard).right, ColumnLeft(11) - 1.0f, 0.01f) << "one world unit short of the wall";
  EXPECT_FLOAT_EQ(UnitOf(guard)._health, 1.0f) << "a guard pays 1 for the flight it ends";
  EXPECT_FLOAT_EQ(PlaceOf(guard)._rotation, 0.0f);
  EXPECT_TRUE(PhysicsOf(guard).falling);
  const bool landed = RunUntil([&] { return !PhysicsOf(guard).falling; }, 300);
  const std::string out = printed;
  ASSERT_TRUE(landed);
  EXPECT_EQ(TileOf(guard).y, 6);
  EXPECT_NEAR(Box(guard).right, ColumnLeft(11) - 1.0f, 0.01f) << "fell straight down";
  EXPECT_NE(out.find("top before:"), std::string::npos);
  EXPECT_NE(out.find("top after:"), std::string::npos);
}

TEST_F(HumanCombat, TwoGuardsBlownAtEachOtherEachLoseTwo) {
  // Four columns apart: they share column 7 on the same frame (a cell change needs a whole column).
  GameObject& left = Place("MeleeGuard", 5, 6);
  GameObject& right = Place("MeleeGuard", 9, 6);
  Run(2);
  StatusOf(left).SetBlowDirection(WIND_DIRECTION_RIGHT);
  StatusOf(right).SetBlowDirection(WIND_DIRECTION_LEFT);
  const bool over = RunUntil([&] { return !StatusOf(left).IsBlown() && !StatusOf(right).IsBlown(); }, 300);
  Run(2);
  ASSERT_TRUE(over);
  // Each: 1 from the collision, 1 in its flight's end.
  EXPECT_FLOAT_EQ(UnitOf(left)._health, 1.0f);
  EXPECT_FLOAT_EQ(UnitOf(right)._health, 1.0f);
  // They met in the middle, on column 7.
  EXPECT_EQ(TileOf(left).x, 7);
  EXPECT_EQ(TileOf(right).x, 7);
}

TEST_F(HumanCombat, ATntCrateBlownOffALedgeFliesToTheWallAndLands) {
  GameObject& windy = Place("Windy", 1, 3);
  GameObject& tnt = Place("TNT", 3, 3);
  Run(2);
  ASSERT_EQ(TileOf(tnt).y, 3);
  ASSERT_TRUE(Hit(tnt, INTERACTION_TYPE_WIND, windy.handle));
  ASSERT_EQ(StatusOf(tnt).GetBlowDirection(), WIND_DIRECTION_RIGHT);
  Run(10);
  EXPECT_NE(PlaceOf(tnt)._rotation, 0.0f) << "spins while it flies";
  const bool landed =
      RunUntil([&] { return !StatusOf(tnt).IsBlown() && !PhysicsOf(tnt).falling && TileOf(tnt).y == 6; }, 600);
  ASSERT_TRUE(landed) << TileOf(tnt).x << "," << TileOf(tnt).y;
  EXPECT_NEAR(Box(tnt).right, ColumnLeft(11) - 1.0f, 0.01f) << "stopped one world unit short of the wall";
  EXPECT_FLOAT_EQ(PlaceOf(tnt)._rotation, 0.0f);
  Run(30);
  EXPECT_EQ(TileOf(tnt).y, 6) << "stays on the floor";
}

}  // namespace
