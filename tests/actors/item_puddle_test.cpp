// Puddles of oil and water: spilt on the floor, set ablaze, made live, dried up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/timed_destruction.h"
#include "tests/actors/item_world.h"
#include "tests/actors/recording_item.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;

// Floor on row 4; a tile is 30 units.
const std::vector<std::string> FLOOR = {
    "############", "#..........#", "#..........#", "#..........#", "############", "############",
};

// Each test builds the floor room of this file.
class PuddleTest : public ItemWorld {
 protected:
  void SetUp() override {
    ItemWorld::SetUp();
    Map(FLOOR);
  }
  // A puddle of the type over the floor cells first..first + width - 1 of row 4, lasting that
  // long, spilt unless asked not to.
  GameObject& Puddle(const std::string& type, int first, int width, float seconds, bool spill = true) {
    // The puddle is an item named Puddle, placed with no explicit state.
    GameObject& puddle = Place(type, first, 4, "", "", "Puddle");
    // The puddle spans width tiles across and one tile down, and is moved again to its first
    // column after resizing.
    puddle.GetComponent<TileOccupant_C>()->SetSize(static_cast<float>(width), 1.0f);
    puddle.GetComponent<TileOccupant_C>()->MoveToTile(first, 4);
    // The lifetime set here becomes the timeLeft of each tile's status once the puddle is spilt,
    // as the 8.0 checks show.
    puddle.GetComponent<TimedDestruction_C>()->remaining = seconds;
    // Spill writes the puddle's status onto its tiles and activates the puddle.
    if (spill) As<Item_EffectArea>(puddle).Spill();
    return puddle;
  }
  // A missing status gives -1, so it fails any comparison against a positive time.
  float TimeLeft(int x, const EnumValue& status) {
    const TileStatusEntry* entry = Cell(x, 4).FindStatus(status);
    return entry == nullptr ? -1.0f : entry->timeLeft;
  }
  static int Count(const RecordingItem& recorder, const EnumValue& type) {
    int count = 0;
    // Each message whose type matches adds one to the count.
    for (const InteractionMessage& message : recorder.messages) count += message.type == type;
    return count;
  }
};

TEST_F(PuddleTest, APuddleNotSpiltStaysInert) {
  // Not spilt, the puddle stays DEACTIVATED, writes no tile status and ignores fire, though the
  // hit itself still succeeds.
  GameObject& puddle = Puddle("OilArea", 3, 3, 8.0f, false);
  EXPECT_EQ(State(puddle), "DEACTIVATED");
  EXPECT_TRUE(Hit(puddle, INTERACTION_TYPE_FIRE));
  EXPECT_EQ(State(puddle), "DEACTIVATED");
  EXPECT_FALSE(Cell(3, 4).HasStatus(TILE_STATUS_NONE));
  EXPECT_TRUE(OfType("Fire").empty());
}

TEST_F(PuddleTest, FireSetsAnOilPuddleAblazeAndBurnsWhatStandsOnItOnce) {
  // A width of 3 from column 3 covers columns 3 to 5, so column 6 is left untouched.
  GameObject& puddle = Puddle("OilArea", 3, 3, 8.0f);
  for (int x = 3; x <= 5; ++x) EXPECT_FLOAT_EQ(TimeLeft(x, TILE_STATUS_OIL), 8.0f) << x;
  EXPECT_FALSE(Cell(6, 4).HasStatus(TILE_STATUS_NONE));
  EXPECT_EQ(State(puddle), "ACTIVATED");
  // The guard spans two of the puddle's tiles, and the second bystander stands just past the
  // puddle.
  RecordingItem& guard = Bystander(4, 3, 2);
  RecordingItem& beside = Bystander(7, 3);
  GameObject& firey = Place("Firey", 1, 3);
  const EngineManagers::ObjectHandle handle = puddle.handle;

  // Fire removes the puddle, turns its three oil tiles into fire for 5 seconds and leaves one
  // Fire, lasting 5 seconds, a row above each tile.
  EXPECT_TRUE(Hit(puddle, INTERACTION_TYPE_FIRE, firey.handle));
  EXPECT_FALSE(system.IsValid(handle)) << "a burnt puddle is gone";
  for (int x = 3; x <= 5; ++x) {
    EXPECT_FALSE(Cell(x, 4).HasStatus(TILE_STATUS_OIL)) << x;
    EXPECT_FLOAT_EQ(TimeLeft(x, TILE_STATUS_FIRE), 5.0f) << x;
  }
  const std::vector<GameObject*> fires = OfType("Fire");
  ASSERT_EQ(fires.size(), 3u);
  for (std::size_t i = 0; i < fires.size(); ++i) {
    const L_Math::Vector2D above = map->TileToWorld(3 + static_cast<int>(i), 3);
    EXPECT_FLOAT_EQ(fires[i]->GetComponent<Transform_C>()->_position.x, above.x);
    EXPECT_FLOAT_EQ(fires[i]->GetComponent<Transform_C>()->_position.y, above.y);
    EXPECT_FLOAT_EQ(fires[i]->GetComponent<TimedDestruction_C>()->remaining, 5.0f);
  }
  // Although the guard stands on two burning tiles, it is burnt once, and the burning puddle is
  // the message's source.
  ASSERT_EQ(Count(guard, INTERACTION_TYPE_FIRE), 1) << "on two of the tiles, burnt once";
  EXPECT_TRUE(beside.messages.empty());
  EXPECT_EQ(guard.messages[0].source, handle);
}

TEST_F(PuddleTest, TwoOilPuddlesOnTheSameTilesBothBurnAndNeitherCatchesItBack) {
  GameObject& first = Puddle("OilArea", 3, 3, 8.0f);
  // The two puddles share tiles 3 to 5.
  GameObject& second = Puddle("OilArea", 3, 3, 8.0f);
  RecordingItem& link = Bystander(9, 3);
  ItemOf(first).AddLinkedObject(link.owner->owner->handle);
  const EngineManagers::ObjectHandle a = first.handle;
  const EngineManagers::ObjectHandle b = second.handle;
  GameObject& firey = Place("Firey", 1, 3);
  // Both puddles burn, leaving two fires per tile. Neither sets the other alight a second time.
  EXPECT_TRUE(Hit(first, INTERACTION_TYPE_FIRE, firey.handle));
  EXPECT_FALSE(system.IsValid(a));
  EXPECT_FALSE(system.IsValid(b));
  EXPECT_EQ(OfType("Fire").size(), 6u);
  // The linked object gets the message the puddle got, as it was.
  ASSERT_EQ(link.messages.size(), 1u);
  // The linked object receives the puddle's message unchanged, with the character as source and
  // the first puddle as target.
  EXPECT_EQ(link.messages[0].source, firey.handle);
  EXPECT_EQ(link.messages[0].target, a);
  EXPECT_TRUE(link.messages[0].type == INTERACTION_TYPE_FIRE);
}

TEST_F(PuddleTest, ElectricityMakesAWaterPuddleLiveAndFireDriesItUp) {
  GameObject& water = Puddle("WaterArea", 3, 3, 8.0f);
  // One bystander stands on the puddle and one is in the floor cell under it. Each gets exactly
  // one electric message.
  RecordingItem& standing = Bystander(5, 3);
  RecordingItem& under = Bystander(4, 4);
  GameObject& sparky = Place("Sparky", 1, 3);
  const EngineManagers::ObjectHandle handle = water.handle;
  // Electricity removes the water, turns its tiles electrified for 5 seconds and starts no fire.
  EXPECT_TRUE(Hit(water, INTERACTION_TYPE_ELECTRIC, sparky.handle));
  EXPECT_FALSE(system.IsValid(handle));
  for (int x = 3; x <= 5; ++x) {
    EXPECT_FALSE(Cell(x, 4).HasStatus(TILE_STATUS_WATER)) << x;
    EXPECT_FLOAT_EQ(TimeLeft(x, TILE_STATUS_ELECTRIFIED), 5.0f) << x;
  }
  EXPECT_TRUE(OfType("Fire").empty());
  EXPECT_EQ(Count(standing, INTERACTION_TYPE_ELECTRIC), 1);
  EXPECT_EQ(Count(under, INTERACTION_TYPE_ELECTRIC), 1);

  GameObject& dried = Puddle("WaterArea", 6, 2, 8.0f);
  bool ended = false;
  dried.GetComponent<TimedDestruction_C>()->endCallback = [&](EngineManagers::ObjectHandle) { ended = true; };
  const EngineManagers::ObjectHandle driedHandle = dried.handle;
  // Fire dries the water through the same end callback that its lifetime would call. The tiles
  // stay wet for their own 8 seconds and do not catch fire.
  EXPECT_TRUE(Hit(dried, INTERACTION_TYPE_FIRE));
  EXPECT_TRUE(ended) << "it ends as its lifetime would";
  EXPECT_FALSE(system.IsValid(driedHandle));
  EXPECT_FLOAT_EQ(TimeLeft(6, TILE_STATUS_WATER), 8.0f) << "its tiles stay wet until their time is up";
  EXPECT_FALSE(Cell(6, 4).HasStatus(TILE_STATUS_FIRE));

  GameObject& oil = Puddle("OilArea", 6, 2, 8.0f);
  const InteractionMessage spark(sparky.handle, oil.handle, INTERACTION_TYPE_ELECTRIC, 0);
  // The message goes straight to the behaviour, and electricity leaves the oil spilt and active.
  Behaviour(oil).OnInteraction(&spark);
  EXPECT_EQ(State(oil), "ACTIVATED") << "electricity does nothing to oil";
}

TEST_F(PuddleTest, AnOilPuddleInTheTopRowBurnsWhatStandsOnItAndReachesNoFurther) {
  // The map is replaced with two solid rows, so the puddle lies in row 0 with no row above it.
  Map({"##########", "##########"});
  GameObject& puddle = Place("OilArea", 3, 0, "", "", "Puddle");
  puddle.GetComponent<TileOccupant_C>()->SetSize(2.0f, 1.0f);
  puddle.GetComponent<TileOccupant_C>()->MoveToTile(3, 0);
  puddle.GetComponent<TimedDestruction_C>()->remaining = 8.0f;
  As<Item_EffectArea>(puddle).Spill();
  RecordingItem& standing = Bystander(4, 0);
  const EngineManagers::ObjectHandle handle = puddle.handle;
  EXPECT_TRUE(Hit(puddle, INTERACTION_TYPE_FIRE));
  EXPECT_FALSE(system.IsValid(handle));
  EXPECT_TRUE(Cell(3, 0).HasStatus(TILE_STATUS_FIRE));
  EXPECT_TRUE(Cell(4, 0).HasStatus(TILE_STATUS_FIRE));
  EXPECT_EQ(OfType("Fire").size(), 2u);
  // The bystander on the top-row puddle is still burnt once, and only two Fire objects are made.
  EXPECT_EQ(Count(standing, INTERACTION_TYPE_FIRE), 1);
}

}  // namespace
}  // namespace ActorTest
