/*
 * Checks what the Technician and the Medic charge for repairs, charges and healing, through the
 * screens the player uses. A test wears items in a known state, sets the money, opens a tab, reads
 * the prices and captions shown, then taps and compares money, item and notice. Items and money go
 * in before the tab is opened. Some tests also call the screens' methods directly, to check that a
 * refusal does not depend on a button being off.
 */
#include <gtest/gtest.h>

#include "TradersFixture.h"
#include "traders/ChargeNPCUI.h"
#include "traders/ItemServiceEntry.h"
#include "traders/RepairNPCUI.h"
#include "traders/TraderPrices.h"

namespace ash::test {
namespace {

using Slot = EquipmentSlotType;

constexpr const char* kRepairList = "**/RepairScreen/ItemListParent";
std::string RepairRow(int i) { return std::string(kRepairList) + "/Row_" + std::to_string(i); }

class RepairChargeHealTest : public TradersTest {
 protected:
  // The number is the full durability, which a repair restores: 50 for the helmet, 40 for the
  // boots. The amulet is given none and so stays off the repair list.
  ItemBase helmet = Def("test_helmet", ItemType::Helmet, 50);
  ItemBase boots = Def("test_boots", ItemType::Boots, 40);
  ItemBase rifle = Def("test_rifle", ItemType::Weapon, 100);
  ItemBase amulet = Def("test_amulet", ItemType::Amulet);
  ItemBase grenade = Def("test_grenade", ItemType::Grenade);
  ItemBase medkit = Def("test_medkit", ItemType::Medkit);

  // Sets the rolled values by hand, so that prices follow from the arguments alone. The need is
  // the charge one use takes: the row's price covers the points from charge up to need, the full
  // price those up to max.
  ItemInstance* WearMedkit(int level, float max, float charge, float need) {
    return Wear(Slot::Medkit, medkit, level, [&](ItemInstance& i) {
      i.rolledmedkitMaxCharge = max;
      i.medkitCharge = charge;
      i.rolledmedkitNeedToUse = need;
    });
  }
  ItemInstance* WearGrenade(int level, float max, float charge, float need) {
    return Wear(Slot::Grenade, grenade, level, [&](ItemInstance& i) {
      i.rolledgrenadeMaxCharge = max;
      i.grenadeCharge = charge;
      i.rolledgrenadeNeedToUse = need;
    });
  }
};

// The total is the sum of the rows, 9 + 20 + 0 = 29, and drops to 20 once the helmet is paid for.
// An intact item keeps its row, at price 0 with its button off.
TEST_F(RepairChargeHealTest, RepairCostsTheMissingPointsTimesTheLevelFactorRoundedDown) {
  // Level 3 missing 7.5: floor(7.5 x 1.2) = 9; level 11 missing 10: 2 a point; level 1 at full: 0.
  Wear(Slot::Helmet, helmet, 3, [](ItemInstance& i) { i.durability = 42.5f; });
  Wear(Slot::Boots, boots, 11, [](ItemInstance& i) { i.durability = 30; });
  Wear(Slot::WeaponMain, rifle, 1);
  Wear(Slot::Amulet, amulet, 7);  // does not wear: not listed
  player->currentMoney = 100;
  OpenTab("Technician");
  ASSERT_EQ(RowCount(kRepairList), 3);
  EXPECT_EQ(Text(RepairRow(0) + "/CostText"), "9");
  // Durability is shown in whole points rounded down, so 42.5 reads 42, while the price still
  // counts the full 7.5 missing.
  EXPECT_EQ(Text(RepairRow(0) + "/DurabilityText"), "42/50");
  EXPECT_EQ(Text(RepairRow(1) + "/CostText"), "20");
  EXPECT_EQ(Text(RepairRow(2) + "/CostText"), "0");
  EXPECT_FALSE(Clickable(RepairRow(2) + "/ActionButton"));
  EXPECT_EQ(Caption(RepairRow(2) + "/ActionButton"), "Intact");
  EXPECT_EQ(Text("**/RepairScreen/**/TotalCostText"), "29");
  // The notice shows only once the save holding the deal is written, so the script waits for the
  // save and runs a frame before the banner is read.
  Script("click " + RepairRow(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 91);
  EXPECT_FLOAT_EQ(equipment->GetItem(static_cast<int>(Slot::Helmet))->durability, 50);
  EXPECT_EQ(Banner(), "Repaired: #_item_test_helmet II for 9");
  EXPECT_EQ(Text("**/RepairScreen/**/TotalCostText"), "20");
}

// The rows cost 9 and 20, so 30 pays for both and leaves 1. With nothing left to repair the total
// reads "---" and not 0.
TEST_F(RepairChargeHealTest, RepairAllPaysTheSumOfTheRowsOnceEvenWhenTappedTwice) {
  Wear(Slot::Helmet, helmet, 3, [](ItemInstance& i) { i.durability = 42.5f; });
  Wear(Slot::Boots, boots, 11, [](ItemInstance& i) { i.durability = 30; });
  player->currentMoney = 30;
  OpenTab("Technician");
  Button* all = ButtonAt("**/RepairScreen/**/RepairAllButton");
  ASSERT_TRUE(all->Click());
  // This second click comes before any frame has run. Its result is not checked, only that the
  // money and the gear show a single payment.
  all->Click();
  Script("saved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 1);
  EXPECT_FLOAT_EQ(equipment->GetItem(static_cast<int>(Slot::Boots))->durability, 40);
  EXPECT_EQ(Text("**/RepairScreen/**/TotalCostText"), "---");
  EXPECT_FALSE(Clickable("**/RepairScreen/**/RepairAllButton"));
  EXPECT_EQ(Text("**/RepairScreen/HintText"), "All your gear is intact.");
  // A row tapped twice in one frame repairs and charges once.
  Wear(Slot::Helmet, helmet, 3, [](ItemInstance& i) { i.durability = 40; });  // 12
  player->currentMoney = 20;
  OpenTab("Technician");
  DoubleTap(RepairRow(0) + "/ActionButton");
  EXPECT_FLOAT_EQ(player->currentMoney, 8);
  // A tap on a row of the list being rebuilt under it (still there until the frame ends).
  Wear(Slot::Helmet, helmet, 3, [](ItemInstance& i) { i.durability = 45; });  // 6
  player->currentMoney = 20;
  OpenTab("Technician");
  // Fetched before the click, because the click rebuilds the list and the same path could then
  // lead to a new row.
  ItemServiceEntry* stale = Find(RepairRow(0))->GetComponent<ItemServiceEntry>();
  ASSERT_TRUE(ButtonAt(RepairRow(0) + "/ActionButton")->Click());
  stale->DoAction();
  // The repair costs 5 x 1.2 = 6 and 20 would cover three such payments, so the 14 left shows that
  // neither the old row nor the repair of everything charged again.
  Find("**/RepairScreen")->GetComponent<RepairNPCUI>()->RepairAllItems();
  Frames(1);
  EXPECT_FLOAT_EQ(player->currentMoney, 14);
}

// Ten missing points at level 11 cost 10 x 2 = 20, one more than the player has.
TEST_F(RepairChargeHealTest, RepairAllOutOfReachIsOffAndSaysWhy) {
  Wear(Slot::Boots, boots, 11, [](ItemInstance& i) { i.durability = 30; });
  player->currentMoney = 19;
  OpenTab("Technician");
  EXPECT_FALSE(Clickable("**/RepairScreen/**/RepairAllButton"));
  EXPECT_EQ(Text("**/RepairScreen/HintText"), "You do not have enough money.");
  EXPECT_EQ(Caption(RepairRow(0) + "/ActionButton"), "Too costly");
  // Calls the method past the button that is off: it has to refuse by itself, leave the money
  // alone and give the reason.
  Find("**/RepairScreen")->GetComponent<RepairNPCUI>()->RepairAllItems();
  EXPECT_FLOAT_EQ(player->currentMoney, 19);
  EXPECT_EQ(Banner(), "Not enough money.");
}

// Charges read in tenths rounded down, as on the item panel: a whole-point bar read 2.96 as "2",
// rounding would read "3" of a kit that cannot give a third use.
TEST_F(RepairChargeHealTest, AChargeRowReadsTheChargeInTenthsRoundedDown) {
  WearMedkit(1, 3.5f, 2.96f, 1);
  // Rounding to the nearest tenth could show 0.5 here; cutting gives 0.4. The whole maximum is
  // written without a decimal, as "2".
  WearGrenade(1, 2, 0.45f, 1);
  player->currentMoney = 50;
  OpenTab("Medic");
  EXPECT_EQ(Text("**/MedkitScreen/ItemListParent/Row_0/DurabilityText"), "2.9/3.5");
  OpenTab("Technician");
  EXPECT_EQ(Text("**/GrenadeScreen/ItemListParent/Row_0/DurabilityText"), "0.4/2");
}

// The two prices are independent: the row pays up to the need, the button below up to the maximum.
// Starting from 50, the row takes 2 and leaves 48, then the full charge takes the remaining 4 and
// leaves 44.
TEST_F(RepairChargeHealTest, AMedkitChargesJustEnoughForOneUseOrToFull) {
  // Level 1, maximum 10, charge 4, need 6 at 1 a point: 2 for 2 points; full costs 6.
  WearMedkit(1, 10, 4, 6);
  player->currentMoney = 50;
  OpenTab("Medic");
  const std::string row = "**/MedkitScreen/ItemListParent/Row_0";
  EXPECT_EQ(Text(row + "/CostText"), "2");
  EXPECT_EQ(Text(row + "/DurabilityText"), "4/10");
  EXPECT_EQ(Text("**/MedkitScreen/**/TotalCostText"), "6");
  // The second tap finds the need already met, so it must neither take another 2 nor push the
  // charge past 6.
  DoubleTap(row + "/ActionButton");
  EXPECT_FLOAT_EQ(player->currentMoney, 48);
  ItemInstance* kit = equipment->GetItem(static_cast<int>(Slot::Medkit));
  EXPECT_FLOAT_EQ(kit->medkitCharge, 6);
  // The charge now reaches the need: the row costs nothing and is off; full still costs 4.
  EXPECT_EQ(Text(row + "/CostText"), "0");
  EXPECT_FALSE(Clickable(row + "/ActionButton"));
  EXPECT_EQ(Caption(row + "/ActionButton"), "Ready");
  EXPECT_EQ(Text("**/MedkitScreen/**/TotalCostText"), "4");
  DoubleTap("**/MedkitScreen/**/ChargeToFull");
  EXPECT_FLOAT_EQ(player->currentMoney, 44);
  EXPECT_FLOAT_EQ(kit->medkitCharge, 10);
  EXPECT_EQ(Text("**/MedkitScreen/HintText"), "Already fully charged.");
}

// Charges round up where repairs round down. In the third case the need of 9 is cut to the maximum
// of 5, so 4 points are missing: 4 x 2 x 1.2 = 9.6, which becomes 10 for one use and for full
// alike.
TEST_F(RepairChargeHealTest, ChargePricesRoundUpWithTheItemsLevel) {
  struct Case {
    int level;
    float max, charge, need;
    const char* useCost;
    const char* fullCost;
  };
  // Grenades at 2 a point (the shipped setting), level factor 1 + 0.1 x (level - 1).
  const Case cases[] = {
      {1, 10, 0, 4, "8", "20"},
      {6, 10, 3, 4, "3", "21"},  // ceil(2 x 1 x 1.5) = 3; ceil(7 x 2 x 1.5) = 21
      {3, 5, 1, 9, "10", "10"},  // a need above the maximum counts up to the maximum only
      {1, 10, 6, 4, "0", "8"},   // enough for one use already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case puts a new grenade in the same slot, and the tab is opened after that so that the
    // prices are those of this grenade.
    WearGrenade(c.level, c.max, c.charge, c.need);
    player->currentMoney = 100;
    OpenTab("Technician");
    EXPECT_EQ(Text("**/GrenadeScreen/ItemListParent/Row_0/CostText"), c.useCost);
    EXPECT_EQ(Text("**/GrenadeScreen/**/TotalCostText"), c.fullCost);
    Script("click **/GrenadeScreen/**/ChargeToFull\nsaved\nframes 1");
    EXPECT_FLOAT_EQ(player->currentMoney, 100 - std::stof(c.fullCost));
    EXPECT_FLOAT_EQ(equipment->GetItem(static_cast<int>(Slot::Grenade))->grenadeCharge, c.max);
  }
}

// An empty slot gives no row, a total of "---" and a hint that names what to equip. The repair
// hint also differs from the one for intact gear, since here nothing worn can wear out.
TEST_F(RepairChargeHealTest, WithoutAGrenadeOrMedkitTheScreensSayWhatIsMissing) {
  OpenTab("Technician");
  EXPECT_EQ(RowCount("**/GrenadeScreen/ItemListParent"), 0);
  EXPECT_EQ(Text("**/GrenadeScreen/**/TotalCostText"), "---");
  EXPECT_FALSE(Clickable("**/GrenadeScreen/**/ChargeToFull"));
  EXPECT_EQ(Text("**/GrenadeScreen/HintText"), "Equip a grenade to charge it.");
  EXPECT_EQ(RowCount(kRepairList), 0);
  EXPECT_EQ(Text("**/RepairScreen/**/TotalCostText"), "---");
  EXPECT_EQ(Text("**/RepairScreen/HintText"), "You wear nothing that wears out.");
  OpenTab("Medic");
  EXPECT_EQ(Text("**/MedkitScreen/HintText"), "Equip a medkit to charge it.");
}

// The average runs over all 15 slots, empty ones included, so a single level-16 item gives 16/15
// and a factor of about 1.007, for a cost of about 60.4. With nothing worn the average is 0 and
// the factor falls to 0.9: 40 x 1.5 x 0.9 = 54.
TEST_F(RepairChargeHealTest, HealingCostsTheMissingHealthByGearLevelAndEndsAtTheRadiationCap) {
  struct Case {
    const char* what;
    float radiation;
    int gearLevel;  // one worn amulet at this level, or none at 0
    float health;
    float cost;  // missing x 1.5 x (1 + 0.1 x (average - 1))
  };
  const Case cases[] = {
      {"no gear: average 0, factor 0.9", 0, 0, 60, 40 * 1.5f * 0.9f},
      {"one level-16 item: average 16/15", 0, 16, 60, 40 * 1.5f * (1 + 0.1f * (16.0f / 15 - 1))},
      {"radiation 50 caps health at 55", 50, 0, 30, 25 * 1.5f * 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before wore; its amulet would otherwise raise the average of the last
    // case, which expects the factor 0.9.
    for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
    if (c.gearLevel > 0) Wear(Slot::Amulet, amulet, c.gearLevel);
    player->baseStats.maxHealth = 100;
    player->currentRadiation = c.radiation;
    player->currentHealth = c.health;
    player->currentMoney = 200;
    OpenTab("Medic");
    // Kept before the tap, since the price turns to "---" after healing and the notice must name
    // the same amount.
    const std::string shown = Text("**/MedkitScreen/**/HealCostText");
    EXPECT_EQ(shown, MoneyText(c.cost));
    Script("click **/MedkitScreen/**/HealPlayerButton\nsaved\nframes 1");
    // The total maximum already includes the radiation cap, so in the last case healing stops at
    // 55 and not at the base 100.
    EXPECT_FLOAT_EQ(player->currentHealth, player->TotalStats().maxHealth);
    EXPECT_NEAR(player->currentMoney, 200 - c.cost, 1e-3);
    EXPECT_EQ(Banner(), "You are healed for " + shown);
    EXPECT_EQ(Text("**/MedkitScreen/**/HealCostText"), "---");
    EXPECT_EQ(Caption("**/MedkitScreen/**/HealPlayerButton"), "You are well");
    EXPECT_FALSE(Clickable("**/MedkitScreen/**/HealPlayerButton"));
  }
}

// Every price here is above the 5 the player has: one use costs 6, a full charge 10, and healing
// 90 points far more.
TEST_F(RepairChargeHealTest, MoneyNeverGoesBelowZero) {
  player->baseStats.maxHealth = 100;
  player->currentHealth = 10;
  player->currentMoney = 5;
  WearMedkit(1, 10, 0, 6);
  OpenTab("Medic");
  EXPECT_FALSE(Clickable("**/MedkitScreen/**/HealPlayerButton"));
  auto* screen = Find("**/MedkitScreen")->GetComponent<ChargeMedKitNPCUI>();
  // The three actions are called directly, past their buttons, and each must refuse without taking
  // part of the money or giving part of the service.
  screen->HealPlayer();
  screen->ChargeFull();
  Find("**/MedkitScreen/ItemListParent/Row_0")->GetComponent<ItemServiceEntry>()->DoAction();
  EXPECT_FLOAT_EQ(player->currentMoney, 5);
  EXPECT_FLOAT_EQ(player->currentHealth, 10);
  EXPECT_EQ(Banner(), "Not enough money.");
}

}  // namespace
}  // namespace ash::test
