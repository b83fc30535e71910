#include <gtest/gtest.h>

#include "core/Localization.h"
#include "items/ItemUtils.h"

namespace ash {
namespace {

TEST(ItemUtilsFormat, FloorAndSmartRoundDown) {
  struct Case {
    float value;
    int decimals;
    const char* floor;
    const char* smart;
  };
  for (Case c :
       {Case{2.99f, 1, "2.9", "2.9"}, Case{-0.05f, 1, "-0.1", "1.0"}, Case{57.9f, 0, "57", "57"},
        Case{0.2f, 0, "0", "1"}, Case{1.0f, 0, "1", "1"}, Case{1.5f, 0, "1", "1"}, Case{100, 1, "100.0", "100.0"},
        Case{-0.0f, 1, "0.0", "1.0"}, Case{0.3f, 1, "0.3", "1.0"}, Case{12.345f, 2, "12.34", "12.34"}}) {
    EXPECT_EQ(ItemUtils::FloorToString(c.value, c.decimals), c.floor) << c.value;
    EXPECT_EQ(ItemUtils::SmartToString(c.value, c.decimals), c.smart) << c.value;
  }
}

// Charges round down to a tenth (a kit never seems fuller than it is), and a whole charge has no
// ".0"; the current value never reads above the maximum.
TEST(ItemUtilsFormat, ChargesReadInTenthsRoundedDown) {
  struct Case {
    float current;
    float maximum;
    const char* text;
  };
  for (Case c : {Case{2.81f, 3, "2.8/3"}, Case{1.75f, 2.5f, "1.7/2.5"}, Case{2.96f, 3, "2.9/3"}, Case{0.04f, 1, "0/1"},
                 Case{3, 3, "3/3"}, Case{3.4f, 3.25f, "3.2/3.2"}, Case{-0.0f, 2, "0/2"}}) {
    EXPECT_EQ(ItemUtils::ChargeText(c.current, c.maximum), c.text) << c.current << "/" << c.maximum;
  }
  EXPECT_EQ(ItemUtils::ChargeText(2.81f), "2.8");
}

// What a blow took off the health read-out: the difference of the two shown whole points, which
// is neither the blow floored nor rounded.
TEST(ItemUtilsFormat, HealthLostIsWhatTheReadOutLost) {
  struct Case {
    float before;
    float after;
    float maximum;
    const char* lost;
  };
  for (Case c : {Case{100, 86.95f, 100, "14"},    // a 13.05 blow; floored it read "13.0"
                 Case{100.5f, 86.6f, 120, "14"},  // a 13.9 blow; floored it read "13.9"
                 Case{50.9f, 50.1f, 100, "0"},    // a 0.8 blow inside one point: the bar shows no loss
                 Case{2.5f, 0.5f, 100, "1"},      // a living sliver still reads 1
                 Case{2.5f, -3, 100, "2"},        // none left reads 0
                 Case{130, 95.5f, 100, "5"}}) {   // above the maximum the read-out stood at 100
    EXPECT_EQ(ItemUtils::HealthLostText(c.before, c.after, c.maximum), c.lost) << c.before << " -> " << c.after;
  }
}

// A strong mutant's health runs into thousands: whole points rounded down, grouped as the
// player's language writes them, in both halves of the read-out and in what a blow took.
TEST(ItemUtilsFormat, HealthInThousandsIsGroupedInThePlayersLanguage) {
  using Lang = Localization::Language;
  struct Case {
    Lang language;
    const char* health;
    const char* lost;
  };
  for (Case c :
       {Case{Lang::English, "1,234/1,500", "1,001"}, Case{Lang::Ukraine, "1\u202F234/1\u202F500", "1\u202F001"},
        Case{Lang::Russ, "1\u202F234/1\u202F500", "1\u202F001"}}) {
    Localization::SetLanguage(c.language);
    EXPECT_EQ(ItemUtils::HealthText(1234.7f, 1500.9f), c.health);
    EXPECT_EQ(ItemUtils::HealthLostText(1234.7f, 233.2f, 1500.9f), c.lost);
  }
  Localization::Reset();
}

}  // namespace
}  // namespace ash
