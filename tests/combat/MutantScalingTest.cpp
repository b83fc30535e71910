/*
 * Checks how a mutant's stats grow with level, first in the scaling model alone and then through
 * the ActiveMutant constructor. The model adds each band's increments to the base stats for the
 * levels it covers up to the target. The constructor clamps that result, multiplies it for lagging
 * gear and logs both stages. The last test also points the global GameContext at a local object
 * and has to put the null pointer back itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/ActiveMutant.h"
#include "combat/MutantTestSupport.h"
#include "core/GameContext.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash::test {
namespace {

using Cluster = ClusteredScalingModel::Cluster;
using ClusterScaling = MutantTest;

// A Cluster here is first level, last level, then health, damage and armour per level. In the
// first case levels 1 to 5 give 5 * 2 and levels 6 and 7 give 2 * 3, so health is 10 + 10 + 6 =
// 26. Evaluate itself does not clamp: the last case ends at 10 - 20 = -10 health.
TEST_F(ClusterScaling, EveryLevelUpToTheTargetInsideAClusterAddsItsIncrementsOnce) {
  MutantDefinition d = Mutant("m");
  d.stats = {10.0f, 3.0f, 1.0f};
  struct Case {
    const char* what;
    std::vector<Cluster> clusters;
    int offset;
    int level;
    ScaledStats expected;
  };
  const Case cases[] = {
      {"two bands, level 7", {{1, 5, 2, 0, 0}, {6, 10, 3, 0, 0}}, 0, 7, {26, 3, 1}},
      {"level 1 counts", {{1, 5, 2, 0.5f, 0.25f}}, 0, 1, {12, 3.5f, 1.25f}},
      {"past the last band", {{1, 5, 2, 1, 0}}, 0, 40, {20, 8, 1}},
      {"a band starting above the target", {{1, 3, 1, 0, 0}, {9, 12, 5, 0, 0}}, 0, 8, {13, 3, 1}},
      {"end below start", {{6, 4, 100, 100, 100}}, 0, 10, {10, 3, 1}},
      {"overlapping bands both count", {{1, 4, 1, 0, 0}, {3, 6, 2, 0, 0}}, 0, 5, {10 + 4 + 6, 3, 1}},
      {"a gap between bands adds nothing", {{1, 2, 1, 0, 0}, {8, 9, 1, 0, 0}}, 0, 6, {12, 3, 1}},
      {"start below 1 counts from 1", {{-5, 2, 1, 0, 0}}, 0, 9, {12, 3, 1}},
      {"offset raises the target", {{1, 10, 1, 1, 1}}, 2, 3, {15, 8, 6}},
      {"offset -10 at level 3 still counts level 1", {{1, 5, 2, 1, 1}}, -10, 3, {12, 4, 2}},
      {"level 0 evaluates at 1", {{1, 5, 2, 0, 0}}, 0, 0, {12, 3, 1}},
      {"negative increments shrink", {{1, 10, -2, -1, -0.5f}}, 0, 10, {-10, -7, -4}},
  };
  for (const Case& c : cases) {
    // The offset is added to the level and the sum is held at 1 or more: 3 + 2 counts five levels,
    // while 3 - 10 = -7 still counts level 1.
    const auto model = Model(c.clusters, c.offset);
    const ScaledStats s = model->Evaluate(d, c.level);
    EXPECT_FLOAT_EQ(s.hp, c.expected.hp) << c.what;
    EXPECT_FLOAT_EQ(s.dmg, c.expected.dmg) << c.what;
    EXPECT_FLOAT_EQ(s.armor, c.expected.armor) << c.what;
  }
  // No clusters: the base values.
  const ScaledStats bare = Model({})->Evaluate(d, 30);
  EXPECT_EQ(bare.hp, 10.0f);
  // An extreme offset must not wrap round to a low level.
  const ScaledStats far = Model({{1, 5, 2, 0, 0}}, 2147483000)->Evaluate(d, 1000);
  // 2147483000 + 1000 exceeds the largest 32-bit int. The whole band must still count, 10 + 5 * 2
  // = 20; a wrapped, negative target would count level 1 alone and give 12.
  EXPECT_FLOAT_EQ(far.hp, 20.0f);
}

class ActiveMutantTest : public MutantTest {
 protected:
  // Mutant and Model are static, so this initialiser can run while the fixture is being
  // constructed, before SetUp.
  MutantDefinition def = [] {
    MutantDefinition d = Mutant("hound");
    d.stats = {10.0f, 3.0f, 1.0f};
    d.scalingModel = Model({{1, 5, 2, 0.5f, 0.2f}, {6, 10, 3, 0.5f, 0.2f}}, 0, "hound_growth");
    return d;
  }();
};

// The encounter scaling, then the gear lag: level 7 gives 26 health; an average item level of
// 4.0 lags three levels behind and multiplies everything by 1.05^3; 6.5 and 7.5 change nothing.
TEST_F(ActiveMutantTest, GearLagMultipliesByFivePercentPerLevelBehind) {
  struct Case {
    float average;
    float factor;
  };
  const float lag3 = 1.05f * 1.05f * 1.05f;
  // The lag is a whole number of levels: 3.99 gives the same three steps as 4.0, and half a level
  // (6.5) gives none. Gear above the mutant's level does not weaken it, as 40.0 shows.
  for (const Case& c : {Case{4.0f, lag3}, Case{6.5f, 1.0f}, Case{7.5f, 1.0f}, Case{7.0f, 1.0f}, Case{6.0f, 1.05f},
                        Case{3.0f, 1.05f * lag3}, Case{3.99f, lag3}, Case{40.0f, 1.0f}}) {
    const ActiveMutant m(&def, 7, c.average);
    EXPECT_NEAR(m.scaledMaxHealth, 26.0f * c.factor, 1e-4f) << "average " << c.average;
    EXPECT_NEAR(m.scaledDamage, 6.5f * c.factor, 1e-4f) << "average " << c.average;
    EXPECT_NEAR(m.scaledArmor, 2.4f * c.factor, 1e-4f) << "average " << c.average;
    EXPECT_EQ(m.currentHp, m.scaledMaxHealth);
    EXPECT_EQ(m.level, 7);
  }
  // Nothing equipped: a level-5 mutant is 1.05^5 stronger.
  const ActiveMutant naked(&def, 5, 0.0f);
  EXPECT_NEAR(naked.scaledMaxHealth, 20.0f * std::pow(1.05f, 5.0f), 1e-4f);
  EXPECT_GT(naked.scaledMaxHealth, 25.5f);
}

TEST_F(ActiveMutantTest, BothStagesAreLoggedWithTheirValues) {
  const ActiveMutant m(&def, 7, 4.0f);
  const auto texts = log->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "[ActiveMutant] _mutant_hound L7 -> HP:26.00, DMG:6.50, ARM:2.40 (scaling:hound_growth)");
  // 1.05^3 is 1.157625, so 26 health becomes 30.098 and is printed with two decimals as 30.10.
  EXPECT_EQ(texts[1], "[BustedActiveMutant] _mutant_hound L7 -> HP:30.10, DMG:7.52, ARM:2.78 (scaling:hound_growth)");
  EXPECT_EQ(log->Count(LogLevel::Info), 2);
}

// Without a model the base values fight at every level; what a model gives is clamped (health
// at least 1, damage and armour at least 0) before the gear lag.
TEST_F(ActiveMutantTest, BaseValuesAndClamps) {
  MutantDefinition plain = Mutant("plain");
  plain.stats = {12.0f, 4.0f, 0.5f};
  const ActiveMutant basic(&plain, 9, 9.0f);
  EXPECT_FALSE(basic.HasIndividualScaling());
  EXPECT_EQ(basic.scaledMaxHealth, 12.0f);
  EXPECT_EQ(basic.scaledDamage, 4.0f);
  EXPECT_EQ(basic.scaledArmor, 0.5f);
  EXPECT_TRUE(log->Contains("[ActiveMutant] _mutant_plain L9 -> HP:12.00, DMG:4.00, ARM:0.50 (scaling:base)"));

  MutantDefinition weak = Mutant("weak");
  weak.stats = {10.0f, 3.0f, 1.0f};
  weak.scalingModel = Model({{1, 10, -5, -1, -1}});
  const ActiveMutant clamped(&weak, 10, 8.0f);
  EXPECT_TRUE(clamped.HasIndividualScaling());
  // Health 10 - 50 = -40 is raised to 1, then two levels of lag give 1.1025; clamping after the
  // multiplication would leave 1. Damage and armour stay at 0 because the factor multiplies zero.
  EXPECT_FLOAT_EQ(clamped.scaledMaxHealth, 1.05f * 1.05f);
  EXPECT_EQ(clamped.scaledDamage, 0.0f);
  EXPECT_EQ(clamped.scaledArmor, 0.0f);
  EXPECT_EQ(clamped.currentHp, clamped.scaledMaxHealth);
}

TEST_F(ActiveMutantTest, LevelZeroMeansTheCurrentLocation) {
  // No game running: level 1.
  ASSERT_EQ(GameContext::Current, nullptr);
  EXPECT_EQ(ActiveMutant(&def, 0, 10.0f).level, 1);

  GameContext game;
  ExplorationManager exploration;
  Location location;
  location.id = 9;
  GameContext::Current = &game;
  EXPECT_EQ(ActiveMutant(&def, 0, 10.0f).level, 1);  // no exploration manager
  game.Exploration = &exploration;
  EXPECT_EQ(ActiveMutant(&def, 0, 10.0f).level, 1);  // no current location
  exploration.currentLocation = &location;
  const ActiveMutant here(&def, 0, 10.0f);
  EXPECT_EQ(here.level, 9);
  EXPECT_FLOAT_EQ(here.scaledMaxHealth, 10 + 10 + 4 * 3);
  // An explicit level (Lab X depth) wins over the location.
  EXPECT_EQ(ActiveMutant(&def, 3, 10.0f).level, 3);
  // game is a local, so the global pointer must not outlast this test body.
  GameContext::Current = nullptr;
}

}  // namespace
}  // namespace ash::test
