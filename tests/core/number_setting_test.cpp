/*
 * Checks ReadNumberSetting, which reads a key of the global attribute table Config as a number. A
 * text that is no finite number, or that does not fit the type, gives the default file's value, or
 * else the caller's fallback. A value outside the key's range gives the nearer end. Each such case
 * prints one ERROR line and stores the chosen text, so the next read is silent and the next save
 * writes it. ReadEveryNumberSetting does this for every number setting present, and the fixture
 * gives each test empty tables plus a default Config file.
 */
#include "core/number_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/attribute_file.h"
#include "core/global_attrib_manager.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace number_setting_test {

using EngineManagers::GlobalAttribManager;
using EngineManagers::ReadNumberSetting;

// Each test starts from a default file of its own and empty tables.
class NumberSettingTest : public ::testing::Test {
 protected:
  NumberSettingTest() {
    // Loaded first so that each test starts with empty tables; the default file supplies only
    // fallback values, not the tables themselves.
    attribs.LoadFile(temp.Write("empty.xml", "<GlobalAttribTable/>"));
    attribs.SetDefaultFilePath(temp.Write("Config.xml",
                                          "<GlobalAttribTable><Config><GRAVITY>-20</GRAVITY>"
                                          "<WIN_SIZE_WIDTH>1280</WIN_SIZE_WIDTH><PAN_BORDER>wide</PAN_BORDER>"
                                          "<SFX_VOLUME>0.8</SFX_VOLUME><PAN_SPEED>7</PAN_SPEED>"
                                          "</Config></GlobalAttribTable>"));
  }
  // The manager is shared across the whole test program, so its default path is cleared for
  // whatever runs next.
  ~NumberSettingTest() override { attribs.SetDefaultFilePath(""); }

  // The key's text in "Config" as the next save writes it.
  std::string Stored(const std::string& key) const { return attribs.GetTables().at("Config").at(key); }

  // Holds the written files for the lifetime of the test.
  TempFolder temp;
  GlobalAttribManager& attribs = GlobalAttribManager::Instance();
};

TEST_F(NumberSettingTest, ANumberIsReadAsItStandsAndNothingIsPrinted) {
  // Leading spaces and trailing text around a number are accepted: " -9.5 metres" reads as -9.5.
  attribs.SetAttribute<std::string>("GRAVITY", " -9.5 metres");
  attribs.SetAttribute<std::string>("WIN_SIZE_WIDTH", "800");
  CollectLines();
  EXPECT_FLOAT_EQ(ReadNumberSetting<float>("GRAVITY", 1.0f), -9.5f);
  EXPECT_EQ(ReadNumberSetting<int>("WIN_SIZE_WIDTH", 1), 800);
  EXPECT_EQ(CollectedLines(), "");
  EXPECT_EQ(Stored("GRAVITY"), " -9.5 metres") << "a number is never rewritten";
}

// A text that is no finite number gives the default file's value, printed and stored so that the
// next save writes it; where the default file has no number either, the caller's fallback.
TEST_F(NumberSettingTest, ATextThatIsNoNumberTakesTheDefaultPrintsItAndStoresIt) {
  struct Case {
    const char* key;
    const char* text;
    float fallback;
    float expected;
    const char* stored;
  };
  // 1e39 is past the float range and counts as no number; PAN_BORDER's default text "wide" is no
  // number either, and WIND_SPEED is absent from the default file, so both take the fallback,
  // stored as its short text ("4").
  const Case cases[] = {
      {"GRAVITY", "abc", 0.0f, -20.0f, "-20"},
      {"GRAVITY", "", 0.0f, -20.0f, "-20"},
      {"GRAVITY", "nan", 0.0f, -20.0f, "-20"},
      {"GRAVITY", "-inf", 0.0f, -20.0f, "-20"},
      {"GRAVITY", "1e39", 0.0f, -20.0f, "-20"},
      {"PAN_BORDER", "abc", 0.2f, 0.2f, "0.2"},
      {"WIND_SPEED", "abc", 4.0f, 4.0f, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
    attribs.SetAttribute<std::string>(c.key, c.text);
    CollectLines();
    EXPECT_FLOAT_EQ(ReadNumberSetting<float>(c.key, c.fallback), c.expected);
    const std::string printed = CollectedLines();
    EXPECT_EQ(printed, std::string("ERROR: setting ") + c.key + " is \"" + c.text + "\", not a number; using " +
                           c.stored + "\n");
    EXPECT_EQ(Stored(c.key), c.stored);
    CollectLines();
    EXPECT_FLOAT_EQ(ReadNumberSetting<float>(c.key, c.fallback), c.expected);
    EXPECT_EQ(CollectedLines(), "") << "the stored value reads without a line";
  }
}

// A value outside its key's range is taken as the nearer end, printed and stored; a text that is
// no number takes the default, itself kept within the range.
TEST_F(NumberSettingTest, AValueOutOfItsRangeTakesTheNearerEndPrintsItAndStoresIt) {
  struct Case {
    const char* key;
    const char* text;
    float expected;
    // The end of the printed line after the key's text.
    const char* why;
  };
  // The ranges these cases imply: 0 to 1 for SFX_VOLUME and PAN_BORDER, 0.6 to 1.5 for PAN_SPEED,
  // and a lower end of 0 for BGM_VOLUME, FADEOUT_TIME and FIRE_TIME_CHAR; infinities count as no
  // number, and PAN_SPEED's default of 7 is itself bounded to 1.5.
  const Case cases[] = {
      {"SFX_VOLUME", "3e38", 1.0f, "above 1; using 1"},
      {"SFX_VOLUME", "1.01", 1.0f, "above 1; using 1"},
      {"BGM_VOLUME", "-0.5", 0.0f, "below 0; using 0"},
      {"BGM_VOLUME", "-3e38", 0.0f, "below 0; using 0"},
      {"SFX_VOLUME", "nan", 0.8f, "not a number; using 0.8"},
      {"SFX_VOLUME", "inf", 0.8f, "not a number; using 0.8"},
      {"BGM_VOLUME", "-inf", 0.0f, "not a number; using 0"},
      {"PAN_SPEED", "9", 1.5f, "above 1.5; using 1.5"},
      {"PAN_SPEED", "0.1", 0.6f, "below 0.6; using 0.6"},
      {"PAN_SPEED", "nan", 1.5f, "not a number; using 1.5"},
      {"PAN_BORDER", "2", 1.0f, "above 1; using 1"},
      {"PAN_BORDER", "-1", 0.0f, "below 0; using 0"},
      {"FADEOUT_TIME", "-2", 0.0f, "below 0; using 0"},
      {"FIRE_TIME_CHAR", "-1e30", 0.0f, "below 0; using 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
    attribs.SetAttribute<std::string>(c.key, c.text);
    CollectLines();
    // The fallback 0 matters only for keys the default file lacks, such as BGM_VOLUME.
    EXPECT_FLOAT_EQ(ReadNumberSetting<float>(c.key, 0.0f), c.expected);
    EXPECT_EQ(CollectedLines(), std::string("ERROR: setting ") + c.key + " is \"" + c.text + "\", " + c.why + "\n");
    CollectLines();
    EXPECT_FLOAT_EQ(ReadNumberSetting<float>(c.key, 0.0f), c.expected);
    EXPECT_EQ(CollectedLines(), "") << "the stored value reads without a line";
  }
  for (const char* text : {"0", "1", "0.5"}) {
    SCOPED_TRACE(text);
    attribs.SetAttribute<std::string>("SFX_VOLUME", text);
    CollectLines();
    ReadNumberSetting<float>("SFX_VOLUME", 0.0f);
    EXPECT_EQ(CollectedLines(), "") << "the ends are within the range";
  }
}

// At start-up every number setting of the file read is bounded at once.
TEST_F(NumberSettingTest, AFileWithValuesOutOfRangeIsBoundedAtStartUp) {
  const std::string userFile = temp.Write("user.xml",
                                          "<GlobalAttribTable><Config><SFX_VOLUME>3e38</SFX_VOLUME>"
                                          "<PAN_SPEED>0</PAN_SPEED><GRAVITY>-3e38</GRAVITY></Config></GlobalAttribTable>");
  ASSERT_TRUE(attribs.LoadFile(userFile));
  CollectLines();
  // GRAVITY's -3e38 is a finite float and has no range to break, so only two lines print.
  EngineManagers::ReadEveryNumberSetting();
  EXPECT_EQ(CollectedLines(),
            "ERROR: setting PAN_SPEED is \"0\", below 0.6; using 0.6\n"
            "ERROR: setting SFX_VOLUME is \"3e38\", above 1; using 1\n");
  // Saving writes the bounded texts, which are then reread from the file itself.
  ASSERT_TRUE(attribs.SaveFile(userFile));
  std::optional<AttributeTables> read = ReadAttributeFile(userFile).value;
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ((*read)["Config"]["SFX_VOLUME"], "1");
  EXPECT_EQ((*read)["Config"]["PAN_SPEED"], "0.6");
  EXPECT_EQ((*read)["Config"]["GRAVITY"], "-3e38") << "a setting without a range is left as it is";
}

TEST_F(NumberSettingTest, WholeNumbersOutOfRangeOrNoNumberTakeTheDefault) {
  struct Case {
    const char* text;
    int expected;
  };
  // 99999999999 does not fit an int and "-" has no digits, so both take 1280 from the default
  // file; "640x480" reads its leading 640.
  const Case cases[] = {{"abc", 1280}, {"99999999999", 1280}, {"-", 1280}, {"640x480", 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    attribs.SetAttribute<std::string>("WIN_SIZE_WIDTH", c.text);
    CollectLines();
    EXPECT_EQ(ReadNumberSetting<int>("WIN_SIZE_WIDTH", 0), c.expected);
    // Drains the printed lines so they do not carry over into the next case; their text is not
    // checked here.
    CollectedLines();
  }
}

TEST_F(NumberSettingTest, AMissingKeyGivesTheFallbackWithTheTablesLineAndStoresNothing) {
  CollectLines();
  // A missing key is not a bad text: the default file's -20 is not used, only the caller's 3, and
  // the printed line comes from the table lookup.
  EXPECT_FLOAT_EQ(ReadNumberSetting<float>("GRAVITY", 3.0f), 3.0f);
  const std::string printed = CollectedLines();
  EXPECT_NE(printed.find("no attribute GRAVITY in table Config"), std::string::npos) << printed;
  EXPECT_FALSE(attribs.HasAttribute("GRAVITY"));
}

TEST_F(NumberSettingTest, TheNextSaveWritesTheDefaultBack) {
  const std::string userFile = temp.Write("user.xml",
                                          "<GlobalAttribTable><Config><GRAVITY>abc</GRAVITY>"
                                          "<WIN_SIZE_WIDTH>abc</WIN_SIZE_WIDTH></Config></GlobalAttribTable>");
  ASSERT_TRUE(attribs.LoadFile(userFile));
  CollectLines();
  // Both reads store the default file's texts, which SaveFile then writes in place of abc.
  ReadNumberSetting<float>("GRAVITY", 0.0f);
  ReadNumberSetting<int>("WIN_SIZE_WIDTH", 0);
  CollectedLines();
  ASSERT_TRUE(attribs.SaveFile(userFile));

  std::optional<AttributeTables> read = ReadAttributeFile(userFile).value;
  ASSERT_TRUE(read.has_value());
  AttributeTables& saved = *read;
  EXPECT_EQ(saved["Config"]["GRAVITY"], "-20");
  EXPECT_EQ(saved["Config"]["WIN_SIZE_WIDTH"], "1280");
}

TEST_F(NumberSettingTest, EveryNumberSettingIsReadAtOnceAndTextsAreLeftAlone) {
  attribs.SetAttribute<std::string>("GRAVITY", "abc");
  attribs.SetAttribute<std::string>("WIN_SIZE_WIDTH", "abc");
  // FIRE_TIME's 3 is a valid number and STARTING_LEVEL is not read as a number setting, so neither
  // prints nor changes.
  attribs.SetAttribute<std::string>("FIRE_TIME", "3");
  attribs.SetAttribute<std::string>("STARTING_LEVEL", "abc");
  CollectLines();
  EngineManagers::ReadEveryNumberSetting();
  const std::string printed = CollectedLines();
  EXPECT_EQ(printed,
            "ERROR: setting GRAVITY is \"abc\", not a number; using -20\n"
            "ERROR: setting WIN_SIZE_WIDTH is \"abc\", not a number; using 1280\n");
  EXPECT_EQ(Stored("GRAVITY"), "-20");
  EXPECT_EQ(Stored("WIN_SIZE_WIDTH"), "1280");
  EXPECT_EQ(Stored("FIRE_TIME"), "3");
  EXPECT_EQ(Stored("STARTING_LEVEL"), "abc");
  EXPECT_FALSE(attribs.HasAttribute("WIND_SPEED")) << "a missing key is not made";
}

}  // namespace number_setting_test
