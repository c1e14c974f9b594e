/*
 * Exercises the JSON helpers that write engine values (vectors, rects, triggers, enums and typed
 * vectors) as tagged objects into a member of a Json::Value, and read them back with
 * field-by-field defaults, along with the text and file parsers. Writers replace whatever the
 * member held. Readers fall back to the default's fields where the form lacks them. Parse failures
 * come back as telling values rather than exceptions: ParseJson gives the integer 0, and
 * ParseJsonFile gives null with a reason in its error text. Vector reads whose Size disagrees with
 * their elements print one line, which the tests capture through CollectLines and CollectedLines.
 */
#include "core/json_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/enum_types.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

using L_Collision::Trigger;
using L_Math::IVector2D;
using L_Math::Rect;
using L_Math::Vector2D;

// The bound the files of these tests are read within.
constexpr std::int64_t JSON_BYTES = 1 << 20;

// Reals are stored as doubles even for float fields, so 1.5f and -2.0f compare exactly after
// widening.
TEST(JsonIo, Vector2DIsWrittenAsTypedObjectOfReals) {
  Json::Value object;
  WriteJsonVector2D(object, "_position", {1.5f, -2.0f});
  const Json::Value& member = object["_position"];
  EXPECT_EQ(member["Type"].asString(), "Vector2D");
  EXPECT_TRUE(member["X"].isDouble());
  EXPECT_TRUE(member["Y"].isDouble());
  EXPECT_EQ(member["X"].asDouble(), 1.5);
  EXPECT_EQ(member["Y"].asDouble(), -2.0);
}

// jsoncpp keeps object keys sorted, so getMemberNames lists them alphabetically; a Trigger form
// carries no Type key, and the AABB built from (0, 0) and (1, 2) is expected to write MinPos.Y as
// 0 - 2 = -2.
TEST(JsonIo, CompoundFormsHaveTheirKeysAndTypeTexts) {
  Json::Value object;
  WriteJsonIVector2D(object, "i", {3, 5});
  WriteJsonRect(object, "r", {1, 2, 3, 4});
  WriteJsonAABB(object, "a", L_Math::AABB({0, 0}, {1, 2}));
  WriteJsonTrigger(object, "t", Trigger{{1, 2, 3, 4}, 7, true});
  WriteJsonEnum(object, "e", TEAM_ENEMY);
  EXPECT_EQ(object["i"]["Type"].asString(), "IVector2D");
  EXPECT_TRUE(object["i"]["X"].isInt());
  EXPECT_EQ(object["r"]["Type"].asString(), "Rect");
  // Rect{1, 2, 3, 4} puts its second value in Top and its fourth in Bottom.
  EXPECT_EQ(object["r"]["Top"].asFloat(), 2.0f);
  EXPECT_EQ(object["r"]["Bottom"].asFloat(), 4.0f);
  EXPECT_EQ(object["a"].getMemberNames(), (std::vector<std::string>{"MaxPos", "MinPos", "Type"}));
  EXPECT_EQ(object["a"]["MinPos"]["Y"].asFloat(), -2.0f);
  EXPECT_EQ(object["t"].getMemberNames(), (std::vector<std::string>{"Active", "Area", "Layer"}));
  EXPECT_EQ(object["t"]["Area"]["Type"].asString(), "Rect");
  // The enum form names its type, the value's index within that type and the value's name;
  // TEAM_ENEMY is index 1 of TEAM.
  EXPECT_EQ(object["e"]["Enum"].asString(), "TEAM");
  EXPECT_EQ(object["e"]["Index"].asInt(), 1);
  EXPECT_EQ(object["e"]["Value"].asString(), "ENEMY");
}

// These Type texts are exact strings that every written vector carries, so any change in how an
// element type is named changes every saved vector form, and this test catches it.
TEST(JsonIo, VectorTypeTextsAreFixed) {
  Json::Value object;
  WriteJsonVector<Rect>(object, "r", {});
  WriteJsonVector<Trigger>(object, "t", {});
  WriteJsonVector<IVector2D>(object, "i", {});
  WriteJsonVector<Vector2D>(object, "v", {});
  WriteJsonVector<std::string>(object, "s", {});
  struct Case { const char* key; const char* type; };
  const Case cases[] = {
      {"r", "Vector::struct L_Math::Rect"},
      {"t", "Vector::struct L_Collision::Trigger"},
      {"i", "Vector::union L_Math::IVector2D"},
      {"v", "Vector::union L_Math::Vector2D"},
      {"s", "Vector::class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(object[c.key]["Type"].asString(), c.type);
    // An empty vector has a size of 0 and no elements.
    EXPECT_EQ(object[c.key].getMemberNames(), (std::vector<std::string>{"Size", "Type"}));
    EXPECT_EQ(object[c.key]["Size"].asUInt(), 0u);
  }
}

// A writer replaces the member whole, whatever it held (an object with stale keys, a number, an
// array or a string), so no key of the old form survives beside the new one.
TEST(JsonIo, WritingAFormReplacesWhatTheMemberHeld) {
  struct Case {
    const char* label;
    const char* before;
    void (*write)(Json::Value&);
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"shorter vector", R"({"Size": 3, "Elements": {"0": "a", "1": "b", "2": "c"}})",
       [](Json::Value& o) { WriteJsonVector<std::string>(o, "m", {"x"}); }, {"Elements", "Size", "Type"}},
      {"empty vector", R"({"Size": 1, "Elements": {"0": "a"}})",
       [](Json::Value& o) { WriteJsonVector<std::string>(o, "m", {}); }, {"Size", "Type"}},
      {"vector over a number", "7", [](Json::Value& o) { WriteJsonVector<Rect>(o, "m", {}); }, {"Size", "Type"}},
      {"Vector2D over stale keys", R"({"Z": 1})", [](Json::Value& o) { WriteJsonVector2D(o, "m", {1, 2}); },
       {"Type", "X", "Y"}},
      {"Rect over an array", "[1, 2]", [](Json::Value& o) { WriteJsonRect(o, "m", {}); },
       {"Bottom", "Left", "Right", "Top", "Type"}},
      {"Trigger over text", R"("t")", [](Json::Value& o) { WriteJsonTrigger(o, "m", {}); },
       {"Active", "Area", "Layer"}},
      {"enum over stale keys", R"({"Old": 1})", [](Json::Value& o) { WriteJsonEnum(o, "m", TEAM_ENEMY); },
       {"Enum", "Index", "Value"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Json::Value object;
    object["m"] = ParseJson(c.before);
    c.write(object);
    EXPECT_EQ(object["m"].getMemberNames(), c.keys);
  }
  // Beyond the key list, elements of a longer old vector must not linger: writing one element over
  // three leaves only "0".
  Json::Value object;
  object["m"] = ParseJson(R"({"Size": 3, "Elements": {"0": "a", "1": "b", "2": "c"}})");
  WriteJsonVector<std::string>(object, "m", {"x"});
  EXPECT_EQ(object["m"]["Elements"].getMemberNames(), std::vector<std::string>{"0"});
}

// Writing, styling to text and parsing again must give back equal vectors, including the Rect
// forms nested inside each Trigger.
TEST(JsonIo, VectorsRoundTripThroughText) {
  Json::Value object;
  const std::vector<std::string> texts = {"a", "b", "c"};
  const std::vector<IVector2D> points = {{1, 2}, {-3, 4}};
  const std::vector<Trigger> triggers = {{{0, 1, 2, 3}, 4, true}, {{5, 6, 7, 8}, 9, false}};
  WriteJsonVector(object, "_texts", texts);
  WriteJsonVector(object, "_points", points);
  WriteJsonVector(object, "_triggers", triggers);
  // Elements are keyed by their index as decimal text, not stored as a JSON array.
  EXPECT_EQ(object["_texts"]["Elements"]["2"].asString(), "c");
  Json::Value parsed = ParseJson(ToStyledJson(object));
  EXPECT_EQ(ReadJsonVector<std::string>(parsed, "_texts", {}), texts);
  EXPECT_EQ(ReadJsonVector<IVector2D>(parsed, "_points", {}), points);
  EXPECT_EQ(ReadJsonVector<Trigger>(parsed, "_triggers", {}), triggers);
}

TEST(JsonIo, ScalarReaders) {
  Json::Value object = ParseJson(R"({"i": -4, "u": 7, "f": 0.5, "b": true, "s": "x", "n": null})");
  EXPECT_EQ(ReadJsonInt(object, "i", 1), -4);
  EXPECT_EQ(ReadJsonUInt(object, "u", 1), 7u);
  EXPECT_EQ(ReadJsonFloat(object, "f", 1), 0.5f);
  EXPECT_EQ(ReadJsonBool(object, "b", false), true);
  EXPECT_EQ(ReadJsonString(object, "s", "d"), "x");
  // Absent: the default; present but null: jsoncpp's conversion of null.
  EXPECT_EQ(ReadJsonInt(object, "missing", 9), 9);
  EXPECT_EQ(ReadJsonInt(object, "n", 9), 0);
  EXPECT_EQ(ReadJsonString(object, "n", "d"), "");
  // Unlike the compound readers, a scalar read of an absent key does not add that key to the
  // object.
  EXPECT_FALSE(object.isMember("missing"));
  // A null Json::Value standing as the object gives the default rather than throwing.
  const Json::Value null;
  EXPECT_EQ(ReadJsonFloat(null, "f", 2.5f), 2.5f);
}

// The compound reader returns the default, but the absent member is left in the object as null, so
// code that later walks the object's members will meet it.
TEST(JsonIo, AbsentCompoundMemberGivesDefaultAndIsLeftNull) {
  Json::Value object(Json::objectValue);
  EXPECT_EQ(ReadJsonVector2D(object, "_position", {1, 2}), (Vector2D{1, 2}));
  ASSERT_TRUE(object.isMember("_position"));
  EXPECT_TRUE(object["_position"].isNull());
}

// Each field missing from the form takes the matching field of the default: {"X": 3} over the
// default (1, 2) reads as (3, 2), the same form also reads as an IVector2D, and a Trigger with
// only Layer keeps the default's Area and Active.
TEST(JsonIo, MissingFieldsTakeTheDefaultsFields) {
  Json::Value object = ParseJson(R"({"v": {"X": 3}, "r": {"Left": 5}, "t": {"Layer": 2}})");
  EXPECT_EQ(ReadJsonVector2D(object, "v", {1, 2}), (Vector2D{3, 2}));
  EXPECT_EQ(ReadJsonIVector2D(object, "v", {1, 2}), (IVector2D{3, 2}));
  EXPECT_EQ(ReadJsonRect(object, "r", {1, 2, 3, 4}), (Rect{5, 2, 3, 4}));
  EXPECT_EQ(ReadJsonTrigger(object, "t", {{1, 2, 3, 4}, 0, true}), (Trigger{{1, 2, 3, 4}, 2, true}));
  Json::Value null;
  // A null object gives the whole default.
  EXPECT_EQ(ReadJsonRect(null, "r", {1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
}

TEST(JsonIo, VectorReaderDefaults) {
  Json::Value object = ParseJson(
      R"({"v": {"Size": 3, "Elements": {"0": {"X": 1, "Y": 2}, "2": {"X": 5, "Y": 6}}}, "n": {"Type": "x"}})");
  const std::vector<Vector2D> defaults = {{7, 8}};
  // Absent: empty, not the default.
  EXPECT_TRUE(ReadJsonVector(object, "absent", defaults).empty());
  // Element 1 is beyond the default: zeroed.
  EXPECT_EQ(ReadJsonVector(object, "v", defaults), (std::vector<Vector2D>{{1, 2}, {0, 0}, {5, 6}}));
  // No "Size": nothing.
  EXPECT_TRUE(ReadJsonVector(object, "n", defaults).empty());
  // A null Json::Value, unlike an object that lacks the key, yields the defaults unchanged.
  Json::Value null;
  EXPECT_EQ(ReadJsonVector(null, "v", defaults), defaults);
}

// A Size of four billion must not be taken as a count to fill: only the one element present is
// read, and the printed line names the member "v".
TEST(JsonIo, AbsurdVectorSizeReadsOnlyWhatIsThere) {
  Json::Value object =
      ParseJson(R"({"v": {"Size": 4000000000, "Elements": {"0": {"X": 1, "Y": 2}}}})");
  CollectLines();
  const std::vector<Vector2D> values = ReadJsonVector(object, "v", std::vector<Vector2D>{});
  const std::string printed = CollectedLines();
  EXPECT_EQ(values, (std::vector<Vector2D>{{1, 2}}));
  EXPECT_NE(printed.find("\"v\""), std::string::npos);
}

// The expectations show that when the missing elements outnumber the present ones, gaps not
// covered by a default are dropped, so Size 5 with elements 0 and 4 reads two values, while a
// single gap among three is filled; keys that are no plain index below Size ("01", "+1", "x" and
// "2" for Size 2) are ignored.
TEST(JsonIo, SparseVectorsReadOnlyTheElementsThere) {
  struct Case {
    const char* label;
    const char* form;
    std::vector<Vector2D> defaults;
    std::vector<Vector2D> expected;
    // Whether the read must print exactly one line about the member.
    bool printed;
  };
  const Case cases[] = {
      {"four billion, last key only", R"({"Size": 4000000000, "Elements": {"3999999999": {"X": 1, "Y": 2}}})",
       {}, {{1, 2}}, true},
      {"thirty million, last key only", R"({"Size": 30000001, "Elements": {"30000000": {"X": 1, "Y": 2}}})",
       {}, {{1, 2}}, true},
      {"absurd size keeps the defaults in its gaps",
       R"({"Size": 4000000000, "Elements": {"5": {"X": 1, "Y": 2}}})", {{7, 8}, {9, 9}}, {{7, 8}, {9, 9}, {1, 2}},
       true},
      {"no elements at all", R"({"Size": 4000000000})", {{7, 8}}, {{7, 8}}, true},
      {"more missing than present", R"({"Size": 5, "Elements": {"0": {"X": 1}, "4": {"X": 5}}})", {},
       {{1, 0}, {5, 0}}, true},
      {"a small gap takes its default", R"({"Size": 3, "Elements": {"0": {"X": 1}, "2": {"X": 3}}})", {},
       {{1, 0}, {0, 0}, {3, 0}}, true},
      {"keys that are no index below Size",
       R"({"Size": 2, "Elements": {"0": {"X": 1}, "1": {"X": 2}, "01": {"X": 9}, "+1": {"X": 9}, "x": {}, "2": {}}})",
       {}, {{1, 0}, {2, 0}}, true},
      {"agreeing form", R"({"Size": 2, "Elements": {"0": {"X": 1}, "1": {"X": 2}}})", {}, {{1, 0}, {2, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Json::Value object;
    object["v"] = ParseJson(c.form);
    // Counted before the read, so any key the reader adds by looking up a missing index shows up
    // as growth.
    const std::size_t keysBefore = object["v"]["Elements"].size();
    CollectLines();
    const std::vector<Vector2D> values = ReadJsonVector(object, "v", c.defaults);
    const std::string printed = CollectedLines();
    EXPECT_EQ(values, c.expected);
    // Missing elements are not looked up, so the form does not grow either.
    EXPECT_EQ(object["v"]["Elements"].size(), keysBefore);
    if (c.printed) {
      // One line per read, however many elements disagree, starting with the member's quoted name.
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
      EXPECT_EQ(printed.rfind("JSON: \"v\" gives Size ", 0), 0u) << printed;
    } else {
      // A form whose Size matches its elements reads silently.
      EXPECT_EQ(printed, "");
    }
  }
}

// Text nested beyond jsoncpp's limit of 1,000 levels makes jsoncpp throw rather than fail.
TEST(JsonIo, TextNestedTooDeepDoesNotParse) {
  const std::string deepArray = std::string(1200, '[') + std::string(1200, ']');
  std::string deepObject;
  for (int i = 0; i < 1200; ++i) deepObject += "{\"a\": ";
  deepObject += "1" + std::string(1200, '}');
  struct Case {
    const char* label;
    std::string text;
    bool parses;
  };
  // 1,000 unclosed brackets fail because they are unclosed, while 1,000 closed ones stay within
  // the limit and parse; 1,200 levels fail as arrays, as objects and when nested inside an
  // otherwise ordinary object.
  const Case cases[] = {
      {"1,000 bytes of [", std::string(1000, '['), false},
      {"1,200 closed arrays", deepArray, false},
      {"1,200 nested objects", deepObject, false},
      {"a component member holding them", R"({"Components": {"Transform_C": )" + deepArray + "}}", false},
      {"1,000 closed arrays, within the limit", std::string(1000, '[') + std::string(1000, ']'), true},
  };
  // A folder of this test's own: another test program running at the same time writes its own.
  const TempFolder folder;
  const std::string path = (folder.path / "deep.object").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      // Written in binary so that the file holds exactly the text; the inner scope closes the
      // stream before ParseJsonFile opens the path.
      std::ofstream file(path, std::ios::binary);
      file << c.text;
    }
    Json::Value parsed;
    Json::Value parsedFile;
    // Neither parser may let jsoncpp's exception escape; the failure comes back as the value
    // checked below.
    ASSERT_NO_THROW(parsed = ParseJson(c.text));
    std::string error;
    ASSERT_NO_THROW(parsedFile = ParseJsonFile(path, JSON_BYTES, error));
    // The error text stays empty even on failure, because the file itself could be read.
    EXPECT_EQ(error, "");
    if (c.parses) {
      EXPECT_TRUE(parsed.isArray());
      EXPECT_EQ(parsedFile, parsed);
    } else {
      // A failed ParseJson is the integer 0, while a failed ParseJsonFile is null.
      EXPECT_TRUE(parsed.isInt());
      EXPECT_EQ(parsed.asInt(), 0);
      EXPECT_TRUE(parsedFile.isNull());
    }
  }
}

TEST(JsonIo, EnumReaderLooksTheValueUpInTheDefaultsType) {
  Json::Value object = ParseJson(
      R"({"_team": {"Enum": "TEAM", "Index": 2, "Value": "ENEMY"}, "_bad": {"Value": "ENEMIES"}, "_none": {}})");
  // The name ENEMY is looked up in TEAM, the type of the default TEAM_PRISONER; the Index 2 in the
  // form is not used, so the result has index 1.
  const EnumValue team = ReadJsonEnumValue(object, "_team", TEAM_PRISONER);
  EXPECT_EQ(team, TEAM_ENEMY);
  EXPECT_EQ(team.GetIndex(), 1);
  EXPECT_EQ(team.GetName(), "ENEMY");
  // An absent member, or one without Value, gives the default.
  EXPECT_EQ(ReadJsonEnumValue(object, "_absent", TEAM_PLAYER), TEAM_PLAYER);
  EXPECT_EQ(ReadJsonEnumValue(object, "_none", TEAM_PLAYER), TEAM_PLAYER);
  const EnumValue bad = ReadJsonEnumValue(object, "_bad", TEAM_PLAYER);
  // A name that the type lacks gives an enum value with index -1 and an empty name, not the
  // default.
  EXPECT_EQ(bad.GetIndex(), -1);
  EXPECT_EQ(bad.GetName(), "");
}

// Wrong shapes reach jsoncpp, which throws Json::LogicError for a string read as a float, for a
// number indexed as an object and for a member written into a number.
TEST(JsonIo, WrongShapesRaiseJsoncppErrors) {
  Json::Value object = ParseJson(R"({"f": "text", "n": 3})");
  EXPECT_THROW(ReadJsonFloat(object, "f", 0), Json::LogicError);
  EXPECT_THROW(ReadJsonVector2D(object["n"], "x", {}), Json::LogicError);
  Json::Value number(3);
  EXPECT_THROW(WriteJsonInt(number, "x", 1), Json::LogicError);
}

// ParseJson's failure value is the integer 0, distinct from the null that an absent member gives;
// ParseJsonFile returns null both when a file cannot be opened, with the system's reason in
// parentheses, and when the file was read but did not parse, with an empty error text.
TEST(JsonIo, ParseFailuresAreTellingValues) {
  const Json::Value broken = ParseJson("{");
  EXPECT_TRUE(broken.isInt());
  EXPECT_EQ(broken.asInt(), 0);
  std::string error;
  EXPECT_TRUE(ParseJsonFile("/nonexistent/quorvane.object", JSON_BYTES, error).isNull());
  EXPECT_EQ(error, "it cannot be opened (No such file or directory)");

  const TempFolder folder;
  const std::string path = (folder.path / "door.object").string();
  {
    std::ofstream file(path);
    file << R"({"ObjectName": "Door"})";
  }
  EXPECT_EQ(ParseJsonFile(path, JSON_BYTES, error)["ObjectName"].asString(), "Door");
  EXPECT_EQ(error, "");
  {
    std::ofstream file(path);
    file << "{ not json";
  }
  EXPECT_TRUE(ParseJsonFile(path, JSON_BYTES, error).isNull());
  EXPECT_EQ(error, "") << "a file read that does not parse";
}

// jsoncpp refuses a number past the range of a double, and with it the whole text: such a number is
// read as the largest double of its sign (infinite as a float, as a number past a float's range
// is). Strings and comments are not numbers; a text broken otherwise still does not parse.
TEST(JsonIo, ANumberPastTheRangeOfADoubleIsReadAsTheLargestOfItsSign) {
  const std::string text = R"({"a": 1e309, "b": [-2.5E+400, 1e-400, 12, 1.5], "c": )" + std::string(400, '9') +
                           R"(, /* 1e999 */ "s": "1e309 \" 1e999"})";
  // testing::TempDir is shared by every test, so the file name is specific to this one, and the
  // file is removed right after reading, before any ASSERT can return early.
  const std::string path = testing::TempDir() + "json_io_huge_test.object";
  {
    std::ofstream file(path, std::ios::binary);
    file << text;
  }
  std::string error;
  const Json::Value parsedFile = ParseJsonFile(path, JSON_BYTES, error);
  std::remove(path.c_str());
  EXPECT_EQ(error, "");
  const Json::Value parsed = ParseJson(text);
  EXPECT_EQ(parsedFile, parsed);
  ASSERT_TRUE(parsed.isObject()) << parsed;
  constexpr double LARGEST = std::numeric_limits<double>::max();
  EXPECT_EQ(parsed["a"].asDouble(), LARGEST);
  EXPECT_EQ(parsed["b"][0].asDouble(), -LARGEST);
  // 1e-400 lies below the smallest double and reads as 0 rather than being refused.
  EXPECT_EQ(parsed["b"][1].asDouble(), 0.0);
  EXPECT_EQ(parsed["b"][2].asInt(), 12);
  EXPECT_EQ(parsed["b"][3].asDouble(), 1.5);
  // The 400 nines form an integer past the range of a double, so they too read as the largest
  // double.
  EXPECT_EQ(parsed["c"].asDouble(), LARGEST);
  EXPECT_EQ(parsed["s"].asString(), "1e309 \" 1e999");
  // Narrowing the largest double to float overflows to infinity.
  EXPECT_EQ(ReadJsonFloat(parsed, "a", 0.0f), std::numeric_limits<float>::infinity());

  // Each text is broken apart from its huge number (trailing characters, a trailing comma, an
  // unclosed string), so it still fails with the integer 0.
  for (const char* broken : {R"({"a": 1e309-3})", R"({"a": 1e309,})", R"({"a": "1e309})"}) {
    SCOPED_TRACE(broken);
    const Json::Value refused = ParseJson(broken);
    EXPECT_TRUE(refused.isInt() && refused.asInt() == 0) << refused;
  }
}

// A file that is no regular file of at most the bound is not read: null, and why. Nothing waits on
// the FIFO, and the sparse file's 64 GB are never asked for.
TEST(JsonIo, AFileNotReadIsNullWithWhy) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
    const char* why;
  };
  // JSON_BYTES is 1 << 20 = 1,048,576 bytes, which the reason prints as 1 MB; the sparse file is
  // refused on its size alone.
  const Case cases[] = {
      {"made 64 GB sparse", WriteSparse(folder, "Huge.object", R"({"ObjectName": "Huge"})"),
       "it holds 64 GB, more than the 1 MB its kind may hold"},
      {"a FIFO", MakeFifo(folder, "Pipe.object"), "it is not a regular file"},
      {"a folder", (folder.path / "Folder.object").string(), "it is a folder"},
  };
  // The table only forms the folder's path; the folder itself is made here, before the loop reads
  // it.
  std::filesystem::create_directories(folder.path / "Folder.object");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty path from a helper stops the case rather than testing for the wrong reason.
    ASSERT_FALSE(c.path.empty());
    std::string error;
    EXPECT_TRUE(ParseJsonFile(c.path, JSON_BYTES, error).isNull());
    EXPECT_EQ(error, c.why);
  }
}

// Keys come out sorted whatever order they were written in (b before a here), each indented by
// three spaces, with a closing newline.
TEST(JsonIo, StyledTextIndentsByThreeAndSortsKeys) {
  Json::Value object;
  WriteJsonInt(object, "b", 1);
  WriteJsonBool(object, "a", true);
  EXPECT_EQ(ToStyledJson(object), "{\n   \"a\" : true,\n   \"b\" : 1\n}\n");
}
