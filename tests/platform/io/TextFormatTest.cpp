/*
 * Compares the exact text produced by the formatting functions with expected strings. In the
 * table-driven parts a small struct pairs an input with its text, a fixture class hands one such
 * pair to a single test body, and the table below that body supplies the rows. Patterns with
 * placeholders come first, then digit grouping, then the three ways of writing a number: at most
 * seven significant digits, the shortest text that reads back, and a fixed count of decimals. The
 * tests share no state, so they can run in any order. Because the match is exact, a change in
 * rounding, in the sign of zero or in exponent form fails here.
 */
#include <cfloat>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/TextFormat.h"

namespace ash {
namespace {

struct FormatCase {
  // Becomes part of the generated test name, so it must be unique within the table and made only
  // of letters, digits or underscores.
  const char* label;
  std::string pattern;
  std::vector<FormatArg> args;
  std::string expected;
};

class FormatIndexedTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatIndexedTest, FillsPattern) {
  const FormatCase& test = GetParam();
  EXPECT_EQ(FormatIndexed(test.pattern, test.args), test.expected) << "pattern: " << test.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatIndexedTest,
    ::testing::Values(
        FormatCase{"NoPlaceholders", "plain text", {}, "plain text"}, FormatCase{"Empty", "", {1}, ""},
        FormatCase{"TwoInts", "{0} + {1}", {1, 2}, "1 + 2"}, FormatCase{"OutOfOrder", "{1} {0}", {"a", "b"}, "b a"},
        FormatCase{"Repeated", "{0}{0}{1}{0}", {"x", "y"}, "xxyx"},
        FormatCase{"MissingIndex", "{0} {2}", {"a"}, "a {2}"},
        FormatCase{"MissingWithFormat", "{3:F2}!", {1.0f}, "{3:F2}!"}, FormatCase{"NoArgs", "{0}", {}, "{0}"},
        FormatCase{"TwoDigitIndex", "{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
        FormatCase{"HugeIndex", "{99999999999999999999999}", {1}, "{99999999999999999999999}"},
        FormatCase{"EscapedBraces", "{{0}}", {5}, "{0}"}, FormatCase{"EscapedAroundPlaceholder", "{{{0}}}", {5}, "{5}"},
        FormatCase{"LoneClose", "a}b", {}, "a}b"}, FormatCase{"LoneOpen", "{", {1}, "{"},
        FormatCase{"OpenAtEnd", "x {0", {1}, "x {0"}, FormatCase{"EmptyBraces", "{}", {1}, "{}"},
        FormatCase{"NotAnIndex", "{x} {0}", {1}, "{x} 1"}, FormatCase{"Space", "{ 0}", {1}, "{ 0}"},
        FormatCase{"Negative", "{-1}", {1}, "{-1}"}, FormatCase{"UnclosedFormat", "{0:F1", {1.5f}, "{0:F1"},
        FormatCase{"BraceInFormat", "{0:{1}}", {1, 2}, "{0:2}"},
        FormatCase{"String", "Hello, {0}!", {std::string("Ash")}, "Hello, Ash!"},
        FormatCase{"StringView", "[{0}]", {std::string_view("view")}, "[view]"},
        FormatCase{"Ukrainian", "Ви знайшли {0} ({1} шт.)", {"Аптечка", 3}, "Ви знайшли Аптечка (3 шт.)"},
        FormatCase{"NegativeInt", "{0}", {-42}, "-42"},
        FormatCase{"IntMin", "{0}", {std::numeric_limits<int>::min()}, "-2147483648"},
        FormatCase{"FloatDefault", "{0}", {0.1f}, "0.1"}, FormatCase{"WholeFloat", "{0}", {3.0f}, "3"},
        FormatCase{"FloatAndInt", "{0} of {1}", {2.5f, 10}, "2.5 of 10"},
        FormatCase{"LargeFloat", "{0}", {1e10f}, "10000000000"}, FormatCase{"LongFloat", "{0}", {0.70000005f}, "0.7"},
        FormatCase{"DoubleNarrowed", "{0}", {0.1}, "0.1"}, FormatCase{"F1", "{0:F1}", {1.25f}, "1.2"},
        FormatCase{"F1RoundsUp", "{0:F1}", {0.36f}, "0.4"}, FormatCase{"F0", "{0:F0}", {2.5f}, "2"},
        FormatCase{"F2", "{0:F2}%", {12.5f}, "12.50%"}, FormatCase{"F3Negative", "{0:F3}", {-0.5f}, "-0.500"},
        FormatCase{"LowercaseF", "{0:f1}", {1.75f}, "1.8"}, FormatCase{"FOnInt", "{0:F2}", {3}, "3.00"},
        FormatCase{"FOnString", "{0:F2}", {"text"}, "text"}, FormatCase{"OtherFormat", "{0:N2}", {1.5f}, "1.5"},
        FormatCase{"FWithoutDigits", "{0:F}", {1.5f}, "1.5"}, FormatCase{"EmptyFormat", "{0:}", {1.5f}, "1.5"},
        FormatCase{"MixedFormats", "{0:F1}/{0}", {0.25f}, "0.2/0.25"}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.label); });

TEST(FormatIndexed, InitializerListOverload) {
  // 99.96 rounded to one decimal carries into the whole part and gains a digit, giving 100.0.
  EXPECT_EQ(FormatIndexed("{0}: {1:F1} / {2}", {"HP", 99.96f, 100}), "HP: 100.0 / 100");
  const std::string name = "Сталкер";
  EXPECT_EQ(FormatIndexed("{0}", {name}), "Сталкер");
}

// Groups of three from the right: the edges are where a group starts or the sign stands.
TEST(GroupDigits, ThreesFromTheRightWithTheSignOutside) {
  struct Case {
    long long value;
    const char* expected;
  };
  // The lowest long long has no positive counterpart in its own type, so grouping cannot simply
  // negate the value and write the sign first. The -999 and -1000 rows show that the sign does not
  // count as a digit of the first group.
  for (Case c :
       {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1|000"}, Case{-999, "-999"}, Case{-1000, "-1|000"},
        Case{12500, "12|500"}, Case{100000, "100|000"}, Case{1000000, "1|000|000"}, Case{-1234567, "-1|234|567"},
        Case{std::numeric_limits<long long>::min(), "-9|223|372|036|854|775|808"},
        Case{std::numeric_limits<long long>::max(), "9|223|372|036|854|775|807"}})
    EXPECT_EQ(GroupDigits(c.value, "|"), c.expected) << c.value;
  // An empty mark leaves the plain number, with the sign still in place.
  EXPECT_EQ(GroupDigits(-1234567, ""), "-1234567");
  EXPECT_EQ(GroupDigits(1234567, "\u202F"), "1\u202F234\u202F567");  // a mark of several bytes
}

// A number already written keeps its decimals and anything after them; only its whole part is
// grouped, and text that is no number stays as it is.
TEST(GroupDigits, AWrittenNumberGroupsItsWholePartOnly) {
  struct Case {
    const char* written;
    const char* expected;
  };
  // 12.3456 and 0.1234 have four decimals and still get no mark, since counting stops at the
  // point. A lone "-" and "-inf" show that a leading sign alone does not make a number.
  for (Case c : {Case{"1234.50", "1|234.50"}, Case{"-1234.5", "-1|234.5"}, Case{"999.99", "999.99"},
                 Case{"1234567.125", "1|234|567.125"}, Case{"12.3456", "12.3456"}, Case{"1000%", "1|000%"},
                 Case{"0.1234", "0.1234"}, Case{"", ""}, Case{"-", "-"}, Case{"nan", "nan"}, Case{"-inf", "-inf"},
                 Case{"12 500", "12 500"}})
    EXPECT_EQ(GroupDigits(std::string_view(c.written), "|"), c.expected) << c.written;
  EXPECT_EQ(GroupDigits(std::string_view("1234.5"), ""), "1234.5");
}

// Only whole numbers in their default form are grouped: a fixed format, a float or a text keeps
// its own digits.
TEST(FormatIndexedGrouped, GroupsWholeNumbersOnly) {
  // The value 12500 comes in four forms: as an int it becomes 12,500, with F1 it is 12500.0, and
  // as a float or a text it stays 12500.
  EXPECT_EQ(FormatIndexedGrouped("{0} / {1} / {2:F1} / {3} / {4}", {12500, -1000, 12500, 12500.0f, "12500"}, ","),
            "12,500 / -1,000 / 12500.0 / 12500 / 12500");
  EXPECT_EQ(FormatIndexedGrouped("{0}", {12500}, ""), "12500");
  EXPECT_EQ(FormatIndexed("{0}", {12500}), "12500");
}

// Serves two tables, so the same float can be listed with a different text for each conversion.
struct FloatCase {
  float value;
  const char* expected;
};

class FloatToStringTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStringTest, AtMostSevenSignificantDigits) {
  EXPECT_EQ(FloatToString(GetParam().value), GetParam().expected);
}

// Rounding to seven digits can change a whole number: 16777216 has eight digits and becomes
// 16777220. It also folds neighbouring floats into one text, as with the two values near 53.51853.
// Negative zero loses its sign, and very large or very small values switch to exponent form.
INSTANTIATE_TEST_SUITE_P(Table, FloatToStringTest,
                         ::testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{3.0f, "3"}, FloatCase{1.5f, "1.5"},
                                           FloatCase{-2.25f, "-2.25"}, FloatCase{100.0f, "100"}, FloatCase{0.3f, "0.3"},
                                           FloatCase{1.0f / 3.0f, "0.3333333"}, FloatCase{0.70000005f, "0.7"},
                                           FloatCase{53.51853f, "53.51853"}, FloatCase{53.518532f, "53.51853"},
                                           FloatCase{9.9999999f, "10"}, FloatCase{-0.30000001f, "-0.3"},
                                           FloatCase{16777216.0f, "16777220"}, FloatCase{123456789.0f, "123456800"},
                                           FloatCase{0.0001234567f, "0.0001234567"}, FloatCase{0.0f, "0"},
                                           FloatCase{-0.0f, "0"}, FloatCase{FLT_MAX, "3.402823e+38"},
                                           FloatCase{std::numeric_limits<float>::denorm_min(), "1.401298e-45"},
                                           FloatCase{std::numeric_limits<float>::infinity(), "inf"}));

class RoundTripTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(RoundTripTest, ShortestTextThatReadsBack) {
  EXPECT_EQ(FloatToRoundTripString(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTripTest,
                         ::testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{1.0f / 3.0f, "0.33333334"},
                                           FloatCase{0.70000005f, "0.70000005"}, FloatCase{16777216.0f, "16777216"},
                                           FloatCase{-0.0f, "-0"}, FloatCase{FLT_MAX, "3.4028235e+38"}));

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

class FixedToStringTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedToStringTest, MatchesCLibrary) {
  EXPECT_EQ(FixedToString(GetParam().value, GetParam().decimals), GetParam().expected);
}

// 0.125 and 0.375 are exact ties and go to the even digit, 0.12 and 0.38. 2.675 is no tie, as the
// nearest double lies just below it, so it gives 2.67. A small negative value keeps its sign even
// when its digits round to zero, and a negative count of decimals acts as zero.
INSTANTIATE_TEST_SUITE_P(Table, FixedToStringTest,
                         ::testing::Values(FixedCase{1.0, 0, "1"}, FixedCase{1.5, 0, "2"}, FixedCase{2.5, 0, "2"},
                                           FixedCase{2.675, 2, "2.67"}, FixedCase{0.125, 2, "0.12"},
                                           FixedCase{0.375, 2, "0.38"}, FixedCase{-0.001, 2, "-0.00"},
                                           FixedCase{12.0, 3, "12.000"}, FixedCase{-1.0, -3, "-1"}));

TEST(FixedToString, HugeValuesAreComplete) {
  const std::string text = FixedToString(1e300, 2);
  // 1e300 has 301 digits before the point, and ".00" adds three. A short fixed-size buffer would
  // cut this text off.
  EXPECT_EQ(text.size(), 301u + 3u);
  // Only the leading digits are compared, because the double nearest to 1e300 is not exactly a one
  // followed by zeros.
  EXPECT_EQ(text.substr(0, 2), "10");
  EXPECT_TRUE(text.ends_with(".00"));
}

}  // namespace
}  // namespace ash
