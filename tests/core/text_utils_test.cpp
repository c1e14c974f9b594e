/*
 * Table-driven cases check the text helpers. They cover exact "true" for booleans, leading-number
 * parsing with standard exceptions or a kept value on failure, float and padded int formatting,
 * and substring search. They also check that the shared generator starts from the standard
 * Mersenne Twister seed and that Rand15 stays within its range.
 */
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "core/random.h"

TEST(TextUtils, StringToBoolIsExactlyTrue) {
  struct Case { const char* text; bool expected; };
  // Only the exact lower-case text counts. Spaces, other cases and "1" all give false.
  const Case cases[] = {{"true", true}, {"TRUE", false}, {"True", false}, {" true", false},
                        {"", false}, {"1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToBool(c.text), c.expected);
  }
  EXPECT_EQ(BoolToString(true), "true");
  EXPECT_EQ(BoolToString(false), "false");
}

TEST(TextUtils, FromStringReadsTheLeadingNumber) {
  // Leading spaces are skipped and anything after the leading number is ignored, so "12px" gives
  // 12 and "0.5,1" gives 0.5.
  EXPECT_EQ(FromString<int>("12px"), 12);
  EXPECT_EQ(FromString<int>("  -7"), -7);
  EXPECT_FLOAT_EQ(FromString<float>("0.5,1"), 0.5f);
  EXPECT_DOUBLE_EQ(FromString<double>("2.25"), 2.25);
  EXPECT_EQ(FromString<long>("40000000000"), 40000000000L);
  EXPECT_EQ(FromString<unsigned>("42"), 42u);
}

TEST(TextUtils, FromStringThrowsOnTextThatIsNotANumber) {
  EXPECT_THROW(FromString<int>("abc"), std::invalid_argument);
  EXPECT_THROW(FromString<float>(""), std::invalid_argument);
  EXPECT_THROW(FromString<int>("99999999999"), std::out_of_range);
}

TEST(TextUtils, TryFromStringKeepsTheValueOnFailure) {
  int value = 5;
  EXPECT_FALSE(TryFromString("px", value));
  EXPECT_EQ(value, 5);
  // A number too large for an int fails like text that is no number, and the value stays 5.
  EXPECT_FALSE(TryFromString("99999999999", value));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(TryFromString("8", value));
  EXPECT_EQ(value, 8);
}

TEST(TextUtils, FloatTexts) {
  struct Case { float value; const char* expected; };
  // Three significant digits in general notation: 0.333333 becomes "0.333" and 1234.5 becomes
  // "1.23e+03".
  const Case general[] = {{0.6f, "0.6"}, {1.25f, "1.25"}, {0.333333f, "0.333"}, {1234.5f, "1.23e+03"}};
  for (const Case& c : general) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FloatToString(c.value), c.expected);
  }
  EXPECT_EQ(FloatToStringFixed(3, 64.0f), "64.000");
  EXPECT_EQ(FloatToStringFixed(1, -0.5f), "-0.5");
  EXPECT_EQ(FloatToStringFixed(0, 2.0f), "2");
}

TEST(TextUtils, IntTexts) {
  struct Case { int value; const char* expected; };
  // Digits are zero-padded to three after any sign: -5 becomes "-005". Longer numbers, INT_MIN
  // included, are written in full.
  const Case cases[] = {{0, "000"}, {5, "005"}, {-5, "-005"}, {42, "042"}, {1234, "1234"},
                        {-1000, "-1000"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(IntToString3(c.value), c.expected);
  }
  EXPECT_EQ(IntToString(-12), "-12");
}

TEST(TextUtils, FindSubstring) {
  struct Case { const char* text; const char* pattern; int expected; };
  // The result is the index of the first match, or -1 when the pattern is missing, empty, longer
  // than the text, or differs in case.
  const Case cases[] = {{"Loading_2", "Loading", 0}, {"abc", "bcd", -1}, {"abc", "", -1},
                        {"abcabc", "ca", 2}, {"ab", "abc", -1}, {"aBc", "bc", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(FindSubstring(c.text, c.pattern), c.expected);
  }
}

TEST(Random, GeneratorStartsFromTheStandardSeed) {
  // Same seed as a fresh standard generator, so every run draws the same sequence.
  std::mt19937 reference(5489u);
  std::mt19937 copy = RandomGenerator();
  EXPECT_EQ(copy(), reference());
}

// A thousand draws must each fall within 0 to RAND15_MAX inclusive.
TEST(Random, Rand15StaysInTheFifteenBitRange) {
  for (int i = 0; i < 1000; ++i) {
    int r = Rand15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, RAND15_MAX);
  }
}
