/*
 * Plays the workshop tab from the tap to its result: the list of worn and carried items,
 * dismantling, upgrading one item or a page, rerolling with locks, and paging. A test sets up
 * items and kits, opens the tab, clicks by path, and then reads both the texts on screen and the
 * state behind them in backpack, equipment and player->upgradeKits. The number of properties on an
 * item goes with its rarity, and the rarity decides which kits it costs, so Props is how a test
 * asks for a rarity. Taps are often doubled, because an action must act once per state the player
 * has seen.
 */
#include <gtest/gtest.h>

#include "TradersFixture.h"
#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemUtils.h"
#include "traders/TraderPrices.h"
#include "traders/UpgradeWorkshopPanel.h"

namespace ash::test {
namespace {

using Slot = EquipmentSlotType;

constexpr const char* kList = "**/WorkshopScreen/ItemListParent";
// The index counts from the top of the current page. With eight rows to a page, Row(1) on the
// second page is the tenth item.
std::string Row(int i) { return std::string(kList) + "/Row_" + std::to_string(i); }
constexpr const char* kModal = "**/SelectedItemModal";

// Helmet properties, in the order the stat table renders them.
const char* const kHelmetKeys[] = {"AddStamina",           "AddProtectionBullets",   "IncreaseProtectionBullets",
                                   "AddProtectionMutants", "AddProtectionRadiation", "AddProtectionExplosion"};

class WorkshopTest : public TradersTest {
 protected:
  // The limits are written after the base set-up, so they are the ones in force during the test.
  // Six lets a helmet climb as far as Unique, two stops boots at Rare, and zero keeps pants from
  // taking any property.
  void SetUp() override {
    TradersTest::SetUp();
    AffixLimitDatabase::maxAffixesPerType[ItemType::Helmet] = 6;
    AffixLimitDatabase::maxAffixesPerType[ItemType::Boots] = 2;
    AffixLimitDatabase::maxAffixesPerType[ItemType::Pants] = 0;
  }
  UpgradeWorkshopPanel* Workshop() { return Find("**/WorkshopScreen")->GetComponent<UpgradeWorkshopPanel>(); }
  // Takes the first n keys with values rising from 2, so Props(item, 4) gives 2, 3, 4 and 5, and a
  // later check can tell by the value whether a property was kept. n must not pass 6, the number
  // of keys. None makes the item Common, two Rare, four Legendary.
  static void Props(ItemInstance& item, int n) {
    for (int i = 0; i < n; ++i) item.AddAffix(kHelmetKeys[i], RolledAffix(2.0f + static_cast<float>(i), "T1"));
  }
  int Kits(ItemRarity r) { return static_cast<int>(player->upgradeKits.GetCount(r)); }
  // The frame after the click lets the screen take in the pick before the test reads the window.
  void Select(int row) { Script("click " + Row(row) + "/SelectButton\nframes 1"); }
  std::string Modal(const std::string& name) { return Text(std::string(kModal) + "/**/" + name); }
  // Finds the lock of the n-th property row, counted from 0, or null when there are fewer rows.
  // Call it again after a change instead of keeping the pointer, since the rows may have been
  // rebuilt.
  Toggle* LockAt(int affixRow) {
    GameObject* parent = Find(std::string(kModal) + "/**/RerollAffixParent");
    int seen = 0;
    for (const auto& child : parent->Children()) {
      // A destroyed row can still be among the children, and counting it would shift the index to
      // the wrong property.
      if (child->IsDestroyed()) continue;
      if (seen++ == affixRow) return UpgradeWorkshopPanel::PickLockToggle(*child);
    }
    return nullptr;
  }

  // The definitions are members because items made from them go on using them while the test runs.
  ItemBase helmet = Def("test_helmet", ItemType::Helmet, 50);
  ItemBase boots = Def("test_boots", ItemType::Boots, 40);
  ItemBase pants = Def("test_pants", ItemType::Pants, 40);
  ItemBase stone = Def("test_stone", ItemType::Artifact);
};

TEST_F(WorkshopTest, TheListShowsWornItemsFirstThenCarriedOnesButNoArtifacts) {
  // The boots go on before the helmet, yet the helmet must be listed first, so the order of
  // wearing does not decide. Of the five items the two stones, one worn and one carried, must be
  // left out, which leaves three rows.
  Wear(Slot::Boots, boots, 2);
  Wear(Slot::Helmet, helmet, 4);
  Wear(Slot::ArtifactSlot1, stone, 4);
  Carry(3, pants, 6);
  Carry(5, stone, 6);
  OpenTab("Workshop");
  ASSERT_EQ(RowCount(kList), 3);
  EXPECT_EQ(Workshop()->visibleItems[0], equipment->GetItem(static_cast<int>(Slot::Helmet)));
  EXPECT_EQ(Workshop()->visibleItems[1], equipment->GetItem(static_cast<int>(Slot::Boots)));
  EXPECT_EQ(Text(Row(0) + "/LocationLabel"), "Worn");
  EXPECT_EQ(Text(Row(2) + "/LocationLabel"), "In backpack");
  EXPECT_EQ(Find(Row(2) + "/LocationLabel")->GetComponent<Label>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(WorkshopTest, DismantlingIsOfferedOnlyForCarriedUnlockedItemsAboveCommon) {
  // The first three helmets are equally Rare, so only being worn or being locked can hide the
  // button on rows 0 and 2. The last one is free and carried, and fails for being Common alone.
  // The worn helmet takes row 0, so backpack slot n is found in row n + 1.
  Wear(Slot::Helmet, helmet, 4, [](ItemInstance& i) { Props(i, 2); });
  Carry(0, helmet, 4, [](ItemInstance& i) { Props(i, 2); });
  Carry(1, helmet, 4, [](ItemInstance& i) {
    Props(i, 2);
    i.locked = true;
  });
  Carry(2, helmet, 4);
  OpenTab("Workshop");
  EXPECT_FALSE(Visible(Row(0) + "/DismantleButton"));  // worn
  EXPECT_TRUE(Visible(Row(1) + "/DismantleButton"));
  EXPECT_FALSE(Visible(Row(2) + "/DismantleButton"));  // locked
  EXPECT_TRUE(Visible(Row(2) + "/LockIMG"));
  EXPECT_FALSE(Visible(Row(3) + "/DismantleButton"));  // Common
}

TEST_F(WorkshopTest, ADismantleTappedTwiceRollsOnceAndDestroysTheItem) {
  Carry(0, helmet, 4, [](ItemInstance& i) { Props(i, 2); });  // Rare
  OpenTab("Workshop");
  Draws().Float(0.39f).Float(0.1f);  // a success; a second roll would succeed again
  DoubleTap(Row(0) + "/DismantleButton");
  // Asked first, with the odds and the yield; nothing is spent yet.
  ASSERT_TRUE(Visible("**/ConfirmDialog"));
  EXPECT_EQ(Carried(), 1);
  EXPECT_NE(Text("**/ConfirmDialog/**/Message").find("% chance you get 2 Rare kits."), std::string::npos);
  EXPECT_EQ(Text("**/ConfirmDialog/**/Message").rfind("Dismantle ", 0), 0u);
  // The second tap must find nothing left to confirm. Another roll would read the 0.1 still
  // queued, succeed, and pay out more than the 2 kits expected below.
  DoubleTap("**/ConfirmDialog/**/YesButton");
  EXPECT_EQ(Kits(ItemRarity::Rare), 2);
  EXPECT_EQ(Carried(), 0);
  EXPECT_EQ(RowCount(kList), 0);
  EXPECT_EQ(Plays("Recycle"), 1);
  EXPECT_EQ(Banner(),
            "Dismantled! You got 2 <color=#" + ItemUtils::GetRarityHex(ItemRarity::Rare) + ">Rare</color> kits.");
  // A failed roll destroys the item all the same.
  Carry(0, helmet, 4, [](ItemInstance& i) { Props(i, 1); });
  OpenTab("Workshop");
  // No keeps the item and draws nothing.
  Script("click " + Row(0) + "/DismantleButton\nframes 1\nclick **/ConfirmDialog/**/NoButton\nframes 1");
  EXPECT_EQ(Carried(), 1);
  EXPECT_FALSE(Visible("**/ConfirmDialog"));
  // Only a little above the 0.39 that succeeded for the Rare helmet, this draw is a failure for
  // the Uncommon one.
  Draws().Float(0.4f);
  Script("click " + Row(0) + "/DismantleButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nsaved\nframes 1");
  EXPECT_EQ(Kits(ItemRarity::Uncommon), 0);
  EXPECT_EQ(Carried(), 0);
  EXPECT_EQ(Banner(), "Dismantled, but nothing worth keeping came of it.");
}

// The rows are kept and bound again: after a page turn or a dismantle that shifts the list, each
// row shows, picks and dismantles the item now in its place.
TEST_F(WorkshopTest, KeptRowsActOnTheItemInTheirPlaceAfterAPageTurnAndADismantle) {
  // Helmets of their own names, so a row showing its previous item reads wrong.
  std::vector<ItemBase> kinds;
  // Reserving keeps the definitions from moving while the vector grows. Carry is given a reference
  // to the newest one, and a move would leave the items already made with a dangling one.
  kinds.reserve(10);
  std::vector<ItemInstance*> carried;
  for (int i = 0; i < 10; ++i) {
    kinds.push_back(Def("test_helmet_" + std::to_string(i), ItemType::Helmet, 50));
    // One to three properties in turn, so no helmet is Common and each carried row can offer the
    // dismantle button.
    carried.push_back(Carry(i, kinds.back(), 2 + i, [i](ItemInstance& item) { Props(item, 1 + i % 3); }));
  }
  const auto name = [](const ItemInstance* item) { return TraderPrices::DisplayName(*item); };
  OpenTab("Workshop");
  GameObject* first = Find(Row(0));
  // A pick in the frame that turns the page finds a row the player has not seen yet.
  Script("click **/WorkshopScreen/**/NextPageButton\nclick " + Row(0) + "/SelectButton\nframes 1");
  EXPECT_FALSE(Visible(kModal));
  EXPECT_EQ(Find(Row(0)), first);
  // Ten helmets at eight to a page leave carried[8] and carried[9] for the second page.
  EXPECT_EQ(RowCount(kList), 2);
  EXPECT_EQ(Text(Row(1) + "/ItemNameText"), name(carried[9]));
  Select(1);
  EXPECT_TRUE(Visible(kModal));
  EXPECT_EQ(Modal("SelectedItemName"), name(carried[9]));
  Script("click " + std::string(kModal) + "/**/CloseModalButton\nframes 1");
  Script("click **/WorkshopScreen/**/PrevPageButton\nframes 1");
  Draws().Float(0.9f);  // the roll fails; the item goes all the same
  Script("click " + Row(2) + "/DismantleButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nsaved\nframes 1");
  EXPECT_EQ(Carried(), 9);
  // The helmet of row 2 is gone, so rows 0 and 1 stay as they were and the later ones show the
  // next helmet: row 2 shows carried[3], and row 7 shows carried[8], which came over from the
  // second page. The index skips carried[2], whose item no longer exists and must not be read.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(Row(i) + "/ItemNameText"), name(carried[i < 2 ? i : i + 1])) << i;
  Script("click " + Row(2) + "/DismantleButton\nframes 1");
  // The question must name the helmet that moved up into row 2, which shows that the button acts
  // on the same item as the row's text.
  EXPECT_NE(Text("**/ConfirmDialog/**/Message").find(name(carried[3])), std::string::npos);
}

TEST_F(WorkshopTest, TheUpgradeAsksForOneKitOfTheNextRarityWithinTheTypesLimit) {
  struct Case {
    const char* what;
    const ItemBase* def;
    int affixes;
    ItemRarity kit;  // one kit of this rarity in stock
    bool enabled;
    const char* warning;
    const char* buttonText;
  };
  // The kit needed is one rarity above the item: five properties make it Mystic, so it asks for
  // Unique. The limit comes before the stock. The boots are Rare and the Epic kit they would need
  // is there, so only their limit of two can turn the button off, and the text then reads MAX
  // instead of a count.
  const Case cases[] = {
      {"a Mystic helmet with five needs a Unique kit", &helmet, 5, ItemRarity::Unique, true, "",
       "Kits: need 1, have 1"},
      {"a Mystic helmet with a Mystic kit only", &helmet, 5, ItemRarity::Mystic, false,
       "You need a kit of rarity Unique.", "Kits: need 1, have 0"},
      {"boots at their limit of two, though only Rare", &boots, 2, ItemRarity::Epic, false,
       "This kind of item holds no more properties (at most 2).", "MAX"},
      {"a type without a limit can never be upgraded", &pants, 0, ItemRarity::Uncommon, false,
       "This kind of item holds no more properties (at most 0).", "MAX"},
      {"a Unique helmet", &helmet, 6, ItemRarity::Unique, false,
       "This kind of item holds no more properties (at most 6).", "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes out what the case before left behind. The kit counts are cleared next, so the one kit
    // given is the whole stock.
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    for (auto& entry : player->upgradeKits.GetAll()) entry.count = 0;
    player->upgradeKits.SetKitCount(c.kit, 1);
    Carry(0, *c.def, 4, [&](ItemInstance& i) { Props(i, c.affixes); });
    OpenTab("Workshop");
    Select(0);
    ASSERT_TRUE(Visible(kModal));
    EXPECT_EQ(Clickable(std::string(kModal) + "/**/UpgradeButton"), c.enabled);
    EXPECT_EQ(Modal("WarningText"), c.warning);
    EXPECT_NE(Modal("UpgradeButtonText").find(c.buttonText), std::string::npos) << Modal("UpgradeButtonText");
  }
}

TEST_F(WorkshopTest, AnUpgradeSpendsTheKitAddsAPropertyAndRaisesTheRarityOnce) {
  Carry(0, helmet, 4, [](ItemInstance& i) { Props(i, 2); });  // Rare
  // Two kits, so that a second upgrade charged at the old rarity would show as 0 left instead of
  // 1.
  player->upgradeKits.SetKitCount(ItemRarity::Epic, 2);
  OpenTab("Workshop");
  Select(0);
  EXPECT_EQ(Modal("RarityInfoText"), "<color=#" + ItemUtils::GetRarityHex(ItemRarity::Rare) +
                                         ">Rare</color> -> <color=#" + ItemUtils::GetRarityHex(ItemRarity::Epic) +
                                         ">Epic</color>");
  DoubleTap(std::string(kModal) + "/**/UpgradeButton");
  ItemInstance* item = backpack->GetItem(0);
  EXPECT_EQ(item->affixes.Count(), 3);
  EXPECT_EQ(item->rarity, ItemRarity::Epic);
  EXPECT_EQ(Kits(ItemRarity::Epic), 1);  // the second tap found no Legendary kit
  EXPECT_EQ(Banner(), "Item upgraded: now Epic");
  EXPECT_EQ(Modal("WarningText"), "You need a kit of rarity Legendary.");
  EXPECT_EQ(Text("**/KitCountTexts/Kit_Epic/Count"), "1");
}

TEST_F(WorkshopTest, EachWorkshopActionActsOncePerStateThePlayerSaw) {
  struct Case {
    const char* what;
    const char* button;  // under the modal, or the screen's
    bool select;
    int affixesAfter;            // of the first item
    int uncommonKits, rareKits;  // left of 2 each
  };
  // Both helmets start Common, and there are kits enough to carry them on to Rare, so only the
  // rule of one action per seen state stops the second tap. The single upgrade leaves 1 of 2
  // Uncommon kits, the page upgrade spends both on its two helmets, and the Rare kits stay at 2
  // either way.
  const Case cases[] = {
      {"upgrade: Common to Uncommon, not on to Rare", "/**/UpgradeButton", true, 1, 1, 2},
      {"upgrade-all: each item once", "**/WorkshopScreen/**/UpgradeAllButton", false, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    Carry(0, helmet, 4);
    Carry(1, helmet, 4);
    player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 2);
    player->upgradeKits.SetKitCount(ItemRarity::Rare, 2);
    OpenTab("Workshop");
    if (c.select) Select(0);
    DoubleTap(c.select ? std::string(kModal) + c.button : std::string(c.button));
    if (!c.select) DoubleTap("**/ConfirmDialog/**/YesButton");  // the page asks first
    EXPECT_EQ(backpack->GetItem(0)->affixes.Count(), c.affixesAfter);
    EXPECT_EQ(Kits(ItemRarity::Uncommon), c.uncommonKits);
    EXPECT_EQ(Kits(ItemRarity::Rare), c.rareKits);
    // Leaves the screen, so the next case does not begin with this one's item selected.
    Script("key Escape\nframes 1");
  }
}

TEST_F(WorkshopTest, ARerollThatChangesAWornBackpacksSlotsRefitsTheBackpack) {
  ItemBase pack = Def("test_pack", ItemType::Backpack);
  AffixLimitDatabase::maxAffixesPerType[ItemType::Backpack] = 6;
  Wear(Slot::Backpack, pack, 4, [](ItemInstance& i) { i.AddAffix("AddSlot", RolledAffix(4.0f, "T1")); });
  // The bonus of the worn pack must be worked out before the slots are fitted to it. Only then
  // does the count taken below include the four slots that the reroll is to remove.
  player->RecalculateBonusesFromEquipment();
  backpack->EnsureSlotCount();
  const int before = backpack->SlotCount();
  player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 2);
  OpenTab("Workshop");
  Select(0);
  // A full copy, because the table is shared by other tests too. It is emptied for the reroll
  // alone and put back before the checks.
  const auto saved = AffixDatabase::All;
  AffixDatabase::All.clear();  // the property goes and nothing new fits
  Script("click " + std::string(kModal) + "/**/RerollButton\nsaved\nframes 1");
  AffixDatabase::All = saved;
  EXPECT_EQ(equipment->GetItem(static_cast<int>(Slot::Backpack))->affixes.Count(), 0);
  // The test does not recalculate anything after the click, so the reroll itself must have
  // refitted the backpack.
  EXPECT_EQ(backpack->SlotCount(), before - 4);
}

TEST_F(WorkshopTest, UpgradeAllTouchesOnlyTheCurrentPage) {
  // The ninth helmet falls on the second page. With one property each they need one Rare kit
  // apiece, and 20 would pay for all nine, so only the page boundary can stop at eight and leave
  // 12.
  for (int i = 0; i < 9; ++i) Carry(i, helmet, 4, [](ItemInstance& it) { Props(it, 1); });
  player->upgradeKits.SetKitCount(ItemRarity::Rare, 20);
  OpenTab("Workshop");
  Script("click **/WorkshopScreen/**/UpgradeAllButton\nframes 1");
  EXPECT_EQ(Text("**/ConfirmDialog/**/Message"), "Upgrade every item on this page? It spends up to 8 kits.");
  EXPECT_EQ(backpack->GetItem(0)->affixes.Count(), 1);  // nothing before the yes
  Script("click **/ConfirmDialog/**/YesButton\nsaved\nframes 1");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(backpack->GetItem(i)->affixes.Count(), 2) << i;
  EXPECT_EQ(backpack->GetItem(8)->affixes.Count(), 1);
  EXPECT_EQ(Kits(ItemRarity::Rare), 12);
  EXPECT_EQ(Banner(), "Items upgraded: 8");
  EXPECT_TRUE(log->Contains(LogLevel::Info, "TryUpgradeAll FINISH. Upgraded 8 items"));
}

TEST_F(WorkshopTest, UpgradeAllWithoutKitsSaysSoAndStillSounds) {
  Carry(0, helmet, 4, [](ItemInstance& it) { Props(it, 1); });
  OpenTab("Workshop");
  // The question comes up even with no kit in stock, and the player learns that nothing could be
  // done only after the yes.
  Script("click **/WorkshopScreen/**/UpgradeAllButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nsaved\nframes 1");
  EXPECT_EQ(Banner(), "Nothing upgraded: no kits for these items, or they are at their limit.");
  EXPECT_EQ(Plays("Craft"), 1);
  EXPECT_EQ(backpack->GetItem(0)->affixes.Count(), 1);
}

TEST_F(WorkshopTest, LocksRaiseTheRerollPriceAndKeepTheirProperties) {
  Carry(0, helmet, 5, [](ItemInstance& i) { Props(i, 4); });  // Legendary
  player->upgradeKits.SetKitCount(ItemRarity::Legendary, 10);
  OpenTab("Workshop");
  Select(0);
  EXPECT_EQ(Modal("RerollCostText"),
            "<color=#" + ItemUtils::GetRarityHex(ItemRarity::Legendary) + ">Kits: need 2, have 10</color>");
  ASSERT_NE(LockAt(0), nullptr);
  // The locks are set out of order, and only the third property, AddProtectionRadiation's
  // neighbour IncreaseProtectionBullets, stays free to change.
  LockAt(1)->Click();  // AddProtectionBullets
  LockAt(3)->Click();  // AddProtectionMutants
  LockAt(0)->Click();  // AddStamina
  Frames(1);
  // The price is 2 without locks and one more for each lock, so three locks make 5. Ten kits
  // therefore pay for exactly two rerolls, going from 10 to 5 to 0.
  EXPECT_EQ(Workshop()->CalcRerollCost(), 5);
  EXPECT_NE(Modal("RerollCostText").find("Kits: need 5, have 10"), std::string::npos);
  EXPECT_TRUE(Clickable(std::string(kModal) + "/**/RerollButton"));
  DoubleTap(std::string(kModal) + "/**/RerollButton");
  ItemInstance* item = backpack->GetItem(0);
  EXPECT_EQ(Kits(ItemRarity::Legendary), 5);  // once: the second tap met a reroll it had not seen
  EXPECT_EQ(item->affixes.Count(), 4);
  // These are the values Props gave to the first, second and fourth keys. The third had 4 and was
  // not locked, so only the total count speaks for it.
  EXPECT_FLOAT_EQ(item->affixes.Find("AddStamina")->value, 2);
  EXPECT_FLOAT_EQ(item->affixes.Find("AddProtectionBullets")->value, 3);
  EXPECT_FLOAT_EQ(item->affixes.Find("AddProtectionMutants")->value, 5);
  // The locks stay with the item while it stays selected.
  EXPECT_EQ(Workshop()->lockedAffixKeys.size(), 3u);
  EXPECT_TRUE(Clickable(std::string(kModal) + "/**/RerollButton"));
  Script("click " + std::string(kModal) + "/**/RerollButton\nsaved\nframes 1");
  EXPECT_EQ(Kits(ItemRarity::Legendary), 0);
  EXPECT_FALSE(Clickable(std::string(kModal) + "/**/RerollButton"));
  EXPECT_EQ(Modal("RerollWarningText"), "Kits needed: 5 (Legendary).");
}

TEST_F(WorkshopTest, LockingEveryPropertyTurnsTheRerollOff) {
  Carry(0, helmet, 5, [](ItemInstance& i) { Props(i, 2); });
  // Ten kits are more than the price with two locks, so a lack of kits cannot be what turns the
  // button off.
  player->upgradeKits.SetKitCount(ItemRarity::Rare, 10);
  OpenTab("Workshop");
  Select(0);
  LockAt(0)->Click();
  LockAt(1)->Click();
  Frames(1);
  EXPECT_FALSE(Clickable(std::string(kModal) + "/**/RerollButton"));
  EXPECT_EQ(Modal("RerollWarningText"), "Everything is locked: nothing to reroll.");
  // Calls the action directly, past the disabled button, to show that it refuses by itself and
  // spends nothing.
  Workshop()->TryRerollSelected();
  EXPECT_EQ(Kits(ItemRarity::Rare), 10);
}

TEST_F(WorkshopTest, ARerollThatFindsNoNewPropertiesLeavesFewerAndStillCosts) {
  Carry(0, helmet, 5, [](ItemInstance& i) { Props(i, 3); });  // Epic
  // Exactly the price of a reroll without locks. It is charged in Epic kits, the rarity the item
  // has before the reroll, although it ends up Common.
  player->upgradeKits.SetKitCount(ItemRarity::Epic, 2);
  OpenTab("Workshop");
  Select(0);
  const auto saved = AffixDatabase::All;
  AffixDatabase::All.clear();
  Script("click " + std::string(kModal) + "/**/RerollButton\nsaved\nframes 1");
  AffixDatabase::All = saved;
  ItemInstance* item = backpack->GetItem(0);
  // With the table empty the old properties go and none replace them. The rarity follows the count
  // down from Epic to Common.
  EXPECT_EQ(item->affixes.Count(), 0);
  EXPECT_EQ(item->rarity, ItemRarity::Common);
  EXPECT_EQ(Kits(ItemRarity::Epic), 0);
  EXPECT_EQ(Banner(), "No new property would fit.");
}

TEST_F(WorkshopTest, ReopeningTheScreenDropsTheSelectionButKeepsThePage) {
  for (int i = 0; i < 10; ++i) Carry(i, helmet, 4);
  OpenTab("Workshop");
  Script("click **/WorkshopScreen/**/NextPageButton\nframes 1");
  EXPECT_EQ(Text("**/WorkshopScreen/**/PageIndicatorText"), "2 / 2");
  Select(0);
  ASSERT_NE(Workshop()->selectedItem, nullptr);
  // Closed with the window open: the screen comes back on the medic, not under the window.
  Script("key Space\nframes 1\nclick **/HubButtons/TradersButton\nframes 1");
  EXPECT_FALSE(Visible(kModal));
  EXPECT_TRUE(Visible("**/MedicPanel"));
  OpenTab("Workshop");
  EXPECT_EQ(Workshop()->selectedItem, nullptr);
  EXPECT_FALSE(Visible(kModal));
  EXPECT_EQ(Text("**/WorkshopScreen/**/PageIndicatorText"), "2 / 2");
  // The text is read while the window is hidden. The prompt shows that the window was reset, and
  // not merely closed with the old name still in it.
  EXPECT_EQ(Modal("SelectedItemName"), "Choose an item");
}

}  // namespace
}  // namespace ash::test
