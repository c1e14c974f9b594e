/*
 * Checks which objects an item links to when it is initialised: generators and the powered objects
 * on a wire under them, stairs in the same column, the nearest vent in the same row, and partners
 * named in the item's object strings. Place creates each object without initialising it, so every
 * test chooses the order of Initialise calls and can check that links made later are also added to
 * the objects initialised earlier. Each test then compares the handles left in linkedObjects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/level_hooks.h"
#include "core/enum_types.h"
#include "tests/actors/actor_fixture.h"
#include "tests/core/collected_lines.h"
#include "world/tilemap.h"

namespace ActorTest {
namespace {

using ComponentManagers::Item_C;
using ComponentManagers::Tilemap_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;
using Handles = std::vector<ObjectHandle>;

// A 12 x 6 map; wire 0 runs along row 4 from column 1 to 6, wire 1 up column 6 from row 4 to 1,
// wire 2 is a single point at (10, 4).
class LinkTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    // The tilemap component is kept so that the next line can replace its wires and one test can
    // remove it as the current map.
    map = MakeMap(R"({"TileNumX": 12, "TileNumY": 6})", 0, 0, 24, 12).GetComponent<Tilemap_C>();
    // Each wire is a list of (column, row) points. Wires 0 and 1 share (6, 4), so an object on
    // that cell stands on two wires at once.
    map->grid->wires = {{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}, {{6, 4}, {6, 3}, {6, 2}, {6, 1}}, {{10, 4}}};
  }

  // An item standing on the cell, not yet initialised. Generators and laser traps take no power.
  GameObject& Place(const std::string& name, const std::string& type, int x, int y, const std::string& state = "ACTIVATED",
                    const std::string& partners = "") {
    // Only generators get _interactGenerator false. It marks an object that takes no power, which
    // is why two generators on one wire do not link each other.
    const bool source = type == "GENERATOR";
    std::string item = ItemJson(type, state);
    if (!partners.empty()) {
      // The closing brace of the item JSON is dropped so that the object-strings field goes inside
      // it. With partners "B" the three closing braces end Elements, _objectStrings and the item.
      item.pop_back();
      item += R"(, "_objectStrings": {"Size": 1, "Elements": {"0": ")" + partners + "\"}}}";
    }
    // The object is named so that another item's partner string can find it.
    return MakeObject({{"Transform_C", "{}"},
                       {"TileOccupant_C", At(x, y)},
                       {"Interactable_C", source ? R"({"_interactGenerator": false})" : "{}"},
                       {"Item_C", item}},
                      false, name);
  }
  // For example, At(3, 4) gives {"_start": {"Type": "IVector2D", "X": 3, "Y": 4}}.
  static std::string At(int x, int y) {
    return R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) + "}}";
  }
  // This returns a copy, so a test can sort it without changing the item.
  static Handles Links(GameObject& object) { return ItemOf(object).linkedObjects; }

  Tilemap_C* map = nullptr;
};

TEST_F(LinkTest, GeneratorsAndTheDoorBetweenThemFindEachOtherInAnyOrder) {
  // next_permutation on the sorted {0, 1, 2} visits all six orders and returns false after {2, 1,
  // 0}.
  std::vector<int> order = {0, 1, 2};
  do {
    // The trace names the order, for example "120", so a failure shows which permutation failed.
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    std::vector<GameObject*> objects = {&Place("G1", "GENERATOR", 1, 4), &Place("Door", "DOOR", 3, 4),
                                        &Place("G2", "GENERATOR", 5, 4)};
    for (int i : order) objects[static_cast<std::size_t>(i)]->Initialise();
    GameObject& g1 = *objects[0];
    GameObject& door = *objects[1];
    GameObject& g2 = *objects[2];
    Handles doorLinks = Links(door);
    // The door's list order depends on the order of initialisation. Sorting by slot lets one
    // expected list cover all six orders, with G1 expected first.
    std::sort(doorLinks.begin(), doorLinks.end(), [](ObjectHandle a, ObjectHandle b) { return a.slot < b.slot; });
    EXPECT_EQ(doorLinks, (Handles{g1.handle, g2.handle}));
    EXPECT_EQ(Links(g1), Handles{door.handle}) << "generators take no power, so they do not link each other";
    EXPECT_EQ(Links(g2), Handles{door.handle});
    // The objects are destroyed so that the next permutation's objects do not link to them.
    for (GameObject* object : objects) EngineManagers::DestroyObject(*object);
  } while (std::next_permutation(order.begin(), order.end()));
}

// The lamp sits on the cell shared by wires 0 and 1. The generator finds it through both wires but
// lists it once, and the lamp gains the generator even though the lamp was initialised first.
TEST_F(LinkTest, AnObjectOnTwoWiresUnderAGeneratorIsListedOnce) {
  GameObject& lamp = Place("Lamp", "DOOR", 6, 4);
  lamp.Initialise();
  GameObject& generator = Place("G", "GENERATOR", 6, 4);
  generator.Initialise();
  EXPECT_EQ(Links(generator), Handles{lamp.handle});
  EXPECT_EQ(Links(lamp), Handles{generator.handle});
}

// The bulb has an Interactable_C but no Item_C, so only the generator can hold the link. The
// unpowered object is on the same wire but takes no power.
TEST_F(LinkTest, APoweredObjectWithoutAnItemIsListedByTheGeneratorOnly) {
  GameObject& bulb = MakeObject({{"Transform_C", "{}"}, {"TileOccupant_C", At(2, 4)}, {"Interactable_C", "{}"}});
  GameObject& unpowered = MakeObject({{"Transform_C", "{}"},
                                      {"TileOccupant_C", At(4, 4)},
                                      {"Interactable_C", R"({"_interactGenerator": false})"}});
  GameObject& generator = Place("G", "GENERATOR", 1, 4);
  generator.Initialise();
  EXPECT_EQ(Links(generator), Handles{bulb.handle});
  (void)unpowered;
}

// A broken door is neither listed by the generator nor lists the generator.
TEST_F(LinkTest, ABrokenDoorIsNotLinked) {
  GameObject& door = Place("Door", "DOOR", 3, 4, "BROKEN");
  door.Initialise();
  GameObject& generator = Place("G", "GENERATOR", 1, 4);
  generator.Initialise();
  EXPECT_TRUE(Links(generator).empty());
  EXPECT_TRUE(Links(door).empty());
}

// A, B and C share column 8 and D is alone in column 9. Each stair lists the other stairs of its
// column in row order, with no wire needed.
TEST_F(LinkTest, StairsLinkTheOtherStairsOfTheirColumn) {
  GameObject& a = Place("A", "STAIRS", 8, 1);
  GameObject& b = Place("B", "STAIRS", 8, 3);
  GameObject& c = Place("C", "STAIRS", 8, 5);
  GameObject& d = Place("D", "STAIRS", 9, 3);
  for (GameObject* object : {&a, &b, &c, &d}) object->Initialise();
  EXPECT_EQ(Links(a), (Handles{b.handle, c.handle}));
  EXPECT_EQ(Links(b), (Handles{a.handle, c.handle}));
  EXPECT_EQ(Links(c), (Handles{a.handle, b.handle}));
  EXPECT_TRUE(Links(d).empty());
}

// The named partner is an elevator, so Upper ignores the name and searches its column instead.
// There it finds only the stairs and leaves the lift unlinked.
TEST_F(LinkTest, StairsNamingAPartnerOfAnotherKindSearchTheirColumn) {
  GameObject& lift = Place("Lift", "ELEVATOR", 8, 5);
  lift.Initialise();
  GameObject& lower = Place("Lower", "STAIRS", 8, 3);
  lower.Initialise();
  GameObject& stairs = Place("Upper", "STAIRS", 8, 1, "ACTIVATED", "Lift");
  stairs.Initialise();
  EXPECT_EQ(Links(stairs), Handles{lower.handle});
  EXPECT_TRUE(Links(lift).empty()) << "a lift and stairs in one column are not partners";
}

// A and B are in different columns, so only A's name lookup can link them. That lookup also adds A
// to B, which was initialised earlier.
TEST_F(LinkTest, ANamedPartnerInitialisedFirstIsLinkedBothWays) {
  GameObject& b = Place("B", "STAIRS", 9, 4);
  GameObject& a = Place("A", "STAIRS", 2, 1, "ACTIVATED", "B");
  b.Initialise();
  EXPECT_TRUE(Links(b).empty()) << "B's own search does not see A yet, and A is in another column";
  a.Initialise();
  EXPECT_EQ(Links(a), Handles{b.handle});
  EXPECT_EQ(Links(b), Handles{a.handle});
}

// The names given are the item's own name, an object that has no item, and a name that matches
// nothing. All three link nothing and log no lines. The stairs stand in different columns, so no
// column search links them either.
TEST_F(LinkTest, NamesThatFindNothingLinkNothing) {
  GameObject& self = Place("Self", "STAIRS", 3, 1, "ACTIVATED", "Self");
  GameObject& plain = MakeObject({{"Transform_C", "{}"}}, true, "Plain");
  GameObject& named = Place("Named", "STAIRS", 5, 1, "ACTIVATED", "Plain");
  GameObject& nobody = Place("Nobody", "STAIRS", 7, 1, "ACTIVATED", "Ghost");
  CollectLines();
  for (GameObject* object : {&self, &named, &nobody}) object->Initialise();
  EXPECT_EQ(CollectedLines(), "");
  for (GameObject* object : {&self, &named, &nobody}) EXPECT_TRUE(Links(*object).empty());
  (void)plain;
}

// Each case lists the columns of the other vents on row 2, in creation order. Linked is the index,
// in that list, of the vent expected at column 5. For example, {8, 3} lies at distances 3 and 2,
// so index 1 (column 3) is expected.
TEST_F(LinkTest, AVentLinksTheNearestVentOfItsRowTheFirstOnATie) {
  struct Case {
    const char* what;
    std::vector<int> columns;
    int linked;
  };
  const std::vector<Case> cases = {{"+3 and -2: the one at -2", {8, 3}, 1},
                                   {"+2 and -2: the first in pool order", {7, 3}, 0},
                                   {"-2 and +2: the first in pool order", {3, 7}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GameObject*> others;
    for (int column : c.columns) {
      others.push_back(&Place("Other", "VENTILATION_SHAFT", column, 2));
      others.back()->Initialise();
    }
    // Not on the row.
    GameObject& below = Place("Below", "VENTILATION_SHAFT", 5, 3);
    // The vent below is at distance 1, nearer than any case, so it shows that only vents on the
    // same row count.
    below.Initialise();
    GameObject& vent = Place("Vent", "VENTILATION_SHAFT", 5, 2);
    vent.Initialise();
    EXPECT_EQ(Links(vent), Handles{others[static_cast<std::size_t>(c.linked)]->handle});
    // Every vent is destroyed after each case so that the next case starts from an empty row.
    for (GameObject* object : others) EngineManagers::DestroyObject(*object);
    EngineManagers::DestroyObject(below);
    EngineManagers::DestroyObject(vent);
  }
}

// Near is closer to the vent, but the name limits the vent's link to Far alone.
TEST_F(LinkTest, AVentWithANamedPartnerLinksOnlyThatOne) {
  GameObject& near = Place("Near", "VENTILATION_SHAFT", 6, 2);
  GameObject& far = Place("Far", "VENTILATION_SHAFT", 11, 2);
  near.Initialise();
  far.Initialise();
  GameObject& vent = Place("Vent", "VENTILATION_SHAFT", 5, 2, "ACTIVATED", "Far");
  vent.Initialise();
  EXPECT_EQ(Links(vent), Handles{far.handle});
  // Naming Far does not add the vent to Near.
  EXPECT_EQ(Links(near), Handles{far.handle}) << "near's own search found far; nothing of vent's";
}

// The trap is on wire 0 with no _interactGenerator flag. It therefore takes power from the
// generator and also acts as a source for the door, and both existing objects gain it after their
// earlier entries.
TEST_F(LinkTest, ALaserTrapIsASourceAndAConsumer) {
  GameObject& generator = Place("G", "GENERATOR", 1, 4);
  GameObject& door = Place("Door", "DOOR", 2, 4);
  generator.Initialise();
  door.Initialise();
  GameObject& trap = MakeObject({{"Transform_C", "{}"},
                                 {"TileOccupant_C", At(4, 4)},
                                 {"Interactable_C", "{}"},
                                 {"Item_C", ItemJson("LASER_TRAP")}});
  // Its powered objects first, then its sources.
  EXPECT_EQ(Links(trap), (Handles{door.handle, generator.handle}));
  EXPECT_EQ(Links(generator), (Handles{door.handle, trap.handle}));
  EXPECT_EQ(Links(door), (Handles{generator.handle, trap.handle}));
}

TEST_F(LinkTest, WithoutAMapOnlyNamesLink) {
  // With no current map there are no wires to search. The generator and door on wire 0, which
  // would otherwise link, stay apart.
  ComponentManagers::SetCurrentTilemapSource(nullptr);
  GameObject& door = Place("Door", "DOOR", 3, 4);
  door.Initialise();
  GameObject& generator = Place("G", "GENERATOR", 1, 4);
  generator.Initialise();
  EXPECT_TRUE(Links(generator).empty());
}

TEST_F(LinkTest, TheLevelAnswersNameLookupsWhenItIsThere) {
  std::vector<std::string> asked;
  // The level hook records each name it is asked for and answers NONE_OBJECT.
  ComponentManagers::LevelHooks().findObjectByName = [&](const std::string& name) {
    asked.push_back(name);
    return EngineManagers::NONE_OBJECT;
  };
  GameObject& b = Place("B", "STAIRS", 9, 4);
  b.Initialise();
  GameObject& a = Place("A", "STAIRS", 2, 1, "ACTIVATED", "B");
  a.Initialise();
  // Only A's partner name is looked up, and only once.
  EXPECT_EQ(asked, std::vector<std::string>{"B"});
  // B exists, yet A links nothing, so the hook's answer is used instead of searching for B.
  EXPECT_TRUE(Links(a).empty()) << "the level knows no B";
}

}  // namespace
}  // namespace ActorTest
