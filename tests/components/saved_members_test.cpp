/*
 * Tests SavedMembers tables, which tie JSON keys to struct members. A table is a static list of
 * Saved, SavedDefaultingTo or Reflected entries. ReadSavedMembers fills a struct from JSON in one
 * of two modes: loading gives missing keys the entry's default, and overriding leaves them at
 * their current values. WriteSavedMembers writes each entry, and CopySavedMembers copies members
 * between structs. The cases cover validators that refuse a read value, defaults computed by a
 * function, defaults taken from an earlier member, doubles, and registering Reflected entries for
 * setting by name.
 */
#include "components/saved_members.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/enum_types.h"
#include "core/json_io.h"

namespace {

using namespace EngineManagers;

struct Sample {
  float speed = 0.0f;
  std::string name;
  L_Math::Vector2D place;
  EnumValue team;
};

// Below 0 is refused for the fallback.
float NotNegative(const std::string&, float read, float fallback) { return read < 0.0f ? fallback : read; }

const SavedMembers<Sample>& SampleMembers() {
  // Built once; the speed entry passes NotNegative, so a negative read falls back to 5 when
  // loading and keeps the current value when overriding.
  static const SavedMembers<Sample> members = {
      Saved<&Sample::speed>("_speed", 5.0f, NotNegative),
      Saved<&Sample::name>("_name", std::string("none")),
      Saved<&Sample::place>("_place", L_Math::Vector2D{1.0f, 2.0f}),
      Saved<&Sample::team>("_team", TEAM_PRISONER),
  };
  return members;
}

TEST(SavedMembers, LoadTakesDefaultsOverrideKeepsCurrentValues) {
  struct Case {
    const char* json;
    bool overriding;
    float speed;
    const char* name;
    L_Math::Vector2D place;
  };
  // Loading "{}" yields the table defaults, and overriding it leaves the starting sample
  // unchanged; the last two cases show the refused -1.
  const Case cases[] = {
      {"{}", false, 5.0f, "none", {1, 2}},
      {"{}", true, 7.0f, "kept", {3, 4}},
      {R"({"_speed": 2.5, "_name": "Bo"})", false, 2.5f, "Bo", {1, 2}},
      {R"({"_speed": 2.5, "_name": "Bo"})", true, 2.5f, "Bo", {3, 4}},
      {R"({"_speed": -1, "_place": {"X": 8, "Y": 9}})", false, 5.0f, "none", {8, 9}},
      {R"({"_speed": -1})", true, 7.0f, "kept", {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.json) + (c.overriding ? " overriding" : " loading"));
    // The starting values 7, "kept" and (3, 4) differ from every default, so override cases show
    // what was kept.
    Sample sample{7.0f, "kept", {3, 4}, TEAM_PRISONER};
    ReadSavedMembers(SampleMembers(), sample, ParseJson(c.json), c.overriding);
    EXPECT_FLOAT_EQ(sample.speed, c.speed);
    EXPECT_EQ(sample.name, c.name);
    EXPECT_EQ(sample.place, c.place);
  }
}

TEST(SavedMembers, SaveWritesEveryMemberAndLoadReadsItBack) {
  Sample sample{1.5f, "Al", {-1, 6}, TEAM_PRISONER};
  Json::Value json;
  WriteSavedMembers(SampleMembers(), sample, json);
  // The keys are compared in sorted order, not in table order.
  EXPECT_EQ(json.getMemberNames(), (std::vector<std::string>{"_name", "_place", "_speed", "_team"}));
  Sample read;
  ReadSavedMembers(SampleMembers(), read, json, false);
  EXPECT_FLOAT_EQ(read.speed, 1.5f);
  EXPECT_EQ(read.name, "Al");
  EXPECT_EQ(read.place, (L_Math::Vector2D{-1, 6}));
  // The enum round-trips by its name.
  EXPECT_EQ(read.team.GetName(), "PRISONER");

  Sample copy;
  CopySavedMembers(SampleMembers(), copy, sample);
  EXPECT_EQ(copy.name, "Al");
  EXPECT_EQ(copy.place, sample.place);
}

struct Configured {
  float pull = 0.0f;
};

int defaultsAsked = 0;
float ConfiguredPull() {
  ++defaultsAsked;
  return -9.5f;
}

TEST(SavedMembers, ADefaultWorkedOutAtLoadIsAskedOnlyWhenLoading) {
  // The default is a function: the cases expect one call per load, even when the key is present,
  // and none when overriding.
  const SavedMembers<Configured> members = {Saved<&Configured::pull>("_pull", ConfiguredPull)};
  struct Case {
    const char* json;
    bool overriding;
    float pull;
    int asked;
  };
  const Case cases[] = {
      {"{}", false, -9.5f, 1},
      {R"({"_pull": 2})", false, 2.0f, 1},
      {"{}", true, 4.0f, 0},
      {R"({"_pull": 2})", true, 2.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.json) + (c.overriding ? " overriding" : " loading"));
    defaultsAsked = 0;
    Configured configured{4.0f};
    ReadSavedMembers(members, configured, ParseJson(c.json), c.overriding);
    EXPECT_FLOAT_EQ(configured.pull, c.pull);
    EXPECT_EQ(defaultsAsked, c.asked);
    Json::Value saved;
    WriteSavedMembers(members, configured, saved);
    // Saving writes back whatever value the read left in pull.
    EXPECT_FLOAT_EQ(saved["_pull"].asFloat(), c.pull);
  }
}

struct Gauge {
  float level = 0.0f;
  float most = 0.0f;
  double seconds = 0.0;
  EnumValue team;
  int teamSets = 0;
  void SetTeam(EnumValue value) {
    team = std::move(value);
    ++teamSets;
  }
};

const SavedMembers<Gauge>& GaugeMembers() {
  // _most defaults to level, which is listed and read first; NotNegative sends a negative _most
  // back to that default.
  static const SavedMembers<Gauge> members = {
      Saved<&Gauge::level>("_level", 1.0f),
      SavedDefaultingTo<&Gauge::most, &Gauge::level>("_most", NotNegative),
      Saved<&Gauge::seconds>("_seconds", 2.5),
      Reflected<&Gauge::team, &Gauge::SetTeam>("_team", TEAM_PRISONER),
  };
  return members;
}

TEST(SavedMembers, AMemberMayDefaultToOneReadBeforeIt) {
  struct Case {
    const char* json;
    bool overriding;
    float level;
    float most;
  };
  // Loading {"_level": 3} gives most 3 because level is already 3 when _most is read; overriding
  // the same JSON keeps most at 9.
  const Case cases[] = {
      {"{}", false, 1.0f, 1.0f},
      {R"({"_level": 3})", false, 3.0f, 3.0f},
      {R"({"_level": 3, "_most": 5})", false, 3.0f, 5.0f},
      {R"({"_level": 3, "_most": -5})", false, 3.0f, 3.0f},
      {R"({"_level": 3})", true, 3.0f, 9.0f},
      {R"({"_most": -5})", true, 7.0f, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.json) + (c.overriding ? " overriding" : " loading"));
    Gauge gauge;
    gauge.level = 7.0f;
    gauge.most = 9.0f;
    ReadSavedMembers(GaugeMembers(), gauge, ParseJson(c.json), c.overriding);
    EXPECT_FLOAT_EQ(gauge.level, c.level);
    EXPECT_FLOAT_EQ(gauge.most, c.most);
  }
}

TEST(SavedMembers, DoublesAreRealsAndASetterSetsTheMemberByName) {
  Gauge gauge;
  ReadSavedMembers(GaugeMembers(), gauge, ParseJson(R"({"_seconds": 0.1})"), false);
  EXPECT_DOUBLE_EQ(gauge.seconds, 0.1);
  Json::Value json;
  WriteSavedMembers(GaugeMembers(), gauge, json);
  // A double member is written as a JSON real.
  EXPECT_TRUE(json["_seconds"].isDouble());
  EXPECT_DOUBLE_EQ(json["_seconds"].asDouble(), 0.1);
  // Overriding with an explicit null sets seconds to 0 rather than keeping 0.1.
  ReadSavedMembers(GaugeMembers(), gauge, ParseJson(R"({"_seconds": null})"), true);
  EXPECT_DOUBLE_EQ(gauge.seconds, 0.0) << "a null reads 0";

  // Registering publishes the table into MembersOf<Gauge>, which exposes the Reflected entry but
  // not the Saved ones.
  RegisterSavedMembers(GaugeMembers());
  const MemberMap& members = MembersOf<Gauge>();
  EXPECT_EQ(members.count("_level"), 0u) << "saved only";
  ASSERT_EQ(members.count("_team"), 1u);
  EXPECT_EQ(members.at("_team").typeTag, "enum_TEAM");
  // Setting by name goes through SetTeam, which is why teamSets becomes 1.
  members.at("_team").Set<Gauge, EnumValue>(gauge, TEAM_ENEMY);
  EXPECT_EQ(gauge.team, TEAM_ENEMY);
  EXPECT_EQ(gauge.teamSets, 1);
}

}  // namespace
