#include <optional>
#include <string>

#include "labx/LabXFixture.h"
#include "platform/io/Preferences.h"
#include "rewards/GoodsOnDisk.h"

namespace ash::test {
namespace {

// Closing the game in the middle of a run: the fee is never charged again and the documents
// already won are kept. The unfinished fight counts as not won, so the run ends there and its
// results wait on the Lab X screen.
using LabXRestart = LabXFixture;

TEST_F(LabXRestart, QuittingMidFightKeepsTheDocumentsAndChargesNothingMore) {
  WearSum(60);
  player->currentMoney = 1000;
  lab->StartRun();
  Win();
  Win();
  ASSERT_EQ(lab->currentDepth, 3);
  const float moneyAfterFee = player->currentMoney;

  Restart();
  EXPECT_FLOAT_EQ(player->currentMoney, moneyAfterFee);
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_EQ(GameManager::Instance->hotKeyLockCount, 0);
  EXPECT_TRUE(lab->HasPendingResults());
  EXPECT_EQ(lab->currentDepth, 3);
  EXPECT_EQ(lab->bestDepth, 3);

  Script("click **/MainMenuPanel/**/LabXButton\nframes 1");
  EXPECT_TRUE(Visible("**/LabXPanel/ResultsPanel"));
  EXPECT_FALSE(Visible("**/LabXPanel/EntryPanel"));
  Script("expect **/ResultsPanel/**/TotalDocsText 6");
  EXPECT_EQ(lab->CurrentOffers().size(), 6u);
  EXPECT_FLOAT_EQ(player->currentMoney, moneyAfterFee);
}

TEST_F(LabXRestart, PendingResultsComeBackWithTheSameOffersAndPurchases) {
  WearSum(60);
  player->currentMoney = 1000;
  RunTo(9);
  int cheapest = 0;
  const auto& offers = lab->CurrentOffers();
  for (int i = 1; i < static_cast<int>(offers.size()); ++i)
    if (offers[i].costDocs < offers[cheapest].costDocs) cheapest = i;
  ASSERT_TRUE(lab->TryBuyOffer(cheapest));
  lab->TryDoubleDocsOnceAndRefresh();
  std::vector<std::string> ids;
  for (const auto& offer : offers) ids.push_back(offer.item->baseData->uniqueId);
  const int docs = lab->DocsThisRun();
  const std::string bought = offers[cheapest].item->baseData->uniqueId;

  Restart();
  ASSERT_TRUE(lab->HasPendingResults());
  lab->OpenEntryUI();
  ASSERT_EQ(lab->CurrentOffers().size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(lab->CurrentOffers()[i].item->baseData->uniqueId, ids[i]) << i;
    EXPECT_EQ(lab->CurrentOffers()[i].purchased, static_cast<int>(i) == cheapest) << i;
  }
  EXPECT_EQ(lab->DocsThisRun(), docs);
  EXPECT_TRUE(lab->DoubledUsed());

  const int carried = player->inventory->FilledSlotCount();
  lab->CollectShopAndFinish();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 1);

  // Collected results are gone for good, also after another restart.
  Restart();
  EXPECT_FALSE(lab->HasPendingResults());
  EXPECT_EQ(lab->DocsThisRun(), 0);
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_EQ(lab->bestDepth, 10);
  EXPECT_EQ(Preferences::Instance().GetInt("LabX_RunState"), 0);
}

// Kills: the fee and the run record reach the disk as a pair, and what is collected is on disk
// before the results are closed for good.
class LabXKill : public LabXFixture {
 protected:
  void TearDown() override {
    GoodsOnDisk::onGoodsWritten = nullptr;
    LabXFixture::TearDown();
  }
  // The preferences at the moment the goods (or the fee) reached the disk, before the mark.
  void KeepPreferencesAtGoodsOnDisk() {
    GoodsOnDisk::onGoodsWritten = [this] {
      if (!kept) kept = dataDir.Read("preferences.json");
    };
  }
  std::optional<std::string> kept;
};

TEST_F(LabXKill, AKillRightAfterTheStartKeepsTheFeeCharged) {
  WearSum(60);
  player->currentMoney = 1000;
  Script("pause\nresume");
  lab->StartRun();
  const float afterFee = player->currentMoney;
  ASSERT_LT(afterFee, 1000.0f);

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, afterFee);
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_TRUE(lab->HasPendingResults());
  EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_FEE));
}

// Killed after the run record, before the save with the fee: the next start finds the save from
// before the fee, and the run did not happen.
TEST_F(LabXKill, AStartWhoseFeeNeverReachedTheDiskIsCalledOff) {
  WearSum(60);
  player->currentMoney = 1000;
  Script("pause\nresume");
  const std::string save = dataDir.Read("save.json");
  const std::string snapshot = dataDir.Read("exploration_state.json");
  KeepPreferencesAtGoodsOnDisk();
  lab->StartRun();
  ASSERT_TRUE(kept.has_value());
  dataDir.Write("save.json", save);
  dataDir.Write("exploration_state.json", snapshot);
  dataDir.Write("preferences.json", *kept);

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, 1000.0f);
  EXPECT_EQ(lab->attemptsLeft, 0);
  EXPECT_FALSE(lab->HasPendingResults());
  EXPECT_EQ(lab->State(), LabXManager::RunState::Idle);
  EXPECT_EQ(Preferences::Instance().GetInt(LabXManager::K_RUN_STATE), 0);
  EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_FEE));
}

// Killed after the save with the fee, before its mark was cleared: the fee is on disk, the run
// stands.
TEST_F(LabXKill, AStartKilledAfterItsFeeWasSavedKeepsTheRun) {
  WearSum(60);
  player->currentMoney = 1000;
  Script("pause\nresume");
  KeepPreferencesAtGoodsOnDisk();
  lab->StartRun();
  const float afterFee = player->currentMoney;
  dataDir.Write("preferences.json", *kept);

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, afterFee);
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_TRUE(lab->HasPendingResults());
  EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_FEE));
}

TEST_F(LabXKill, CollectedItemsAreOnDiskAndAKillBeforeTheRecordClosesGivesThemAgain) {
  WearSum(60);
  player->currentMoney = 5000;
  RunTo(9);
  ASSERT_TRUE(lab->TryBuyOffer(0));
  const int carried = player->inventory->FilledSlotCount();
  lab->CollectShopAndFinish();
  ASSERT_EQ(player->inventory->FilledSlotCount(), carried + 1);
  KillAndStart();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 1);
  EXPECT_FALSE(lab->HasPendingResults());

  // The one second giving: the save holds the item, the record still says "results".
  RunTo(9);
  ASSERT_TRUE(lab->TryBuyOffer(0));
  KeepPreferencesAtGoodsOnDisk();
  lab->CollectShopAndFinish();
  dataDir.Write("preferences.json", *kept);
  KillAndStart();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 2);
  ASSERT_TRUE(lab->HasPendingResults());
  lab->OpenEntryUI();
  lab->CollectShopAndFinish();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 3);
}

}  // namespace
}  // namespace ash::test
