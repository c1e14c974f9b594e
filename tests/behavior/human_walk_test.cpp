// Scripted walks of the human tree: fixed 1/60 s frames, end states asserted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behavior/human_world.h"

namespace {

using EngineManagers::GameObject;
using HumanTest::HumanWorld;

// A ledge over a room whose floor has stairs down to a lower room.
const std::vector<std::string> DROP_AND_STAIRS = {
    "##############",  //
    "#............#",  //
    "#............#",  //
    "#####........#",  //
    "#............#",  //
    "#............#",  //
    "#########T####",  //
    "#............#",  //
    "#............#",  //
    "#........H...#",  //
    "#########_####",  //
    "##############",
};

// Gives the walk tests their own fixture name; each TEST_F still gets a fresh HumanWorld with its
// SetUp and TearDown.
class HumanWalk : public HumanWorld {};

TEST_F(HumanWalk, FireyWalksOverADropAndDownStairsToItsGoal) {
  World(DROP_AND_STAIRS);
  GameObject& firey = Place("Firey", 2, 2);
  // Two frames run before the order, and the asserts check that Firey is still at (2, 2), standing
  // on the ledge.
  Run(2);
  ASSERT_EQ(TileOf(firey).x, 2);
  ASSERT_EQ(TileOf(firey).y, 2) << "stands on the ledge";
  Order(firey, 3, 9, ACTION_TYPE_IDLE);
  bool rode = false;
  const bool there = RunUntil(
      [&] {
        // Latches: once any frame sees row 9 it stays true, even if a later frame sees Firey
        // elsewhere.
        rode = rode || TileOf(firey).y == 9;
        // Reaching the cell is not enough. The loop also waits for finalAction.targetTile to be
        // cleared, so it does not stop while the order is still held.
        return TileOf(firey).x == 3 && TileOf(firey).y == 9 && UnitOf(firey).finalAction.targetTile == nullptr;
      },
      600);
  // printed keeps growing across every RunUntil and Run, so it is copied here, before the Run(2)
  // below appends more.
  const std::string out = printed;
  EXPECT_TRUE(there) << "at " << TileOf(firey).x << "," << TileOf(firey).y;
  EXPECT_TRUE(rode);
  EXPECT_FLOAT_EQ(UnitOf(firey)._health, 3.0f) << "three rows of fall cost 1, the ledge is 3 rows up: "
                                               << "the fall lands two rows lower";
  // Only the presence of "time: " is checked, not what follows it.
  EXPECT_NE(out.find("time: "), std::string::npos);
  EXPECT_TRUE(UnitOf(firey).path.empty());
  Run(2);
  EXPECT_EQ(UnitOf(firey).GetActionState(), ACTION_TYPE_IDLE);
  EXPECT_EQ(Anim(firey), "Idle");
}

}  // namespace

namespace {

// A room with a door column at 7 (the door stands on (7, 4) and takes (7, 3) too).
const std::vector<std::string> DOOR_HALL = {
    "##############",  //
    "#............#",  //
    "#............#",  //
    "#............#",  //
    "#............#",  //
    "##############",  //
    "##############",
};

class HumanDoors : public HumanWorld {
 protected:
  void SetUp() override {
    HumanWorld::SetUp();
    World(DOOR_HALL);
  }
  // The door starts "DEACTIVATED", and the tests read "ACTIVATED" as open.
  GameObject& ClosedDoor() { return Place("Door", 7, 4, "DEACTIVATED"); }
};

TEST_F(HumanDoors, OrderedToOpenADoorFireyWalksUpToItAndOpensIt) {
  GameObject& door = ClosedDoor();
  GameObject& firey = Place("Firey", 2, 4);
  Order(firey, 7, 4, ACTION_TYPE_OPEN_DOOR, door.handle);
  // 300 frames are five seconds; the loop stops on the first frame that sees the door open.
  const bool opened = RunUntil([&] { return State(door) == "ACTIVATED"; }, 300);
  ASSERT_TRUE(opened);
  // A one-tile character reaches a door two columns away.
  EXPECT_EQ(TileOf(firey).x, 5);
  // Once the door opens, its cell no longer counts as solid.
  EXPECT_FALSE(Solid(7, 4));
  const ComponentManagers::Unit_C& unit = UnitOf(firey);
  // After the door is used, the final-action slot is emptied: idle, no target object, no target
  // tile.
  EXPECT_EQ(unit.GetFinalAction(), ACTION_TYPE_IDLE);
  EXPECT_EQ(unit.finalAction.target, EngineManagers::NONE_OBJECT);
  EXPECT_EQ(unit.finalAction.targetTile, nullptr);
  Run(3);
  EXPECT_EQ(TileOf(firey).x, 5) << "stands where it used the door";
}

TEST_F(HumanDoors, SparkyPushesAClosedRegularDoorOpenAndWalksOn) {
  GameObject& door = ClosedDoor();
  GameObject& sparky = Place("Sparky", 2, 4);
  // No door action is ordered; the walk alone has to get Sparky past the closed door to (11, 4).
  Order(sparky, 11, 4, ACTION_TYPE_IDLE);
  const bool there = RunUntil([&] { return TileOf(sparky).x == 11 && UnitOf(sparky).path.empty(); }, 400);
  EXPECT_TRUE(there) << TileOf(sparky).x;
  EXPECT_EQ(State(door), "ACTIVATED");
}

TEST_F(HumanDoors, FireyMeetingAClosedDoorOnItsWayIsSetBesideItAndIdles) {
  GameObject& door = ClosedDoor();
  GameObject& firey = Place("Firey", 2, 4);
  Order(firey, 11, 4, ACTION_TYPE_IDLE);
  // RunUntil checks once before the first frame, when the path is still empty because the tree has
  // not taken the order yet. Frames() > 5 keeps that first check from passing.
  const bool stopped = RunUntil([&] { return UnitOf(firey).path.empty() && Frames() > 5; }, 400);
  ASSERT_TRUE(stopped);
  // Five more frames confirm that the stop holds and the door stays shut.
  Run(5);
  EXPECT_EQ(State(door), "DEACTIVATED");
  // Column 6 is the cell just left of the door column 7.
  EXPECT_EQ(TileOf(firey).x, 6);
  EXPECT_EQ(TileOf(firey).y, 4);
  EXPECT_EQ(UnitOf(firey).finalAction.targetTile, nullptr);
  // Zero horizontal velocity shows Firey is not still pressing against the door.
  EXPECT_FLOAT_EQ(PhysicsOf(firey).velocity.x, 0.0f);
}

}  // namespace
