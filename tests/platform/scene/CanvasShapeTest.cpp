#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/scene/CanvasShape.h"

namespace ash {
namespace {

struct FitCase {
  const char* name;
  float w, h;
  Insets screen;
  CanvasShape expected;
  friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};

class FitCanvasTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCanvasTest, HeightFollowsTheShapeWithinItsBounds) {
  const FitCase& c = GetParam();
  const CanvasShape got = FitCanvas(c.w, c.h, c.screen);
  EXPECT_EQ(got.height, c.expected.height);
  EXPECT_EQ(got.safeArea.top, c.expected.safeArea.top);
  EXPECT_EQ(got.safeArea.bottom, c.expected.safeArea.bottom);
  EXPECT_EQ(got.safeArea.left, c.expected.safeArea.left);
  EXPECT_EQ(got.safeArea.right, c.expected.safeArea.right);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitCanvasTest,
    ::testing::Values(
        // 16:9, the desktop window's first size: the shortest canvas.
        FitCase{"Window540x960", 540, 960, {}, {1920, {}}},
        // 844 * 1080 / 390 = 2337.2, rounded down; 360 x 740: 2220 exactly.
        FitCase{"Phone390x844", 390, 844, {}, {2337, {}}}, FitCase{"Phone360x740", 360, 740, {}, {2220, {}}},
        // A notch and a home bar in canvas px: 47 and 34 CSS px times 2.769.
        FitCase{"NotchedPhone", 390, 844, {47, 34, 0, 0}, {2337, {130, 94, 0, 0}}},
        // Wider than 16:9: the height is filled, bars at the sides; a side notch falls on a bar.
        FitCase{"Landscape", 844, 390, {0, 21, 47, 47}, {2029, {0, 109, 0, 0}}},
        FitCase{"Square", 800, 800, {}, {1920, {}}},
        // A 16:9 screen with insets keeps 1920 between them: the canvas is taller, a little narrower.
        FitCase{"ShortWithInsets", 540, 960, {24, 24, 0, 0}, {2021, {51, 51, 0, 0}}},
        // Taller than 2400: bars above and below, at the bound.
        FitCase{"VeryTall", 1080, 2700, {}, {2400, {}}}, FitCase{"Unusable", 0, 844, {}, {1920, {}}}));

struct ParseCase {
  const char* name;
  const char* text;
  bool ok;
  CanvasShape expected;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseCanvasShapeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCanvasShapeTest, ReadsHeightAndInsetsOrSaysWhy) {
  const ParseCase& c = GetParam();
  std::string error;
  const auto got = ParseCanvasShape(c.text, error);
  ASSERT_EQ(got.has_value(), c.ok) << error;
  if (c.ok) {
    EXPECT_TRUE(*got == c.expected);
  } else {
    EXPECT_FALSE(error.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCanvasShapeTest,
    ::testing::Values(ParseCase{"Height", "2340", true, {2340, {}}},
                      ParseCase{"TopAndBottom", "2337,130,94", true, {2337, {130, 94, 0, 0}}},
                      ParseCase{"AllFourWithSpaces", "2337 130 94 10 20", true, {2337, {130, 94, 10, 20}}},
                      ParseCase{"Empty", "", false, {}}, ParseCase{"NoNumber", "tall", false, {}},
                      ParseCase{"OneInset", "2340,130", false, {}}, ParseCase{"TooShort", "100", false, {}},
                      ParseCase{"NegativeInset", "2340,-1,0", false, {}},
                      ParseCase{"InsetsEatTheCanvas", "2340,1200,0", false, {}}));

}  // namespace
}  // namespace ash
