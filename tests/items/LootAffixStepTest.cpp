#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "items/ItemInstance.h"
#include "items/LootGenerator.h"
#include "items/LootTestSupport.h"
#include "items/ProgressiveChanceConfig.h"
#include "items/ProgressiveChanceUtility.h"

namespace ash::test {
namespace {

ProgressiveChanceConfig Table(std::vector<float> thresholds, std::vector<float> bases, std::vector<float> gains) {
  ProgressiveChanceConfig c;
  c.maxSteps = static_cast<int>(thresholds.size());
  c.thresholds = std::move(thresholds);
  c.baseChances = std::move(bases);
  c.gainPer5 = std::move(gains);
  return c;
}

// The base chance up to the threshold, then one gain per full 5 points above it.
TEST(LootStepChance, GrowsPerFullFivePointsAboveTheThreshold) {
  const auto table = Table({10, 0}, {0.3f, 0.9f}, {0.05f, 0.2f});
  struct Case {
    int step;
    float rarity;
    float chance;
  };
  for (const Case& c :
       {Case{0, -5, 0.3f}, Case{0, 9.99f, 0.3f}, Case{0, 10, 0.3f}, Case{0, 14.99f, 0.3f}, Case{0, 15, 0.35f},
        Case{0, 20, 0.4f}, Case{0, 34, 0.4f + 0.05f * 2}, Case{1, 25, 0.9f + 0.2f * 5},  // not capped
        Case{-1, 50, 0}, Case{2, 50, 0}}) {
    EXPECT_FLOAT_EQ(table.GetChanceForStep(c.step, c.rarity), c.chance) << "step " << c.step << " at " << c.rarity;
  }
  // The default table: six steps that never succeed.
  const ProgressiveChanceConfig none;
  EXPECT_EQ(none.maxSteps, 6);
  for (int step = 0; step < 6; ++step) EXPECT_EQ(none.GetChanceForStep(step, 500), 0.0f);
  // A table built in code that claims more steps than its arrays hold reads no further.
  auto shortTable = Table({0}, {0.5f}, {0});
  shortTable.maxSteps = 3;
  EXPECT_EQ(shortTable.GetChanceForStep(2, 10), 0.0f);
}

using LootSteps = LootTest;

// One draw per step; a step succeeds when its chance is above the draw (equal fails), and a
// chance of 1 always succeeds, even against a draw of exactly 1.
TEST_F(LootSteps, RollCountsSuccessesAndOnlyStopsWhenAsked) {
  const auto table = Table({0, 0, 0, 0}, {0.5f, 0.5f, 1.0f, 0.0f}, {0, 0, 0, 0});
  Draws().Float(0.5f).Float(0.2f).Float(1.0f).Float(0.0f);
  EXPECT_EQ(ProgressiveChanceUtility::RollSteps(table, 0, false), 2);
  EXPECT_EQ(random->asked.size(), 4u);
  for (const auto& asked : random->asked) {
    EXPECT_TRUE(asked.isFloat);
    EXPECT_EQ(asked.lo, 0.0f);
    EXPECT_EQ(asked.hi, 1.0f);
  }

  Draws().Float(0.4f).Float(0.6f).Float(0.0f);
  EXPECT_EQ(ProgressiveChanceUtility::RollSteps(table, 0, true), 1);
  EXPECT_EQ(random->asked.size(), 2u);  // the failure ends the roll and its draws

  auto empty = table;
  empty.maxSteps = 0;
  Draws();
  EXPECT_EQ(ProgressiveChanceUtility::RollSteps(empty, 0, false), 0);
  EXPECT_TRUE(random->asked.empty());
}

TEST_F(LootSteps, RollAffixesAddsOneAffixPerSuccess) {
  const ItemBase vest = Def("vest", ItemType::TacticalVest, 1);
  AffixDatabase::All.push_back(Affix("AddLife", {ItemType::TacticalVest}, {{1, 0, 1.0f, 2.0f, "I"}}));
  AffixDatabase::All.push_back(Affix("AddStamina", {ItemType::TacticalVest}, {{1, 0, 1.0f, 2.0f, "I"}}));
  Draws();
  ItemInstance item(&vest, 4);
  // The test table: step 1 needs a draw below 0.5, step 2 an effective rarity of 22.
  struct Case {
    float rarity;
    float firstDraw;
    int affixes;
  };
  for (const Case& c :
       {Case{0, 0.9f, 0}, Case{0, 0.1f, 1}, Case{21.9f, 0.9f, 0}, Case{22, 0.9f, 1}, Case{22, 0.1f, 2}}) {
    item.affixes.Clear();
    Draws().Float(c.firstDraw).Float(0.99f);
    LootGenerator::RollAffixes(item, c.rarity);
    EXPECT_EQ(item.affixes.Count(), c.affixes) << "rarity " << c.rarity << ", first draw " << c.firstDraw;
  }
}

TEST(LootStepTable, BadTablesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"maxSteps":3,"thresholds":[0,0],"baseChances":[0,0,0],"gainPer5":[0,0,0]})",
       "thresholds has 2 entries for 3 steps"},
      {R"({"thresholds":[0,0,0,0,0,0],"baseChances":[0.1],"gainPer5":[0,0,0,0,0,0]})",
       "baseChances has 1 entries for 6 steps"},
      {R"({"maxSteps":-1})", "maxSteps is negative"},
      {R"({"maxSteps":1,"thresholds":["x"],"baseChances":[0],"gainPer5":[0]})",
       "field 'thresholds' holds \"x\", which is no number"},
      {R"({"maxSteps":1,"thresholds":0})", "field 'thresholds' must be a list of numbers"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ProgressiveChanceConfig::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
    EXPECT_EQ(error, c.reason) << c.json;
  }
  std::string error;
  const auto ok = ProgressiveChanceConfig::FromJson(
      nlohmann::json::parse(R"({"maxSteps":2,"thresholds":[1,2,3],"baseChances":[0.5,0.25],"gainPer5":[0,0.1]})"),
      error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->maxSteps, 2);
  EXPECT_FLOAT_EQ(ok->GetChanceForStep(1, 12), 0.25f + 2 * 0.1f);
}

// A table is read once per run and kept; a missing or bad one is logged and never succeeds, so
// loot still comes out, only plain.
TEST_F(LootSteps, TablesAreReadOnceAndABadOneRollsNothing) {
  const ProgressiveChanceConfig& first = ProgressiveChanceConfig::Load("Configs/AffixChanceConfig");
  EXPECT_EQ(first.maxSteps, 2);
  root.Write("Configs/AffixChanceConfig.json", R"({"maxSteps":1,"thresholds":[0],"baseChances":[1],"gainPer5":[0]})");
  EXPECT_EQ(&ProgressiveChanceConfig::Load("Configs/AffixChanceConfig"), &first);
  EXPECT_EQ(first.maxSteps, 2);

  root.Write("Configs/Short.json", R"({"maxSteps":6,"thresholds":[0,0],"baseChances":[1,1],"gainPer5":[0,0]})");
  const ProgressiveChanceConfig& bad = ProgressiveChanceConfig::Load("Configs/Short");
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[ProgressiveChanceConfig] Configs/Short: thresholds has 2 entries for 6 steps; no step "
                            "can succeed."));
  const ProgressiveChanceConfig& missing = ProgressiveChanceConfig::Load("Configs/Missing");
  EXPECT_EQ(log->Count(LogLevel::Error), 2);
  for (const ProgressiveChanceConfig* table : {&bad, &missing}) {
    Draws();
    EXPECT_EQ(ProgressiveChanceUtility::RollSteps(*table, 1000, false), 0);
  }
}

}  // namespace
}  // namespace ash::test
