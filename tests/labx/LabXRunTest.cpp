#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/MutantDatabase.h"
#include "core/NumberText.h"
#include "items/ItemUtils.h"
#include "labx/LabXFixture.h"
#include "platform/io/Preferences.h"

namespace ash::test {
namespace {

using LabXRun = LabXFixture;

TEST(LabXRules, TheFeeFollowsTheAverageWithTiesToEven) {
  struct Case {
    float average;
    int cost;
  };
  for (Case c : {Case{0.0f, 123}, Case{3.0f, 369}, Case{3.5f, 430}, Case{4.5f, 554}, Case{2.0f / 3.0f, 82},
                 Case{0.001f, 1}, Case{10.0f, 1230}}) {
    EXPECT_EQ(LabXManager::EntryCostForAverage(c.average), c.cost) << c.average;
  }
}

TEST_F(LabXRun, OffersArePricedByTypeRarityAndLevel) {
  struct Case {
    const char* id;
    ItemRarity rarity;
    int level;
    int cost;
  };
  // Body armour adds 2, an amulet 3, a detector 0; the rarity share is rounded down.
  for (Case c :
       {Case{"armor_padded_coat", ItemRarity::Rare, 7, 12}, Case{"armor_padded_coat", ItemRarity::Common, 7, 9},
        Case{"amulet_bone_charm", ItemRarity::Uncommon, 9, 14}, Case{"amulet_bone_charm", ItemRarity::Unique, 30, 213},
        Case{"detector_tin_clicker", ItemRarity::Common, 0, 1}, Case{"detector_tin_clicker", ItemRarity::Mystic, 3, 15},
        Case{"detector_tin_clicker", ItemRarity::Legendary, 5, 15},
        Case{"detector_tin_clicker", ItemRarity::Epic, 5, 10}}) {
    ItemInstance item(ItemDatabase::GetById(c.id), c.level);
    item.itemLvl = c.level;
    item.rarity = c.rarity;
    EXPECT_EQ(LabXManager::OfferCost(item), c.cost) << c.id << " " << c.level;
  }
}

TEST_F(LabXRun, TheFeeAndTheRefusalsFollowTheWornItems) {
  std::string reason;
  WearSum(44);  // 2.93
  player->currentMoney = 100000;
  EXPECT_FALSE(lab->CanStart(reason));
  EXPECT_EQ(reason, FormatIndexed(Text("_action_labx_low_gear"), {"2.9"}));

  WearSum(45);  // 3.0 exactly
  EXPECT_EQ(lab->GetEntryCost(), 369);
  EXPECT_TRUE(lab->CanStart(reason));
  EXPECT_TRUE(reason.empty());

  // Levels spread unevenly over the positions still count as their sum over fifteen.
  Wear({20, 0, 0, 0, 0, 0, 0, 25, 0, 0, 0, 0, 0, 0, 15});
  EXPECT_EQ(lab->GetEntryCost(), 492);

  player->currentMoney = 491.9f;
  EXPECT_FALSE(lab->CanStart(reason));
  EXPECT_EQ(reason, FormatIndexed(Text("_action_labx_no_money"), {492, 1}));
  player->currentMoney = 492;
  EXPECT_TRUE(lab->CanStart(reason));

  // Sums of four digits are grouped as the language writes them (the fee and the shortfall both).
  WearSum(150);  // 10.0
  player->currentMoney = 229.5f;
  EXPECT_FALSE(lab->CanStart(reason));
  EXPECT_EQ(reason, FormatIndexed(Text("_action_labx_no_money"), {WholeNumber(1230), WholeNumber(1001)}));
}

TEST_F(LabXRun, AStartThatTheFirstBlowWouldEndIsRefusedUntilThePlayerHeals) {
  struct Case {
    float health;
    bool starts;
    const char* shown;  // the health read-out in the reason
  };
  // Every strike deals at least 1, so 1 left is not enough; 1.5 survives the weakest blow.
  for (Case c : {Case{0.0f, false, "0"}, Case{0.5f, false, "1"}, Case{1.0f, false, "1"}, Case{1.5f, true, ""},
                 Case{37.9f, true, ""}}) {
    SCOPED_TRACE(c.health);
    WearSum(60);
    player->currentMoney = 1000;
    player->currentHealth = c.health;
    std::string reason;
    EXPECT_EQ(lab->CanStart(reason), c.starts);
    const std::string readOut =
        std::string(c.shown) + "/" + ItemUtils::FloorToString(player->TotalStats().maxHealth, 0);
    EXPECT_EQ(reason, c.starts ? "" : FormatIndexed(Text("_action_labx_heal_first"), {readOut}));
    if (c.starts) continue;
    lab->StartRun();
    EXPECT_FLOAT_EQ(player->currentMoney, 1000);  // no fee for a run that cannot be fought
    EXPECT_EQ(lab->attemptsLeft, 0);
    EXPECT_FALSE(battle->isBattleActive);
  }
}

TEST_F(LabXRun, StartingChargesOnceCountsTheRunAndHoldsTheHotKeys) {
  WearSum(60);
  player->currentMoney = 1000;
  Start();
  EXPECT_FLOAT_EQ(player->currentMoney, 1000 - 492);
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_EQ(Preferences::Instance().GetInt("LabX_Attempts"), 1);
  EXPECT_EQ(lab->currentDepth, 1);
  EXPECT_TRUE(battle->isBattleActive);
  EXPECT_EQ(battle->currentMutant->level, 1);
  EXPECT_GE(GameManager::Instance->hotKeyLockCount, 1);

  // A second start while the run goes on does nothing.
  lab->StartRun();
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_FLOAT_EQ(player->currentMoney, 1000 - 492);

  Lose();
  EXPECT_EQ(GameManager::Instance->hotKeyLockCount, 0);
  lab->CollectShopAndFinish();
  EXPECT_EQ(GameManager::Instance->hotKeyLockCount, 0);
}

// The disk refuses the save with the fee: the start is called off with its reason, the fee given
// back, and a restart (every file read again) finds no run and the money whole.
TEST_F(LabXRun, AFeeThatCannotBeSavedCallsTheStartOffAndGivesTheMoneyBack) {
  WearSum(60);
  player->currentMoney = 1000;
  lab->OpenEntryUI();
  {
    WriterGate held(WriteStep::Open);  // the fee's save fails
    lab->StartRun();
    EXPECT_FLOAT_EQ(player->currentMoney, 1000 - 492);  // charged while its save is on the way
    held.Open();
    Script("saved\nframes 1");
  }
  EXPECT_FALSE(lab->Starting());
  EXPECT_EQ(lab->State(), LabXManager::RunState::Idle);
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FLOAT_EQ(player->currentMoney, 1000);
  EXPECT_EQ(lab->attemptsLeft, 0);
  EXPECT_EQ(GameManager::Instance->hotKeyLockCount, 0);
  EXPECT_EQ(Shown("**/EntryPanel/StartButtonHint"), Text("_action_labx_fee_not_saved"));
  EXPECT_TRUE(Find("**/LabXPanel/CloseButton")->GetComponent<Button>()->interactable);

  Restart();
  EXPECT_FLOAT_EQ(player->currentMoney, 1000);
  EXPECT_EQ(lab->attemptsLeft, 0);
  EXPECT_FALSE(lab->HasPendingResults());
  // Saving works again: the run starts as usual.
  Start();
  EXPECT_TRUE(battle->isBattleActive);
  EXPECT_FLOAT_EQ(player->currentMoney, 1000 - 492);
  EXPECT_EQ(lab->attemptsLeft, 1);
}

TEST_F(LabXRun, RefusedStartsChargeAndCountNothing) {
  WearSum(30);
  player->currentMoney = 5000;
  lab->StartRun();
  WearSum(60);
  player->currentMoney = 100;
  lab->StartRun();
  EXPECT_EQ(lab->attemptsLeft, 0);
  EXPECT_FLOAT_EQ(player->currentMoney, 100);
  EXPECT_EQ(lab->State(), LabXManager::RunState::Idle);
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FALSE(Preferences::Instance().HasKey("LabX_Attempts"));
}

TEST_F(LabXRun, EachFightIsOneLevelDeeperWithoutHealing) {
  WearSum(60);
  player->currentMoney = 1000;
  Start();
  for (int depth = 1; depth <= 4; ++depth) {
    ASSERT_EQ(lab->currentDepth, depth);
    EXPECT_EQ(battle->currentMutant->level, depth);
    EXPECT_EQ(lab->reward.labDocs, 3 * (depth - 1));
    player->currentHealth -= 10;  // the fight's wounds
    const float health = player->currentHealth;
    Win();
    EXPECT_FLOAT_EQ(player->currentHealth, health);
  }
  // A Lab X defeat neither heals nor costs the death consequences.
  player->currentHealth = -5;
  const float money = player->currentMoney;
  Lose();
  EXPECT_FLOAT_EQ(player->currentHealth, -5);
  EXPECT_FLOAT_EQ(player->currentMoney, money);
  EXPECT_EQ(lab->bestDepth, 5);
  EXPECT_EQ(Preferences::Instance().GetInt("LabX_BestDepth"), 5);
}

TEST_F(LabXRun, AnEscapeEndsTheRunLikeADefeat) {
  WearSum(60);
  player->currentMoney = 1000;
  Start();
  Win();
  battle->EndBattle(false, true);
  EXPECT_TRUE(lab->HasPendingResults());
  EXPECT_EQ(lab->DocsThisRun(), 3);
  EXPECT_EQ(lab->currentDepth, 2);
}

TEST_F(LabXRun, TheResultsShopFollowsTheDepth) {
  WearSum(60);
  player->currentMoney = 10000;
  struct Case {
    int wins;
    int docs;
    int offers;
  };
  for (Case c : {Case{0, 0, 6}, Case{9, 27, 8}, Case{29, 87, 12}}) {
    RunTo(c.wins);
    const int depth = c.wins + 1;
    EXPECT_TRUE(lab->HasPendingResults());
    EXPECT_EQ(lab->DocsThisRun(), c.docs) << depth;
    ASSERT_EQ(static_cast<int>(lab->CurrentOffers().size()), c.offers) << depth;
    EXPECT_GE(lab->bestDepth, depth);
    for (const auto& offer : lab->CurrentOffers()) {
      ASSERT_NE(offer.item, nullptr);
      EXPECT_EQ(offer.item->itemLvl, depth);
      EXPECT_GE(offer.item->baseData->minLvl, std::max(1, depth - 7));
      EXPECT_EQ(offer.costDocs, LabXManager::OfferCost(*offer.item));
      EXPECT_FALSE(offer.purchased);
    }
    lab->CollectShopAndFinish();
  }
  EXPECT_EQ(lab->attemptsLeft, 3);
  EXPECT_EQ(lab->bestDepth, 30);
}

TEST_F(LabXRun, BuyingDoublingAndCollecting) {
  WearSum(60);
  player->currentMoney = 10000;
  RunTo(9);
  ASSERT_EQ(lab->DocsThisRun(), 27);
  const auto& offers = lab->CurrentOffers();

  // Refusals: a bad index, too few documents, twice.
  EXPECT_FALSE(lab->TryBuyOffer(-1));
  EXPECT_FALSE(lab->TryBuyOffer(static_cast<int>(offers.size())));
  int cheapest = 0;
  for (int i = 1; i < static_cast<int>(offers.size()); ++i)
    if (offers[i].costDocs < offers[cheapest].costDocs) cheapest = i;
  const int cost = offers[cheapest].costDocs;
  ASSERT_LE(cost, 27);
  EXPECT_TRUE(lab->TryBuyOffer(cheapest));
  EXPECT_FALSE(lab->TryBuyOffer(cheapest));
  EXPECT_EQ(lab->DocsThisRun(), 27 - cost);
  ASSERT_EQ(lab->Purchased().size(), 1u);
  const std::string boughtId = lab->Purchased()[0]->baseData->uniqueId;

  // Only the remainder doubles, and only once.
  lab->TryDoubleDocsOnceAndRefresh();
  EXPECT_EQ(lab->DocsThisRun(), 2 * (27 - cost));
  lab->TryDoubleDocsOnceAndRefresh();
  EXPECT_EQ(lab->DocsThisRun(), 2 * (27 - cost));

  // A full backpack still takes the purchase, past its end.
  const ItemBase* filler = ItemDatabase::GetById("boots_worn_rubber");
  while (player->inventory->HasFreeSlot()) {
    auto item = std::make_unique<ItemInstance>(filler, 1);
    player->inventory->TryAddItem(item);
  }
  const int carried = player->inventory->FilledSlotCount();
  lab->CollectShopAndFinish();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 1);
  EXPECT_EQ(player->inventory->Items().back()->baseData->uniqueId, boughtId);

  // Unspent documents are gone; the next run starts from nothing.
  EXPECT_FALSE(lab->HasPendingResults());
  EXPECT_EQ(lab->DocsThisRun(), 0);
  EXPECT_TRUE(lab->CurrentOffers().empty());
  RunTo(0);
  EXPECT_EQ(lab->DocsThisRun(), 0);
  EXPECT_FALSE(lab->DoubledUsed());
}

// The purchases come in only all together, under the backpack's bound: short of room the collect
// is refused with the reason, the results stay open with every purchase, also after a restart;
// with room for exactly them they come in, at the end, and the results close.
TEST_F(LabXRun, CollectingNeedsRoomUnderTheBackpacksBoundForEveryPurchase) {
  WearSum(60);
  player->currentMoney = 10000;
  RunTo(29);
  std::vector<int> order(lab->CurrentOffers().size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return lab->CurrentOffers()[a].costDocs < lab->CurrentOffers()[b].costDocs; });
  ASSERT_TRUE(lab->TryBuyOffer(order[0]));
  ASSERT_TRUE(lab->TryBuyOffer(order[1]));
  const std::vector<std::string> bought = {lab->Purchased()[0]->baseData->uniqueId,
                                           lab->Purchased()[1]->baseData->uniqueId};
  const ItemBase* filler = ItemDatabase::GetById("boots_worn_rubber");
  auto fillTo = [&](int count) {
    player->inventory->items.clear();
    while (player->inventory->SlotCount() < count)
      player->inventory->items.push_back(std::make_unique<ItemInstance>(filler, 1));
  };

  fillTo(Inventory::kMaxSlots - 1);
  Localization::SetLanguage(Localization::Language::English);
  lab->CollectShopAndFinish();
  EXPECT_EQ(Shown("**/Banner/MessageText"),
            "Not collected: the backpack (at most 20,000 items) has room for 1 of 2 purchases. Make room; they wait.");
  EXPECT_EQ(player->inventory->SlotCount(), Inventory::kMaxSlots - 1);
  EXPECT_TRUE(lab->HasPendingResults());
  EXPECT_EQ(lab->Purchased().size(), 2u);
  EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_COLLECT));

  Restart();
  for (int i = 0; i < 100 && !GameManager::Instance->IsGameLoaded(); ++i) Frames(1);  // a part a frame
  ASSERT_EQ(player->inventory->FilledSlotCount(), Inventory::kMaxSlots - 1) << "the save of a long backpack loads";
  ASSERT_TRUE(lab->HasPendingResults());
  lab->OpenEntryUI();  // the results come back with what was bought
  ASSERT_EQ(lab->Purchased().size(), 2u);
  EXPECT_EQ(lab->Purchased()[0]->baseData->uniqueId, bought[0]);
  EXPECT_EQ(lab->Purchased()[1]->baseData->uniqueId, bought[1]);

  fillTo(Inventory::kMaxSlots - 2);
  lab->CollectShopAndFinish();
  EXPECT_FALSE(lab->HasPendingResults());
  ASSERT_EQ(player->inventory->SlotCount(), Inventory::kMaxSlots);
  EXPECT_EQ(player->inventory->GetItem(Inventory::kMaxSlots - 2)->baseData->uniqueId, bought[0]);
  EXPECT_EQ(player->inventory->GetItem(Inventory::kMaxSlots - 1)->baseData->uniqueId, bought[1]);
}

TEST_F(LabXRun, DoublingAfterSpendingTenOfTwentySeven) {
  WearSum(60);
  player->currentMoney = 10000;
  RunTo(9);
  // Spend exactly 10: buy offers until 10 are spent, with prices set for the case.
  auto& offers = const_cast<std::vector<LabXManager::LabShopEntry>&>(lab->CurrentOffers());
  offers[0].costDocs = 4;
  offers[1].costDocs = 6;
  ASSERT_TRUE(lab->TryBuyOffer(0));
  ASSERT_TRUE(lab->TryBuyOffer(1));
  lab->TryDoubleDocsOnceAndRefresh();
  EXPECT_EQ(lab->DocsThisRun(), 34);
}

TEST_F(LabXRun, TheTrackPreviewListsTheDepthsAsked) {
  const auto rows = LabXManager::BuildRewardPreview(3, 4);
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[static_cast<std::size_t>(i)].depth, 3 + i);
    EXPECT_EQ(rows[static_cast<std::size_t>(i)].detailsMin, 1);
    EXPECT_EQ(rows[static_cast<std::size_t>(i)].detailsMax, 3);
  }
}

TEST_F(LabXRun, TheRecordsComeFromThePreferences) {
  Preferences::Instance().SetInt("LabX_Attempts", 4);
  Preferences::Instance().SetInt("LabX_BestDepth", 11);
  Restart();
  EXPECT_EQ(lab->attemptsLeft, 4);
  EXPECT_EQ(lab->bestDepth, 11);
  EXPECT_EQ(lab->recordDepth(), 11);
  EXPECT_FALSE(lab->HasPendingResults());
}

}  // namespace
}  // namespace ash::test
