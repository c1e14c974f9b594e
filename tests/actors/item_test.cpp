/*
 * Tests Item_C, the component that holds an item's type, state, extra text and partner names, and
 * that builds a type-specific I_Item behaviour when it is initialised. The fixture builds bare
 * objects with Transform_C, Interactable_C and Item_C, and can leave them uninitialised so the
 * loaded members can be checked before any behaviour exists. The tests cover the table that maps
 * each type to its behaviour class, and the JSON rules for loading, saving and overriding partner
 * names. They also cover member reflection, the routing of interaction events from Interactable_C
 * to the behaviour, and how initialising twice, shutting down, copying and moving treat the owned
 * behaviour and the linked objects.
 */
#include "actors/item.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/interactable.h"
#include "actors/item_behaviours.h"
#include "components/member_reflection.h"
#include "components/object_description.h"
#include "core/enum_types.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/recording_item.h"
#include "tests/actors/saved_round_trip.h"
#include "tests/core/collected_lines.h"
#include "world/tilemap.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;

class ItemTest : public ActorFixture {
 protected:
  // Passing initialise=false skips Init, so `behaviour` stays null. The defaults test and the
  // IsDoor test rely on this.
  GameObject& Item(const std::string& json, bool initialise = true) {
    return MakeObject({{"Transform_C", "{}"}, {"Interactable_C", "{}"}, {"Item_C", json}}, initialise);
  }
};

// With no description, the item defaults to type NONE, state ACTIVATED, empty text and no partner
// names. Initialising it then builds no behaviour.
TEST_F(ItemTest, AnEmptyDescriptionGivesNoKindAndNoBehaviour) {
  GameObject& object = Item("{}", false);
  Item_C& item = ItemOf(object);
  EXPECT_TRUE(item._itemType == ITEM_TYPE_NONE);
  EXPECT_TRUE(item._objectState == ITEM_STATE_ACTIVATED);
  EXPECT_EQ(item._extraInfo, "");
  EXPECT_TRUE(item._objectStrings.empty());
  object.Initialise();
  EXPECT_EQ(item.behaviour, nullptr);
  EXPECT_TRUE(item.GetItemType() == ITEM_TYPE_NONE);
  EXPECT_FALSE(item.IsDoor());
}

// What the kinds table makes of each item type.
TEST_F(ItemTest, KindsTable) {
  struct Case {
    std::string type;
    std::string extra;
    std::function<bool(I_Item*)> check;
  };
  // Each helper returns a predicate that matches only when the behaviour has that class and
  // carries the given field values.
  const auto door = [](const char* kind) {
    return [kind](I_Item* b) { auto* d = dynamic_cast<Item_Door*>(b); return d != nullptr && d->doorKind == kind; };
  };
  const auto barrel = [](const EnumValue& liquid) {
    return [liquid](I_Item* b) {
      auto* d = dynamic_cast<Item_Barrel*>(b);
      // Placed ACTIVATED (fallen), it falls at its first update.
      return d != nullptr && d->liquid == liquid && d->fallPending;
    };
  };
  const auto area = [](const EnumValue& liquid) {
    return [liquid](I_Item* b) {
      auto* d = dynamic_cast<Item_EffectArea*>(b);
      return d != nullptr && d->liquid == liquid;
    };
  };
  // The null pointer passed in is never dereferenced. It only carries the class type into decltype
  // for the dynamic_cast.
  const auto is = [](auto* typed) {
    return [](I_Item* b) { return dynamic_cast<std::remove_pointer_t<decltype(typed)>*>(b) != nullptr; };
  };
  // The match on "Right" is case-sensitive. "right" and empty text both give a left bridge, as the
  // three BRIDGE rows check.
  const auto bridge = [](bool right) {
    return [right](I_Item* b) { auto* d = dynamic_cast<Item_Bridge*>(b); return d != nullptr && d->right == right; };
  };
  // The 3.0 interval is the gap between guards seen in the spawner tests. `opener` stays NONE
  // because no generator opened the door.
  const auto spawner = [](bool melee) {
    return [melee](I_Item* b) {
      auto* d = dynamic_cast<Item_GuardSpawner*>(b);
      // Placed ACTIVATED (open), it sends out its first guard at set-up.
      return d != nullptr && d->melee == melee && d->interval == 3.0 && d->elapsed == 0.0 && d->spawned == 1 &&
             d->opener == NONE_OBJECT;
    };
  };
  // BRIDGE appears three times and GUARD_SPAWNER twice. Every other type, apart from NONE, appears
  // exactly once.
  const std::vector<Case> cases = {
      {"DOOR", "", door("Regular")},
      {"LOCKED_DOOR", "", door("Locked")},
      {"KEYPAD_DOOR", "", door("Keypad")},
      {"OILBARREL", "", barrel(TILE_STATUS_OIL)},
      {"WATERBARREL", "", barrel(TILE_STATUS_WATER)},
      {"TNT", "", is(static_cast<Item_TNT*>(nullptr))},
      {"GENERATOR", "", is(static_cast<Item_Generator*>(nullptr))},
      {"TARGET", "Tutorial_02",
       [](I_Item* b) { auto* d = dynamic_cast<Item_Target*>(b); return d != nullptr && d->objective == NONE_OBJECT; }},
      {"LASER_TRAP", "", [](I_Item* b) { auto* d = dynamic_cast<Item_LaserTrap*>(b); return d != nullptr && !d->tripped; }},
      {"VENTILATION_SHAFT", "", is(static_cast<Item_VentilationShaft*>(nullptr))},
      {"ELEVATOR", "",
       [](I_Item* b) { auto* d = dynamic_cast<Item_Elevator*>(b); return d != nullptr && d->partner == NONE_OBJECT; }},
      {"BRIDGE", "Right", bridge(true)},
      {"BRIDGE", "right", bridge(false)},
      {"BRIDGE", "", bridge(false)},
      {"GUARD_SPAWNER", "Melee", spawner(true)},
      {"GUARD_SPAWNER", "melee", spawner(false)},
      {"PRISONER_SPAWNER", "",
       [](I_Item* b) { auto* d = dynamic_cast<Item_PrisonerSpawner*>(b); return d != nullptr && !d->released; }},
      {"STAIRS", "", is(static_cast<Item_Stairs*>(nullptr))},
      {"OIL_AREA", "", area(TILE_STATUS_OIL)},
      {"WATER_AREA", "", area(TILE_STATUS_WATER)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.extra);
    // Every row is placed ACTIVATED with the row's extra text and is initialised, so the behaviour
    // exists when it is checked.
    Item_C& item = ItemOf(Item(ItemJson(c.type, "ACTIVATED", c.extra)));
    ASSERT_NE(item.behaviour, nullptr);
    EXPECT_TRUE(c.check(item.behaviour.get()));
    // The behaviour reports the item's own type, and `_itemType` matches it. GetItemType therefore
    // gives the same answer whichever of the two it reads.
    EXPECT_TRUE(item.behaviour->GetType().NameEquals(c.type)) << "the kind keeps the item's own type";
    EXPECT_TRUE(item._itemType == item.behaviour->GetType());
    EXPECT_TRUE(item.GetItemType() == item._itemType);
    EXPECT_EQ(item.behaviour->GetExtraInfo(), c.extra);
    EXPECT_EQ(item.behaviour->owner, &item);
  }
  // The table has 20 rows. Subtracting the 3 repeat rows leaves 17 types, so ITEM_TYPE must list
  // 18 names, the extra one being NONE. Adding a type without a row here makes the counts differ.
  EXPECT_EQ(cases.size() - 3, GetEnumType("ITEM_TYPE").valueNames.size() - 1) << "every type but NONE has a row";
}

TEST_F(ItemTest, AnUnknownKindLeavesTheItemWithoutBehaviour) {
  // The name "CATAPULT" matches no type. The item reads as NONE and has no behaviour, yet
  // InteractFrom still returns true.
  Item_C& item = ItemOf(Item(R"({"_itemType": {"Enum": "ITEM_TYPE", "Value": "CATAPULT"}})"));
  EXPECT_EQ(item.behaviour, nullptr);
  EXPECT_TRUE(item.GetItemType() == ITEM_TYPE_NONE);
  EXPECT_TRUE(InteractableOf(*item.owner).InteractFrom(INTERACTION_TYPE_MISC, 0, NONE_OBJECT))
      << "its interactions are dropped quietly";
}

// The predicates follow the owner's current state. A SetObjectState call is seen at once without
// rebuilding the behaviour.
TEST_F(ItemTest, TheBehaviourStatePredicatesReadTheOwnersState) {
  Item_C& item = ItemOf(Item(ItemJson("GENERATOR", "DEACTIVATED")));
  EXPECT_FALSE(item.behaviour->IsActivated());
  EXPECT_FALSE(item.behaviour->IsBroken());
  item.SetObjectState(ITEM_STATE_BROKEN);
  EXPECT_TRUE(item.behaviour->IsBroken());
  item.SetObjectState(ITEM_STATE_ACTIVATED);
  EXPECT_TRUE(item.behaviour->IsActivated());
}

// Size alone sets the list's length, and a missing index becomes an empty string. A null member,
// or a list without Size, gives an empty list even when elements are present. Elements are placed
// by their index keys rather than the JSON order, and an extra "Type" member is ignored.
TEST_F(ItemTest, PartnerNamesAreReadByTheListRules) {
  struct Case {
    const char* what;
    std::string json;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"a missing element is empty", R"({"_objectStrings": {"Size": 2, "Elements": {"0": "A"}}})", {"A", ""}},
      {"a null member is empty", R"({"_objectStrings": null})", {}},
      {"no size reads as empty", R"({"_objectStrings": {"Elements": {"0": "A"}}})", {}},
      {"in index order", R"({"_objectStrings": {"Type": "x", "Size": 2, "Elements": {"1": "B", "0": "A"}}})", {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollectLines();
    EXPECT_EQ(ItemOf(Item(c.json, false))._objectStrings, c.names);
    CollectedLines();
  }
}

// An override empties `_objectStrings` when it lacks them, but keeps `_extraInfo` and `_itemType`.
// A null override also leaves the list empty.
TEST_F(ItemTest, AnOverrideEmptiesThePartnerNamesItLeavesOutButKeepsTheText) {
  Item_C& item = ItemOf(Item(R"({"_extraInfo": "Right", "_objectStrings": {"Size": 1, "Elements": {"0": "A"}},
                                 "_itemType": {"Enum": "ITEM_TYPE", "Value": "BRIDGE"}})",
                             false));
  item.Override(Json::Value(Json::objectValue));
  EXPECT_TRUE(item._objectStrings.empty());
  EXPECT_EQ(item._extraInfo, "Right");
  EXPECT_TRUE(item._itemType == ITEM_TYPE_BRIDGE);
  item.Override(Json::Value());
  EXPECT_TRUE(item._objectStrings.empty());
}

// Save writes `_itemType` with its enum name and its index. A record constructed straight from the
// saved JSON gets back the type, state, text and both partner names.
TEST_F(ItemTest, SaveWritesWhatLoadReads) {
  Item_C& item = ItemOf(Item(ItemJson("KEYPAD_DOOR", "BROKEN", "1234"), false));
  item._objectStrings = {"North", "South"};
  Json::Value saved;
  item.Save(saved);
  Item_C loaded(saved);
  EXPECT_TRUE(loaded._itemType == ITEM_TYPE_KEYPAD_DOOR);
  EXPECT_TRUE(loaded._objectState == ITEM_STATE_BROKEN);
  EXPECT_EQ(loaded._extraInfo, "1234");
  EXPECT_EQ(loaded._objectStrings, (std::vector<std::string>{"North", "South"}));
  EXPECT_EQ(saved["_itemType"]["Enum"].asString(), "ITEM_TYPE");
  EXPECT_EQ(saved["_itemType"]["Index"].asInt(), 5);
}

// ExpectSavedRoundTrip checks that saving, loading, copying and an empty override keep the
// members. The third argument lists the members that the empty override is expected to empty. Even
// a null description saves all four members.
TEST_F(ItemTest, SavedMembersSurviveLoadSaveCopyAndAnEmptyOverride) {
  struct Case {
    const char* what;
    std::string json;
    const char* type;
    const char* state;
    const char* extra;
    unsigned partners;
  };
  const std::vector<Case> cases = {
      {"an empty description", "{}", "NONE", "ACTIVATED", "", 0},
      {"no description", "null", "NONE", "ACTIVATED", "", 0},
      {"a kind, a state and a text", ItemJson("BRIDGE", "DEACTIVATED", "Right"), "BRIDGE", "DEACTIVATED", "Right", 0},
      {"partner names", R"({"_itemType": {"Enum": "ITEM_TYPE", "Value": "STAIRS"},
                            "_objectStrings": {"Size": 2, "Elements": {"0": "Up", "1": "Down"}}})",
       "STAIRS", "ACTIVATED", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string printed;
    // An override without partner names empties them.
    const Json::Value saved = ExpectSavedRoundTrip<Item_C>(c.json, printed, {"_objectStrings"});
    EXPECT_EQ(printed, "");
    // Json::Value returns its member names sorted, so this is alphabetical order rather than
    // declaration order.
    EXPECT_EQ(saved.getMemberNames(),
              (std::vector<std::string>{"_extraInfo", "_itemType", "_objectState", "_objectStrings"}));
    EXPECT_EQ(saved["_itemType"]["Value"].asString(), c.type);
    EXPECT_EQ(saved["_objectState"]["Value"].asString(), c.state);
    EXPECT_EQ(saved["_extraInfo"].asString(), c.extra);
    EXPECT_EQ(saved["_objectStrings"]["Size"].asUInt(), c.partners);
  }
}

// Exactly four members are registered, each with its type tag. SetMember writes through the map
// entry from a pointer to a value of the tagged type.
TEST_F(ItemTest, TheMembersAreRegisteredByName) {
  Item_C& item = ItemOf(Item("{}", false));
  const EngineManagers::MemberMap& members = *item.GetMembers();
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members.at("_itemType").typeTag, "enum_ITEM_TYPE");
  EXPECT_EQ(members.at("_objectState").typeTag, "enum_ITEM_STATE");
  EXPECT_EQ(members.at("_extraInfo").typeTag, "string");
  EXPECT_EQ(members.at("_objectStrings").typeTag, "vector<string>");
  const EnumValue broken = ITEM_STATE_BROKEN;
  item.SetMember(members.at("_objectState"), &broken);
  EXPECT_TRUE(item._objectState == ITEM_STATE_BROKEN);
}

// InteractFrom delivers one message carrying the value 4. The behaviour listens only for
// "Interactable_C:Interaction", whose event payload is the message's address cast to intptr_t.
TEST_F(ItemTest, EachInteractionEventReachesTheBehaviourOnce) {
  GameObject& object = Item("{}");
  RecordingItem& recorder = RecordingItem::Install(ItemOf(object));
  InteractableOf(object).InteractFrom(INTERACTION_TYPE_MISC, 4, NONE_OBJECT);
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].value, 4);
  // The same name from another sender, and other names from the interactable, are not for it.
  const InteractionMessage message(NONE_OBJECT, object.handle, INTERACTION_TYPE_MISC, 5);
  // Events with the wrong component prefix, the wrong event name, or no prefix are all ignored,
  // even though they carry the same payload.
  object.EmitEvent("Other_C:Interaction", reinterpret_cast<std::intptr_t>(&message));
  object.EmitEvent("Interactable_C:Interacted", reinterpret_cast<std::intptr_t>(&message));
  object.EmitEvent("Interaction", reinterpret_cast<std::intptr_t>(&message));
  EXPECT_EQ(recorder.messages.size(), 1u);
  object.EmitEvent("Interactable_C:Interaction", reinterpret_cast<std::intptr_t>(&message));
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.addresses[1], &message) << "the whole address arrives";
}

// A wire joins tiles (1, 1) and (2, 1). The generator on one end and the door on the other each
// list the other exactly once, even after Init runs a second time. Init keeps a single behaviour,
// and Shutdown clears both the behaviour and the links.
TEST_F(ItemTest, InitTwiceKeepsOneBehaviourAndNoDuplicateLinks) {
  MakeMap(R"({"TileNumX": 6, "TileNumY": 4})", 0, 0, 12, 8).GetComponent<Tilemap_C>()->grid->wires = {{{1, 1}, {2, 1}}};
  const std::string at = R"({"_start": {"Type": "IVector2D", "X": )";
  GameObject& generator = MakeObject({{"Transform_C", "{}"},
                                      {"TileOccupant_C", at + R"(1, "Y": 1}})"},
                                      {"Interactable_C", R"({"_interactGenerator": false})"},
                                      {"Item_C", ItemJson("GENERATOR")}});
  GameObject& door = MakeObject({{"Transform_C", "{}"},
                                 {"TileOccupant_C", at + R"(2, "Y": 1}})"},
                                 {"Interactable_C", "{}"},
                                 {"Item_C", ItemJson("DOOR")}});
  Item_C& item = ItemOf(generator);
  item.Init(&generator);
  item.Init(&generator);
  ASSERT_NE(item.behaviour, nullptr);
  EXPECT_EQ(item.behaviour->owner, &item);
  EXPECT_EQ(item.linkedObjects, std::vector<EngineManagers::ObjectHandle>{door.handle});
  EXPECT_EQ(ItemOf(door).linkedObjects, std::vector<EngineManagers::ObjectHandle>{generator.handle});
  item.Shutdown();
  EXPECT_EQ(item.behaviour, nullptr);
  EXPECT_TRUE(item.linkedObjects.empty());
}

// The loop has no expectations. It passes as long as Update on each of these types, including NONE
// with no behaviour, completes.
TEST_F(ItemTest, TheFrameStepRunsOnlyTheKindsThatHaveOne) {
  for (const char* type : {"TARGET", "DOOR", "GENERATOR", "TNT", "LASER_TRAP", "GUARD_SPAWNER", "NONE"}) {
    SCOPED_TRACE(type);
    ItemOf(Item(ItemJson(type))).Update();
  }
  GameObject& barrelObject = MakeObject(
      {{"Transform_C", "{}"}, {"Interactable_C", R"({"_interactUpdate": true})"}, {"Item_C", ItemJson("OILBARREL")}});
  auto* barrel = dynamic_cast<Item_Barrel*>(ItemOf(barrelObject).behaviour.get());
  ASSERT_NE(barrel, nullptr);
  barrel->fallPending = true;
  // The manager's update reaches the barrel because its Interactable_C was created with
  // `_interactUpdate` set. The pending fall runs once and clears the flag.
  InteractableManager::Get().Update();
  EXPECT_FALSE(barrel->fallPending) << "the pending fall is carried out once";
  // A barrel whose type no longer matches its behaviour is passed over.
  barrel->fallPending = true;
  // With the type changed to TNT, Update no longer treats the behaviour as a barrel, so the flag
  // stays set.
  ItemOf(barrelObject)._itemType = ITEM_TYPE_TNT;
  ItemOf(barrelObject).Update();
  EXPECT_TRUE(barrel->fallPending);
}

// IsDoor asks the behaviour, so it is false until Init builds one.
TEST_F(ItemTest, IsDoorAsksTheBehaviour) {
  GameObject& object = Item(ItemJson("LOCKED_DOOR"), false);
  EXPECT_FALSE(ItemOf(object).IsDoor()) << "not before it is initialised";
  object.Initialise();
  EXPECT_TRUE(ItemOf(object).IsDoor());
  EXPECT_FALSE(ItemOf(Item(ItemJson("STAIRS"))).IsDoor());
  EXPECT_FALSE(ItemOf(Item(ItemJson("NONE"))).IsDoor());
}

// A copy takes the type and the links but no behaviour. A move hands the behaviour over, points
// its owner at the new record and leaves the source null, and move-assignment does the same.
TEST_F(ItemTest, AMovedItemTellsItsBehaviourWhereItIsACopyHasNone) {
  Item_C& placed = ItemOf(Item(ItemJson("GENERATOR")));
  placed.linkedObjects = {{4, 1}};
  Item_C copy(placed);
  EXPECT_EQ(copy.behaviour, nullptr);
  EXPECT_EQ(copy.linkedObjects, placed.linkedObjects);
  EXPECT_TRUE(copy._itemType == ITEM_TYPE_GENERATOR);

  Item_C moved(std::move(placed));
  ASSERT_NE(moved.behaviour, nullptr);
  EXPECT_EQ(moved.behaviour->owner, &moved);
  EXPECT_EQ(placed.behaviour, nullptr);  // NOLINT(bugprone-use-after-move): the source is left empty
  Item_C assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.behaviour->owner, &assigned);
  // The state the behaviour reads is the new record's.
  assigned.SetObjectState(ITEM_STATE_BROKEN);
  EXPECT_TRUE(assigned.behaviour->IsBroken());
  // Put back, so the pool's record shuts down as usual.
  placed = std::move(assigned);
  EXPECT_EQ(placed.behaviour->owner, &placed);
}

// The sort key is read after Item_C is added to an object that was created without it.
TEST_F(ItemTest, ItemsTakeTheObjectLayerOfItems) {
  GameObject& object = *system.GetObject(system.CreateObject(false, "Crate", "Test", ""));
  object.AddObjectComponent("Item_C", "{}");
  EXPECT_EQ(EngineManagers::GetObjectSortKey(object), -1);
}

}  // namespace
}  // namespace ActorTest
