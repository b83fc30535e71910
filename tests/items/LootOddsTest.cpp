/*
 * Rolls the affix table many times at four rarities and checks that the spread of success counts
 * stays within fixed bounds. The fixture sets the asset root and a seeded random source before the
 * table is loaded, so every run sees the same draws. The four rarities share that one stream, so
 * reordering the cases or changing kRolls shifts the later results.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "items/LootGenerator.h"
#include "items/ProgressiveChanceConfig.h"
#include "items/ProgressiveChanceUtility.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"

namespace ash::test {
namespace {

// The shipped affix chance table against the odds written down beside it
// (data/Configs/AffixChanceConfig.md): many seeded rolls per rarity, shares compared with
// generous bounds around the documented figures.
class LootOdds : public ::testing::Test {
 protected:
  static constexpr int kRolls = 200000;

  void SetUp() override {
    Assets::SetRoot(Assets::SourceDataDir());
    previous = Random::SetSource(std::make_shared<SeededRandom>(20240611));
  }
  // Puts back the source SetUp replaced, so later tests do not draw from the seeded one.
  void TearDown() override { Random::SetSource(previous); }

  struct Shares {
    float common = 0;
    float rareOrBetter = 0;
    // A raw count, unlike the two shares above, and also included in rareOrBetter.
    int unique = 0;
  };
  static Shares Roll(float rarity) {
    const ProgressiveChanceConfig& table = ProgressiveChanceConfig::Load(LootGenerator::kAffixChanceConfig);
    // Indexed by successes, 0 to 6; a seventh step could run past the end.
    std::array<int, 7> counts{};
    for (int i = 0; i < kRolls; ++i)
      ++counts[static_cast<std::size_t>(ProgressiveChanceUtility::RollSteps(table, rarity, false))];
    Shares s;
    s.common = static_cast<float>(counts[0]) / kRolls;
    int rare = 0;
    // Exactly one success counts in neither share.
    for (std::size_t k = 2; k < counts.size(); ++k) rare += counts[k];
    s.rareOrBetter = static_cast<float>(rare) / kRolls;
    s.unique = counts[6];
    return s;
  }

 private:
  std::shared_ptr<IRandomSource> previous;
};

TEST_F(LootOdds, TheShippedTableGivesTheDocumentedOdds) {
  // Fatal, because Roll has counters for six steps only.
  ASSERT_EQ(ProgressiveChanceConfig::Load(LootGenerator::kAffixChanceConfig).maxSteps, 6);
  struct Case {
    float rarity;
    float commonLow, commonHigh;
    float rareLow, rareHigh;
    // At rarity 100, 200,000 / 700 gives about 286, inside 100 to 700.
    int uniqueLow, uniqueHigh;  // out of kRolls
  };
  // Documented: 0: Common 68%, Rare+ 2.7%, Unique never; 20: 58%, 5.8%; 60: 25%, 34%, 1 in
  // 30,000; 100: 8%, 66%, 1 in 700.
  const Case cases[] = {
      {0, 0.60f, 0.76f, 0.015f, 0.045f, 0, 0},
      {20, 0.50f, 0.66f, 0.035f, 0.09f, 0, 0},
      {60, 0.18f, 0.32f, 0.25f, 0.43f, 0, 30},
      {100, 0.04f, 0.14f, 0.55f, 0.77f, 100, 700},
  };
  for (const Case& c : cases) {
    const Shares s = Roll(c.rarity);
    EXPECT_TRUE(s.common >= c.commonLow && s.common <= c.commonHigh) << "Common at " << c.rarity << ": " << s.common;
    EXPECT_TRUE(s.rareOrBetter >= c.rareLow && s.rareOrBetter <= c.rareHigh)
        << "Rare or better at " << c.rarity << ": " << s.rareOrBetter;
    EXPECT_TRUE(s.unique >= c.uniqueLow && s.unique <= c.uniqueHigh) << "Unique at " << c.rarity << ": " << s.unique;
  }
}

}  // namespace
}  // namespace ash::test
