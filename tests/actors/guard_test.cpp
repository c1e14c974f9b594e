/*
 * Checks Guard_C: the defaults from an empty description, saving and loading every member, how a
 * patrol list loads from and is overridden by sparse or null JSON, which tile map Init picks, and
 * the six members it registers for reflection. Guards are made through the actor fixture's
 * MakeObject, so each one is built and initialised as a game object would be.
 */
#include "actors/guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/level_hooks.h"
#include "components/member_reflection.h"
#include "components/object_description.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "tests/actors/actor_fixture.h"
#include "tests/core/collected_lines.h"
#include "world/current_tilemap.h"

namespace ActorTest {
namespace {

using ComponentManagers::Guard_C;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using Points = std::vector<L_Math::IVector2D>;

class GuardTest : public ActorFixture {
 protected:
  // Makes an object that has only a Guard_C built from the given JSON, and returns that component.
  Guard_C& Guard(const std::string& json) { return *MakeObject({{"Guard_C", json}}).GetComponent<Guard_C>(); }
};

TEST_F(GuardTest, AnEmptyDescriptionGivesTheDefaults) {
  const Guard_C& guard = Guard("{}");
  EXPECT_FLOAT_EQ(guard._view, 5.0f);
  EXPECT_FLOAT_EQ(guard._timeOnTarget, 5.0f);
  EXPECT_FLOAT_EQ(guard._timeIdleOnPoints, 5.0f);
  EXPECT_FLOAT_EQ(guard._broadCastRange, -1.0f);
  EXPECT_TRUE(guard._weaponType == ENEMY_WEAPON_TYPE_NONE);
  EXPECT_TRUE(guard._patrolPointVec.empty());
  // A new guard starts in patrol state 0, whatever the description holds.
  EXPECT_EQ(guard.patrolState, 0);
}

TEST_F(GuardTest, SaveThenLoadGivesTheSameMembers) {
  Guard_C& guard = Guard(R"({"_view": 7.5, "_timeOnTarget": 1.25, "_timeIdleOnPoints": 0.5, "_broadCastRange": 12,
      "_weaponType": {"Enum": "ENEMY_WEAPON_TYPE", "Index": 1, "Value": "GUN"},
      "_patrolPointVec": {"Size": 2, "Elements": {"0": {"Type": "IVector2D", "X": 3, "Y": 4},
                                                  "1": {"Type": "IVector2D", "X": -1, "Y": 9}}}})");
  Json::Value saved;
  guard.Save(saved);
  // The view is written as a JSON double; the weapon is saved by its value name, and the patrol
  // list as a Size plus indexed Elements.
  EXPECT_TRUE(saved["_view"].isDouble());
  EXPECT_EQ(saved["_weaponType"]["Value"].asString(), "GUN");
  EXPECT_EQ(saved["_patrolPointVec"]["Size"].asUInt(), 2u);
  Guard_C loaded(saved);
  EXPECT_FLOAT_EQ(loaded._view, 7.5f);
  EXPECT_FLOAT_EQ(loaded._timeOnTarget, 1.25f);
  EXPECT_FLOAT_EQ(loaded._timeIdleOnPoints, 0.5f);
  EXPECT_FLOAT_EQ(loaded._broadCastRange, 12.0f);
  EXPECT_TRUE(loaded._weaponType == ENEMY_WEAPON_TYPE_GUN);
  EXPECT_EQ(loaded._patrolPointVec, (Points{{3, 4}, {-1, 9}}));
}

TEST_F(GuardTest, PatrolListCases) {
  struct Case {
    const char* what;
    std::string load;
    std::string override;  // empty: none applied
    Points points;
    float view;
  };
  const std::string two = R"({"_view": 2, "_patrolPointVec": {"Size": 2, "Elements": {
      "0": {"Type": "IVector2D", "X": 1, "Y": 1}, "1": {"Type": "IVector2D", "X": 2, "Y": 2}}}})";
  const std::vector<Case> cases = {
      {"a missing element reads as (0, 0)",
       R"({"_patrolPointVec": {"Size": 3, "Elements": {"0": {"X": 5, "Y": 6}, "1": {"X": 7, "Y": 8}}}})", "",
       {{5, 6}, {7, 8}, {0, 0}}, 5.0f},
      {"a null list is empty", R"({"_patrolPointVec": null})", "", {}, 5.0f},
      {"an override without the list empties it", two, R"({"_view": 9})", {}, 9.0f},
      {"an override's missing element keeps the current point", two,
       R"({"_patrolPointVec": {"Size": 2, "Elements": {"1": {"X": 4}}}})", {{1, 1}, {4, 2}}, 2.0f},
      {"a null override changes nothing", two, "null", {{1, 1}, {2, 2}}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines that a load or override may print are collected and thrown away, so each case starts
    // with an empty log.
    CollectLines();
    Guard_C& guard = Guard(c.load);
    // The word "null" marks an override with a null JSON value, which is different from an empty
    // string, where no override is applied at all.
    if (c.override == "null") {
      guard.Override(Json::Value());
    } else if (!c.override.empty()) {
      guard.Override(ParseJson(c.override));
    }
    CollectedLines();
    // In the override case {"1": {"X": 4}}, element 0 keeps (1, 1), and element 1 takes X 4 and
    // keeps its Y of 2.
    EXPECT_EQ(guard._patrolPointVec, c.points);
    EXPECT_FLOAT_EQ(guard._view, c.view);
  }
}

TEST_F(GuardTest, InitFindsTheLevelsMapElseTheObjectNamedTilemap) {
  // With no current level and no object named Tilemap, tileMap stays NONE_OBJECT.
  EXPECT_EQ(Guard("{}").tileMap, NONE_OBJECT) << "no level and no object named Tilemap";
  GameObject& tilemap = MakeObject({{"Transform_C", "{}"}}, true, "Tilemap");
  MakeObject({{"Transform_C", "{}"}}, true, "Tilemap");
  // Of two objects named Tilemap, the one made first is taken.
  EXPECT_EQ(Guard("{}").tileMap, tilemap.handle) << "the first of that name";

  GameObject& levelMap = MakeMap(R"({"TileNumX": 2, "TileNumY": 2})", 0, 0, 2, 2);
  // A map object alone is not used until the level hook reports a current level.
  EXPECT_EQ(Guard("{}").tileMap, tilemap.handle) << "a map alone makes no level";
  ComponentManagers::LevelHooks().isLevelCurrent = [] { return true; };
  EXPECT_EQ(Guard("{}").tileMap, levelMap.handle);
}

TEST_F(GuardTest, TheMembersAreRegisteredByNameAndGuardsTakeTheirLayer) {
  // The object is made uninitialised, so the sort key is read right after Guard_C is added; the
  // test expects -2.
  GameObject& object = *system.GetObject(system.CreateObject(false, "Guard", "Test", ""));
  object.AddObjectComponent("Guard_C", "{}");
  EXPECT_EQ(EngineManagers::GetObjectSortKey(object), -2);
  Guard_C& guard = *object.GetComponent<Guard_C>();
  const EngineManagers::MemberMap& members = *guard.GetMembers();
  ASSERT_EQ(members.size(), 6u);
  EXPECT_EQ(members.at("_weaponType").typeTag, "enum_ENEMY_WEAPON_TYPE");
  EXPECT_EQ(members.at("_patrolPointVec").typeTag, "vector<IVector2D>");
  for (const char* name : {"_view", "_timeOnTarget", "_timeIdleOnPoints", "_broadCastRange"}) {
    EXPECT_EQ(members.at(name).typeTag, "float") << name;
  }
  const Points points = {{1, 2}};
  // SetMember with a pointer to a vector of points replaces the whole patrol list.
  guard.SetMember(members.at("_patrolPointVec"), &points);
  EXPECT_EQ(guard._patrolPointVec, points);
}

}  // namespace
}  // namespace ActorTest
