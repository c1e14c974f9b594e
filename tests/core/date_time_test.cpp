#include "core/date_time.h"

#include <gtest/gtest.h>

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
