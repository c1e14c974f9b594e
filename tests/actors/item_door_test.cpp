// Doors: which interaction opens or closes which kind, how they look and sound, the tiles they
// block, and the states a level file may place them in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actors/item_world.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;

// Floor rows 1 to 3 run between wall rows 0 and 4, and columns 1 to 8 are open.
const std::vector<std::string> DOOR_ROOM = {
    "##########", "#........#", "#........#", "#........#", "##########",
};

// Every door stands on (4, 3) and takes (4, 2) too, so a door is checked by looking at both cells.
class DoorTest : public ItemWorld {
 protected:
  void SetUp() override {
    ItemWorld::SetUp();
    Map(DOOR_ROOM);
  }
  // A door standing on (4, 3), taking (4, 2) too.
  GameObject& Door(const std::string& type, const std::string& state) { return Place(type, 4, 3, state); }
  // A column with only one of the two cells solid is neither Blocked nor Free, which is why open
  // cases check Free as well.
  bool Blocked() { return Solid(4, 3) && Solid(4, 2); }
  bool Free() { return !Solid(4, 3) && !Solid(4, 2); }
};

TEST_F(DoorTest, EachKindAnswersEachMessageTypeByItsTable) {
  struct Case {
    const char* type;
    const char* state;
    const EnumValue* message;
    // What follows: the stored state, and whether the column is blocked.
    const char* after;
    bool blocked;
  };
  // Keypad doors are inverted: ACTIVATED is closed and DEACTIVATED is open, as the blocked column
  // shows.
  const Case cases[] = {
      // Closed doors.
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_REGULAR, "ACTIVATED", false},
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_WIND, "ACTIVATED", false},
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_FIRE, "BROKEN", false},
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_GENERATOR_ON, "ACTIVATED", false},
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_GENERATOR_OFF, "DEACTIVATED", true},
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_ELECTRIC, "DEACTIVATED", true},
      {"Door", "DEACTIVATED", &INTERACTION_TYPE_MISC, "DEACTIVATED", true},
      {"Door_Locked", "DEACTIVATED", &INTERACTION_TYPE_REGULAR, "DEACTIVATED", true},
      {"Door_Locked", "DEACTIVATED", &INTERACTION_TYPE_WIND, "DEACTIVATED", true},
      {"Door_Locked", "DEACTIVATED", &INTERACTION_TYPE_FIRE, "BROKEN", false},
      {"Door_Locked", "DEACTIVATED", &INTERACTION_TYPE_GENERATOR_ON, "BROKEN", false},
      {"Door_Locked", "DEACTIVATED", &INTERACTION_TYPE_GENERATOR_OFF, "DEACTIVATED", true},
      {"Door_Locked", "DEACTIVATED", &INTERACTION_TYPE_MISC, "DEACTIVATED", true},
      {"Door_Keypad", "ACTIVATED", &INTERACTION_TYPE_REGULAR, "ACTIVATED", true},
      {"Door_Keypad", "ACTIVATED", &INTERACTION_TYPE_FIRE, "ACTIVATED", true},
      {"Door_Keypad", "ACTIVATED", &INTERACTION_TYPE_GENERATOR_ON, "DEACTIVATED", false},
      {"Door_Keypad", "ACTIVATED", &INTERACTION_TYPE_GENERATOR_OFF, "DEACTIVATED", false},
      // Open doors.
      {"Door", "ACTIVATED", &INTERACTION_TYPE_REGULAR, "DEACTIVATED", true},
      {"Door", "ACTIVATED", &INTERACTION_TYPE_WIND, "DEACTIVATED", true},
      {"Door", "ACTIVATED", &INTERACTION_TYPE_FIRE, "BROKEN", false},
      {"Door", "ACTIVATED", &INTERACTION_TYPE_GENERATOR_OFF, "DEACTIVATED", true},
      {"Door", "ACTIVATED", &INTERACTION_TYPE_GENERATOR_ON, "ACTIVATED", false},
      {"Door_Keypad", "DEACTIVATED", &INTERACTION_TYPE_GENERATOR_ON, "ACTIVATED", true},
      {"Door_Keypad", "DEACTIVATED", &INTERACTION_TYPE_GENERATOR_OFF, "ACTIVATED", true},
      {"Door_Keypad", "DEACTIVATED", &INTERACTION_TYPE_REGULAR, "DEACTIVATED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.state + " " + c.message->GetName());
    GameObject& door = Door(c.type, c.state);
    // The test reaches the door past its interactable's own flags.
    const InteractionMessage message(EngineManagers::NONE_OBJECT, door.handle, *c.message, 0);
    Behaviour(door).OnInteraction(&message);
    EXPECT_EQ(State(door), c.after);
    EXPECT_EQ(Blocked(), c.blocked);
    if (!c.blocked) {
      EXPECT_TRUE(Free());
    }
    EngineManagers::DestroyObject(door);
    // The next door starts from the map as drawn.
    Cell(4, 3).CollisionID = Cell(4, 2).CollisionID = 0;
  }
}

TEST_F(DoorTest, ARegularDoorSwingsAwayFromItsOpenerAndSoundsOnlyForAUse) {
  GameObject& left = Place("Windy", 2, 3);
  // A second opener stands at column 6, on the door's right.
  GameObject& right = Place("Windy", 6, 3, "", "", "Windy2");
  struct Case {
    const char* what;
    GameObject* opener;
    float x;
    const char* animation;
  };
  const Case cases[] = {
      {"from the left", &left, 0.0f, "Door_Open_Right"},
      {"from the right", &right, 0.0f, "Door_Open_Left"},
      {"from the same x", &left, 1.0f, "Door_Open_Left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& door = Door("Door", "DEACTIVATED");
    TakeSounds(door);
    // x only works as a flag here: a nonzero value moves the opener to the door's own x.
    if (c.x != 0.0f) c.opener->GetComponent<Transform_C>()->_position.x = door.GetComponent<Transform_C>()->_position.x;
    EXPECT_TRUE(Hit(door, INTERACTION_TYPE_REGULAR, c.opener->handle));
    EXPECT_EQ(Anim(door), c.animation);
    EXPECT_EQ(TakeSounds(door), std::vector<std::string>{"Door-Opened"});
    EXPECT_EQ(State(door), "ACTIVATED");
    EXPECT_TRUE(Free());
    // A second use closes the door again with its own sound.
    EXPECT_TRUE(Hit(door, INTERACTION_TYPE_REGULAR, c.opener->handle));
    EXPECT_EQ(Anim(door), "Door_Closed");
    EXPECT_EQ(TakeSounds(door), std::vector<std::string>{"Door-Closed"});
    EXPECT_TRUE(Blocked());
    EngineManagers::DestroyObject(door);
  }
}

TEST_F(DoorTest, FireDestroysARegularDoorOpenOrShutWithoutASound) {
  for (const char* state : {"DEACTIVATED", "ACTIVATED"}) {
    SCOPED_TRACE(state);
    GameObject& door = Door("Door", state);
    TakeSounds(door);
    EXPECT_TRUE(Hit(door, INTERACTION_TYPE_FIRE));
    EXPECT_EQ(State(door), "BROKEN");
    EXPECT_EQ(Anim(door), "Door_Destroyed");
    EXPECT_TRUE(TakeSounds(door).empty());
    EXPECT_TRUE(Free());
    EXPECT_FALSE(door.GetComponent<EventHandler_C>()->_receiveEvents);
    EXPECT_FALSE(door.GetComponent<Trigger_C>()->_triggersEnabled);
    EXPECT_FALSE(Hit(door, INTERACTION_TYPE_REGULAR)) << "a destroyed door answers nothing";
    EngineManagers::DestroyObject(door);
  }
}

TEST_F(DoorTest, FireShutsAnOpenLockedDoorAndAKeypadDoorFollowsEveryGeneratorMessage) {
  GameObject& locked = Door("Door_Locked", "ACTIVATED");
  // A locked door placed open is destroyed by its own set-up.
  EXPECT_EQ(State(locked), "BROKEN");
  EngineManagers::DestroyObject(locked);

  // Opened by hand in the game, fire shuts it the ordinary way.
  GameObject& shut = Door("Door_Locked", "DEACTIVATED");
  // Setting the state directly skips set-up, so the door is open but not broken.
  ItemOf(shut).SetObjectState(ITEM_STATE_ACTIVATED);
  TakeSounds(shut);
  const InteractionMessage fire(EngineManagers::NONE_OBJECT, shut.handle, INTERACTION_TYPE_FIRE, 0);
  Behaviour(shut).OnInteraction(&fire);
  EXPECT_EQ(State(shut), "DEACTIVATED");
  EXPECT_EQ(Anim(shut), "Door_Closed");
  EXPECT_EQ(TakeSounds(shut), std::vector<std::string>{"Door-Closed"});
  EngineManagers::DestroyObject(shut);

  // Placed ACTIVATED, a keypad door stands closed, and each GENERATOR_ON toggles it.
  GameObject& keypad = Door("Door_Keypad", "ACTIVATED");
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(Hit(keypad, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(Anim(keypad), "Door_Open_Right");
  EXPECT_TRUE(Free());
  EXPECT_TRUE(Hit(keypad, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(Anim(keypad), "Door_Closed");
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(TakeSounds(keypad).empty()) << "a keypad door is silent";
}

TEST_F(DoorTest, SetUpMarksTheDoorTileAndShowsTheStoredStateSilently) {
  struct Case {
    const char* type;
    const char* state;
    const char* animation;
    bool blocked;
  };
  const Case cases[] = {
      {"Door", "ACTIVATED", "Door_Open_Left", false},
      {"Door", "DEACTIVATED", "Door_Closed", true},
      {"Door_Keypad", "ACTIVATED", "Door_Closed", true},
      {"Door_Keypad", "DEACTIVATED", "Door_Open_Right", false},
      // A door placed destroyed shows it and leaves its doorway free.
      {"Door", "BROKEN", "Door_Destroyed", false},
      {"Door_Locked", "ACTIVATED", "Door_Destroyed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.state);
    // Cells are pre-set to solid with event 0, so each case shows set-up writing event 11 and
    // clearing the doorway as its state requires.
    Cell(4, 3).CollisionID = Cell(4, 2).CollisionID = 1;
    Cell(4, 3).EventID = 0;
    GameObject& door = Door(c.type, c.state);
    EXPECT_EQ(Cell(4, 3).EventID, 11);
    EXPECT_EQ(Anim(door), c.animation);
    EXPECT_EQ(Blocked(), c.blocked);
    if (!c.blocked) {
      EXPECT_TRUE(Free());
    }
    EXPECT_TRUE(TakeSounds(door).empty());
    EngineManagers::DestroyObject(door);
  }
}

TEST_F(DoorTest, ADoorOffTheGridIsNeverSetUpAndLeavesTilesAlone) {
  // Column 40 lies far outside the map, so set-up never runs, yet the stored state still changes
  // on use.
  GameObject& door = Place("Door", 40, 3, "DEACTIVATED");
  EXPECT_EQ(State(door), "DEACTIVATED");
  EXPECT_TRUE(Hit(door, INTERACTION_TYPE_REGULAR));
  EXPECT_EQ(State(door), "ACTIVATED");
  for (int y = 0; y < 5; ++y) {
    // Only the wall rows 0 and 4 stay solid, so the door touched no tile.
    for (int x = 1; x < 9; ++x) EXPECT_EQ(Solid(x, y), y == 0 || y == 4) << x << "," << y;
  }
}

}  // namespace
}  // namespace ActorTest
