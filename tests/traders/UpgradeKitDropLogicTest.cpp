/*
 * Checks how RollKitRarity turns a rarity figure and a table of step chances into the rarity of a
 * kit, first with scripted draws and then by shares over many seeded rolls. The number of
 * successful steps gives the rarity, held between Uncommon and Unique. The random source is shared
 * state, so the fixture puts the former one back after each of its tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "items/ProgressiveChanceConfig.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "traders/UpgradeKitDropLogic.h"

namespace ash::test {
namespace {

// Builds a table in which each step has the same chance. The gains of zero keep the rarity
// argument from raising it, so the callers may pass 0 or 50 alike. A negative step count would
// give empty lists.
ProgressiveChanceConfig Table(int steps, float chance) {
  ProgressiveChanceConfig config;
  config.maxSteps = steps;
  const auto size = static_cast<std::size_t>(std::max(steps, 0));
  config.thresholds.assign(size, 0.0f);
  config.baseChances.assign(size, chance);
  config.gainPer5.assign(size, 0.0f);
  return config;
}

class UpgradeKitRoll : public ::testing::Test {
 protected:
  void SetUp() override { previous = Random::SetSource(draws); }
  void TearDown() override { Random::SetSource(previous); }
  std::shared_ptr<ScriptedRandom> draws = std::make_shared<ScriptedRandom>();

 private:
  std::shared_ptr<IRandomSource> previous;
};

// One float draw per step, every step drawn even after a failure; a step succeeds when its
// chance is above the draw.
TEST_F(UpgradeKitRoll, CountsEverySuccessfulStepWithoutStoppingAtAFailure) {
  // Against a chance of 0.5 the draws 0.4, 0.1 and 0.49 succeed, while 0.5, 0.6 and 0.9 fail.
  // Three successes make Epic. A roll that stopped at its first failure would end at Uncommon with
  // four draws left.
  for (float d : {0.4f, 0.5f, 0.6f, 0.1f, 0.9f, 0.49f}) draws->Float(d);
  EXPECT_EQ(UpgradeKitDropLogic::RollKitRarity(Table(6, 0.5f), 0.0f), ItemRarity::Epic);
  EXPECT_TRUE(draws->Exhausted());
  EXPECT_EQ(draws->mismatches, 0);
}

TEST_F(UpgradeKitRoll, TheResultIsAtLeastUncommonAndAtMostTheLastStep) {
  struct Case {
    const char* what;
    int steps;
    float chance;
    ItemRarity expected;
  };
  const Case cases[] = {
      {"no step can succeed", 6, 0.0f, ItemRarity::Uncommon},
      {"every step succeeds", 6, 1.5f, ItemRarity::Unique},
      {"four certain steps", 4, 2.0f, ItemRarity::Legendary},
      {"one certain step", 1, 1.0f, ItemRarity::Uncommon},
      {"a table of eight steps still ends at Unique", 8, 1.5f, ItemRarity::Unique},
      {"a table without steps", 0, 1.0f, ItemRarity::Uncommon},
  };
  for (const Case& c : cases) {
    // Eight draws are as many as the longest table takes, so the rest tells how many steps were
    // drawn: four steps leave 4, an empty table leaves 8. The rest is used up at the end of each
    // pass, so that the next case starts with an empty queue.
    for (int i = 0; i < 8; ++i) draws->Float(0.0f);
    EXPECT_EQ(UpgradeKitDropLogic::RollKitRarity(Table(c.steps, c.chance), 50.0f), c.expected) << c.what;
    EXPECT_EQ(draws->Remaining(), 8 - std::max(c.steps, 0)) << c.what;
    while (!draws->Exhausted()) Random::Value();
  }
}

// The shipped table against the odds written down beside it
// (data/Configs/UpgradeKitRarityConfig.md): many seeded rolls per rarity, shares compared with
// generous bounds around the documented figures.
TEST(UpgradeKitOddsTest, TheShippedTableGivesTheDocumentedOdds) {
  Assets::SetRoot(Assets::SourceDataDir());
  // A fixed seed repeats the same rolls on each run, so a share close to a bound does not fail
  // only now and then.
  auto previous = Random::SetSource(std::make_shared<SeededRandom>(20261230));
  const ProgressiveChanceConfig& table = ProgressiveChanceConfig::Load(UpgradeKitDropLogic::kConfigPath);
  ASSERT_EQ(table.maxSteps, 6);
  ASSERT_NE(table.baseChances, std::vector<float>(6, 0.0f));  // the asset was read

  constexpr int kRolls = 200000;
  struct Case {
    float rarity;
    std::array<float, 6> low;  // Uncommon .. Unique, shares
    std::array<float, 6> high;
  };
  // Documented: 0: 67 / 28 / 5.1 / 0.3 %, Mystic 1 in 19,000; 30: 47 / 39 / 12.6 / 1.3 %;
  // 60: 25 / 41 / 27 / 6.6 / 0.6 %, Unique 1 in 6,000; 100: 6 / 28 / 40 / 21 / 4.5 %, Unique 1 in 320.
  const Case cases[] = {
      {0, {0.64f, 0.25f, 0.045f, 0.002f, 0.0f, 0.0f}, {0.70f, 0.31f, 0.058f, 0.004f, 0.0002f, 0.0f}},
      {30, {0.44f, 0.36f, 0.115f, 0.010f, 0.0f, 0.0f}, {0.51f, 0.42f, 0.137f, 0.016f, 0.001f, 0.00005f}},
      {60, {0.22f, 0.38f, 0.25f, 0.058f, 0.004f, 0.0f}, {0.28f, 0.44f, 0.29f, 0.075f, 0.008f, 0.0005f}},
      {100, {0.045f, 0.26f, 0.38f, 0.195f, 0.038f, 0.002f}, {0.07f, 0.30f, 0.42f, 0.23f, 0.052f, 0.0045f}},
  };
  for (const Case& c : cases) {
    std::array<int, 7> counts{};
    for (int i = 0; i < kRolls; ++i) ++counts[static_cast<std::size_t>(UpgradeKitDropLogic::RollKitRarity(c.rarity))];
    EXPECT_EQ(counts[0], 0) << "a Common kit at " << c.rarity;
    // Index 0 is Common, hence the shift by one. With 200,000 rolls an upper bound of 0.00005 lets
    // through 10 kits, and one of 0 not a single one.
    for (std::size_t k = 0; k < 6; ++k) {
      const float share = static_cast<float>(counts[k + 1]) / kRolls;
      EXPECT_TRUE(share >= c.low[k] && share <= c.high[k])
          << ItemRarityName(static_cast<ItemRarity>(k + 1)) << " at " << c.rarity << ": " << share;
    }
  }
  Random::SetSource(previous);
}

}  // namespace
}  // namespace ash::test
