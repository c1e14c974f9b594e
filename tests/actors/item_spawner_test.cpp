// Guard doors and prison cells: when units come out of them, how many, and where the guards head.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/guard.h"
#include "tests/actors/item_world.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;
using L_Math::IVector2D;

// Spawn marks at (4, 7) and (2, 9), in storage order (4, 7) first.
const std::vector<std::string> BLOCK = {
    "##########", "#........#", "#........#", "#........#", "#........#",
    "#........#", "#........#", "####!#####", "#........#", "##!#######",
};
const std::vector<std::string> NO_MARKS = {
    "##########", "#........#", "#........#", "#........#", "##########",
};

class SpawnerTest : public ItemWorld {
 protected:
  // Guard doors produce both types, so both are collected. Plain "Enemy" objects come first and
  // melee guards are appended, so index 0 is an Enemy whenever one exists.
  std::vector<GameObject*> Guards() {
    std::vector<GameObject*> guards = OfType("Enemy");
    for (GameObject* melee : OfType("MeleeGuard")) guards.push_back(melee);
    return guards;
  }
  // Frames of the given length until that many seconds have passed.
  void Wait(double seconds, double step = 0.05) {
    // The 1e-9 margin stops a running sum that lands a hair below the target from running one
    // extra frame. For example, Wait(0.2) with the default step runs exactly four 0.05-second
    // frames.
    for (double t = 0.0; t < seconds - 1e-9; t += step) ItemFrame(step);
  }
};

// The clock is walked across each interval. There is one guard at set-up, still one at 2.9 s, two
// at 3.1 s, three at 6.1 s, and still three at 15.1 s. The guard sent at set-up therefore counts
// toward the cap, and `spawned` ends at 3.
TEST_F(SpawnerTest, AnOpenGuardDoorSendsAGuardEveryThreeSecondsThreeAtMost) {
  Map(BLOCK);
  GameObject& door = Place("GuardSpawner", 6, 6, "ACTIVATED");
  std::vector<GameObject*> guards = Guards();
  ASSERT_EQ(guards.size(), 1u) << "placed open, it sends its first guard at set-up";
  EXPECT_EQ(guards[0]->type, "Enemy");
  EXPECT_EQ(guards[0]->name, "Enemy");
  EXPECT_EQ(guards[0]->tag, "SpawnedEnemy");
  EXPECT_EQ(TileOf(*guards[0]), (IVector2D{6, 6}));
  EXPECT_EQ(guards[0]->GetComponent<Guard_C>()->patrolState, 1);
  // The first mark in storage order is (4, 7), and the patrol point is the tile one row above it.
  EXPECT_EQ(guards[0]->GetComponent<Guard_C>()->_patrolPointVec, (std::vector<IVector2D>{{4, 6}}))
      << "above the first spawn mark";
  EXPECT_EQ(Anim(door), "Door_Opening");

  // At 2.9 s the door is still short of its 3-second interval.
  Wait(2.9);
  EXPECT_EQ(Guards().size(), 1u);
  Wait(0.2);
  EXPECT_EQ(Guards().size(), 2u);
  // Together with the earlier waits, this brings the total to 6.1 s, past the second interval.
  Wait(3.0);
  EXPECT_EQ(Guards().size(), 3u);
  Wait(9.0);
  EXPECT_EQ(Guards().size(), 3u) << "three at most";
  EXPECT_EQ(As<Item_GuardSpawner>(door).spawned, 3);
}

// Open time carries over a close. The door spawns at once when powered, stays open for 2.0 s, and
// then closes for 8 s with no gain. After it reopens, the next guard comes once about 1 more
// second of open time reaches the 3-second interval: 2.0 + 1.1 ≥ 3 while 2.0 + 0.9 < 3.
TEST_F(SpawnerTest, TimeGathersOnlyWhileTheDoorIsOpen) {
  Map(BLOCK);
  GameObject& door = Place("GuardSpawner", 6, 6, "DEACTIVATED");
  EXPECT_EQ(Anim(door), "Door_Closing");
  Wait(5.0);
  EXPECT_TRUE(Guards().empty());
  GameObject& generator = Place("Generator", 1, 6, "DEACTIVATED");
  EXPECT_TRUE(Hit(door, INTERACTION_TYPE_GENERATOR_ON, generator.handle));
  EXPECT_EQ(Guards().size(), 1u) << "the first guard comes at once";
  EXPECT_EQ(As<Item_GuardSpawner>(door).opener, generator.handle);
  Wait(2.0);
  EXPECT_TRUE(Hit(door, INTERACTION_TYPE_GENERATOR_OFF));
  EXPECT_EQ(State(door), "DEACTIVATED");
  Wait(8.0);
  EXPECT_EQ(Guards().size(), 1u);
  // This power-on has no sender. The door reopens without an immediate guard, unlike the first
  // opening.
  EXPECT_TRUE(Hit(door, INTERACTION_TYPE_GENERATOR_ON));
  Wait(0.9);
  EXPECT_EQ(Guards().size(), 1u);
  Wait(0.2);
  EXPECT_EQ(Guards().size(), 2u) << "about a second after reopening";
  EXPECT_TRUE(Hit(door, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(Guards().size(), 2u) << "power on an open door does nothing";
}

TEST_F(SpawnerTest, WhoComesOutAndWhereTheyHead) {
  struct Case {
    const char* what;
    const char* extra;
    const char* type;
    bool marks;
    bool opener;
    IVector2D patrol;
  };
  // Only the exact text "Melee" makes a MeleeGuard, and every guard is still named "Enemy".
  // Without spawn marks, the patrol point is one row above the opener: the generator is at (2, 3),
  // giving (2, 2). With no opener either, it is one row above the door: the door is at (6, 3),
  // giving (6, 2).
  const Case cases[] = {
      {"Melee", "Melee", "MeleeGuard", true, false, {4, 6}},
      {"melee is no Melee", "melee", "Enemy", true, false, {4, 6}},
      {"no marks: above the opener", "", "Enemy", false, true, {2, 2}},
      {"no marks, no opener: above the door", "", "Enemy", false, false, {6, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row puts the door on an open floor tile of whichever map the case uses.
    Map(c.marks ? BLOCK : NO_MARKS);
    const int row = c.marks ? 6 : 3;
    GameObject& door = Place("GuardSpawner", 6, row, "DEACTIVATED", c.extra);
    GameObject& source = Place("Generator", 2, 3, "DEACTIVATED");
    EXPECT_TRUE(Hit(door, INTERACTION_TYPE_GENERATOR_ON, c.opener ? source.handle : EngineManagers::NONE_OBJECT));
    const std::vector<GameObject*> guards = Guards();
    ASSERT_EQ(guards.size(), 1u);
    EXPECT_EQ(guards[0]->type, c.type);
    EXPECT_EQ(guards[0]->name, "Enemy");
    EXPECT_EQ(guards[0]->GetComponent<Guard_C>()->_patrolPointVec, std::vector<IVector2D>{c.patrol});
    // The guard, door and generator are destroyed so the next case's Guards() sees only its own
    // guard.
    for (GameObject* object : {guards[0], &door, &source}) EngineManagers::DestroyObject(*object);
  }

  // A mark in the top row has no row above: the guard heads for row 0.
  Map({"#!########", "#........#", "#........#", "##########"});
  GameObject& door = Place("GuardSpawner", 6, 2, "ACTIVATED");
  ASSERT_EQ(Guards().size(), 1u);
  // The expected y stays 0 rather than going one above the top row.
  EXPECT_EQ(Guards()[0]->GetComponent<Guard_C>()->_patrolPointVec, (std::vector<IVector2D>{{1, 0}}));
  (void)door;
}

// A cell inverts the state it is placed with. Placed ACTIVATED, it starts DEACTIVATED and locked,
// and cutting power opens it and releases one prisoner. Placed DEACTIVATED, it starts ACTIVATED
// and releases its prisoner at set-up. Each cell releases at most one prisoner.
TEST_F(SpawnerTest, ACellLetsItsOnePrisonerOutWhenItsPowerIsCut) {
  Map(NO_MARKS);
  GameObject& cell = Place("Cell", 5, 3, "ACTIVATED");
  EXPECT_EQ(State(cell), "DEACTIVATED") << "placed ACTIVATED, the cell starts locked";
  EXPECT_EQ(Anim(cell), "Openable_Cell_Closed");
  EXPECT_TRUE(OfType("Prisoner").empty());

  EXPECT_TRUE(Hit(cell, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_TRUE(OfType("Prisoner").empty()) << "power keeps it locked";
  EXPECT_TRUE(Hit(cell, INTERACTION_TYPE_GENERATOR_OFF));
  EXPECT_EQ(State(cell), "ACTIVATED");
  EXPECT_EQ(Anim(cell), "Openable_Cell_Open");
  std::vector<GameObject*> prisoners = OfType("Prisoner");
  ASSERT_EQ(prisoners.size(), 1u);
  EXPECT_EQ(prisoners[0]->name, "Prisoner");
  EXPECT_EQ(prisoners[0]->tag, "SpawnedPrisoner");
  EXPECT_EQ(TileOf(*prisoners[0]), (IVector2D{5, 3}));
  // A released prisoner gets patrolState 0, where a guard sent from a door gets 1.
  EXPECT_EQ(prisoners[0]->GetComponent<Guard_C>()->patrolState, 0);

  EXPECT_TRUE(Hit(cell, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(Anim(cell), "Openable_Cell_Closed");
  EXPECT_EQ(State(cell), "DEACTIVATED");
  // The second cut sets the state back to ACTIVATED, but the look and the prisoner count stay as
  // they were, because the release has already happened.
  EXPECT_TRUE(Hit(cell, INTERACTION_TYPE_GENERATOR_OFF));
  EXPECT_EQ(State(cell), "ACTIVATED");
  EXPECT_EQ(Anim(cell), "Openable_Cell_Closed") << "no new look";
  EXPECT_EQ(OfType("Prisoner").size(), 1u) << "and no second prisoner";

  GameObject& open = Place("Cell", 7, 3, "DEACTIVATED");
  EXPECT_EQ(State(open), "ACTIVATED");
  EXPECT_EQ(OfType("Prisoner").size(), 2u) << "placed DEACTIVATED, it lets its prisoner out at set-up";
}

}  // namespace
}  // namespace ActorTest
