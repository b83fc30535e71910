#include <gtest/gtest.h>

#include <cmath>

#include "TradersFixture.h"
#include "items/Inventory.h"
#include "items/ui/DragController.h"
#include "items/ui/ItemInfoPanelController.h"
#include "player/PlayerCharacter.h"
#include "traders/SellNPCUI.h"
#include "traders/TraderPrices.h"

namespace ash::test {
namespace {

constexpr const char* kList = "**/SellScreen/ItemListParent";
std::string Row(int i) { return std::string(kList) + "/Row_" + std::to_string(i); }

class SellTest : public TradersTest {
 protected:
  SellNPCUI* Screen() { return Find("**/SellScreen")->GetComponent<SellNPCUI>(); }
  void Priced(int slot, float defPrice, int affixes, int level = 3) {
    Carry(slot, knife, level, [&](ItemInstance& i) {
      i.defPrice = defPrice;
      GiveAffixes(i, affixes);
    });
  }
  ItemBase knife = Def("test_knife", ItemType::SecondaryWeapon);
};

TEST_F(SellTest, PricesFollowTheItemsOwnPriceAndRarityAndTheRowShowsWhatTheSaleCharges) {
  struct Case {
    float defPrice;
    int affixes;  // the rarity
    float sale, buyback;
  };
  const Case cases[] = {
      {3, 1, 3, 5},       // 3.75 -> 3; 5.625 -> 5 (from the unrounded product)
      {1, 0, 1, 1},       // 1 at Common sells for 1
      {10, 2, 15, 22},    // Rare x1.5
      {7.9f, 3, 15, 23},  // Epic x2 = 15.8
      {40, 6, 280, 420},  // Unique x7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defPrice);
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    player->currentMoney = 1000;
    Priced(0, c.defPrice, c.affixes);
    OpenTab("Trader");
    ASSERT_EQ(RowCount(kList), 1);
    EXPECT_EQ(Text(Row(0) + "/CostText"), MoneyText(c.sale));
    EXPECT_EQ(Text("**/SellScreen/**/TotalSellText"), MoneyText(c.sale));
    Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
    EXPECT_FLOAT_EQ(player->currentMoney, 1000 + c.sale);
    EXPECT_EQ(Carried(), 0);
    Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
    EXPECT_EQ(Text(Row(0) + "/CostText"), MoneyText(c.buyback));
    Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
    EXPECT_FLOAT_EQ(player->currentMoney, 1000 + c.sale - c.buyback);
    EXPECT_EQ(Carried(), 1);
    // Something was sold: the emptied list says it was all bought back, not "nothing sold yet".
    EXPECT_EQ(Text("**/SellScreen/HintText"), Localization::GetLocalisedValue("_ui_hint_all_bought_back"));
  }
}

TEST_F(SellTest, LockedAndWorthlessItemsAreNotListedAndAnEmptyListSaysWhy) {
  Carry(0, knife, 1, [](ItemInstance& i) { i.defPrice = 0.9f; });
  Carry(1, knife, 1, [](ItemInstance& i) {
    i.defPrice = 50;
    i.locked = true;
  });
  OpenTab("Trader");
  EXPECT_EQ(RowCount(kList), 0);
  EXPECT_EQ(Text("**/SellScreen/**/TotalSellText"), "---");
  EXPECT_FALSE(Clickable("**/SellScreen/**/SellAllButton"));
  EXPECT_FALSE(Clickable("**/SellScreen/**/PrevPageButton"));
  EXPECT_FALSE(Clickable("**/SellScreen/**/NextPageButton"));
  EXPECT_EQ(Text("**/SellScreen/**/PageIndicatorText"), "1 / 1");
  EXPECT_EQ(Text("**/SellScreen/HintText"), Localization::GetLocalisedValue("_ui_hint_nothing_to_sell"));
}

TEST_F(SellTest, NineItemsMakeTwoPagesAndSellAllSellsOnlyThePageShown) {
  for (int i = 0; i < 9; ++i) Priced(i, static_cast<float>(10 + i), 0);
  OpenTab("Trader");
  EXPECT_EQ(RowCount(kList), 8);
  EXPECT_EQ(Text("**/SellScreen/**/TotalSellText"), "108");  // 10 + ... + 17
  EXPECT_EQ(Text("**/SellScreen/**/PageIndicatorText"), "1 / 2");
  Script("click **/SellScreen/**/NextPageButton\nframes 1");
  EXPECT_EQ(RowCount(kList), 1);
  EXPECT_EQ(Text("**/SellScreen/**/PageIndicatorText"), "2 / 2");
  Script("click **/SellScreen/**/SellAllButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 18);
  EXPECT_EQ(Carried(), 8);
  EXPECT_EQ(Text("**/SellScreen/**/BackpackCountText"), "8/14");
  EXPECT_EQ(Banner(), "The page sold for 18");
  // The emptied page folds back onto the first.
  EXPECT_EQ(Text("**/SellScreen/**/PageIndicatorText"), "1 / 1");
}

TEST_F(SellTest, TheBuybackListKeepsTheEightLatestSalesNewestFirst) {
  for (int i = 0; i < 9; ++i) Priced(i, static_cast<float>(10 + i), 0);
  OpenTab("Trader");
  for (int i = 0; i < 9; ++i) Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 126);  // 10 + ... + 18
  SellNPCUI* screen = Screen();
  ASSERT_EQ(screen->buybackItems.size(), 8u);
  EXPECT_FLOAT_EQ(screen->buybackItems.front()->defPrice, 18);  // the last sold
  EXPECT_FLOAT_EQ(screen->buybackItems.back()->defPrice, 11);   // the first sold is gone for good
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  EXPECT_EQ(RowCount(kList), 8);
  EXPECT_EQ(Text("**/SellScreen/**/PageIndicatorText"), "Buy back");
  EXPECT_EQ(Caption("**/SellScreen/**/ToBuyBackSwicher"), "Back to selling");
  EXPECT_EQ(Text(Row(0) + "/CostText"), "27");  // 18 x 1.5
}

TEST_F(SellTest, SellAllPutsThePageOnTheBuybackListLastRowFirst) {
  Priced(0, 10, 0);
  Priced(1, 20, 0);
  Priced(2, 30, 0);
  OpenTab("Trader");
  Script("click **/SellScreen/**/SellAllButton\nsaved\nframes 1");
  const auto& sold = Screen()->buybackItems;
  ASSERT_EQ(sold.size(), 3u);
  EXPECT_FLOAT_EQ(sold[0]->defPrice, 30);
  EXPECT_FLOAT_EQ(sold[1]->defPrice, 20);
  EXPECT_FLOAT_EQ(sold[2]->defPrice, 10);
}

TEST_F(SellTest, TheRoundTripSellBuyBackSellLeavesMoneyAndItemsAsArithmeticSays) {
  // An Uncommon at 3 sells for floor(3.75) = 3 and comes back for floor(5.625) = 5; a Rare at
  // 10.5 sells for 15 and comes back for 23.
  Priced(0, 3, 1);
  Priced(1, 10.5f, 2, 9);
  player->currentMoney = 100;
  OpenTab("Trader");
  ItemInstance* cheap = backpack->GetItem(0);
  ItemInstance* dear = backpack->GetItem(1);
  Script("click **/SellScreen/**/SellAllButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 118);
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");  // the dear one, sold last
  EXPECT_FLOAT_EQ(player->currentMoney, 95);
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 90);
  EXPECT_EQ(Carried(), 2);
  EXPECT_EQ(RowCount(kList), 0);
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  Script("click **/SellScreen/**/SellAllButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 108);  // 100 + (3 + 15) - (5 + 23) + (3 + 15)
  EXPECT_EQ(Carried(), 0);
  // The very same items went round, with their level and rarity.
  ASSERT_EQ(Screen()->buybackItems.size(), 2u);
  const bool same = (Screen()->buybackItems[0].get() == cheap && Screen()->buybackItems[1].get() == dear) ||
                    (Screen()->buybackItems[0].get() == dear && Screen()->buybackItems[1].get() == cheap);
  EXPECT_TRUE(same);
  EXPECT_EQ(dear->itemLvl, 9);
  EXPECT_EQ(dear->rarity, ItemRarity::Rare);
}

// A full backpack still takes a bought-back item past its capacity, up to the bound a save holds:
// one short of it the item comes back at the end for its own price; at it the buyback is refused,
// the item stays in the list and the money with the player.
TEST_F(SellTest, ABuybackTakesTheBackpacksLastPlaceAndIsRefusedPastIt) {
  Priced(0, 3, 1);         // back for 5
  Priced(1, 10.5f, 2, 9);  // back for 23
  player->currentMoney = 100;
  OpenTab("Trader");
  const ItemInstance* cheap = backpack->GetItem(0);
  const ItemInstance* dear = backpack->GetItem(1);
  Script("click **/SellScreen/**/SellAllButton\nsaved\nframes 1");
  ASSERT_FLOAT_EQ(player->currentMoney, 118);
  const ItemBase filler = Def("test_filler", ItemType::Boots);  // worth nothing: never listed
  auto fillTo = [&](int count) {
    backpack->items.clear();
    while (backpack->SlotCount() < count) backpack->items.push_back(std::make_unique<ItemInstance>(&filler, 1));
  };
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  fillTo(Inventory::kMaxSlots - 1);
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");  // the dear one, sold last
  EXPECT_FLOAT_EQ(player->currentMoney, 95);
  ASSERT_EQ(backpack->SlotCount(), Inventory::kMaxSlots);
  EXPECT_EQ(backpack->GetItem(Inventory::kMaxSlots - 1), dear);
  ASSERT_EQ(Screen()->buybackItems.size(), 1u);

  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 95);
  EXPECT_EQ(backpack->SlotCount(), Inventory::kMaxSlots);
  EXPECT_EQ(backpack->GetItem(Inventory::kMaxSlots - 1), dear);
  ASSERT_EQ(Screen()->buybackItems.size(), 1u);
  EXPECT_EQ(Screen()->buybackItems[0].get(), cheap);
  EXPECT_EQ(RowCount(kList), 1);
  EXPECT_EQ(Banner(),
            "Not bought back: a backpack holds at most 20,000 items. The item stays in the buyback list and your money "
            "is kept.");
  // Room made, the same row buys it back for its own price.
  (void)backpack->TakeItem(5);
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 90);
  EXPECT_EQ(backpack->GetItem(5), cheap);
  EXPECT_TRUE(Screen()->buybackItems.empty());
}

TEST_F(SellTest, TwoTapsInOneFrameSellAndBuyBackOnce) {
  Priced(0, 10, 0);
  Priced(1, 20, 0);
  player->currentMoney = 100;
  OpenTab("Trader");
  DoubleTap(Row(0) + "/ActionButton");
  EXPECT_FLOAT_EQ(player->currentMoney, 110);
  EXPECT_EQ(Carried(), 1);
  ASSERT_EQ(Screen()->buybackItems.size(), 1u);
  // The row's action called directly, as a stale row of a list being rebuilt would.
  ItemServiceEntry* row = Find(Row(0))->GetComponent<ItemServiceEntry>();
  row->DoAction();
  row->DoAction();
  EXPECT_FLOAT_EQ(player->currentMoney, 130);
  EXPECT_EQ(Carried(), 0);
  DoubleTap("**/SellScreen/**/ToBuyBackSwicher");  // there and back again
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  DoubleTap(Row(0) + "/ActionButton");
  EXPECT_FLOAT_EQ(player->currentMoney, 100);  // 20 x 1.5 once
  EXPECT_EQ(Carried(), 1);
  EXPECT_EQ(Screen()->buybackItems.size(), 1u);
}

TEST_F(SellTest, SellAllTappedTwiceSellsOnlyThePageThePlayerSaw) {
  for (int i = 0; i < 10; ++i) Priced(i, static_cast<float>(10 + i), 0);
  OpenTab("Trader");
  Button* sellAll = ButtonAt("**/SellScreen/**/SellAllButton");
  sellAll->Click();
  sellAll->Click();  // lands on the second page, rebuilt under the finger and never drawn
  Script("saved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 108);  // 10 + 11 + ... + 17
  EXPECT_EQ(Carried(), 2);
  EXPECT_EQ(Screen()->buybackItems.size(), 8u);  // the whole first page can still be bought back
  EXPECT_EQ(Banner(), "The page sold for 108");
  // Once drawn, the rest sells.
  sellAll->Click();
  Script("saved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 145);
  EXPECT_EQ(Carried(), 0);
}

TEST_F(SellTest, ASecondTapOnTheRowRebuiltUnderItSellsNothing) {
  Priced(0, 10, 0);
  Priced(1, 20, 0);
  OpenTab("Trader");
  ButtonAt(Row(0) + "/ActionButton")->Click();
  // The next tap in the same place finds the new first row, the 20 the player has not seen.
  ButtonAt(Row(0) + "/ActionButton")->Click();
  Script("saved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 10);
  EXPECT_EQ(Carried(), 1);
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 30);
  EXPECT_EQ(Carried(), 0);
}

// The rows are kept and bound again to whatever the list shows next: a page turned or a sale that
// shifts the list must leave no row showing, or selling, the item it showed before.
TEST_F(SellTest, KeptRowsShowAndSellTheItemInTheirPlaceAfterAPageTurnAndASale) {
  for (int i = 0; i < 10; ++i) Priced(i, static_cast<float>(10 + i), 0);
  player->currentMoney = 0;
  OpenTab("Trader");
  GameObject* first = Find(Row(0));
  ASSERT_NE(first, nullptr);
  // A tap in the frame that turns the page finds a row the player has not seen yet.
  Script("click **/SellScreen/**/NextPageButton\nclick " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 0);
  EXPECT_EQ(Find(Row(0)), first);  // the same row, bound again
  EXPECT_EQ(RowCount(kList), 2);
  EXPECT_EQ(Text(Row(0) + "/CostText"), "18");
  EXPECT_EQ(Text(Row(1) + "/CostText"), "19");
  Script("click " + Row(1) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 19);
  EXPECT_EQ(RowCount(kList), 1);
  EXPECT_FALSE(driver->Run("click " + Row(1) + "/ActionButton").ok);  // hidden: nothing to tap
  Script("click **/SellScreen/**/PrevPageButton\nframes 1\nclick " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 29);
  // Every row moved up one place; the last takes the first item of the next page.
  const char* const costs[] = {"11", "12", "13", "14", "15", "16", "17", "18"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(Row(i) + "/CostText"), costs[i]) << i;
  EXPECT_EQ(Text("**/SellScreen/**/TotalSellText"), "116");
  Script("click " + Row(7) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 47);
  EXPECT_EQ(Carried(), 7);
}

// A finger on a row of the scrolled screen sells the row under it, and the row that moves into
// that place after the sale shows its own price.
TEST_F(SellTest, ATapOnTheScrolledScreenSellsTheRowUnderTheFinger) {
  for (int i = 0; i < 8; ++i) Priced(i, static_cast<float>(10 + i), 0);
  player->currentMoney = 0;
  OpenTab("Trader");
  auto* scroll = Find("**/TradersPanel/ScrollRect")->GetComponent<ScrollView>();
  GetScene().ApplyLayouts();
  ASSERT_GT(scroll->MaxOffset().y, 0.0f);
  scroll->SetScrollOffset(scroll->MaxOffset());
  Frames(1);
  TapOn(Row(6) + "/ActionButton");
  Script("saved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 16);
  EXPECT_EQ(Text(Row(6) + "/CostText"), "17");
  TapOn(Row(6) + "/ActionButton");
  EXPECT_FLOAT_EQ(player->currentMoney, 33);
  EXPECT_EQ(RowCount(kList), 6);
}

TEST_F(SellTest, KeptBuybackRowsBuyBackTheItemInTheirPlaceOnceAfterTheListShifts) {
  Priced(0, 10, 0);
  Priced(1, 20, 0);
  Priced(2, 30, 0);
  player->currentMoney = 100;
  OpenTab("Trader");
  Script("click **/SellScreen/**/SellAllButton\nsaved\nframes 1\nclick **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  ASSERT_FLOAT_EQ(player->currentMoney, 160);
  const char* const before[] = {"45", "30", "15"};  // the last row sold comes first
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(Row(i) + "/CostText"), before[i]) << i;
  DoubleTap(Row(1) + "/ActionButton");  // the second tap lands on the row shifted under it
  EXPECT_FLOAT_EQ(player->currentMoney, 130);
  EXPECT_EQ(Carried(), 1);
  EXPECT_EQ(RowCount(kList), 2);
  EXPECT_EQ(Text(Row(0) + "/CostText"), "45");
  EXPECT_EQ(Text(Row(1) + "/CostText"), "15");
  Script("click " + Row(1) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 115);
  EXPECT_EQ(Carried(), 2);
  EXPECT_EQ(RowCount(kList), 1);
  EXPECT_EQ(Text(Row(0) + "/CostText"), "45");
}

TEST_F(SellTest, ASaleThePurseCannotTakeIsRefusedWithTheReasonNeverReportedAsDone) {
  struct Case {
    const char* what;
    float balance;
    bool sold;
  };
  // One item of price 735 (490 at Rare x1.5).
  const Case cases[] = {
      {"up to the ceiling exactly", PlayerCharacter::MaxMoney - 735, true},
      {"one past it", PlayerCharacter::MaxMoney - 734, false},
      {"at the ceiling", PlayerCharacter::MaxMoney, false},
      {"a loaded balance above it", 2.0e7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    Priced(0, 490, 2);
    const std::string name = TraderPrices::DisplayName(*backpack->GetItem(0));
    const std::size_t kept = Screen()->buybackItems.size();
    player->currentMoney = c.balance;
    OpenTab("Trader");
    ASSERT_EQ(Text(Row(0) + "/CostText"), "735");
    EXPECT_EQ(Clickable(Row(0) + "/ActionButton"), c.sold);
    EXPECT_EQ(Clickable("**/SellScreen/**/SellAllButton"), c.sold);
    EXPECT_EQ(Caption(Row(0) + "/ActionButton"), c.sold ? "Sell" : "Purse full");
    Find(Row(0))->GetComponent<ItemServiceEntry>()->DoAction();  // as a tap that beat the refresh
    Script("saved\nframes 1");
    EXPECT_FLOAT_EQ(player->currentMoney, c.sold ? PlayerCharacter::MaxMoney : c.balance);
    EXPECT_EQ(Carried(), c.sold ? 0 : 1);
    EXPECT_EQ(Banner(), c.sold ? "Sold: " + name + " for 735" : "Not sold: you cannot hold more than 10,000,000.");
    if (c.sold) continue;
    // Sell-all, called past its switched-off button, refuses the whole page the same way.
    Screen()->SellAllItems();
    EXPECT_FLOAT_EQ(player->currentMoney, c.balance);
    EXPECT_EQ(Carried(), 1);
    EXPECT_EQ(Screen()->buybackItems.size(), kept);
    EXPECT_EQ(Text("**/SellScreen/**/HintText"), "Your purse is full: nothing can be sold.");
  }
}

TEST(MoneyRule, EveryCreditIsPaidWholeOrRefusedAndSpendingIsUntouched) {
  struct Case {
    const char* what;
    float balance, amount;
    bool credited;
  };
  const Case cases[] = {
      {"an ordinary credit", 100, 35.5f, true},
      {"to the ceiling exactly", PlayerCharacter::MaxMoney - 1, 1, true},
      {"past it by a little", PlayerCharacter::MaxMoney - 1, 2, false},
      {"a balance already past it", 3.0e7f, 1, false},
      {"nothing", 100, 0, false},
      {"a negative credit", 100, -5, false},
      {"not a number", 100, std::nanf(""), false},
      {"infinity", 100, INFINITY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerCharacter player;
    player.currentMoney = c.balance;
    EXPECT_EQ(player.CanCredit(c.amount), c.credited);
    EXPECT_EQ(player.Credit(c.amount), c.credited);
    EXPECT_FLOAT_EQ(player.currentMoney, c.credited ? c.balance + c.amount : c.balance);
    // The store's and the promo codes' credit (AddMoney) follows the same rule.
    PlayerCharacter other;
    other.currentMoney = c.balance;
    if (c.amount > 0) other.AddMoney(c.amount);
    EXPECT_FLOAT_EQ(other.currentMoney, player.currentMoney);
  }
  PlayerCharacter spender;
  spender.currentMoney = 3.0e7f;
  spender.AddMoney(-80);
  EXPECT_FLOAT_EQ(spender.currentMoney, 3.0e7f - 80);
}

TEST_F(SellTest, ABuybackNeedsTheMoneyButNotRoomInTheBackpack) {
  Priced(0, 20, 0);
  OpenTab("Trader");
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  ASSERT_FLOAT_EQ(player->currentMoney, 20);
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  EXPECT_FALSE(Clickable(Row(0) + "/ActionButton"));  // 30 needed
  EXPECT_EQ(Caption(Row(0) + "/ActionButton"), "Too costly");
  Find(Row(0))->GetComponent<ItemServiceEntry>()->DoAction();
  EXPECT_EQ(Banner(), "Not enough money.");
  EXPECT_FLOAT_EQ(player->currentMoney, 20);
  // Fill the backpack to the brim, then find the money: the item comes back past the end.
  for (int i = 0; i < backpack->UpdateSlotCount(); ++i) Priced(i, 1, 0);
  player->currentMoney = 30;
  OpenTab("Trader");
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  Script("click " + Row(0) + "/ActionButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 0);
  EXPECT_EQ(Carried(), backpack->UpdateSlotCount() + 1);
}

TEST_F(SellTest, LeavingInBuybackModeComesBackToSelling) {
  Priced(0, 20, 0);
  OpenTab("Trader");
  Script("click **/SellScreen/**/ToBuyBackSwicher\nframes 1");
  OpenTab("Trader");
  EXPECT_FALSE(Screen()->isBuybackMode);
  EXPECT_EQ(Caption("**/SellScreen/**/ToBuyBackSwicher"), "Buy back");
  EXPECT_EQ(RowCount(kList), 1);
}

TEST_F(SellTest, AnItemHeldInADragIsNotSoldAndOneShownInThePanelIsLetGoBeforeItIsGone) {
  for (int i = 0; i < 9; ++i) Priced(i, static_cast<float>(10 + i), 0);
  Script("click **/HubButtons/BackpackButton\nframes 1\nkey Escape\nframes 1");  // wakes the drag controller
  ASSERT_NE(DragController::Instance, nullptr);
  OpenTab("Trader");
  ItemInstance* first = backpack->GetItem(0);
  DragController::Instance->BeginDrag(backpack, 0, first);
  Find(Row(0))->GetComponent<ItemServiceEntry>()->DoAction();
  DragController::Instance->EndDrag();
  EXPECT_EQ(Banner(), "Let go of the item first.");
  EXPECT_EQ(backpack->GetItem(0), first);
  EXPECT_FLOAT_EQ(player->currentMoney, 0);
  // Shown in the item panel, sold, then pushed off the buyback list by eight later sales.
  Script("click " + Row(0) + "/ItemIconButton\nframes 1");
  ASSERT_EQ(ItemInfoPanelController::Instance->currentItem, first);
  for (int i = 0; i < 9; ++i) {
    Find(Row(0))->GetComponent<ItemServiceEntry>()->DoAction();
    Frames(1);
  }
  EXPECT_EQ(ItemInfoPanelController::Instance->currentItem, nullptr);
  EXPECT_FALSE(Visible("**/ItemInfoPanel"));
  ItemInfoPanelController::Instance->ToggleLockCurrentItem();  // nothing left to touch
  EXPECT_FLOAT_EQ(player->currentMoney, 126);
}

}  // namespace
}  // namespace ash::test
