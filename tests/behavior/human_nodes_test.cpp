// Leaves and branches of the human tree on shipped objects: reach, fall damage, burning,
// electrocution, sight, animation sounds, and the edges of patrol, panic and out-of-play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "behavior/human_animation.h"
#include "behavior/human_casting.h"
#include "behavior/human_choice.h"
#include "behavior/human_conditions.h"
#include "behavior/human_disabled.h"
#include "behavior/human_movement.h"
#include "behavior/human_orders.h"
#include "behavior/human_sight.h"
#include "behavior/human_status.h"
#include "tests/actors/recording_item.h"
#include "tests/behavior/human_world.h"
#include "tests/core/collected_lines.h"

namespace {

using EngineManagers::GameObject;
using HumanTest::HumanWorld;
using L_BehaviorTree::NodeStatus;

// A long hall: row 3 is the floor row units stand on.
const std::vector<std::string> HALL = {
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "######################",
};

// Fixture that rebuilds HALL before every test; the table-driven tests below call World again for
// each case, so every case starts on a fresh map.
class HumanNodes : public HumanWorld {
 protected:
  // The base SetUp runs first, and World(HALL) then lays out the map the tests place their units
  // on.
  void SetUp() override {
    HumanWorld::SetUp();
    World(HALL);
  }
  // The tree nodes take an untyped context pointer; here it is the address of the object's own
  // handle field, which stays valid as long as the object exists.
  static void* Ctx(GameObject& object) { return &object.handle; }
  // A CollisionID of 1 turns an open cell into a wall for the reach, range and sight checks below.
  void MakeSolid(int x, int y) { Cell(x, y).CollisionID = 1; }
};

// The unit stands at column 5 of row 3 in every case. The expected reach comes from the unit type
// and the action, and then stops at a wall to the right.
TEST_F(HumanNodes, ReachOfAnActionIsClippedByTheFirstWallToTheRight) {
  struct ReachCase {
    const char* name;
    const char* type;
    const EnumValue* action;
    float range;
    int wallColumn;  // 0: none
    // The number of columns GetActionReach must return.
    int reach;
  };
  // Worked example: a wall at column 7 with the unit at 5 gives 7 − 5 = 2, below _range 5. A wall
  // at 9 gives 4, which is beyond _range 3, so the reach stays 3.
  const ReachCase cases[] = {
      {"Firey reaches a door two columns away", "Firey", &ACTION_TYPE_OPEN_DOOR, 5.0f, 0, 2},
      {"closing counts as opening", "Firey", &ACTION_TYPE_CLOSE_DOOR, 5.0f, 0, 2},
      {"Sparky reaches doors only beside it", "Sparky", &ACTION_TYPE_OPEN_DOOR, 5.0f, 0, 1},
      {"a skill reaches _range", "Sparky", &ACTION_TYPE_USE_SKILL, 5.0f, 0, 5},
      {"other actions reach one column", "Firey", &ACTION_TYPE_USE_OBJECT, 5.0f, 0, 1},
      {"a wall two columns right clips a skill to 2", "Firey", &ACTION_TYPE_USE_SKILL, 5.0f, 7, 2},
      {"a wall beyond the reach does not count", "Firey", &ACTION_TYPE_USE_SKILL, 3.0f, 9, 3},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The map is rebuilt so that a wall made by an earlier case does not carry into this one.
    World(HALL);
    if (c.wallColumn != 0) MakeSolid(c.wallColumn, 3);
    GameObject& unit = Place(c.type, 5, 3);
    // _range is set for every case, but it decides the result only for the USE_SKILL rows.
    UnitOf(unit)._range = c.range;
    UnitOf(unit).finalAction.action = *c.action;
    EXPECT_EQ(L_BehaviorTree::GetActionReach(unit), c.reach);
    // The unit is destroyed so the next case can place a new one on the same cell.
    EngineManagers::DestroyObject(unit);
  }
}

// IsInRange compares the target's cell against the reach worked out from finalAction, clipped as
// in the test above.
TEST_F(HumanNodes, InRangeLooksAtTheTargetsCellAndTheClippedReach) {
  struct RangeCase {
    const char* name;
    int targetColumn, targetRow;
    int wallColumn;  // 0: none
    NodeStatus result;
  };
  // In the second case the wall is one column to the right while the target is three columns to
  // the left. The reach becomes 6 − 5 = 1, which is below 3, so the check fails even though the
  // wall is on the far side.
  const RangeCase cases[] = {
      {"three columns left within a reach of 5", 2, 3, 0, NodeStatus::Success},
      {"three columns left, a wall one column right clips the reach to 1", 2, 3, 6, NodeStatus::Failure},
      {"six rows up is still in range", 5, 3, 0, NodeStatus::Success},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    World(HALL);
    if (c.wallColumn != 0) MakeSolid(c.wallColumn, 3);
    GameObject& firey = Place("Firey", 5, 3);
    GameObject& target = Place("Enemy", c.targetColumn, c.targetRow);
    UnitOf(firey).finalAction.action = ACTION_TYPE_USE_SKILL;
    UnitOf(firey).finalAction.target = target.handle;
    // A new node is made for each case, so no state carries over from earlier ticks.
    L_BehaviorTree::IsInRange inRange;
    EXPECT_EQ(inRange.Tick(Ctx(firey)), c.result);
    EngineManagers::DestroyObject(firey);
    EngineManagers::DestroyObject(target);
  }
}

// Two floors with no way between them: the upper one's units stand on row 2, the lower one's on
// row 5.
const std::vector<std::string> TWO_FLOORS = {
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "######################",
};

// The same two floors eight rows apart: nothing on one is in reach of the other.
const std::vector<std::string> FAR_FLOORS = {
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "######################",  //
    "######################",  //
    "######################",  //
    "######################",  //
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "######################",
};

// The two floors with a wall standing on the upper one at column 5.
const std::vector<std::string> WALLED_UPPER_FLOOR = {
    "######################",  //
    "#....................#",  //
    "#....#...............#",  //
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "######################",
};

// A low room whose stairs (column 2) lead up to a long hall; the hall's east end is out of reach
// from the room.
const std::vector<std::string> STAIRS_UP = {
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "##T###################",  //
    "#.......##############",  //
    "#.H.....##############",  //
    "##_###################",  //
    "######################",
};

// WouldCarryOut answers whether a USE_SKILL order on the target ends in a cast. The target can be
// in reach where the unit stands, or at the end of a walk the unit is able to take.
TEST_F(HumanNodes, AnOrderIsCarriedOutInReachOrAfterAWalkIntoReach) {
  struct OrderCase {
    const char* name;
    const std::vector<std::string>* map;
    const char* unit;
    int unitColumn, unitRow;
    int targetColumn, targetRow;
    // Placed with the "DEACTIVATED" state, which is what these tests use for a shut door.
    int shutDoorColumn;  // 0: none; a regular door, shut, standing on the unit's row
    bool carriedOut;
  };
  // The map decides which cells a walk can reach. On FAR_FLOORS the target floor is eight rows
  // below, so no cell of the upper floor is in reach, and the order is refused.
  const OrderCase cases[] = {
      {"in reach where the unit stands", &TWO_FLOORS, "Firey", 2, 2, 5, 2, 0, true},
      {"a walk along the floor brings it into reach", &TWO_FLOORS, "Firey", 2, 2, 15, 2, 0, true},
      {"in reach through the floor, with no walk needed", &TWO_FLOORS, "Firey", 2, 2, 4, 5, 0, true},
      {"on a floor no walk leads to, a walk along this one brings it into reach", &TWO_FLOORS, "Firey", 2, 2, 15, 5,
       0, true},
      {"on a floor no walk leads to, out of reach from every cell of this one", &FAR_FLOORS, "Firey", 2, 2, 15, 10, 0,
       false},
      {"on a floor no walk leads to, in reach only from the cell beside a wall: the walk ends on that cell",
       &WALLED_UPPER_FLOOR, "Firey", 16, 2, 1, 5, 0, true},
      {"in reach on the walk before a shut door", &TWO_FLOORS, "Firey", 16, 2, 4, 2, 8, true},
      {"a shut door on the walk before any cell in reach", &TWO_FLOORS, "Firey", 16, 2, 2, 2, 8, false},
      {"Sparky pushes a shut regular door open on the walk", &TWO_FLOORS, "Sparky", 16, 2, 2, 2, 8, true},
      {"only stairs up lead into reach: Firey never climbs them", &STAIRS_UP, "Firey", 6, 5, 18, 2, 0, false},
      {"only stairs up lead into reach: Windy climbs them", &STAIRS_UP, "Windy", 6, 5, 18, 2, 0, true},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case can use a different map, so the world is built again before anything is placed.
    World(*c.map);
    // The door is placed before the unit, on the unit's own row, between the unit at column 16 and
    // the target.
    GameObject* door = c.shutDoorColumn == 0 ? nullptr : &Place("Door", c.shutDoorColumn, c.unitRow, "DEACTIVATED");
    GameObject& unit = Place(c.unit, c.unitColumn, c.unitRow);
    GameObject& target = Place("Enemy", c.targetColumn, c.targetRow);
    EXPECT_EQ(L_BehaviorTree::WouldCarryOut(unit, ACTION_TYPE_USE_SKILL, target), c.carriedOut);
    // door is null when the case has no door, so the list holds it and the loop skips it.
    for (GameObject* object : {&unit, &target, door}) {
      if (object != nullptr) EngineManagers::DestroyObject(*object);
    }
  }
}

// The loss is the number of whole rows fallen, minus two. With 2.9 rows, the whole rows are 2, so
// the loss is 0. With 4 rows, 4 − 2 gives 2.
TEST_F(HumanNodes, FallDamageIsTheWholeRowsBeyondTwo) {
  struct FallCase {
    const char* name;
    const char* type;
    float rows;
    bool blown;
    float lost;
  };
  const FallCase cases[] = {
      {"2.9 rows are free", "Firey", 2.9f, false, 0.0f},
      {"3 rows cost 1", "Firey", 3.0f, false, 1.0f},
      {"4 rows cost 2", "Sparky", 4.0f, false, 2.0f},
      {"Windy falls 6 rows for free", "Windy", 6.0f, false, 0.0f},
      {"a fall that ends in a flight is free", "Firey", 5.0f, true, 0.0f},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& unit = Place(c.type, 5, 1);
    // Health is raised to 10 so that a loss of up to 2 shows up without the unit dying.
    UnitOf(unit)._health = 10.0f;
    // A queued path step lets the test check that ending the fall clears the path.
    UnitOf(unit).path.push_back({&Cell(6, 1), L_BehaviorTree::PathStepKind::Goal});
    L_BehaviorTree::HasGravity fall;
    // Enter marks the unit as falling and fixes the height the fall is measured from.
    fall.Enter(Ctx(unit));
    EXPECT_TRUE(PhysicsOf(unit).falling);
    // Lowering y by rows × TILE between Enter and Exit is the drop the node measures on Exit.
    PlaceOf(unit)._position.y -= c.rows * ActorTest::TILE;
    // Set before Exit, so the landing sees a flight in progress and charges nothing.
    if (c.blown) StatusOf(unit).SetBlowDirection(WIND_DIRECTION_LEFT);
    // Even an aborted exit stops the fall, clears the path and applies the damage.
    fall.Exit(NodeStatus::Aborted, Ctx(unit));
    EXPECT_FALSE(PhysicsOf(unit).falling);
    EXPECT_TRUE(UnitOf(unit).path.empty());
    EXPECT_FLOAT_EQ(UnitOf(unit)._health, 10.0f - c.lost);
    EngineManagers::DestroyObject(unit);
  }
}

// Only the guard's health is raised. Firey keeps its placed health, which must still read 3 after
// burning.
TEST_F(HumanNodes, TwoAndAHalfSecondsOfFireCostAGuardThreeAndACharacterNothing) {
  GameObject& guard = Place("MeleeGuard", 3, 3);
  GameObject& firey = Place("Firey", 15, 3);
  UnitOf(guard)._health = 10.0f;
  // One frame passes before the timers are set, so the units have already been stepped once.
  Run(1);
  StatusOf(guard).fireTimer = 2.5;
  StatusOf(firey).fireTimer = 2.5;
  // One frame after the timer is set, the guard has already lost 1. The 240 frames that follow
  // outlast the 2.5 s timer, and the guard ends at 7, so burning costs 3 in all.
  Run(1);
  EXPECT_FLOAT_EQ(UnitOf(guard)._health, 9.0f) << "at once";
  Run(4 * 60);
  EXPECT_FLOAT_EQ(UnitOf(guard)._health, 7.0f);
  EXPECT_FLOAT_EQ(UnitOf(firey)._health, 3.0f);
}

// Sparky's speed is set to 4.7 so the restored value can be compared exactly.
TEST_F(HumanNodes, AnElectrocutedCharacterRunsThreeTimesAsFastThenExactlyAsBefore) {
  GameObject& sparky = Place("Sparky", 3, 3);
  GameObject& guard = Place("MeleeGuard", 15, 3);
  UnitOf(sparky)._moveSpeed = 4.7f;
  Run(1);
  StatusOf(sparky).electricTimer = 1.0;
  StatusOf(guard).electricTimer = 1.0;
  // Two frames later the electric status is in force: the character's speed is tripled, and the
  // guard's stays at 3.
  Run(2);
  EXPECT_FLOAT_EQ(UnitOf(sparky)._moveSpeed, 4.7f * 3.0f);
  EXPECT_FLOAT_EQ(UnitOf(guard)._moveSpeed, 3.0f) << "only characters speed up";
  // 90 frames are 1.5 s, longer than the 1.0 s timer. Exact equality on the next line checks that
  // the old speed comes back bit for bit.
  Run(90);
  EXPECT_EQ(UnitOf(sparky)._moveSpeed, 4.7f);
  EXPECT_FLOAT_EQ(UnitOf(guard)._health, 3.0f) << "electrocution wounds nobody";
}

// The guard stands at column 10. Five columns of view give columns 5 to 15, and the guard's own
// tile counts as seen.
TEST_F(HumanNodes, AGuardSeesAlongItsRowAsFarAsItsViewUpToTheFirstWall) {
  struct SightCase {
    const char* name;
    bool facingRight;
    int seenColumn;
    int closedDoorColumn;  // 0: none
    NodeStatus result;
  };
  const SightCase cases[] = {
      {"five columns right: the far end is seen", true, 15, 0, NodeStatus::Success},
      {"six columns right: beyond the view", true, 16, 0, NodeStatus::Failure},
      {"five columns left", false, 5, 0, NodeStatus::Success},
      {"six columns left", false, 4, 0, NodeStatus::Failure},
      {"on the guard's own tile", true, 10, 0, NodeStatus::Success},
      {"behind the guard", true, 8, 0, NodeStatus::Failure},
      {"a closed door hides", true, 13, 12, NodeStatus::Failure},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    World(HALL);
    // Only a door placed as "DEACTIVATED" is used here, and it blocks the view of column 13 from
    // column 10.
    if (c.closedDoorColumn != 0) Place("Door", c.closedDoorColumn, 3, "DEACTIVATED");
    GameObject& guard = Place("MeleeGuard", 10, 3);
    // Without FaceRight the guard keeps the facing it was placed with, and the left-hand cases
    // rely on that.
    if (c.facingRight) FaceRight(guard);
    GameObject& windy = Place("Windy", c.seenColumn, 3);
    // On success the condition writes the seen unit into currentAction as a USE_SKILL target. On
    // failure currentAction is left without Windy.
    L_BehaviorTree::Condition_DetectedPlayer_Base sight;
    EXPECT_EQ(sight.Tick(Ctx(guard)), c.result);
    const bool seen = c.result == NodeStatus::Success;
    EXPECT_EQ(UnitOf(guard).currentAction.target == windy.handle, seen);
    EXPECT_EQ(UnitOf(guard).currentAction.action == ACTION_TYPE_USE_SKILL, seen);
  }
}

// Columns 11 to 14 hold, in order, a dead unit, an out-of-play unit, a guard of the same team and
// the prisoner. Only the prisoner may be chosen.
TEST_F(HumanNodes, SightSkipsTheDeadTheOutOfPlayAndItsOwnTeam) {
  GameObject& guard = Place("MeleeGuard", 10, 3);
  FaceRight(guard);
  GameObject& dead = Place("Firey", 11, 3);
  GameObject& riding = Place("Sparky", 12, 3);
  GameObject& friendGuard = Place("Enemy", 13, 3);
  GameObject& prisoner = Place("Prisoner", 14, 3);
  UnitOf(dead)._health = 0.0f;
  StatusOf(riding).SetNotInPlay();
  L_BehaviorTree::Condition_DetectedPlayer_Base sight;
  EXPECT_EQ(sight.Tick(Ctx(guard)), NodeStatus::Success);
  EXPECT_EQ(UnitOf(guard).currentAction.target, prisoner.handle);
  EXPECT_EQ(UnitOf(friendGuard).currentAction.target, prisoner.handle) << "seen past, and alerted";
  // Once the attack is its final action the test keeps the target but fails.
  UnitOf(guard).CopyCurrentToFinal();
  // The tick fails now, but the target copied into the final action stays in place.
  EXPECT_EQ(sight.Tick(Ctx(guard)), NodeStatus::Failure);
}

// The guard at 10 sees Windy at 12. A teammate three columns away answers the alarm, and one five
// columns away is left without a target.
TEST_F(HumanNodes, TheAlarmCallsTheFreeGuardsOfTheTeamWithinBroadcastRange) {
  GameObject& guard = Place("MeleeGuard", 10, 3);
  FaceRight(guard);
  GameObject& windy = Place("Windy", 12, 3);
  GameObject& near = Place("Enemy", 7, 3);
  GameObject& far = Place("Enemy", 5, 3);
  L_BehaviorTree::Condition_DetectedPlayer_Base sight;
  EXPECT_EQ(sight.Tick(Ctx(guard)), NodeStatus::Success);
  EXPECT_EQ(UnitOf(near).currentAction.target, windy.handle);
  EXPECT_EQ(UnitOf(near).currentAction.action, ACTION_TYPE_USE_SKILL);
  EXPECT_EQ(UnitOf(far).currentAction.target, EngineManagers::NONE_OBJECT);
}

// Each case either kills the unit or puts it in the used-skill state. It then runs the animation
// branch and compares the sounds played.
TEST_F(HumanNodes, EachAnimationChangePlaysItsSoundOnce) {
  struct SoundCase {
    const char* type;
    bool dies;
    std::vector<std::string> sounds;
  };
  const SoundCase cases[] = {
      {"MeleeGuard", true, {"ouch"}},
      {"Firey", true, {}},
      {"Firey", false, {"Firey-Ability1"}},
      {"Sparky", false, {"Sparky-Ability1"}},
      {"Windy", false, {}},
      {"Enemy", false, {"Enemy-Shoot"}},
      {"Prisoner", false, {"PrisonerMelee"}},
      {"MeleeGuard", false, {"GuardMelee"}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.dies ? " dies" : " casts"));
    GameObject& unit = Place(c.type, 5, 3);
    // This drains whatever sounds placement queued, so only the change made below is counted.
    TakeSounds(unit);
    if (c.dies) {
      UnitOf(unit)._health = 0.0f;
    } else {
      UnitOf(unit).SetActionState(ACTION_TYPE_USED_SKILL);
    }
    L_BehaviorTree::HumanRoot_Animation_ParallelEndless animation;
    // Five runs of the branch still yield each sound at most once, because a sound plays only when
    // the animation changes.
    for (int i = 0; i < 5; ++i) L_BehaviorTree::RunChild(animation, Ctx(unit));
    EXPECT_EQ(Anim(unit), c.dies ? "Dead" : "Casted");
    EXPECT_EQ(TakeSounds(unit), c.sounds);
    EngineManagers::DestroyObject(unit);
  }
}

// A dead unit's animation shows "Falling" first while it is still in the air, and switches to
// "Dead" once falling is cleared.
TEST_F(HumanNodes, AFallingDeadUnitShowsFallingUntilItLandsThenDead) {
  GameObject& guard = Place("Enemy", 5, 3);
  UnitOf(guard)._health = 0.0f;
  PhysicsOf(guard).falling = true;
  L_BehaviorTree::HumanRoot_Animation_ParallelEndless animation;
  L_BehaviorTree::RunChild(animation, Ctx(guard));
  EXPECT_EQ(Anim(guard), "Falling");
  PhysicsOf(guard).falling = false;
  L_BehaviorTree::RunChild(animation, Ctx(guard));
  EXPECT_EQ(Anim(guard), "Dead");
}

// The guard stands at 4,3. A point on the guard's own column one row up counts as reached. A point
// outside the grid, or a patrolState of 0, gives no walk.
TEST_F(HumanNodes, APatrolPointOffTheGridOrUnderFootGivesNoWalk) {
  struct PatrolCase {
    const char* name;
    int pointX, pointY;
    int spawned;
    NodeStatus result;
  };
  const PatrolCase cases[] = {
      {"one row above in the same column: there", 4, 2, 1, NodeStatus::Failure},
      {"one column over: walk back", 5, 3, 1, NodeStatus::Success},
      {"off the grid: no walk", 40, 3, 1, NodeStatus::Failure},
      {"a released prisoner does not patrol", 5, 3, 0, NodeStatus::Failure},
  };
  for (const PatrolCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& guard = Place("MeleeGuard", 4, 3);
    auto* post = guard.GetComponent<ComponentManagers::Guard_C>();
    // The case's spawned flag is written to patrolState; 1 lets the guard patrol and 0 does not.
    post->patrolState = c.spawned;
    post->_patrolPointVec = {{c.pointX, c.pointY}};
    L_BehaviorTree::HasToPatrol_SetMoveToPatrolPoint_Base patrol;
    EXPECT_EQ(patrol.Tick(Ctx(guard)), c.result);
    const bool walks = c.result == NodeStatus::Success;
    // On success the walk goal is the grid cell of the patrol point; otherwise no target tile is
    // set.
    EXPECT_EQ(UnitOf(guard).currentAction.targetTile, walks ? &Cell(c.pointX, c.pointY) : nullptr);
    EngineManagers::DestroyObject(guard);
  }
}

TEST_F(HumanNodes, APanicLegStopsAtAWallOrAtTheGridsEdge) {
  // An 8-column map with open side columns and a solid floor from row 3, so the only stop is the
  // edge of the grid.
  World({"........", "........", "........", "########", "########"});
  struct LegCase {
    const char* name;
    int column;
    bool left;
    float speedAfterTick;
  };
  const LegCase cases[] = {
      {"left in the first column: no neighbour is a wall", 0, true, 0.0f},
      {"right in the last column", 7, false, 0.0f},
      {"left in the open", 4, true, -3.0f},
  };
  for (const LegCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& guard = Place("MeleeGuard", c.column, 2);
    L_BehaviorTree::BurntTree_MoveLeft_Base left;
    L_BehaviorTree::BurntTree_MoveRight_Base right;
    // Both legs exist for the whole loop body, so one reference can be bound to whichever leg the
    // case uses.
    L_BehaviorTree::TreeNode_Base& leg = c.left ? static_cast<L_BehaviorTree::TreeNode_Base&>(left) : right;
    // Enter sets a speed of 3 toward the chosen side and turns the guard to face it; a positive
    // scale x means facing left.
    leg.Enter(Ctx(guard));
    EXPECT_FLOAT_EQ(PhysicsOf(guard).velocity.x, c.left ? -3.0f : 3.0f);
    EXPECT_EQ(PlaceOf(guard)._scale.x > 0.0f, c.left) << "faces the way it runs";
    EXPECT_EQ(leg.Tick(Ctx(guard)), NodeStatus::Running);
    // At the grid's edge the tick zeroes the speed. In the open, the speed stays at −3.
    EXPECT_FLOAT_EQ(PhysicsOf(guard).velocity.x, c.speedAfterTick);
    leg.Exit(NodeStatus::Aborted, Ctx(guard));
    // Exit always leaves the guard standing still, whether it was stopped by the edge or not.
    EXPECT_FLOAT_EQ(PhysicsOf(guard).velocity.x, 0.0f);
    EngineManagers::DestroyObject(guard);
  }
}

TEST_F(HumanNodes, PanicLegsDrawTheirSideFromTheSeededRuntimeGenerator) {
  GameObject& guard = Place("MeleeGuard", 10, 3);
  std::vector<bool> sides;
  // Seeds 1, 1, 2: the first two draws must agree, because the selector draws from the std::rand
  // sequence that std::srand resets.
  for (const unsigned seed : {1u, 1u, 2u}) {
    std::srand(seed);
    L_BehaviorTree::BurntTree_GuardAction_RandomSelector selector;
    selector.Enter(Ctx(guard));
    // Records whether the selector chose its first child.
    sides.push_back(selector.index == 0);
    selector.Exit(NodeStatus::Aborted, Ctx(guard));
  }
  EXPECT_EQ(sides[0], sides[1]) << "the same seed, the same leg";
}

TEST_F(HumanNodes, OutOfPlayUsesOnlyATargetThatTakesInteractions) {
  struct UseCase {
    const char* name;
    // Case 2 is an object made with only a Transform_C, so it has no Interactable_C.
    int target;  // 0 none, 1 an interactable item, 2 an object without Interactable_C
    std::size_t received;
  };
  const UseCase cases[] = {
      {"a lift receives REGULAR once", 1, 1},
      {"no target: nothing is sent", 0, 0},
      {"a target without Interactable_C is left alone", 2, 0},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& sparky = Place("Sparky", 5, 3);
    ActorTest::RecordingItem& lift = Bystander(6, 3);
    GameObject& bare = MakeObject({{"Transform_C", "{}"}}, true, "Bare");
    // Two owner steps lead from the recording item to its GameObject, whose handle becomes the
    // order's target.
    if (c.target == 1) UnitOf(sparky).finalAction.target = lift.owner->owner->handle;
    if (c.target == 2) UnitOf(sparky).finalAction.target = bare.handle;
    StatusOf(sparky).SetNotInPlay();
    L_BehaviorTree::DisabledTree_Not_In_Play_Sequence outOfPlay;
    NodeStatus last = NodeStatus::Running;
    int ticks = 0;
    // The loop is capped at 400 ticks so that a node that never finishes cannot hang the test.
    while (last == NodeStatus::Running && ticks++ < 400) {
      // A frame is passed before each run so the node's three-second wait moves forward. 3 × 60
      // frames plus the finishing tick gives about 181 runs.
      PassFrame(HumanTest::FRAME);
      last = L_BehaviorTree::RunChild(outOfPlay, Ctx(sparky));
    }
    EXPECT_EQ(last, NodeStatus::Success);
    EXPECT_NEAR(ticks, 181, 2) << "three seconds";
    EXPECT_EQ(lift.messages.size(), c.received);
    EXPECT_TRUE(StatusOf(sparky).IsInPlay());
    // When the branch finishes, the unit is back in play and its final action no longer names a
    // target.
    EXPECT_EQ(UnitOf(sparky).finalAction.target, EngineManagers::NONE_OBJECT);
    EngineManagers::DestroyObject(sparky);
    EngineManagers::DestroyObject(*lift.owner->owner);
    EngineManagers::DestroyObject(bare);
  }
}

// The target has an Interactable_C but no transform. The cast prints a warning yet still sets the
// cooldown and the used-skill state.
TEST_F(HumanNodes, ACastOnATargetWithoutTransformSaysSoAndStillCools) {
  GameObject& firey = Place("Firey", 5, 3);
  GameObject& bare = MakeObject({{"Interactable_C", "{}"}}, true, "Bare");
  UnitOf(firey).finalAction.action = ACTION_TYPE_USE_SKILL;
  UnitOf(firey).finalAction.target = bare.handle;
  L_BehaviorTree::CastSpellAction cast;
  // Collection starts before Enter so that the warning is captured.
  CollectLines();
  cast.Enter(Ctx(firey));
  const std::string out = CollectedLines();
  EXPECT_NE(out.find("Something does not have transform!\n"), std::string::npos);
  EXPECT_FLOAT_EQ(UnitOf(firey).cooldownTimer, UnitOf(firey)._cooldown);
  EXPECT_EQ(UnitOf(firey).GetActionState(), ACTION_TYPE_USED_SKILL);
  // Leaving the cast node clears the player's order, so the final action is back to IDLE.
  cast.Exit(NodeStatus::Success, Ctx(firey));
  EXPECT_EQ(UnitOf(firey).GetFinalAction(), ACTION_TYPE_IDLE) << "a player's order ends with its cast";
}

// A unit whose file misspells its type is of the empty type, which casts no element: its skill
// sends no fire, where the type it was once taken for does.
TEST_F(HumanNodes, ACastByAUnitOfAMisspeltTypeSendsNoFire) {
  // Each case pairs a _type string with whether the cast should send a fire interaction to the
  // target.
  struct Case {
    const char* type;
    bool fire;
  };
  const Case cases[] = {{"FIERY", false}, {"FIREY", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GameObject& guard = Place("MeleeGuard", 5, 3, "", "", "", false);
    Json::Value type;
    type["_type"]["Enum"] = "UNIT_TYPE";
    type["_type"]["Value"] = c.type;
    // Collection starts before Override so that the warning about an unknown _type is captured.
    CollectLines();
    UnitOf(guard).Override(type);
    // Initialise runs only after Override, so the unit is set up with the new _type.
    guard.Initialise();
    ActorTest::RecordingItem& target = Bystander(6, 3);
    UnitOf(guard).finalAction.action = ACTION_TYPE_USE_SKILL;
    UnitOf(guard).finalAction.target = target.owner->owner->handle;
    L_BehaviorTree::CastSpellAction cast;
    cast.Enter(Ctx(guard));
    const std::string out = CollectedLines();
    // The test counts any fire message the target received, in any position.
    const bool fire = std::any_of(target.messages.begin(), target.messages.end(), [](const auto& message) {
      return message.type == INTERACTION_TYPE_FIRE;
    });
    EXPECT_EQ(fire, c.fire);
    // The warning appears exactly when no fire was sent, and the collected output is shown if this
    // fails.
    EXPECT_EQ(out.find("_type names no UNIT_TYPE value") != std::string::npos, !c.fire) << out;
    EngineManagers::DestroyObject(guard);
    EngineManagers::DestroyObject(*target.owner->owner);
  }
}

TEST_F(HumanNodes, AUnitInTheBottomRowHasNoSupportAndNoPath) {
  // Row 2 is the last row of the grid, so nothing lies under the unit.
  World({"#......#", "#......#", "#......#"});
  GameObject& firey = Place("Firey", 2, 2);
  UnitOf(firey).finalAction.targetTile = &Cell(5, 2);
  L_BehaviorTree::NoGravity support;
  // With no row below there is no support cell, so the unit does not count as standing.
  EXPECT_EQ(support.Tick(Ctx(firey)), NodeStatus::Failure);
  L_BehaviorTree::Movement_HasPath_Base path;
  // Finding no path also clears the target tile from the final action.
  EXPECT_EQ(path.Tick(Ctx(firey)), NodeStatus::Failure);
  EXPECT_EQ(UnitOf(firey).finalAction.targetTile, nullptr);
}

// Both units get a target tile, a queued step and one second of fire. Only the enemy's orders are
// wiped when the status is detected.
TEST_F(HumanNodes, ElementStatusClearsTheOrdersOfAnEnemyButNotOfAPlayer) {
  GameObject& guard = Place("Enemy", 3, 3);
  GameObject& firey = Place("Firey", 8, 3);
  for (GameObject* unit : {&guard, &firey}) {
    UnitOf(*unit).finalAction.targetTile = &Cell(10, 3);
    UnitOf(*unit).path.push_back({&Cell(10, 3), L_BehaviorTree::PathStepKind::Goal});
    StatusOf(*unit).fireTimer = 1.0;
  }
  L_BehaviorTree::IsElemStatus burning("FIRE");
  EXPECT_EQ(burning.Tick(Ctx(guard)), NodeStatus::Success);
  EXPECT_EQ(burning.Tick(Ctx(firey)), NodeStatus::Success);
  EXPECT_TRUE(UnitOf(guard).path.empty());
  EXPECT_EQ(UnitOf(guard).finalAction.targetTile, nullptr);
  EXPECT_FALSE(UnitOf(firey).path.empty());
  L_BehaviorTree::IsElemStatus blown("WIND");
  // The name given to the node selects the status it checks. Firey burns but is not blown, so the
  // wind check fails.
  EXPECT_EQ(blown.Tick(Ctx(firey)), NodeStatus::Failure);
}

}  // namespace

namespace {

TEST_F(HumanNodes, TheLevelBeingOverDisablesEveryUnit) {
  GameObject& firey = Place("Firey", 5, 3);
  L_BehaviorTree::DisabledTree_Game_Won_Condition_Base over;
  // With no hook set, the level is never over.
  EXPECT_EQ(over.Tick(Ctx(firey)), NodeStatus::Failure) << "no level system: never over";
  bool won = false;
  // The hook reads won through a reference, so flipping won changes the next tick's answer.
  L_BehaviorTree::GetHumanTreeHooks().isLevelOver = [&won] { return won; };
  EXPECT_EQ(over.Tick(Ctx(firey)), NodeStatus::Failure);
  won = true;
  EXPECT_EQ(over.Tick(Ctx(firey)), NodeStatus::Success);
  Order(firey, 10, 3, ACTION_TYPE_IDLE);
  Run(30);
  // The walk order to column 10 leaves Firey on column 5 after 30 frames.
  EXPECT_EQ(TileOf(firey).x, 5) << "takes no order while the level is over";
}

// The cooldown condition passes only when the final action is a skill, even though a 2 s cooldown
// is running.
TEST_F(HumanNodes, CooldownCountsOnlyForSkillsAndAZeroWindUpEndsAtOnce) {
  GameObject& firey = Place("Firey", 5, 3);
  ComponentManagers::Unit_C& unit = UnitOf(firey);
  unit.cooldownTimer = 2.0f;
  L_BehaviorTree::IsInCooldown cooling;
  unit.finalAction.action = ACTION_TYPE_OPEN_DOOR;
  EXPECT_EQ(cooling.Tick(Ctx(firey)), NodeStatus::Failure);
  unit.finalAction.action = ACTION_TYPE_USE_SKILL;
  EXPECT_EQ(cooling.Tick(Ctx(firey)), NodeStatus::Success);
  // With _beforeCast at 0, the timer node finishes on its very first run.
  unit._beforeCast = 0.0;
  L_BehaviorTree::AfterCastTimer wait;
  EXPECT_EQ(L_BehaviorTree::RunChild(wait, Ctx(firey)), NodeStatus::Success);
}

TEST_F(HumanNodes, ElectricityRevivesADeadCharacterButNotADeadGuard) {
  GameObject& firey = Place("Firey", 5, 3);
  GameObject& guard = Place("MeleeGuard", 12, 3);
  for (GameObject* unit : {&firey, &guard}) UnitOf(*unit)._health = 0.0f;
  // Two frames with zero health play Firey's death sound, which is drained here.
  Run(2);
  EXPECT_EQ(TakeSounds(firey), std::vector<std::string>{"Character-Dead"});
  for (GameObject* unit : {&firey, &guard}) StatusOf(*unit).electricTimer = 1.0;
  Run(2);
  // After the shock, the dead character is back at full _maxHealth and the guard stays dead.
  EXPECT_FLOAT_EQ(UnitOf(firey)._health, UnitOf(firey)._maxHealth);
  EXPECT_FLOAT_EQ(UnitOf(guard)._health, 0.0f);
}

}  // namespace
