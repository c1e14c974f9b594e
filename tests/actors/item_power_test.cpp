// Generators, mains boxes and laser traps: switching the power of their linked objects, sparks
// along the wires, destruction with the wires, and the laser's beam.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actors/item_world.h"
#include "tests/actors/recording_item.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;
using L_Math::IVector2D;

// Floor on row 5, open rows 1 to 4, and an open column under (12, 2) (a mount with nothing
// solid below it would be (12, 2) over (12, 3)).
const std::vector<std::string> POWER_ROOM = {
    "################", "#..............#", "#..............#",
    "#..............#", "#..............#", "################",
};

// The room built for these tests. The camera is kept so that fire tests can read its shake time.
class PowerTest : public ItemWorld {
 protected:
  void SetUp() override {
    ItemWorld::SetUp();
    Map(POWER_ROOM);
    camera = &Camera();
  }
  // Wires of (column, row) points.
  void Wires(const std::vector<std::vector<IVector2D>>& wires) { map->grid->wires = wires; }
  // Both ends are included, so Run(2, 9, 4) gives the eight points (2, 4) to (9, 4).
  static std::vector<IVector2D> Run(int from, int to, int y) {
    std::vector<IVector2D> points;
    for (int x = from; x <= to; ++x) points.push_back({x, y});
    return points;
  }
  // Only clones named BaseMiniElectricClone are counted, which excludes the BaseMiniElectric
  // template itself.
  std::vector<GameObject*> WireSparks() {
    std::vector<GameObject*> sparks;
    for (GameObject* spark : OfType("MiniElectric")) {
      if (spark->name == "BaseMiniElectricClone") sparks.push_back(spark);
    }
    return sparks;
  }
  // All MiniElectric objects are destroyed so that the next switch's spark count starts from zero.
  void ClearSparks() {
    for (GameObject* spark : OfType("MiniElectric")) EngineManagers::DestroyObject(*spark);
  }

  Camera_C* camera = nullptr;
};

TEST_F(PowerTest, ElectricitySwitchesAGeneratorAndItsLinkedDoorsInOrder) {
  // Only wire 0 passes under the generator at (2, 4), and both doors stand on it. Wires 1 and 2
  // end at (9, 1) and (9, 3) and get no sparks.
  Wires({Run(2, 9, 4), Run(9, 9, 1), {{9, 2}, {9, 3}}});
  GameObject& generator = Place("Generator", 2, 4, "DEACTIVATED");
  GameObject& first = Place("Door", 5, 4, "DEACTIVATED", "", "First");
  GameObject& second = Place("Door", 8, 4, "DEACTIVATED", "", "Second");
  // The links are already set after Place, in placement order.
  EXPECT_EQ(ItemOf(generator).linkedObjects, (std::vector<EngineManagers::ObjectHandle>{first.handle, second.handle}));
  EXPECT_EQ(State(first), "DEACTIVATED") << "set-up reaches no linked object";
  // Sounds from set-up are drained so that the next check sees only the switch's sounds.
  TakeSounds(generator);

  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_ELECTRIC));
  EXPECT_EQ(State(generator), "ACTIVATED");
  EXPECT_EQ(State(first), "ACTIVATED");
  EXPECT_EQ(State(second), "ACTIVATED");
  // The activated door no longer blocks its tile.
  EXPECT_FALSE(Solid(5, 4));
  EXPECT_EQ(Anim(generator), "Generator_Active");
  EXPECT_EQ(TakeSounds(generator), std::vector<std::string>{"GeneratorStart"});
  // One spark on each tile of the one wire under the generator, turned at random.
  const std::vector<GameObject*> sparks = WireSparks();
  // There are eight sparks, one for each point of Run(2, 9, 4).
  ASSERT_EQ(sparks.size(), 8u);
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    // Spark i is expected at column i + 2, so the sparks come in wire order.
    const L_Math::Vector2D centre = map->TileToWorld(static_cast<int>(i) + 2, 4);
    EXPECT_FLOAT_EQ(sparks[i]->GetComponent<Transform_C>()->_position.x, centre.x);
    const float rotation = sparks[i]->GetComponent<Transform_C>()->_rotation;
    EXPECT_GE(rotation, 0.0f);
    EXPECT_LE(rotation, 360.0f);
  }
  EXPECT_TRUE(system.FindObject("BaseMiniElectric") == EngineManagers::NONE_OBJECT) << "the template is gone";
  ClearSparks();

  // A second electric hit switches the generator and both doors back off.
  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_ELECTRIC));
  EXPECT_EQ(State(generator), "DEACTIVATED");
  EXPECT_EQ(State(first), "DEACTIVATED");
  EXPECT_EQ(State(second), "DEACTIVATED");
  EXPECT_TRUE(Solid(8, 4));
  EXPECT_EQ(Anim(generator), "Generator_Off");
  EXPECT_EQ(TakeSounds(generator), std::vector<std::string>{"GeneratorEnd"});
  // Switching off sparks the wire again.
  EXPECT_EQ(WireSparks().size(), 8u);

  // Its own messages and the ones it does not switch on.
  const InteractionMessage own(generator.handle, generator.handle, INTERACTION_TYPE_ELECTRIC, 0);
  Behaviour(generator).OnInteraction(&own);
  EXPECT_EQ(State(generator), "DEACTIVATED");
  const InteractionMessage use(EngineManagers::NONE_OBJECT, generator.handle, INTERACTION_TYPE_REGULAR, 0);
  // The state is set by hand so that the use message can be seen to leave it unchanged while still
  // playing the start animation and sound.
  ItemOf(generator).SetObjectState(ITEM_STATE_ACTIVATED);
  Behaviour(generator).OnInteraction(&use);
  EXPECT_EQ(State(generator), "ACTIVATED") << "a use switches nothing";
  EXPECT_EQ(TakeSounds(generator), std::vector<std::string>{"GeneratorStart"}) << "but shows and sounds the state";
}

// Without animation or audio components the generator still switches its door and still breaks on
// fire.
TEST_F(PowerTest, AGeneratorWithoutAnimationOrAudioStillSwitchesAndBurns) {
  Wires({Run(2, 6, 4)});
  GameObject& generator = Place("Generator", 2, 4, "DEACTIVATED");
  GameObject& door = Place("Door", 5, 4, "DEACTIVATED");
  generator.RemoveComponent<Animation_C>();
  generator.RemoveComponent<Audio_C>();
  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_ELECTRIC));
  EXPECT_EQ(State(generator), "ACTIVATED");
  EXPECT_EQ(State(door), "ACTIVATED");
  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_FIRE));
  EXPECT_EQ(State(generator), "BROKEN");
}

TEST_F(PowerTest, AMainsBoxSoundsItsOwnWayAndPassesTheValueOn) {
  Wires({Run(2, 4, 4)});
  GameObject& mains = Place("Mains", 2, 4, "ACTIVATED");
  // The lamp is on the mains box's wire. Its item is replaced by a recorder that keeps every
  // message it receives.
  GameObject& lamp = MakeObject({{"Transform_C", "{}"},
                                 {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": 4, "Y": 4}})"},
                                 {"Interactable_C", "{}"},
                                 {"Item_C", "{}"}},
                                true, "Lamp");
  RecordingItem& recorder = RecordingItem::Install(ItemOf(lamp));
  TakeSounds(mains);
  // The mains box starts ACTIVATED, so the first electric hit switches it off and the second
  // switches it back on. The value given, 7 or 8, reaches the lamp unchanged in each message.
  InteractableOf(mains).InteractFrom(INTERACTION_TYPE_ELECTRIC, 7, EngineManagers::NONE_OBJECT);
  EXPECT_EQ(TakeSounds(mains), std::vector<std::string>{"MainsZapOff"});
  InteractableOf(mains).InteractFrom(INTERACTION_TYPE_ELECTRIC, 8, EngineManagers::NONE_OBJECT);
  EXPECT_EQ(TakeSounds(mains), std::vector<std::string>{"MainsZap"});
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_TRUE(recorder.messages[0].type == INTERACTION_TYPE_GENERATOR_OFF);
  EXPECT_EQ(recorder.messages[0].value, 7);
  EXPECT_EQ(recorder.messages[0].source, mains.handle);
  EXPECT_TRUE(recorder.messages[1].type == INTERACTION_TYPE_GENERATOR_ON);
  EXPECT_EQ(recorder.messages[1].value, 8);
}

TEST_F(PowerTest, FireDestroysAGeneratorItsWiresAndThePowerOfItsObjects) {
  // Wires 0 and 2 pass under the generator, wire 1 does not; all three are shown.
  Wires({Run(2, 6, 4), Run(10, 13, 4), {{2, 4}, {2, 3}, {2, 2}}});
  map->ShowWireNetwork(-1);
  GameObject& generator = Place("Generator", 2, 4, "DEACTIVATED");
  GameObject& door = Place("Door", 5, 4, "DEACTIVATED");
  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_ELECTRIC));
  ASSERT_EQ(State(door), "ACTIVATED");
  TakeSounds(generator);

  // Fire breaks the generator, cuts the door's power, plays both explosion sounds, shakes the
  // camera for one second and leaves one explosion at the generator's x.
  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_FIRE));
  EXPECT_EQ(State(generator), "BROKEN");
  EXPECT_EQ(State(door), "DEACTIVATED") << "its objects lose their power";
  EXPECT_EQ(Anim(generator), "Generator_Destroyed");
  EXPECT_EQ(TakeSounds(generator), (std::vector<std::string>{"OilBarrel-Explodes", "Explosion1"}));
  EXPECT_FLOAT_EQ(camera->shakeTime, 1.0f);
  const std::vector<GameObject*> explosions = OfType("Explosion");
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_FLOAT_EQ(explosions[0]->GetComponent<Transform_C>()->_position.x,
                  generator.GetComponent<Transform_C>()->_position.x);
  // Only the wire that did not pass under it is left, shown under its new index.
  ASSERT_EQ(map->grid->wires.size(), 1u);
  EXPECT_EQ(map->grid->wires[0], Run(10, 13, 4));
  EXPECT_EQ(map->shownWires, std::vector<int>{0});
  EXPECT_EQ(Cell(3, 4).wireDisplayCount, 0);
  EXPECT_EQ(Cell(11, 4).wireDisplayCount, 1);
  // Once broken, the generator refuses further electric hits.
  EXPECT_FALSE(Hit(generator, INTERACTION_TYPE_ELECTRIC)) << "a destroyed generator answers nothing";
}

// With nothing solid below (12, 2), the explosion is an ExplosionAir instead of an Explosion.
TEST_F(PowerTest, AGeneratorWithNothingSolidUnderItBlowsUpInTheAir) {
  GameObject& generator = Place("Generator", 12, 2, "ACTIVATED");
  EXPECT_TRUE(Hit(generator, INTERACTION_TYPE_FIRE));
  EXPECT_TRUE(OfType("Explosion").empty());
  EXPECT_EQ(OfType("ExplosionAir").size(), 1u);
}

// The door is placed first so that the generator would link it. Because the generator is stored
// broken, set-up clears the wires and the links on both sides, plays only one explosion sound and
// does not shake the camera.
TEST_F(PowerTest, AGeneratorStoredBrokenExplodesAtSetUpAndLosesItsWires) {
  Wires({Run(2, 6, 4)});
  GameObject& door = Place("Door", 5, 4, "DEACTIVATED");
  GameObject& generator = Place("Generator", 2, 4, "BROKEN");
  EXPECT_EQ(OfType("Explosion").size(), 1u);
  EXPECT_EQ(TakeSounds(generator), std::vector<std::string>{"OilBarrel-Explodes"});
  EXPECT_TRUE(map->grid->wires.empty());
  EXPECT_TRUE(ItemOf(generator).linkedObjects.empty());
  EXPECT_TRUE(ItemOf(door).linkedObjects.empty());
  EXPECT_FLOAT_EQ(camera->shakeTime, -1.0f) << "only fire shakes the camera";
}

// The laser stands on the wire from columns 6 to 12, with doors at 9 and 12. Windy starts at
// column 2, outside the beam.
class LaserTest : public PowerTest {
 protected:
  // A laser on (6, 4) and (6, 3), wired to two doors.
  void SetUp() override {
    PowerTest::SetUp();
    Wires({Run(6, 12, 4)});
    laser = &Place("Laser", 6, 4, "ACTIVATED");
    doorA = &Place("Door", 9, 4, "DEACTIVATED", "", "DoorA");
    doorB = &Place("Door", 12, 4, "DEACTIVATED", "", "DoorB");
    windy = &Place("Windy", 2, 4);
    TakeSounds(*laser);
  }
  Item_LaserTrap& Trap() { return As<Item_LaserTrap>(*laser); }
  // This moves Windy along row 4 only.
  void WalkTo(int x) { windy->GetComponent<TileOccupant_C>()->MoveToTile(x, 4); }

  GameObject* laser = nullptr;
  GameObject* doorA = nullptr;
  GameObject* doorB = nullptr;
  GameObject* windy = nullptr;
};

TEST_F(LaserTest, ACharacterInTheBeamTripsItOnceAndTouchingItsEdgeDoesNot) {
  // Column 5 only touches the edge of the beam, so nothing trips.
  WalkTo(5);
  ItemFrame();
  EXPECT_FALSE(Trap().tripped) << "the neighbouring tile only touches the beam's edge";
  EXPECT_EQ(State(*doorA), "DEACTIVATED");
  // Stepping onto the laser's column trips it once, which switches on both doors and plays one
  // sound.
  WalkTo(6);
  ItemFrame();
  EXPECT_TRUE(Trap().tripped);
  EXPECT_EQ(State(*doorA), "ACTIVATED");
  EXPECT_EQ(State(*doorB), "ACTIVATED");
  EXPECT_EQ(TakeSounds(*laser), std::vector<std::string>{"FireSprinkler"});
  // Standing on in the beam sends nothing more: a door closed by hand stays closed.
  EXPECT_TRUE(Hit(*doorA, INTERACTION_TYPE_REGULAR));
  // Ten more frames in the beam send nothing, so the door closed by hand stays closed.
  for (int i = 0; i < 10; ++i) ItemFrame();
  EXPECT_EQ(State(*doorA), "DEACTIVATED");
  EXPECT_TRUE(TakeSounds(*laser).empty());

  // Power on again changes nothing; power off releases the doors, then re-arms without sending.
  EXPECT_TRUE(Hit(*laser, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_TRUE(Trap().tripped);
  EXPECT_EQ(State(*doorB), "ACTIVATED");
  // Power off releases the doors, switches the laser off and stops it receiving events.
  EXPECT_TRUE(Hit(*laser, INTERACTION_TYPE_GENERATOR_OFF));
  EXPECT_FALSE(Trap().tripped);
  EXPECT_EQ(State(*doorB), "DEACTIVATED");
  EXPECT_EQ(State(*laser), "DEACTIVATED");
  EXPECT_EQ(Anim(*laser), "Laser_Deactivated");
  EXPECT_FALSE(laser->GetComponent<EventHandler_C>()->_receiveEvents);
  // Windy steps out first, so switching back on only re-arms the laser without tripping it.
  WalkTo(2);
  EXPECT_TRUE(Hit(*laser, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(Anim(*laser), "Laser_Activated");
  EXPECT_TRUE(laser->GetComponent<EventHandler_C>()->_receiveEvents);
  EXPECT_EQ(State(*doorB), "DEACTIVATED");
}

TEST_F(LaserTest, OnlyAnItemsFireBreaksIt) {
  WalkTo(6);
  ItemFrame();
  ASSERT_TRUE(Trap().tripped);
  GameObject& firey = Place("Firey", 3, 4);
  // Fire whose source is a character leaves the laser working and tripped.
  EXPECT_TRUE(Hit(*laser, INTERACTION_TYPE_FIRE, firey.handle));
  EXPECT_EQ(State(*laser), "ACTIVATED") << "a character's fire does nothing";
  EXPECT_TRUE(Trap().tripped);

  GameObject& barrel = Place("OilBarrel", 3, 4, "DEACTIVATED");
  // Fire from an item breaks the laser. The doors are released, animation, events and triggers are
  // switched off, and further power-on hits are refused.
  EXPECT_TRUE(Hit(*laser, INTERACTION_TYPE_FIRE, barrel.handle));
  EXPECT_EQ(State(*laser), "BROKEN");
  EXPECT_FALSE(Trap().tripped);
  EXPECT_EQ(State(*doorA), "DEACTIVATED") << "released first";
  EXPECT_EQ(Anim(*laser), "Laser_Deactivated");
  EXPECT_FALSE(laser->GetComponent<EventHandler_C>()->_receiveEvents);
  EXPECT_FALSE(laser->GetComponent<Trigger_C>()->_triggersEnabled);
  EXPECT_FALSE(Hit(*laser, INTERACTION_TYPE_GENERATOR_ON));
  // A frame after breaking does not trip the laser again.
  ItemFrame();
  EXPECT_FALSE(Trap().tripped);
}

TEST_F(LaserTest, ALaserStoredBrokenStartsSwitchedOffAndCanBeSwitchedOn) {
  // A laser stored broken comes up DEACTIVATED instead of BROKEN, so power can still switch it on.
  GameObject& stored = Place("Laser", 3, 2, "BROKEN");
  EXPECT_EQ(State(stored), "DEACTIVATED");
  EXPECT_EQ(Anim(stored), "Laser_Deactivated");
  EXPECT_TRUE(Hit(stored, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(State(stored), "ACTIVATED");
}

}  // namespace
}  // namespace ActorTest
