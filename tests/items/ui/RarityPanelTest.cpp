/*
 * Checks the rarity chance panel from three sides: how the bar's fill follows the rarity value,
 * what the player sees on opening it from the backpack screen, and how its rows are built from a
 * replaced chance table. The tests either click the button, which takes the rarity from worn gear,
 * or call the panel directly with a chosen number. They then read back the bar, the labels and the
 * log.
 */
#include <gtest/gtest.h>

#include "ItemScreenFixture.h"
#include "items/ui/InventoryUI.h"
#include "items/ui/RarityProgressUI.h"

namespace ash::test {
namespace {

// The rarity chance panel of the game scene, opened from the backpack screen.
class RarityPanelTest : public ItemScreenTest {
 protected:
  void SetUp() override {
    ItemScreenTest::SetUp();
    panel = Find("**/RarityChancePanel")->GetComponent<RarityProgressUI>();
    ASSERT_NE(panel, nullptr);
  }
  std::vector<std::string> RowTexts() {
    std::vector<std::string> out;
    for (const auto& row : Find("**/RarityEntriesParent")->Children()) {
      // Show rebuilds the rows, so one already destroyed may still be listed among the children
      // and must not count.
      if (row->IsDestroyed()) continue;
      for (const char* name : {"RarityLabel", "ChanceText", "BonusText"})
        out.push_back(row->FindDescendant(name)->GetComponent<Label>()->text);
    }
    return out;
  }
  RarityProgressUI* panel = nullptr;
};

TEST_F(RarityPanelTest, TheBarFillsAlongTheUnevenScale) {
  struct Case {
    float rarity;
    float fill;
  };
  // Between two points of the scale the fill runs in a straight line: 30 is 5/25 of the way from
  // 25 (0.3) to 50 (0.42), giving 0.3 + 0.12 * 0.2 = 0.324. Values below 0 or above 250 stay at
  // the ends.
  const Case cases[] = {
      {-5, 0},       {0, 0},       {10, 0.17f},  {25, 0.3f},  {30, 0.324f}, {50, 0.42f},
      {99, 0.6748f}, {100, 0.68f}, {175, 0.84f}, {250, 1.0f}, {300, 1.0f},
  };
  Script("click **/RarityButton\nframes 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rarity);
    panel->Show(c.rarity);
    EXPECT_NEAR(Find("**/RarityProgressBar")->GetComponent<Image>()->fillAmount, c.fill, 1e-5f);
  }
  // A scale of a single point has no segment to interpolate in, so 40 must give that point's fill.
  panel->settings.fillThresholds = {0};
  panel->settings.fillAmounts = {0};
  panel->Show(40);
  EXPECT_EQ(Find("**/RarityProgressBar")->GetComponent<Image>()->fillAmount, 0.0f);
}

TEST_F(RarityPanelTest, TheBackpackScreenOpensItWithThePlayersTotalRarity) {
  ItemBase charm = Def("test_charm", ItemType::Amulet, "item_amulet");
  Wear(EquipmentSlotType::Amulet, charm, [](ItemInstance& i) { i.rolledRarity = 12; });
  ASSERT_FALSE(Visible("**/RarityChancePanel"));
  Script("click **/RarityButton\nframes 1");
  ASSERT_TRUE(Visible("**/RarityChancePanel"));
  EXPECT_EQ(Text("**/EffectiveRarityText"), "Find luck: 12.0");
  // 12 lies 2/15 of the way from 10 (0.17) to 25 (0.3).
  EXPECT_NEAR(Find("**/RarityProgressBar")->GetComponent<Image>()->fillAmount, 0.17f + 0.13f * 2 / 15, 1e-5f);
  // One row per shipped rarity above Common, read from the loot generator's table.
  const auto rows = RowTexts();
  // Each row gives three texts, so 18 means six rows.
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0], "◆");
  EXPECT_EQ(rows[1], "27.4%");  // 0.25 plus two full steps of 5 at 0.012
  EXPECT_EQ(rows[2], "+1.2%");

  // Without the panel the screen says so.
  auto* screen = Find("**/BackpackPanel")->GetComponent<InventoryUI>();
  screen->rarityProgressUI = nullptr;
  screen->ShowRarityStatistics();
  EXPECT_TRUE(log->Contains(LogLevel::Error, "RarityProgressUI не призначено в інспекторі!"));
}

TEST_F(RarityPanelTest, RowsShowTheStepChanceAndItsGainAndSkipWhatTheTableCannotShow) {
  // The replaced table has two columns. Rare reads index 1, Epic would need index 2 and is skipped
  // with a warning, and Common has no column.
  panel->settings.chanceConfig.maxSteps = 2;
  panel->settings.chanceConfig.thresholds = {0, 20};
  panel->settings.chanceConfig.baseChances = {0.5f, 0.1f};
  panel->settings.chanceConfig.gainPer5 = {0.01f, 0.02f};
  panel->settings.raritiesToDisplay = {{ItemRarity::Common, "C", {1, 1, 1, 1}},
                                       {ItemRarity::Rare, "R", {0, 0.5f, 1, 1}},
                                       {ItemRarity::Epic, "E", {1, 0, 1, 1}}};
  // Rare starts at 20, and 24 is less than one full step of 5 past it, so the chance stays at its
  // base of 10%. The bonus text shows the gain per step, not what has been gained so far.
  panel->Open(24);
  Frames(1);
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"R", "10.0%", "+2.0%"}));
  EXPECT_EQ(Find("**/RarityEntriesParent")->Child(0)->FindDescendant("RarityLabel")->GetComponent<Label>()->color,
            (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(Find("**/RarityEntriesParent")->Child(0)->FindDescendant("BonusText")->GetComponent<Label>()->color,
            (Color{0, 1, 0, 1}));
  EXPECT_TRUE(log->Contains("[RarityUI] Пропущено C (Common) — немає у конфігурації"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[RarityUI] Індекс 2 виходить за межі конфігурації."));
  EXPECT_TRUE(log->Contains("[R] Index: 1, Base: 0.1, Gain/5: 0.02, Total: 0.1"));

  // 25 completes the first step: 0.1 + 0.02 = 12%.
  panel->Show(25);
  Frames(1);
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"R", "12.0%", "+2.0%"}));
  // The row from the earlier call must be replaced, not kept beside the new one.
  EXPECT_EQ(panel->instantiatedEntries.size(), 1u);
}

}  // namespace
}  // namespace ash::test
