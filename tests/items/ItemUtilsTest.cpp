#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ash
