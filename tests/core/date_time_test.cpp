#include "core/date_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

DateTime Read(const std::string& text, DateTime time = {}) {
  std::istringstream in(text);
  in >> time;
  return time;
}

}  // namespace

TEST(DateTime, NewRecordIsAllZero) {
  const DateTime time;
  EXPECT_EQ(time, (DateTime{0, 0, 0, 0, 0, 0, 0}));
}

TEST(DateTime, ReadsEveryFieldInTextOrder) {
  struct Case { const char* text; DateTime expected; };
  // Fields in record order: year, month, day, millisecond, second, minute, hour.
  const Case cases[] = {
      {"7/3/2014  16:5:9:250", {2014, 3, 7, 250, 9, 5, 16}},
      {" 7 / 3 / 2014 16 : 5 : 9 : 250", {2014, 3, 7, 250, 9, 5, 16}},
      // Separators are any one character.
      {"7-3.2014 16x5y9z250", {2014, 3, 7, 250, 9, 5, 16}},
      // Short texts leave the later fields at 0.
      {"7/3/2014", {2014, 3, 7, 0, 0, 0, 0}},
      {"7/3", {0, 3, 7, 0, 0, 0, 0}},
      {"", {}},
      // Reading stops where the text stops being a number.
      {"7/3/2014 ab:5:9:250", {2014, 3, 7, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text), c.expected);
  }
}

TEST(DateTime, FieldsTheTextDoesNotSupplyKeepTheirValues) {
  const DateTime before{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(Read("9/8/2000 x", before), (DateTime{2000, 8, 9, 4, 5, 6, 7}));
}

TEST(DateTime, WritesDayMonthYearThenTheTime) {
  std::ostringstream out;
  out << DateTime{2014, 3, 7, 250, 9, 5, 16};
  EXPECT_EQ(out.str(), "7/3/2014  16:5:9:250");
  EXPECT_EQ(Read(out.str()), (DateTime{2014, 3, 7, 250, 9, 5, 16}));
}

TEST(DateTime, FromSecondsSplitsThePlayTime) {
  struct Case { float seconds; DateTime expected; };
  const Case cases[] = {
      {90.5f, {0, 0, 0, 500, 30, 1, 0}},
      {45.0f, {0, 0, 0, 0, 45, 0, 0}},
      {3725.25f, {0, 0, 0, 250, 5, 2, 1}},
      {0.0f, {}},
      // Not a play time: zero rather than an undefined conversion.
      {-3.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(DateTime::FromSeconds(c.seconds), c.expected);
    if (c.seconds >= 0.0f) {
      EXPECT_FLOAT_EQ(DateTime::FromSeconds(c.seconds).ToSeconds(), c.seconds);
    }
  }
}

// The one text of a play time, on the win screen and the stage select: minutes and seconds, the
// seconds' fraction dropped as the saved whole seconds drop it.
TEST(DateTime, MinutesTextShowsMinutesAndSeconds) {
  struct Case { float seconds; const char* text; };
  const Case cases[] = {{0.0f, "0:00"},
                        {36.0f, "0:36"},
                        {59.99f, "0:59"},
                        {60.0f, "1:00"},
                        {90.5f, "1:30"},
                        {99.9f, "1:39"},
                        {100.0f, "1:40"},
                        {3600.0f, "60:00"},
                        {3725.25f, "62:05"},
                        {99999.0f, "1666:39"},
                        {-3.0f, "0:00"},
                        {std::numeric_limits<float>::quiet_NaN(), "0:00"},
                        {std::numeric_limits<float>::infinity(), "0:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(DateTime::FromSeconds(c.seconds).ToMinutesText(), c.text);
  }
}

TEST(DateTime, LessComparesTheTimeFieldsIn64Bits) {
  DateTime short_{2020, 1, 1, 500, 30, 1, 0};
  DateTime limit{1999, 12, 31, 0, 0, 2, 0};
  EXPECT_TRUE(short_ < limit);
  EXPECT_FALSE(limit < short_);
  EXPECT_FALSE(limit < limit);
  // 1193 hours pass 2^32 milliseconds: a 32-bit sum would wrap and call the longer time shorter.
  DateTime veryLong;
  veryLong.hour = 1200;
  DateTime hour;
  hour.hour = 1;
  EXPECT_TRUE(hour < veryLong);
  EXPECT_FALSE(veryLong < hour);
}
