#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/LocalText.h"
#include "core/Localization.h"
#include "core/NumberText.h"

namespace ash::test {
namespace {

using Lang = Localization::Language;
constexpr const char* kMark = "\u202F";  // narrow no-break space

class NumberTextTest : public ::testing::Test {
 protected:
  void TearDown() override { Localization::Reset(); }
};

// Each language's grouping of the figures a player meets, up to the purse's cap.
TEST_F(NumberTextTest, EachLanguageGroupsThousandsItsOwnWay) {
  struct Case {
    long long value;
    const char* english;
    const char* slavic;  // Ukrainian and Russian write them alike
  };
  for (Case c :
       {Case{0, "0", "0"}, Case{999, "999", "999"}, Case{1000, "1,000", "1\u202F000"},
        Case{12500, "12,500", "12\u202F500"}, Case{-1234, "-1,234", "-1\u202F234"},
        Case{1000000, "1,000,000", "1\u202F000\u202F000"}, Case{10000000, "10,000,000", "10\u202F000\u202F000"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(WholeNumber(c.value, Lang::English), c.english);
    EXPECT_EQ(WholeNumber(c.value, Lang::Ukraine), c.slavic);
    EXPECT_EQ(WholeNumber(c.value, Lang::Russ), c.slavic);
  }
  EXPECT_EQ(DigitGroupMark(Lang::Ukraine), kMark);
  EXPECT_EQ(DigitGroupMark(Lang::Russ), kMark);
  EXPECT_EQ(DigitGroupMark(Lang::English), ",");
}

TEST_F(NumberTextTest, WithoutALanguageTheCurrentOneGroups) {
  EXPECT_EQ(WholeNumber(12500), "12\u202F500");  // a run starts in Ukrainian
  Localization::SetLanguage(Lang::English);
  EXPECT_EQ(WholeNumber(12500), "12,500");
  EXPECT_EQ(MoneyText(12500.4f), "12,500");
  Localization::SetLanguage(Lang::Russ);
  EXPECT_EQ(MoneyText(12500.5f), "12\u202F501");
}

// Money reads in whole credits, halves away from zero: the cases where rounding down, up and to
// the nearest part ways, both signs, and what a damaged save can hold.
TEST_F(NumberTextTest, MoneyIsNearestWholeHalvesAwayFromZero) {
  constexpr long long kBound = 9'000'000'000'000'000'000;
  struct Case {
    float amount;
    long long credits;
  };
  for (Case c : {Case{250.0f, 250}, Case{12.4f, 12}, Case{12.5f, 13}, Case{12.6f, 13}, Case{0.2f, 0}, Case{-0.4f, 0},
                 Case{-3.5f, -4}, Case{-3.4f, -3}, Case{1000.5f, 1001}, Case{9999999.5f, 10000000},
                 Case{1.0e12f, 999999995904}, Case{3.0e38f, kBound}, Case{-3.0e38f, -kBound},
                 Case{std::numeric_limits<float>::infinity(), kBound}, Case{std::nanf(""), 0}}) {
    EXPECT_EQ(NearestWhole(c.amount), c.credits) << c.amount;
  }
  Localization::SetLanguage(Lang::English);
  EXPECT_EQ(MoneyText(-0.4f), "0");  // never "-0"
  EXPECT_EQ(MoneyText(9999999.5f), "10,000,000");
}

TEST_F(NumberTextTest, PatternsGroupWholeNumbersButKeepDecimalsAndTexts) {
  Localization::SetLanguage(Lang::English);
  EXPECT_EQ(FormatLocalised("{0} for {1}; {2:F2}; {3}; {4}", {"Rifle", 12500, 1234.5f, 1234.5f, "12500"}),
            "Rifle for 12,500; 1234.50; 1234.5; 12500");
  Localization::SetLanguage(Lang::Ukraine);
  EXPECT_EQ(FormatLocalised("{0}/{1}", {1500, 20000}), "1\u202F500/20\u202F000");
}

// A decimal read-out keeps its point in every language; the thousands of its whole part are
// grouped as whole numbers are.
TEST_F(NumberTextTest, DecimalsKeepTheirPointAndGroupTheirThousands) {
  struct Case {
    Lang language;
    const char* grouped;
  };
  for (Case c :
       {Case{Lang::English, "-1,234.50"}, Case{Lang::Ukraine, "-1\u202F234.50"}, Case{Lang::Russ, "-1\u202F234.50"}}) {
    Localization::SetLanguage(c.language);
    EXPECT_EQ(GroupedDecimal("-1234.50"), c.grouped);
    EXPECT_EQ(GroupedDecimal("999.90"), "999.90");
  }
}

// A notice is made once and shown again after a switch: its numbers, its own and those of a text
// inside it, are grouped in the language it is shown in, not the one it was made in.
TEST_F(NumberTextTest, ANoticeRegroupsItsNumbersInTheLanguageItIsShownIn) {
  Localization::SetLanguage(Lang::English);
  const LocalText notice =
      LocalText::Pattern("{0}: {1}", {LocalText::Pattern("x{0}", {1500}), static_cast<long long>(10000000)});
  EXPECT_EQ(notice.Render(), "x1,500: 10,000,000");
  Localization::SetLanguage(Lang::Ukraine);
  EXPECT_EQ(notice.Render(), "x1\u202F500: 10\u202F000\u202F000");
}

}  // namespace
}  // namespace ash::test
