/*
 * Feeds actors hostile content and checks that each problem is printed as a line and passed over.
 * The content covers broken or oversized description files, JSON members of the wrong type, absurd
 * sizes and numbers, unusable element-time settings, reaches beyond any map, unknown enum names,
 * and item data that no item state or puddle fits. Each test writes files into the fixture's
 * folder or builds objects from JSON between CollectLines and CollectedLines. It then checks the
 * component values that stand and searches the collected text for each expected line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "actors/actor_limits.h"
#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "core/global_attrib_manager.h"
#include "core/resource_manager.h"
#include "render/file_limits.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/item_world.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"

namespace ActorTest {
namespace {

using ComponentManagers::Guard_C;
using ComponentManagers::Interactable_C;
using ComponentManagers::Item_C;
using ComponentManagers::MAX_DISPLAY_NAME_BYTES;
using EngineManagers::GameObject;

// Empty subclass of the actor fixture, so these tests get their own suite name.
class HostileContentTest : public ActorFixture {};

// Description files cut short, endless, as large as they tell (64 GB, sparse), FIFOs or binary, and
// component data of the wrong types or of absurd sizes are reported with a line and passed over;
// what is built stays small.
TEST_F(HostileContentTest, BrokenDescriptionsAndComponentDataArePrintedAndPassedOver) {
  // A 5000-byte first line is cut to MAX_DISPLAY_NAME_BYTES, and the second line still becomes the
  // description text.
  folder.Write("DescriptionText/LongName.txt", std::string(5000, 'N') + "\nText.\n");
  // The expected message's 65542 bytes are the 5 bytes of "Huge\n" plus MAX_DESCRIPTION_FILE_BYTES
  // + 1, which the message calls 64 KB; a file this large is not read at all.
  folder.Write("DescriptionText/Huge.txt", "Huge\n" + std::string(MAX_DESCRIPTION_FILE_BYTES + 1, 'x'));
  // A sparse file reports a 64 GB size without taking that much disk; like the FIFO below, it must
  // be refused before any read, which would otherwise never finish.
  ASSERT_FALSE(WriteSparse(folder, "DescriptionText/Sparse.txt", "Sparse\nText.\n").empty());
  ASSERT_FALSE(MakeFifo(folder, "DescriptionText/Pipe.txt").empty());
  folder.Write("DescriptionText/CutShort.txt", std::string("Half a na"));
  // Twelve bytes are given explicitly, because the literal holds zero bytes that would end a C
  // string early.
  folder.Write("DescriptionText/Binary.txt", std::string("\0\x01\xff\xfe name\n\0\0", 12));
  // A name cut in the middle of a two-byte character loses the whole character.
  folder.Write("DescriptionText/Wide.txt", std::string(MAX_DISPLAY_NAME_BYTES - 1, 'w') + "\xc3\xbc" + "\n");
  UseResources();

  CollectLines();
  const auto named = [&](const char* file) -> Interactable_C& {
    return InteractableOf(MakeObject({{"Interactable_C", std::string(R"({"_descFile": ")") + file + "\"}"}}));
  };
  const Interactable_C& longName = named("LongName");
  const Interactable_C& huge = named("Huge");
  const Interactable_C& sparse = named("Sparse");
  const Interactable_C& pipe = named("Pipe");
  const Interactable_C& cutShort = named("CutShort");
  const Interactable_C& binary = named("Binary");
  const Interactable_C& wide = named("Wide");

  // Every member here is of the wrong JSON type, such as a string for a bool, a number for a file
  // name, a string for an enum, or an array for a float.
  GameObject& wrongTypes = MakeObject(
      {{"Interactable_C", R"({"_interactFire": "yes", "_descFile": 12})"},
       {"Item_C", R"({"_itemType": "DOOR", "_objectStrings": {"Size": 4294967295, "Elements": {"0": "A"}}})"},
       {"Guard_C", R"({"_view": [1, 2], "_patrolPointVec": {"Size": 4000000000, "Elements": {"0": {"X": 1, "Y": 1}}}})"}});
  // A Size far above the one element given must not make the load allocate that many elements.
  GameObject& absurdSizes = MakeObject(
      {{"Item_C", R"({"_objectStrings": {"Size": 4294967295, "Elements": {"0": "A"}}})"},
       {"Guard_C", R"({"_patrolPointVec": {"Size": 4000000000, "Elements": {"0": {"X": 1, "Y": 1}}}})"}});
  const std::string printed = CollectedLines();

  // The name is cut to exactly the byte limit, and the text after the first line is still read.
  EXPECT_EQ(longName._interactableName, std::string(MAX_DISPLAY_NAME_BYTES, 'N'));
  EXPECT_EQ(longName.descriptionText, "Text.\n");
  // For a file that is too big or not regular, the name stays the object's type, "Test", and the
  // text stays empty.
  EXPECT_EQ(huge._interactableName, "Test") << "the file is not read at all";
  EXPECT_EQ(huge.descriptionText, "");
  for (const Interactable_C* notRead : {&sparse, &pipe}) {
    EXPECT_EQ(notRead->_interactableName, "Test");
    EXPECT_EQ(notRead->descriptionText, "");
  }
  EXPECT_EQ(cutShort._interactableName, "Half a na");
  // Nine is the count of bytes before the newline, zero and non-text bytes included.
  EXPECT_EQ(binary._interactableName.size(), 9u);
  // The limit - 1 'w' bytes plus the two-byte character would exceed the limit by one, so the
  // whole character is dropped rather than half of it.
  EXPECT_EQ(wide._interactableName, std::string(MAX_DISPLAY_NAME_BYTES - 1, 'w'));

  // Members of the wrong JSON type leave the component at its defaults.
  const Interactable_C& defaults = InteractableOf(wrongTypes);
  EXPECT_TRUE(defaults._interactFire);
  EXPECT_EQ(defaults._descFile, "");
  EXPECT_EQ(ItemOf(wrongTypes).behaviour, nullptr);
  EXPECT_FLOAT_EQ(wrongTypes.GetComponent<Guard_C>()->_view, 5.0f);

  // Only the elements actually present are built, so one string and one patrol point remain.
  EXPECT_EQ(ItemOf(absurdSizes)._objectStrings, std::vector<std::string>{"A"});
  EXPECT_EQ(absurdSizes.GetComponent<Guard_C>()->_patrolPointVec.size(), 1u);

  for (const std::string& expected :
       {std::string("LongName.txt gives a name longer than 64 bytes"),
        std::string("Huge.txt: it holds 65542 bytes, more than the 64 KB its kind may hold; it is not read and the "
                    "name stays Test\n"),
        std::string("Sparse.txt: it holds 64 GB, more than the 64 KB its kind may hold; it is not read and the name "
                    "stays Test\n"),
        std::string("Pipe.txt: it is not a regular file; it is not read and the name stays Test\n"),
        std::string("Interactable_C has a member of the wrong type"), std::string("Item_C has a member of the wrong type"),
        std::string("Guard_C has a member of the wrong type"), std::string("gives Size 4294967295"),
        std::string("gives Size 4000000000")}) {
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in:\n" << printed;
  }
}

// A description file that cannot be read is a problem with that file, told as such with its full
// path, then why and what the object goes on with.
TEST_F(HostileContentTest, ADescriptionFileThatCannotBeReadIsAProblemWithThatFile) {
  ASSERT_FALSE(MakeFifo(folder, "DescriptionText/Pipe.txt").empty());
  UseResources();
  CollectLines();
  MakeObject({{"Interactable_C", R"({"_descFile": "Pipe"})"}});
  const std::string printed = CollectedLines();
  // The expected line names the file by the full path that the resource manager resolves for
  // Pipe.txt.
  const std::string path =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("Pipe", "txt", "DescriptionText"));
  EXPECT_EQ(printed, "ERROR: Problem with file " + path + ": it is not a regular file; it is not read and the name "
                     "stays Test\n");
}

// Unit data of the wrong types or of absurd values, and element times configured as no usable
// number, are reported with a line and passed over: the defaults stand, and no effect starts that
// would never end.
TEST_F(HostileContentTest, AbsurdUnitDataAndElementTimesArePrintedAndPassedOver) {
  UseResources();
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // NaN, infinity and a bool stand for settings that are not usable numbers; each must be read as
  // 0 with an ERROR line, so that no effect starts that would never end.
  attributes.SetAttribute<float>("FIRE_TIME", std::numeric_limits<float>::quiet_NaN(), "Config");
  attributes.SetAttribute<float>("FIRE_TIME_CHAR", std::numeric_limits<float>::infinity(), "Config");
  attributes.SetAttribute<bool>("ELECTRIC_TIME", true, "Config");

  CollectLines();
  GameObject& wrongTypes = MakeObject({{"Transform_C", "{}"},
                                       {"Status_C", R"({"fireTimer": "forever"})"},
                                       {"Unit_C", R"({"_health": "lots", "_team": 3})"}});
  // Status_C gets a JSON array instead of an object, and Unit_C gets numbers out of range, an
  // unknown team and an empty unit type.
  GameObject& absurd = MakeObject(
      {{"Transform_C", "{}"},
       {"Status_C", "[1, 2]"},
       {"Unit_C", R"({"_health": 2, "_maxHealth": 1e39, "_moveSpeed": -3, "_cooldown": 1e300, "_range": -1,
                     "_beforeCast": -0.5, "_team": {"Enum": "TEAM", "Value": "NOBODY"},
                     "_type": {"Enum": "UNIT_TYPE", "Value": ""}})"},
       {"Interactable_C", "{}"}});
  ComponentManagers::Unit_C& unit = *absurd.GetComponent<ComponentManagers::Unit_C>();
  ComponentManagers::Status_C& status = *absurd.GetComponent<ComponentManagers::Status_C>();
  // Fire and electric interactions are made while FIRE_TIME and ELECTRIC_TIME are unusable, and
  // both timers are kept for the checks below.
  InteractableOf(absurd).InteractFrom(INTERACTION_TYPE_FIRE, 0, EngineManagers::NONE_OBJECT);
  InteractableOf(absurd).InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, EngineManagers::NONE_OBJECT);
  const double fireAfterNan = status.fireTimer;
  const double electricAfterText = status.electricTimer;
  // After the unit becomes a player unit, one more fire interaction is made; the test expects the
  // FIRE_TIME_CHAR line by the end and the fire timer still at 0.
  unit._team = TEAM_PLAYER;
  InteractableOf(absurd).InteractFrom(INTERACTION_TYPE_FIRE, 0, EngineManagers::NONE_OBJECT);
  const std::string printed = CollectedLines();

  const ComponentManagers::Unit_C& defaults = *wrongTypes.GetComponent<ComponentManagers::Unit_C>();
  EXPECT_FLOAT_EQ(defaults._health, 1.0f);
  EXPECT_EQ(defaults._team, TEAM_PRISONER);
  EXPECT_DOUBLE_EQ(wrongTypes.GetComponent<ComponentManagers::Status_C>()->fireTimer, 0.0);

  EXPECT_FLOAT_EQ(unit._health, 2.0f);
  // 1e39 is beyond float range, so it reads as inf, and the maximum falls back to the health of 2.
  EXPECT_FLOAT_EQ(unit._maxHealth, 2.0f) << "an absurd maximum follows the health";
  EXPECT_FLOAT_EQ(unit._moveSpeed, 5.0f);
  // 1e300 also reads as inf and is replaced by the default 5, as the negative speed and range are.
  EXPECT_FLOAT_EQ(unit._cooldown, 5.0f);
  EXPECT_FLOAT_EQ(unit._range, 5.0f);
  EXPECT_DOUBLE_EQ(unit._beforeCast, 3.0);
  EXPECT_EQ(unit._type.GetIndex(), -1) << "a type the enum does not have is the empty value";
  EXPECT_DOUBLE_EQ(fireAfterNan, 0.0);
  EXPECT_DOUBLE_EQ(electricAfterText, 0.0);
  EXPECT_DOUBLE_EQ(status.fireTimer, 0.0);

  for (const std::string& expected :
       {std::string("Unit_C has a member of the wrong type"), std::string("Unit_C: _maxHealth inf is not a finite number; using 2"),
        std::string("Unit_C: _moveSpeed -3 is not a finite number of 0 or more; using 5"),
        std::string("Unit_C: _cooldown inf"), std::string("Unit_C: _range -1"), std::string("Unit_C: _beforeCast -0.5"),
        std::string("Unit_C: _team names no TEAM value; using PRISONER"),
        std::string("Unit_C: _type names no UNIT_TYPE value; using the empty type"),
        std::string("ERROR: setting FIRE_TIME is \"nan\", not a number; using 0"),
        std::string("ERROR: setting FIRE_TIME_CHAR is \"inf\", not a number; using 0"),
        std::string("ERROR: setting ELECTRIC_TIME is \"true\", not a number; using 0")}) {
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in:\n" << printed;
  }
  // The attribute manager is a shared singleton, so the three settings are reset to usable values
  // and later tests do not inherit NaN or infinity.
  attributes.SetAttribute<float>("FIRE_TIME", 3.0f, "Config");
  attributes.SetAttribute<float>("FIRE_TIME_CHAR", 5.0f, "Config");
  attributes.SetAttribute<float>("ELECTRIC_TIME", 3.0f, "Config");
}

// Reaches and views of more cells than any map has are bounded when read, with a line: a guard
// looking along its row, or a unit finding its target, then walks a bounded number of cells.
TEST_F(HostileContentTest, ReachesBeyondAnyMapAreBoundedWhenRead) {
  UseResources();
  struct Case {
    const char* component;
    const char* member;
    const char* value;
    float expected;
    const char* line;
  };
  const Case cases[] = {
      {"Guard_C", "_view", "2e9", 2048.0f, "Guard_C: _view 2e+09 reaches beyond any map; using 2048"},
      {"Guard_C", "_view", "-1e30", -2048.0f, "Guard_C: _view -1e+30 reaches beyond any map; using -2048"},
      {"Guard_C", "_view", "3e38", 2048.0f, "Guard_C: _view 3e+38 reaches beyond any map; using 2048"},
      {"Guard_C", "_broadCastRange", "1e30", 2048.0f,
       "Guard_C: _broadCastRange 1e+30 reaches beyond any map; using 2048"},
      {"Guard_C", "_view", "7", 7.0f, nullptr},
      {"Unit_C", "_range", "2e9", 2048.0f, "Unit_C: _range 2e+09 reaches beyond any map; using 2048"},
      {"Unit_C", "_damageRange", "1e30", 2048.0f, "Unit_C: _damageRange 1e+30 reaches beyond any map; using 2048"},
      {"Unit_C", "_damageRange", "2048", 2048.0f, nullptr},
  };
  // Values beyond 2048 cells are clamped with their sign kept, so -1e30 becomes -2048. A value of
  // exactly 2048 or a plain 7 stands without a line.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.member + " = " + c.value);
    CollectLines();
    GameObject& object = MakeObject({{"Transform_C", "{}"},
                                     {c.component, std::string("{\"") + c.member + "\": " + c.value + "}"}});
    const std::string printed = CollectedLines();
    const std::string member = c.member;
    float read = 0.0f;
    // Only one of the two components exists on each object, so read comes from the one present,
    // picking the member by name.
    if (const Guard_C* guard = object.GetComponent<Guard_C>()) read = member == "_view" ? guard->_view : guard->_broadCastRange;
    if (const auto* unit = object.GetComponent<ComponentManagers::Unit_C>()) {
      read = member == "_range" ? unit->_range : unit->_damageRange;
    }
    EXPECT_FLOAT_EQ(read, c.expected);
    if (c.line != nullptr) {
      EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    } else {
      // Cases within bounds must print no "beyond any map" line at all.
      EXPECT_EQ(printed.find("beyond any map"), std::string::npos) << printed;
    }
  }
}

// A misspelt unit type casts nothing: as the empty value it is no element's caster.
TEST_F(HostileContentTest, AnUnknownUnitTypeIsTheEmptyValue) {
  UseResources();
  struct Case {
    const char* type;
    std::int32_t index;
  };
  // Names are matched exactly and by case, so "FIERY" and "firey" both become the empty value with
  // index -1, while "SPARKY" keeps its index.
  const Case cases[] = {{"FIERY", -1}, {"firey", -1}, {"SPARKY", UNIT_TYPE_SPARKY.GetIndex()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CollectLines();
    GameObject& object = MakeObject(
        {{"Transform_C", "{}"},
         {"Unit_C", std::string(R"({"_type": {"Enum": "UNIT_TYPE", "Value": ")") + c.type + "\"}}"}});
    const std::string printed = CollectedLines();
    const auto& unit = *object.GetComponent<ComponentManagers::Unit_C>();
    EXPECT_EQ(unit._type.GetIndex(), c.index);
    EXPECT_NE(unit._type, UNIT_TYPE_FIREY);
    const bool printedLine = printed.find("Unit_C: _type names no UNIT_TYPE value; using the empty type") != std::string::npos;
    EXPECT_EQ(printedLine, c.index == -1) << printed;
  }
  CollectLines();
  GameObject& missing = MakeObject({{"Transform_C", "{}"}, {"Unit_C", "{}"}});
  CollectedLines();
  // A missing _type is not the same as an unknown one: it leaves the default FIREY, and the check
  // above shows that an unknown name never yields FIREY.
  EXPECT_EQ(missing.GetComponent<ComponentManagers::Unit_C>()->_type, UNIT_TYPE_FIREY) << "no type given is Firey";
}

// Item tests build on ItemWorld, which gives them a tile map and helpers to place, hit and inspect
// items.
class ItemContentTest : public ItemWorld {};

// Item data that is absurd or of the wrong type: a state no item has, extra info that is no
// text, sizes beyond any map, and a puddle description that is no puddle. Each is printed and
// passed over, and what the items do stays within the map.
TEST_F(ItemContentTest, AbsurdOrWrongTypedItemDataIsPrintedAndPassedOver) {
  // The barrels' water puddles are made from a description without the puddle's parts.
  folder.Write("Objects/WaterArea.object", R"({"Components": {"Transform_C": {}}})");
  // The map is 10 cells by 5, walled round, with two open rows where the items below stand.
  Map({"##########", "#........#", "#........#", "##########", "##########"});

  CollectLines();
  // EXPLODED is no ITEM_STATE, so the door is taken as ACTIVATED and its tile at (2, 2) is not
  // solid.
  GameObject& unknownState = Place("Door", 2, 2, "EXPLODED");
  Json::Value wrongExtra;
  wrongExtra["Components"]["Item_C"]["_extraInfo"]["Right"] = true;
  wrongExtra["Components"]["TileOccupant_C"]["_start"]["X"] = 6;
  wrongExtra["Components"]["TileOccupant_C"]["_start"]["Y"] = 2;
  // _extraInfo is given as an object rather than text, so the override of Item_C is reported and
  // passed over, and the bridge keeps the extra info from its own description.
  GameObject& bridge = *system.GetObject(system.CreateFromDescription(true, "Bridge", "Bridge", "", wrongExtra));
  GameObject& spawner = Place("GuardSpawner", 4, 2, "DEACTIVATED");
  // Changed after the spawner is placed, so its behaviour, already made with the old info, keeps
  // melee false.
  ItemOf(spawner)._extraInfo = "Melee";
  GameObject& water = Place("WaterBarrel", 2, 2, "DEACTIVATED");
  // The wind hit still activates the barrel, even though the water area it makes has no puddle
  // parts, is reported and is not kept.
  EXPECT_TRUE(Hit(water, INTERACTION_TYPE_WIND));
  EXPECT_EQ(State(unknownState), "ACTIVATED");
  EXPECT_FALSE(Solid(2, 2)) << "taken as ACTIVATED, the door stands open";
  EXPECT_TRUE(As<ComponentManagers::Item_Bridge>(bridge).right) << "the description's own extra info is kept";
  EXPECT_FALSE(As<ComponentManagers::Item_GuardSpawner>(spawner).melee) << "the behaviour keeps the info it was made with";
  EXPECT_EQ(State(water), "ACTIVATED");
  EXPECT_TRUE(OfType("WaterArea").empty()) << "the object that is no puddle is not kept";

  GameObject& tnt = Place("TNT", 5, 2);
  // A size of 1e30 cells must still give a blast bounded to the map; the test expects the TNT
  // destroyed and bit 0 of CollisionID clear on every tile.
  tnt.GetComponent<ComponentManagers::TileOccupant_C>()->_size = {1e30f, 1e30f};
  const EngineManagers::ObjectHandle tntHandle = tnt.handle;
  EXPECT_TRUE(Hit(tnt, INTERACTION_TYPE_FIRE));
  const std::string printed = CollectedLines();
  EXPECT_FALSE(system.IsValid(tntHandle));
  for (const ComponentManagers::Tile& tile : map->grid->tiles) EXPECT_EQ(tile.CollisionID & 1, 0) << "the blast is the whole map, no more";
  for (const std::string& expected : {std::string("Item_C: _objectState of Door names no ITEM_STATE value; using ACTIVATED"),
                                      std::string("an override of Item_C has a member of the wrong type"),
                                      std::string("ERROR: The object WaterArea is no puddle")}) {
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in:\n" << printed;
  }
}

}  // namespace
}  // namespace ActorTest
