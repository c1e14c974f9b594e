// Stairs, ventilation shafts, lifts and drawbridges: where they put a unit, the tiles they mark
// or move, and what they need to work.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/status.h"
#include "render/renderer.h"
#include "tests/actors/item_world.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;
using L_Math::IVector2D;

// Storeys standing on rows 6 and 10 (row 0 is the top).
const std::vector<std::string> TOWER = {
    "################", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "################", "#..............#",
    "#..............#", "#..............#", "################", "################",
};

class TransportTest : public ItemWorld {
 protected:
  void SetUp() override {
    ItemWorld::SetUp();
    Map(TOWER);
  }
  // The unit counts as hidden only when no renderer layer is visible. A unit with no layers also
  // counts as hidden.
  static bool Hidden(GameObject& unit) {
    for (const RenderLayer& layer : unit.GetComponent<Renderer_C>()->GetLayers()) {
      if (layer.visible) return false;
    }
    return true;
  }
};

// Two stairs in the same column link to each other, and the lower one is marked as the lower end.
// Bit 2 of CollisionID is set on the lower end's own tile and on the tile under the upper end.
// Both tiles under the ends get EventID 21. Windy moves between the two ends in either direction,
// while Firey only goes down.
TEST_F(TransportTest, StairsInOneColumnMarkTheirEndsAndCarryUnitsFireyOnlyDown) {
  // The upper end at row 5, the lower end at row 9.
  GameObject& upper = Place("Stairs", 4, 5, "", "", "Upper");
  GameObject& lower = Place("Stairs", 4, 9, "", "", "Lower");
  EXPECT_FALSE(As<Item_Stairs>(upper).lowerEnd);
  EXPECT_TRUE(As<Item_Stairs>(lower).lowerEnd);
  EXPECT_EQ(Cell(4, 9).CollisionID & 2, 2) << "the lower end's tile is a passage";
  EXPECT_EQ(Cell(4, 10).CollisionID & 2, 0);
  EXPECT_EQ(Cell(4, 5).CollisionID & 2, 0);
  EXPECT_EQ(Cell(4, 6).CollisionID & 2, 2) << "so is the tile under the upper end";
  EXPECT_EQ(Cell(4, 6).EventID, 21);
  EXPECT_EQ(Cell(4, 10).EventID, 21);
  EXPECT_EQ(ItemOf(upper).linkedObjects, std::vector<EngineManagers::ObjectHandle>{lower.handle});
  EXPECT_EQ(ItemOf(lower).linkedObjects, std::vector<EngineManagers::ObjectHandle>{upper.handle});

  GameObject& firey = Place("Firey", 4, 9);
  GameObject& windy = Place("Windy", 4, 9);
  EXPECT_TRUE(Hit(lower, INTERACTION_TYPE_REGULAR, firey.handle));
  EXPECT_EQ(TileOf(firey), (IVector2D{4, 9})) << "Firey never climbs";
  EXPECT_TRUE(Hit(lower, INTERACTION_TYPE_REGULAR, windy.handle));
  EXPECT_EQ(TileOf(windy), (IVector2D{4, 5}));
  EXPECT_TRUE(Hit(upper, INTERACTION_TYPE_REGULAR, windy.handle));
  EXPECT_EQ(TileOf(windy), (IVector2D{4, 9}));
  // Firey is moved straight to the upper end's tile, since it cannot climb there through the
  // stairs.
  firey.GetComponent<TileOccupant_C>()->MoveToTile(4, 5);
  EXPECT_TRUE(Hit(upper, INTERACTION_TYPE_REGULAR, firey.handle));
  EXPECT_EQ(TileOf(firey), (IVector2D{4, 9})) << "but goes down";

  // Stairs without a partner ignore every use.
  GameObject& single = Place("Stairs", 9, 5);
  // A use of unlinked stairs is still accepted but moves nobody.
  EXPECT_TRUE(ItemOf(single).linkedObjects.empty());
  EXPECT_TRUE(Hit(single, INTERACTION_TYPE_REGULAR, windy.handle));
  EXPECT_EQ(TileOf(windy), (IVector2D{4, 9}));
}

// A shaft finds its partner at set-up only if the partner already exists. Otherwise it finds it on
// first use. Only Sparky travels, landing at (12, 5), two rows below the second shaft at (12, 3)
// and just above the wall row 6. Sparky is then out of play with every layer hidden, and the
// "Vents" sound plays on the shaft that was used.
TEST_F(TransportTest, OnlySparkyCrawlsThroughAShaftToTheFloorUnderTheOther) {
  GameObject& first = Place("Vent", 3, 9, "", "", "VentA");
  // Set up before the other shaft existed, it finds it on first use.
  EXPECT_EQ(As<Item_VentilationShaft>(first).partner, EngineManagers::NONE_OBJECT);
  GameObject& second = Place("Vent", 12, 3, "", "", "VentB");
  EXPECT_EQ(As<Item_VentilationShaft>(second).partner, first.handle);
  GameObject& windy = Place("Windy", 3, 9);
  GameObject& sparky = Place("Sparky", 3, 9);
  // TakeSounds drains the sounds recorded so far, so later checks see only new ones.
  TakeSounds(first);

  EXPECT_TRUE(Hit(first, INTERACTION_TYPE_REGULAR, windy.handle));
  EXPECT_EQ(TileOf(windy), (IVector2D{3, 9}));
  // Windy's use is accepted but makes no sound and moves nothing.
  EXPECT_TRUE(TakeSounds(first).empty());

  EXPECT_TRUE(Hit(first, INTERACTION_TYPE_REGULAR, sparky.handle));
  EXPECT_EQ(As<Item_VentilationShaft>(first).partner, second.handle);
  EXPECT_EQ(TileOf(sparky), (IVector2D{12, 5})) << "down to the floor under the other shaft";
  EXPECT_TRUE(sparky.GetComponent<Status_C>()->IsNotInPlay());
  EXPECT_TRUE(Hidden(sparky));
  EXPECT_EQ(TakeSounds(first), std::vector<std::string>{"Vents"});

  // A shaft switched off carries nobody.
  ItemOf(second).SetObjectState(ITEM_STATE_DEACTIVATED);
  // The switched-off shaft still accepts the use but leaves Sparky on (12, 5).
  EXPECT_TRUE(Hit(second, INTERACTION_TYPE_REGULAR, sparky.handle));
  EXPECT_EQ(TileOf(sparky), (IVector2D{12, 5}));
}

// The lift at (7, 2) finds its partner at set-up. A powered lift carries a unit to (7, 5), the
// open row above the wall on row 6 under its partner. The partner is never switched on here, so
// only the lift being used needs power.
TEST_F(TransportTest, APoweredLiftTakesAUnitToTheFloorUnderItsPartner) {
  GameObject& bottom = Place("Elevator", 7, 9, "DEACTIVATED", "", "Bottom");
  // The partner hangs three tiles above the upper storey's floor.
  GameObject& top = Place("Elevator", 7, 2, "DEACTIVATED", "", "Top");
  EXPECT_EQ(Anim(bottom), "Elevator_Off");
  EXPECT_EQ(As<Item_Elevator>(top).partner, bottom.handle);
  GameObject& windy = Place("Windy", 7, 9);
  TakeSounds(bottom);

  EXPECT_TRUE(Hit(bottom, INTERACTION_TYPE_REGULAR, windy.handle));
  EXPECT_EQ(TileOf(windy), (IVector2D{7, 9})) << "a lift without power carries nobody";

  EXPECT_TRUE(Hit(bottom, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(State(bottom), "ACTIVATED");
  EXPECT_EQ(Anim(bottom), "Elevator_Active");
  // Power-on sets the state to ACTIVATED and plays "ElevatorActivate", and every carry plays the
  // same sound again.
  EXPECT_EQ(TakeSounds(bottom), std::vector<std::string>{"ElevatorActivate"});

  // Objects without a Unit_C are not carried.
  GameObject& crate = Place("OilBarrel", 7, 9, "DEACTIVATED");
  EXPECT_TRUE(Hit(bottom, INTERACTION_TYPE_REGULAR, crate.handle));
  EXPECT_EQ(TileOf(crate), (IVector2D{7, 9}));

  EXPECT_TRUE(Hit(bottom, INTERACTION_TYPE_REGULAR, windy.handle));
  EXPECT_EQ(As<Item_Elevator>(bottom).partner, top.handle) << "found again on use";
  EXPECT_EQ(TileOf(windy), (IVector2D{7, 5}));
  EXPECT_TRUE(Hidden(windy));
  // The partner, not the lift used, plays "Elevator_Using" while the carried unit is hidden.
  EXPECT_EQ(Anim(top), "Elevator_Using");
  EXPECT_EQ(TakeSounds(bottom), std::vector<std::string>{"ElevatorActivate"});

  // Cutting the power returns the lift to "Elevator_Off" without a sound.
  EXPECT_TRUE(Hit(bottom, INTERACTION_TYPE_GENERATOR_OFF));
  EXPECT_EQ(Anim(bottom), "Elevator_Off");
  EXPECT_TRUE(TakeSounds(bottom).empty());
}

// Floors on rows 4 and 8; a right bridge's pivot at (10, 8) raised: its column (rows 6, 7)
// solid, its deck (11, 12) open.
const std::vector<std::string> GORGE = {
    "################", "#..............#", "#..............#", "#..............#", "################",
    "#..............#", "#.........#....#", "#.........#....#", "###########..###", "################",
};
// A left bridge's pivot at (10, 8): its column (rows 6, 7) solid, its deck (8, 9) open.
const std::vector<std::string> GORGE_LEFT = {
    "################", "#..............#", "#..............#", "#..............#", "################",
    "#..............#", "#.........#....#", "#.........#....#", "########..######", "################",
};

class BridgeTest : public ItemWorld {
 protected:
  // The map is reloaded on every call, so each case starts from the bridge as drawn. A right
  // bridge uses "Bridge", and a left one uses "Bridge_Left".
  GameObject& Bridge(bool right, const std::string& state) {
    Map(right ? GORGE : GORGE_LEFT);
    return Place(right ? "Bridge" : "Bridge_Left", 10, 8, state);
  }
  // Moves the unit's transform within its cell by that fraction of a cell, without moving its tile.
  static void Nudge(GameObject& unit, float cells) { unit.GetComponent<Transform_C>()->_position.x += cells * TILE; }
  // Lowered and Raised are opposites. Lowered means the pivot and both deck tiles are solid and
  // the column above the pivot is open. Raised means the pivot and that column are solid and both
  // deck tiles are open. The deck is columns 11 and 12 for a right bridge, and 9 and 8 for a left
  // bridge.
  bool Lowered(bool right) {
    const int d1 = right ? 11 : 9;
    const int d2 = right ? 12 : 8;
    return Solid(10, 8) && Solid(d1, 8) && Solid(d2, 8) && !Solid(10, 7) && !Solid(10, 6);
  }
  bool Raised(bool right) {
    const int d1 = right ? 11 : 9;
    const int d2 = right ? 12 : 8;
    return Solid(10, 8) && !Solid(d1, 8) && !Solid(d2, 8) && Solid(10, 7) && Solid(10, 6);
  }
};

// The table shows which source tile of a raised bridge wind will lower it from. On a right bridge,
// the source must be left of the middle column 11: column 10 lowers it, while 11 and 12 do not. On
// a left bridge, the source must be at or right of the middle column 9: columns 9, 10 and 11 lower
// it, while 8 does not.
TEST_F(BridgeTest, WindLowersABridgeFromAboveOnTheSideAwayFromTheDeck) {
  // The pivot is (10, 8); the bridge's middle column is 11 for a right bridge, 9 for a left one.
  struct Case {
    const char* what;
    bool right;
    int column;
    int row;
    bool lowers;
  };
  const Case cases[] = {
      {"right bridge, wind from above on the left", true, 9, 7, true},
      {"right bridge, wind from above the pivot, left of the middle", true, 10, 5, true},
      {"right bridge, wind from straight above the middle", true, 11, 7, false},
      {"right bridge, wind from above on the right", true, 12, 7, false},
      {"left bridge, wind from straight above the middle", false, 9, 7, true},
      {"left bridge, wind from above the pivot, right of the middle", false, 10, 5, true},
      {"left bridge, wind from above on the right", false, 11, 7, true},
      {"left bridge, wind from above on the left", false, 8, 7, false},
  };
  for (const Case& c : cases) {
    // Anywhere in the cell the source stands, the same answer.
    for (const float nudge : {-0.45f, 0.0f, 0.45f}) {
      SCOPED_TRACE(std::string(c.what) + ", nudged " + std::to_string(nudge) + " of a cell");
      GameObject& bridge = Bridge(c.right, "DEACTIVATED");
      EXPECT_TRUE(Raised(c.right));
      EXPECT_EQ(Anim(bridge), "Bridge_Up");
      EXPECT_TRUE(TakeSounds(bridge).empty()) << "set-up is silent";
      GameObject& windy = Place("Windy", c.column, c.row);
      Nudge(windy, nudge);
      // The bridge answers beforehand what the wind from there will do.
      const ComponentManagers::I_Item& behaviour = *bridge.GetComponent<ComponentManagers::Item_C>()->behaviour;
      const ComponentManagers::Tile* from = windy.GetComponent<TileOccupant_C>()->GetTile();
      // AcceptsInteractionFrom answers for the wind before the hit. It accepts power from any
      // tile, and after the hit it refuses further wind from that tile whether or not the bridge
      // moved.
      EXPECT_EQ(behaviour.AcceptsInteractionFrom(INTERACTION_TYPE_WIND, from), c.lowers);
      EXPECT_TRUE(behaviour.AcceptsInteractionFrom(INTERACTION_TYPE_GENERATOR_ON, from));
      EXPECT_TRUE(Hit(bridge, INTERACTION_TYPE_WIND, windy.handle));
      EXPECT_EQ(Lowered(c.right), c.lowers);
      EXPECT_FALSE(behaviour.AcceptsInteractionFrom(INTERACTION_TYPE_WIND, from));
      EXPECT_EQ(State(bridge), c.lowers ? "ACTIVATED" : "DEACTIVATED");
      if (c.lowers) {
        EXPECT_EQ(Anim(bridge), "Bridge_Down");
        EXPECT_EQ(TakeSounds(bridge), std::vector<std::string>{"BridgeFall"});
      }
      // Wind from above never raises it.
      EXPECT_TRUE(Hit(bridge, INTERACTION_TYPE_WIND, windy.handle));
      EXPECT_EQ(Lowered(c.right), c.lowers);
      // The unit and the bridge are destroyed so the next iteration's Place finds no leftovers.
      for (GameObject* object : {&windy, &bridge}) EngineManagers::DestroyObject(*object);
    }
  }
}

// Wind from below the pivot raises a lowered bridge and plays "BridgeUp". A rider on the far deck
// tile is thrown back over the pivot and given a blow direction away from the deck. On a right
// bridge, a unit lands one column past the pivot at 9 and TNT two columns past at 8. On a left
// bridge, they land at 11 and 12.
TEST_F(BridgeTest, RisingItBlowsUnitsAndTntOffOverThePivotBySideAndWidth) {
  struct Case {
    const char* what;
    bool right;
    const char* type;
    int column;
    const EnumValue* direction;
  };
  const Case cases[] = {
      {"a unit on a right bridge", true, "Windy", 9, &WIND_DIRECTION_LEFT},
      {"TNT on a right bridge", true, "TNT", 8, &WIND_DIRECTION_LEFT},
      {"a unit on a left bridge", false, "Windy", 11, &WIND_DIRECTION_RIGHT},
      {"TNT on a left bridge", false, "TNT", 12, &WIND_DIRECTION_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& bridge = Bridge(c.right, "ACTIVATED");
    EXPECT_TRUE(Lowered(c.right));
    GameObject& rider = Place(c.type, c.right ? 12 : 8, 7, "", "", "Rider");
    // On the pivot's row or below it: wind from below.
    GameObject& windy = Place("Windy", 3, 9, "", "", "Below");
    TakeSounds(bridge);
    EXPECT_TRUE(Hit(bridge, INTERACTION_TYPE_WIND, windy.handle));
    EXPECT_TRUE(Raised(c.right));
    EXPECT_EQ(State(bridge), "DEACTIVATED");
    EXPECT_EQ(Anim(bridge), "Bridge_Up");
    EXPECT_EQ(TakeSounds(bridge), std::vector<std::string>{"BridgeUp"});
    EXPECT_EQ(TileOf(rider), (IVector2D{c.column, 7}));
    EXPECT_TRUE(rider.GetComponent<Status_C>()->blowDirection == *c.direction);
    for (GameObject* object : {&rider, &windy, &bridge}) EngineManagers::DestroyObject(*object);
  }
}

// Power moves the bridge whatever its sender. Cutting power raises it with "BridgeUp", and
// restoring power lowers it. A second power-on, while already lowered, plays "BridgeFall" again.
TEST_F(BridgeTest, PowerMovesItWhereverItComesFromAndSetUpPlacesUnitsBesideThePivot) {
  GameObject& bridge = Bridge(true, "ACTIVATED");
  TakeSounds(bridge);
  EXPECT_TRUE(Hit(bridge, INTERACTION_TYPE_GENERATOR_OFF));
  EXPECT_TRUE(Raised(true));
  EXPECT_EQ(TakeSounds(bridge), std::vector<std::string>{"BridgeUp"});
  EXPECT_TRUE(Hit(bridge, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_TRUE(Lowered(true));
  EXPECT_TRUE(Hit(bridge, INTERACTION_TYPE_GENERATOR_ON));
  EXPECT_EQ(TakeSounds(bridge), (std::vector<std::string>{"BridgeFall"})) << "lowered again, with its sound";
  EngineManagers::DestroyObject(bridge);

  // Placed raised: a unit standing above the deck is put one column beside the pivot, TNT stays.
  Map(GORGE);
  GameObject& windy = Place("Windy", 12, 7);
  GameObject& tnt = Place("TNT", 11, 7);
  GameObject& raised = Place("Bridge", 10, 8, "DEACTIVATED");
  EXPECT_TRUE(Raised(true));
  EXPECT_EQ(TileOf(windy), (IVector2D{9, 7}));
  EXPECT_TRUE(windy.GetComponent<Status_C>()->blowDirection == WIND_DIRECTION_LEFT);
  EXPECT_EQ(TileOf(tnt), (IVector2D{11, 7}));
  EXPECT_TRUE(TakeSounds(raised).empty());
}

// A broken bridge shows "Bridge_Broken", has its triggers disabled and leaves the map as drawn,
// and its power hit returns false. An object built without any animation set shows no visible
// layer.
TEST_F(BridgeTest, ABrokenBridgeChangesNoTilesAndWithoutItsLookIsHidden) {
  GameObject& broken = Bridge(true, "BROKEN");
  EXPECT_EQ(Anim(broken), "Bridge_Broken");
  EXPECT_FALSE(broken.GetComponent<Trigger_C>()->_triggersEnabled);
  // The map as drawn: the raised column and the open deck.
  EXPECT_TRUE(Raised(true));
  EXPECT_FALSE(Hit(broken, INTERACTION_TYPE_GENERATOR_ON));

  GameObject& bare = MakeObject({{"Transform_C", "{}"},
                                 {"Renderer_C", "{}"},
                                 {"Trigger_C", "{}"},
                                 {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": 10, "Y": 8}})"},
                                 {"Interactable_C", "{}"},
                                 {"Item_C", ItemJson("BRIDGE", "BROKEN", "Right")}});
  for (const RenderLayer& layer : bare.GetComponent<Renderer_C>()->GetLayers()) EXPECT_FALSE(layer.visible);
  EXPECT_FALSE(bare.GetComponent<Trigger_C>()->_triggersEnabled);
}

// The pivot at column 40 lies outside the 16-column map. Both power hits are accepted but play no
// sound, the state stays DEACTIVATED, and every tile still matches the drawn map.
TEST_F(BridgeTest, ABridgeWhosePivotIsOffTheGridMovesNoTilesEitherWay) {
  Map(GORGE);
  GameObject& bridge = Place("Bridge", 40, 8, "DEACTIVATED");
  TakeSounds(bridge);
  for (const EnumValue* type : {&INTERACTION_TYPE_GENERATOR_ON, &INTERACTION_TYPE_GENERATOR_OFF}) {
    EXPECT_TRUE(Hit(bridge, *type));
    EXPECT_TRUE(TakeSounds(bridge).empty());
  }
  EXPECT_EQ(State(bridge), "DEACTIVATED");
  // Each tile's solidity is compared with whether the drawn map has '#' at that position.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(Solid(x, y), GORGE[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#');
    }
  }
}

}  // namespace
}  // namespace ActorTest
