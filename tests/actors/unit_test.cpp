/*
 * Tests Unit_C, its manager and the element queries of Status_C. Each test builds figures through
 * the fixture: a transform, a status, a unit and an interactable made from JSON. It then drives
 * one path and checks the members the code changed. The paths are loading, saving and overriding,
 * reflected setters, element interactions routed from Interactable_C, the cooldown step, the hover
 * health bar, the action slots and target highlights, draw layers, team listings, destinations
 * picked by point, and cells taken away when a map replaces them. The fixture's attributes and the
 * Bar layout are set in SetUp, before any figure exists.
 */
#include "actors/unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/status.h"
#include "core/enum_types.h"
#include "core/global_attrib_manager.h"
#include "core/json_io.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/saved_round_trip.h"
#include "world/tilemap.h"

namespace ActorTest {
namespace {

using ComponentManagers::Interactable_C;
using ComponentManagers::PathStep;
using ComponentManagers::PathStepKind;
using ComponentManagers::Status_C;
using ComponentManagers::Tilemap_C;
using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using ComponentManagers::Unit_C;
using ComponentManagers::UnitManager;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

// Layout for the hover bar. Healthbar sits inside HealthbarBack at local scale (1, 0.8), which is
// why the hover test reads a local y scale of 0.8 whatever the health.
const char* const BAR = R"xml(<Bar Position="(0,0)" Scale="(1,1)">
  <HealthbarBack Position="(0,0.5)" Scale="(0.4,0.05)">
    <Healthbar Position="(0,0)" Scale="(1,0.8)"/>
  </HealthbarBack>
</Bar>)xml";

// Sets a registered member by name, as tools and scripts do.
void SetByName(EngineManagers::IComponent& component, const std::string& member, const EnumValue& value) {
  // Looks the member up in the component's own reflection map, so only names that GetMembers lists
  // can be set this way.
  const EngineManagers::MemberMap& members = *component.GetMembers();
  auto entry = members.find(member);
  // ASSERT inside a void helper ends only this helper and not the calling test, but the fatal
  // failure is still recorded against the test.
  ASSERT_NE(entry, members.end()) << member;
  // The value goes in by address as an EnumValue, the same route tools and scripts take, so it
  // reaches the component's setter and not the raw field.
  component.SetMember(entry->second, &value);
}

// Builds the enum members in the {"Enum", "Value"} form that Unit_C reads. For example,
// TeamJson("ENEMY") gives {"_team": {"Enum": "TEAM", "Value": "ENEMY"}, "_type": {"Enum":
// "UNIT_TYPE", "Value": "FIREY"}}.
std::string TeamJson(const std::string& team, const std::string& type = "FIREY") {
  return R"({"_team": {"Enum": "TEAM", "Value": ")" + team + R"("}, "_type": {"Enum": "UNIT_TYPE", "Value": ")" + type +
         R"("}})";
}

class UnitTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    // The layout is written before UseResources so that it is in the folder when resources are
    // taken into use. The hover test then loads it by the name "Bar".
    folder.Write("UI/Bar.xml", BAR);
    UseResources();
    auto& attributes = EngineManagers::GlobalAttribManager::Instance();
    // Four element durations. The team test expects PLAYER units to get the _CHAR values (5 and 4
    // seconds) and every other team the plain ones (3 and 2).
    attributes.SetAttribute<float>("FIRE_TIME", 3.0f, "Config");
    attributes.SetAttribute<float>("FIRE_TIME_CHAR", 5.0f, "Config");
    attributes.SetAttribute<float>("ELECTRIC_TIME", 2.0f, "Config");
    attributes.SetAttribute<float>("ELECTRIC_TIME_CHAR", 4.0f, "Config");
  }

  // A figure at (x, 0) with a status, its unit and an interactable that takes every element.
  GameObject& Figure(const std::string& unitJson, float x = 0.0f, float scaleX = 1.0f, const std::string& name = "Figure") {
    // The trailing true and the name are handed to MakeObject unchanged. Several tests and
    // SetUnitTargetTile find figures by that name.
    return MakeObject({{"Transform_C", Placed(x, 0.0f, scaleX, 1.0f)},
                       {"Status_C", "{}"},
                       {"Unit_C", unitJson},
                       {"Interactable_C", "{}"}},
                      true, name);
  }
  static Unit_C& UnitOf(GameObject& object) { return *object.GetComponent<Unit_C>(); }
  static Status_C& StatusOf(GameObject& object) { return *object.GetComponent<Status_C>(); }
};

TEST_F(UnitTest, LoadDefaultsTable) {
  struct Case {
    const char* json;
    float health;
    float maxHealth;
    float cooldown;
  };
  // "null" and "{}" both give the defaults. A bare _health also sets _maxHealth, so 3 gives 3 and
  // 3. An explicit null health reads as 0 and carries 0 into the maximum. _cooldown is read
  // separately from both.
  const Case cases[] = {
      {"null", 1.0f, 1.0f, 5.0f},
      {"{}", 1.0f, 1.0f, 5.0f},
      {R"({"_health": 3})", 3.0f, 3.0f, 5.0f},
      {R"({"_health": 3, "_maxHealth": 4})", 3.0f, 4.0f, 5.0f},
      {R"({"_maxHealth": 4, "_cooldown": 0.5})", 1.0f, 4.0f, 0.5f},
      {R"({"_health": null})", 0.0f, 0.0f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Unit_C unit(ParseJson(c.json));
    EXPECT_FLOAT_EQ(unit._health, c.health);
    EXPECT_FLOAT_EQ(unit._maxHealth, c.maxHealth);
    EXPECT_FLOAT_EQ(unit._cooldown, c.cooldown);
    // The members that no case names must keep their defaults in every case, including the three
    // action slots checked below.
    EXPECT_FLOAT_EQ(unit._moveSpeed, 5.0f);
    EXPECT_FLOAT_EQ(unit._range, 5.0f);
    EXPECT_FLOAT_EQ(unit._damageRange, 99.0f);
    EXPECT_FLOAT_EQ(unit._damage, 1.0f);
    EXPECT_DOUBLE_EQ(unit._beforeCast, 3.0);
    EXPECT_DOUBLE_EQ(unit._afterCast, 2.0);
    EXPECT_EQ(unit._type, UNIT_TYPE_FIREY);
    EXPECT_EQ(unit._team, TEAM_PRISONER);
    EXPECT_EQ(unit._hostility, HOSTILITY_NON_HOSTILE);
    EXPECT_FLOAT_EQ(unit.cooldownTimer, 0.0f);
    EXPECT_TRUE(unit.path.empty());
    for (const ComponentManagers::UnitAction* slot : {&unit.currentAction, &unit.finalAction, &unit.actionState}) {
      EXPECT_EQ(slot->targetTile, nullptr);
      EXPECT_EQ(slot->target, NONE_OBJECT);
      EXPECT_EQ(slot->action, ACTION_TYPE_IDLE);
    }
  }
}

TEST_F(UnitTest, SaveWritesTheTwelveKeysThatLoadAndOverrideRead) {
  Unit_C unit(ParseJson(R"({"_health": 2, "_maxHealth": 6, "_moveSpeed": 7, "_cooldown": 1.5, "_range": 3,
                           "_damageRange": 4, "_beforeCast": 0.25, "_afterCast": 0.75, "_damage": 2,
                           "_type": {"Enum": "UNIT_TYPE", "Value": "SMARTGUARD"}, "_team": {"Enum": "TEAM", "Value": "ENEMY"},
                           "_hostility": {"Enum": "HOSTILITY", "Value": "HOSTILE"}})"));
  Json::Value saved;
  // Save writes every saved member even when the input named it only through an enum object. Here
  // that is all twelve keys.
  unit.Save(saved);
  EXPECT_EQ(saved.size(), 12u);
  // The cast times are written as doubles, not floats, so a round trip keeps 0.25 and 0.75
  // exactly.
  EXPECT_TRUE(saved["_beforeCast"].isDouble());
  const Unit_C copy(saved);
  Json::Value again;
  // Save is called through const_cast because the copy is declared const. Saving the reloaded copy
  // must give the same JSON, which shows that Save and Load agree.
  const_cast<Unit_C&>(copy).Save(again);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(copy._type, UNIT_TYPE_SMARTGUARD);
  EXPECT_EQ(copy._team, TEAM_ENEMY);
  EXPECT_DOUBLE_EQ(copy._afterCast, 0.75);

  // An override keeps every member it does not name, _maxHealth included.
  unit.Override(ParseJson(R"({"_health": 9})"));
  // Only _health changes. The earlier _maxHealth of 6 stays, unlike a fresh load, where a bare
  // _health would also set the maximum.
  EXPECT_FLOAT_EQ(unit._health, 9.0f);
  EXPECT_FLOAT_EQ(unit._maxHealth, 6.0f);
  EXPECT_FLOAT_EQ(unit._moveSpeed, 7.0f);
  EXPECT_EQ(unit._hostility, HOSTILITY_HOSTILE);
}

TEST_F(UnitTest, SavedMembersSurviveLoadSaveCopyAndAnEmptyOverride) {
  struct Case {
    const char* what;
    const char* json;
    float maxHealth;
    float moveSpeed;
    float range;
    double beforeCast;
    const char* team;
    const char* printed;
  };
  // Each case gives the saved values after load, save, copy and an empty override, plus the
  // warnings Load prints. A clean input prints nothing.
  const Case cases[] = {
      {"an empty description", "{}", 1.0f, 5.0f, 5.0f, 3.0, "PRISONER", ""},
      {"no description", "null", 1.0f, 5.0f, 5.0f, 3.0, "PRISONER", ""},
      {"the maximum health defaults to the health", R"({"_health": 3})", 3.0f, 5.0f, 5.0f, 3.0, "PRISONER", ""},
      {"every member", R"({"_health": 2, "_maxHealth": 6, "_moveSpeed": 7, "_cooldown": 1.5, "_range": 3,
           "_damageRange": 4, "_beforeCast": 0.25, "_afterCast": 0.75, "_damage": -2,
           "_type": {"Enum": "UNIT_TYPE", "Value": "SMARTGUARD"}, "_team": {"Enum": "TEAM", "Value": "ENEMY"},
           "_hostility": {"Enum": "HOSTILITY", "Value": "HOSTILE"}})",
       6.0f, 7.0f, 3.0f, 0.25, "ENEMY", ""},
      {"absurd values are printed and replaced",
       R"({"_moveSpeed": -3, "_range": 2e9, "_beforeCast": -0.5, "_team": {"Value": "NOBODY"}})", 1.0f, 5.0f,
       2048.0f, 3.0,
       "PRISONER",
       "Unit_C: _moveSpeed -3 is not a finite number of 0 or more; using 5\n"
       "Unit_C: _range 2e+09 reaches beyond any map; using 2048\n"
       "Unit_C: _beforeCast -0.5 is not a finite number of 0 or more; using 3\n"
       "Unit_C: _team names no TEAM value; using PRISONER\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string printed;
    // ExpectSavedRoundTrip fills printed with what loading wrote and returns the saved JSON for
    // the checks below.
    const Json::Value saved = ExpectSavedRoundTrip<Unit_C>(c.json, printed);
    EXPECT_EQ(printed, c.printed);
    // getMemberNames returns the keys sorted, so the expected list is alphabetical and not in the
    // order Save writes them.
    EXPECT_EQ(saved.getMemberNames(),
              (std::vector<std::string>{"_afterCast", "_beforeCast", "_cooldown", "_damage", "_damageRange", "_health",
                                        "_hostility", "_maxHealth", "_moveSpeed", "_range", "_team", "_type"}));
    EXPECT_FLOAT_EQ(saved["_maxHealth"].asFloat(), c.maxHealth);
    EXPECT_FLOAT_EQ(saved["_moveSpeed"].asFloat(), c.moveSpeed);
    EXPECT_FLOAT_EQ(saved["_range"].asFloat(), c.range);
    EXPECT_DOUBLE_EQ(saved["_beforeCast"].asDouble(), c.beforeCast);
    EXPECT_EQ(saved["_team"]["Value"].asString(), c.team);
  }
}

TEST_F(UnitTest, NineMembersAreReflectedAndTheEnumsGoThroughTheSetters) {
  Unit_C& unit = UnitOf(Figure("{}"));
  std::vector<std::string> names;
  for (const auto& [name, member] : *unit.GetMembers()) names.push_back(name);
  // Nine reflected members, fewer than the twelve saved: _maxHealth and the two cast times are
  // saved but not reflected.
  EXPECT_EQ(names, (std::vector<std::string>{"_cooldown", "_damage", "_damageRange", "_health", "_hostility",
                                             "_moveSpeed", "_range", "_team", "_type"}));
  EXPECT_EQ(unit.GetMembers()->at("_team").typeTag, "enum_TEAM");
  // Each enum set by name must reach the getters. The team is also recorded in overrides, so a
  // later save of the override keeps it.
  SetByName(unit, "_team", TEAM_ENEMY);
  SetByName(unit, "_type", UNIT_TYPE_WINDY);
  SetByName(unit, "_hostility", HOSTILITY_HOSTILE);
  EXPECT_EQ(unit.GetTeam(), TEAM_ENEMY);
  EXPECT_EQ(unit.GetType(), UNIT_TYPE_WINDY);
  EXPECT_EQ(unit._hostility, HOSTILITY_HOSTILE);
  EXPECT_EQ(unit.overrides["_team"]["Value"].asString(), "ENEMY");
}

TEST_F(UnitTest, FireAndElectricityLastByTeamAndOtherInteractionsDoNothing) {
  struct Case {
    const char* team;
    double fire;
    double electric;
  };
  const Case cases[] = {{"PLAYER", 5.0, 4.0}, {"ENEMY", 3.0, 2.0}, {"PRISONER", 3.0, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    GameObject& figure = Figure(TeamJson(c.team));
    Interactable_C& interactable = InteractableOf(figure);
    Status_C& status = StatusOf(figure);
    // Regular, generator and misc interactions must leave both fire fields at their empty values
    // before the fire interaction is tried.
    for (const EnumValue& type : {INTERACTION_TYPE_REGULAR, INTERACTION_TYPE_GENERATOR_ON,
                                  INTERACTION_TYPE_GENERATOR_OFF, INTERACTION_TYPE_MISC}) {
      interactable.InteractFrom(type, 0, NONE_OBJECT);
    }
    EXPECT_DOUBLE_EQ(status.fireTimer, 0.0);
    EXPECT_EQ(status.fireSize, EFFECT_SIZE_NONE);
    interactable.InteractFrom(INTERACTION_TYPE_FIRE, 0, NONE_OBJECT);
    // The duration comes from the attribute that fits the team (5 for PLAYER, 3 otherwise), and
    // the first hit gives a small fire.
    EXPECT_DOUBLE_EQ(status.fireTimer, c.fire);
    EXPECT_EQ(status.fireSize, EFFECT_SIZE_SMALL);
    EXPECT_DOUBLE_EQ(status.electricTimer, 0.0);
    interactable.InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, NONE_OBJECT);
    EXPECT_DOUBLE_EQ(status.electricTimer, c.electric);
    EXPECT_EQ(status.electricSize, EFFECT_SIZE_SMALL);
    EXPECT_EQ(status.blowDirection, WIND_DIRECTION_NONE);
    EXPECT_FLOAT_EQ(UnitOf(figure)._health, 1.0f) << "an element deals no damage itself";
  }
  // The configuration is read at each interaction.
  EngineManagers::GlobalAttribManager::Instance().SetAttribute<float>("FIRE_TIME", 1.5f, "Config");
  // A new figure after the attribute change gets 1.5, not the 3 set in SetUp, so the attribute is
  // not cached at load.
  GameObject& guard = Figure(TeamJson("ENEMY"));
  InteractableOf(guard).InteractFrom(INTERACTION_TYPE_FIRE, 0, NONE_OBJECT);
  EXPECT_DOUBLE_EQ(StatusOf(guard).fireTimer, 1.5);
}

TEST_F(UnitTest, WindBlowsAwayFromItsSourceAndAUnitThatBlowsItselfByItsFacing) {
  struct Case {
    const char* name;
    const char* type;
    float sourceX;
    float scaleX;
    const EnumValue& expected;
  };
  // Wind from another object blows away from it: a source at x 10 blows left. A unit named as its
  // own source blows by its x scale. Windy maps a positive scale to left and zero or negative to
  // right. Any other type maps negative to left and zero or positive to right.
  const Case cases[] = {
      {"source to the right", "FIREY", 10.0f, 1.0f, WIND_DIRECTION_LEFT},
      {"source to the left", "FIREY", -10.0f, -1.0f, WIND_DIRECTION_RIGHT},
      {"Windy facing left", "WINDY", 0.0f, 1.0f, WIND_DIRECTION_LEFT},
      {"Windy facing right", "WINDY", 0.0f, -1.0f, WIND_DIRECTION_RIGHT},
      {"Windy with no width", "WINDY", 0.0f, 0.0f, WIND_DIRECTION_RIGHT},
      {"another unit, positive scale", "SPARKY", 0.0f, 1.0f, WIND_DIRECTION_RIGHT},
      {"another unit, zero scale", "STUPIDGUARD", 0.0f, 0.0f, WIND_DIRECTION_RIGHT},
      {"another unit, negative scale", "SPARKY", 0.0f, -1.0f, WIND_DIRECTION_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& figure = Figure(TeamJson("PLAYER", c.type), 0.0f, c.scaleX);
    GameObject& source = MakeObject({{"Transform_C", Placed(c.sourceX, 5.0f, 1.0f, 1.0f)}}, true, "Fan");
    // A source x of 0 stands for the unit blowing itself, so the figure's own handle is passed as
    // the source.
    const ObjectHandle from = c.sourceX == 0.0f ? figure.handle : source.handle;
    InteractableOf(figure).InteractFrom(INTERACTION_TYPE_WIND, 0, from);
    EXPECT_EQ(StatusOf(figure).blowDirection, c.expected);
    EXPECT_TRUE(StatusOf(figure).IsBlown());
  }
  // A source that is no object leaves the direction as it was.
  GameObject& figure = Figure("{}");
  // With NONE_OBJECT as the source there is no position to blow away from, and the direction stays
  // NONE.
  InteractableOf(figure).InteractFrom(INTERACTION_TYPE_WIND, 0, NONE_OBJECT);
  EXPECT_EQ(StatusOf(figure).blowDirection, WIND_DIRECTION_NONE);
}

TEST_F(UnitTest, OtherEventsAndAUnitWithoutStatusAreLeftAlone) {
  GameObject& figure = Figure(TeamJson("ENEMY"));
  Unit_C& unit = UnitOf(figure);
  // One fire message aimed at the figure. Only the event name changes from one call to the next.
  const ComponentManagers::InteractionMessage fire(NONE_OBJECT, figure.handle, INTERACTION_TYPE_FIRE, 0);
  for (const char* event : {"Item_C:Interaction", "Interactable_C:Interactions", "Interactable_C", "Interaction", ""}) {
    SCOPED_TRACE(event);
    // The message travels as the integer value of its address, so it must stay alive for the call.
    // Any name other than the exact "Interactable_C:Interaction" must be ignored, including
    // prefixes and near matches.
    unit.HandleEvent(event, reinterpret_cast<std::intptr_t>(&fire));
    EXPECT_DOUBLE_EQ(StatusOf(figure).fireTimer, 0.0);
  }
  unit.HandleEvent("Interactable_C:Interaction", reinterpret_cast<std::intptr_t>(&fire));
  // 3.0 is FIRE_TIME, because the figure is on the ENEMY team.
  EXPECT_DOUBLE_EQ(StatusOf(figure).fireTimer, 3.0);

  GameObject& bare = MakeObject({{"Transform_C", "{}"}, {"Unit_C", "{}"}, {"Interactable_C", "{}"}});
  // A unit without Status_C still reports the fire interaction as handled, and nothing crashes.
  EXPECT_TRUE(InteractableOf(bare).InteractFrom(INTERACTION_TYPE_FIRE, 0, NONE_OBJECT));
}

TEST_F(UnitTest, TheCooldownCountsDownToZeroAndNeverBelow) {
  struct Case {
    float timer;
    float dt;
    float expected;
  };
  // 0.01 minus 0.064 stops at 0, and 1 minus 0.25 gives 0.75. A timer that is already negative is
  // left at -1, so only positive timers count down.
  const Case cases[] = {{0.01f, 0.064f, 0.0f}, {0.0f, 0.064f, 0.0f}, {1.0f, 0.25f, 0.75f}, {-1.0f, 0.064f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    Unit_C unit;
    unit.cooldownTimer = c.timer;
    unit.Update(c.dt);
    EXPECT_FLOAT_EQ(unit.cooldownTimer, c.expected);
  }
  // The manager steps every live unit by the frame's scaled time.
  GameObject& figure = Figure("{}");
  UnitOf(figure).cooldownTimer = 1.0f;
  // PassFrame advances the frame time by 0.05. UnitManager::Update then takes that much from each
  // unit, so 1.0 becomes 0.95.
  PassFrame(0.05);
  UnitManager::Get().Update();
  EXPECT_FLOAT_EQ(UnitOf(figure).cooldownTimer, 0.95f);
}

TEST_F(UnitTest, TheHoverHealthBarFollowsHealthOverMaximum) {
  struct Case {
    const char* name;
    float health;
    float maxHealth;
    bool shown;
    float scaleX;
    float positionX;
  };
  // The bar's x scale is health over maximum, at least 0, and its x position is (scale - 1) / 2,
  // which keeps its left edge fixed. For example, 2 of 4 gives 0.5 and -0.25. 5 of 4, 1 of 0 and 0
  // of 0 hide the bar and leave its scale at 1. Negative health, even over 0, shows an empty bar
  // at -0.5.
  const Case cases[] = {
      {"2 of 4", 2.0f, 4.0f, true, 0.5f, -0.25f},     {"negative", -1.0f, 4.0f, true, 0.0f, -0.5f},
      {"5 of 4", 5.0f, 4.0f, false, 1.0f, 0.0f},      {"0 of 0", 0.0f, 0.0f, false, 1.0f, 0.0f},
      {"1 of 0", 1.0f, 0.0f, false, 1.0f, 0.0f},      {"-1 of 0", -1.0f, 0.0f, true, 0.0f, -0.5f},
      {"full", 4.0f, 4.0f, true, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& figure = MakeObject(
        {{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Unit_C", "{}"}, {"Interactable_C", "{}"}, {"UI_C", R"({"_uiFile": "Bar"})"}});
    Unit_C& unit = UnitOf(figure);
    UI_C& ui = *figure.GetComponent<UI_C>();
    UI_Elem& back = *ui.ElementFromHandle(ui.GetElement("HealthbarBack"));
    UI_Elem& bar = *ui.ElementFromHandle(ui.GetElement("Healthbar"));
    // The back is hidden first so the unhovered update can show that Update changes nothing while
    // the interactable is not hovered.
    back.Hide(true);
    unit._health = c.health;
    unit._maxHealth = c.maxHealth;
    // A delta of 0 keeps the cooldown out of the way, so only the bar code acts.
    unit.Update(0.0f);
    EXPECT_FALSE(back.visible) << "not hovered: the bar is left alone";
    InteractableOf(figure).hovered = true;
    unit.Update(0.0f);
    EXPECT_EQ(back.visible, c.shown);
    EXPECT_EQ(bar.visible, c.shown);
    EXPECT_FLOAT_EQ(bar.GetScale(true).x, c.scaleX);
    EXPECT_FLOAT_EQ(bar.GetScale(true).y, 0.8f);
    EXPECT_FLOAT_EQ(bar.GetPosition(true).x, c.positionX);
  }
}

TEST_F(UnitTest, SetTargetClearsThePreviousTargetsHighlightEvenWhenItIsTheSameObject) {
  GameObject& figure = Figure("{}");
  GameObject& door = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", "{}"}}, true, "Door");
  Interactable_C& target = InteractableOf(door);
  Unit_C& unit = UnitOf(figure);
  // Setting a target puts it in currentAction.target. The highlight set afterwards must go on the
  // next SetTarget, even with the same door.
  unit.SetTarget(door.handle);
  EXPECT_EQ(unit.currentAction.target, door.handle);
  target.SetHighlight({1.0f, 0.0f, 0.0f, 1.0f});
  unit.SetTarget(door.handle);
  EXPECT_FALSE(target.highlighted);
  target.SetHighlight({1.0f, 0.0f, 0.0f, 1.0f});
  // Setting no target also clears the old target's highlight before it empties the slot.
  unit.SetTarget(NONE_OBJECT);
  EXPECT_FALSE(target.highlighted);
  EXPECT_EQ(unit.currentAction.target, NONE_OBJECT);
}

TEST_F(UnitTest, TheSlotAccessorsClearWhatTheySay) {
  GameObject& figure = Figure("{}");
  GameObject& door = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", "{}"}}, true, "Door");
  Tilemap_C& map = *MakeMap(R"({"TileNumX": 3, "TileNumY": 3})", 0, 0, 30, 30).GetComponent<Tilemap_C>();
  ComponentManagers::Tile* cell = map.grid->TileAt(1, 1);
  Unit_C& unit = UnitOf(figure);
  const auto fill = [&] {
    for (ComponentManagers::UnitAction* slot : {&unit.currentAction, &unit.finalAction, &unit.actionState}) {
      *slot = {cell, door.handle, ACTION_TYPE_OPEN_DOOR};
    }
  };
  fill();
  EXPECT_EQ(unit.GetFinalAction(), ACTION_TYPE_OPEN_DOOR);
  EXPECT_EQ(unit.GetActionState(), ACTION_TYPE_OPEN_DOOR);
  // ClearDestination empties only the target tiles of all three slots and keeps their targets. The
  // next steps check each clearing method on its own part of the slots.
  unit.ClearDestination();
  for (const auto* slot : {&unit.currentAction, &unit.finalAction, &unit.actionState}) {
    EXPECT_EQ(slot->targetTile, nullptr);
    EXPECT_EQ(slot->target, door.handle);
  }
  unit.SetAllActionsIdle();
  for (const auto* slot : {&unit.currentAction, &unit.finalAction, &unit.actionState}) {
    EXPECT_EQ(slot->action, ACTION_TYPE_IDLE);
  }
  fill();
  InteractableOf(door).SetHighlight({1.0f, 1.0f, 0.0f, 1.0f});
  // ClearTargets empties the target of every slot, keeps the tiles and takes the highlight off the
  // old target.
  unit.ClearTargets();
  EXPECT_FALSE(InteractableOf(door).highlighted);
  for (const auto* slot : {&unit.currentAction, &unit.finalAction, &unit.actionState}) {
    EXPECT_EQ(slot->target, NONE_OBJECT);
    EXPECT_EQ(slot->targetTile, cell);
  }
  fill();
  // SetIdle resets all three fields, but only of currentAction.
  unit.SetIdle();
  EXPECT_EQ(unit.currentAction.target, NONE_OBJECT);
  EXPECT_EQ(unit.currentAction.targetTile, nullptr);
  EXPECT_EQ(unit.currentAction.action, ACTION_TYPE_IDLE);
  EXPECT_EQ(unit.finalAction.target, door.handle) << "only the current order";
}

TEST_F(UnitTest, ClearTargetsWithADestroyedTargetTouchesNoHighlight) {
  GameObject& figure = Figure("{}");
  GameObject& door = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", "{}"}}, true, "Door");
  Unit_C& unit = UnitOf(figure);
  unit.SetTarget(door.handle);
  // The destroyed door's handle stays in currentAction. The new object is made right after it so
  // that it can take the freed slot.
  EngineManagers::DestroyObject(door);
  // The slot is taken by a new object that must not lose its highlight.
  GameObject& next = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", "{}"}}, true, "Next");
  InteractableOf(next).SetHighlight({1.0f, 1.0f, 0.0f, 1.0f});
  // The stale handle must not lead to the new object, so its highlight stays on while the unit's
  // target is still cleared.
  unit.ClearTargets();
  EXPECT_EQ(unit.currentAction.target, NONE_OBJECT);
  EXPECT_TRUE(InteractableOf(next).highlighted);
}

// Characters, guards and prisoners stand at doors, cells and generators and walk past them: loaded
// without a layer of their own, they are drawn over every item, whichever was made first.
TEST_F(UnitTest, FiguresLoadedWithoutALayerAreDrawnOverItems) {
  struct Case {
    const char* components;
    std::int32_t layer;
  };
  // Any unit gets layer -10 whatever else it carries. An item gets -9 with UI_C and -1 without.
  // DrawnOver below shows that the lower layer is the one drawn on top.
  const Case cases[] = {
      {R"("Unit_C": {}, "Character_C": {}, "UI_C": {})", -10},
      {R"("Unit_C": {}, "Guard_C": {})", -10},
      {R"("Unit_C": {})", -10},
      {R"("Item_C": {}, "UI_C": {})", -9},
      {R"("Item_C": {})", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // A fresh object for each case, loaded from text with no layer named, so the layer comes from
    // its components alone.
    const ObjectHandle handle = system.CreateObject(false, "Layered", "Probe", "");
    system.LoadObjectFromText(std::string(R"({"Components": {)") + c.components + "}}", handle, false);
    EXPECT_EQ(system.GetObject(handle)->layer, c.layer);
    // Released at the end of each case so the next probe does not share state with it.
    system.GetObject(handle)->Release();
  }
  const std::string figure = R"({"Components": {"Transform_C": {}, "Renderer_C": {}, "Unit_C": {}}})";
  const std::string door = R"({"Components": {"Transform_C": {}, "Renderer_C": {}, "Item_C": {}, "UI_C": {}}})";
  // Both creation orders are tried so that the unit coming out on top cannot depend on which
  // object came first in the pool.
  for (bool figureFirst : {true, false}) {
    SCOPED_TRACE(figureFirst ? "the figure made first" : "the door made first");
    const ObjectHandle first = system.CreateObject(false, "First", "Probe", "");
    const ObjectHandle second = system.CreateObject(false, "Second", "Probe", "");
    system.LoadObjectFromText(figureFirst ? figure : door, first, false);
    system.LoadObjectFromText(figureFirst ? door : figure, second, false);
    GameObject& unit = *system.GetObject(figureFirst ? first : second);
    GameObject& item = *system.GetObject(figureFirst ? second : first);
    auto& renderers = ComponentManagers::RendererManager::Get();
    EXPECT_TRUE(renderers.DrawnOver(unit, item));
    EXPECT_FALSE(renderers.DrawnOver(item, unit));
    unit.Release();
    item.Release();
  }
}

TEST_F(UnitTest, UnitsOfATeamAreListedInPoolOrder) {
  EXPECT_TRUE(UnitManager::Get().GetUnitsOfTeam(TEAM_PLAYER).empty());
  GameObject& guard = Figure(TeamJson("ENEMY"), 0.0f, 1.0f, "Guard");
  GameObject& firey = Figure(TeamJson("PLAYER"), 0.0f, 1.0f, "Firey");
  GameObject& prisoner = Figure("{}", 0.0f, 1.0f, "Prisoner");
  GameObject& sparky = Figure(TeamJson("PLAYER"), 0.0f, 1.0f, "Sparky");
  // Units come back in pool order (Firey before Sparky), and only those of the asked team.
  EXPECT_EQ(UnitManager::Get().GetUnitsOfTeam(TEAM_PLAYER), (std::vector<ObjectHandle>{firey.handle, sparky.handle}));
  EXPECT_EQ(UnitManager::Get().GetUnitsOfTeam(TEAM_ENEMY), std::vector<ObjectHandle>{guard.handle});
  EXPECT_EQ(UnitManager::Get().GetUnitsOfTeam(TEAM_PRISONER), std::vector<ObjectHandle>{prisoner.handle});
  // A destroyed unit drops out of its team's list at once.
  EngineManagers::DestroyObject(firey);
  EXPECT_EQ(UnitManager::Get().GetUnitsOfTeam(TEAM_PLAYER), std::vector<ObjectHandle>{sparky.handle});
  // A default EnumValue matches no team, so the list is empty and not every unit.
  EXPECT_TRUE(UnitManager::Get().GetUnitsOfTeam(EnumValue()).empty());
}

TEST_F(UnitTest, ANamedUnitGetsTheCellUnderAPointAsItsDestination) {
  // 4 x 3 cells of 10 units around the origin.
  Tilemap_C& map = *MakeMap(R"({"TileNumX": 4, "TileNumY": 3})", 0, 0, 40, 30).GetComponent<Tilemap_C>();
  GameObject& figure = Figure("{}", 0.0f, 1.0f, "Walker");
  Unit_C& unit = UnitOf(figure);
  unit.SetAction(ACTION_TYPE_MOVING);
  // The map spans x -20..20 and y -15..15. Columns count from the left and rows from the top, so
  // (15, -12) gives column (15 + 20) / 10 = 3.5, which is 3, and row (15 + 12) / 10 = 2.7, which
  // is 2. A hit also sets the action back to IDLE.
  ComponentManagers::SetUnitTargetTile("Walker", 15.0f, -12.0f);
  EXPECT_EQ(unit.currentAction.targetTile, map.grid->TileAt(3, 2));
  EXPECT_EQ(unit.currentAction.action, ACTION_TYPE_IDLE);

  unit.SetAction(ACTION_TYPE_MOVING);
  // None of these three points may change the destination or the action. (25, 0) lies right of the
  // map.
  for (const auto& [x, y] : {std::pair{25.0f, 0.0f}, std::pair{0.0f, -15.0f}, std::pair{-20.0f, 0.0f}}) {
    ComponentManagers::SetUnitTargetTile("Walker", x, y);
  }
  // Names that match no unit here leave the walker alone.
  ComponentManagers::SetUnitTargetTile("Nobody", -15.0f, 12.0f);
  ComponentManagers::SetUnitTargetTile("Fan", -15.0f, 12.0f);
  EXPECT_EQ(unit.currentAction.targetTile, map.grid->TileAt(3, 2));
  EXPECT_EQ(unit.currentAction.action, ACTION_TYPE_MOVING);
}

TEST_F(UnitTest, AMapThatReplacesItsCellsTakesThemFromThePathsAndTheDestinations) {
  Tilemap_C& map = *MakeMap(R"({"TileNumX": 4, "TileNumY": 3})", 0, 0, 40, 30).GetComponent<Tilemap_C>();
  Unit_C& unit = UnitOf(Figure("{}"));
  ComponentManagers::Tile* cell = map.grid->TileAt(2, 1);
  unit.path = {{cell, PathStepKind::Goal}, {map.grid->TileAt(1, 1), PathStepKind::Stop}};
  unit.currentAction.targetTile = cell;
  unit.finalAction.targetTile = cell;
  unit.actionState.targetTile = cell;
  unit.currentAction.action = ACTION_TYPE_MOVING;
  // Replacing the cells with a wider grid must drop every step of the path and every target tile,
  // since they point at the old cells.
  map.Override(ParseJson(R"({"TileNumX": 5, "TileNumY": 3})"));
  EXPECT_TRUE(unit.path.empty());
  EXPECT_EQ(unit.currentAction.targetTile, nullptr);
  EXPECT_EQ(unit.finalAction.targetTile, nullptr);
  EXPECT_EQ(unit.actionState.targetTile, nullptr);
  EXPECT_EQ(unit.currentAction.action, ACTION_TYPE_MOVING) << "only the cells go";

  unit.path = {{map.grid->TileAt(4, 2), PathStepKind::Goal}};
  // Destroying the map object empties a path into its cells as well.
  EngineManagers::DestroyObject(*map.owner);
  EXPECT_TRUE(unit.path.empty()) << "nor do they outlive the map";
}

TEST_F(UnitTest, ElementQueriesCompareTheirNamesExactly) {
  Status_C status;
  status.fireTimer = 1.0;
  status.electricTimer = 1.0;
  status.blowDirection = WIND_DIRECTION_LEFT;
  EXPECT_TRUE(status.HasElementStatus("FIRE"));
  EXPECT_TRUE(status.HasElementStatus("ELECTROCUTED"));
  EXPECT_TRUE(status.HasElementStatus("WIND"));
  // Names are compared exactly: case, trailing spaces, other element names and the empty string
  // all miss.
  for (const char* other : {"ELECTRIC", "fire", "FIRE ", "", "WATER"}) EXPECT_FALSE(status.HasElementStatus(other)) << other;
  status.fireTimer = 0.0;
  // A timer of 0 or below counts as no status, so a negative leftover does not report
  // ELECTROCUTED.
  status.electricTimer = -0.5;
  status.blowDirection = WIND_DIRECTION_NONE;
  EXPECT_FALSE(status.HasElementStatus("FIRE"));
  EXPECT_FALSE(status.HasElementStatus("ELECTROCUTED"));
  EXPECT_FALSE(status.HasElementStatus("WIND"));
  // A Status_C starts in play. Setting statusType alone flips both IsInPlay and IsNotInPlay.
  EXPECT_TRUE(status.IsInPlay());
  status.statusType = STATUS_TYPE_IS_NOT_IN_PLAY;
  EXPECT_FALSE(status.IsInPlay());
  EXPECT_TRUE(status.IsNotInPlay());
  EXPECT_EQ(status.GetStatusType(), STATUS_TYPE_IS_NOT_IN_PLAY);
}

}  // namespace
}  // namespace ActorTest
