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
  Start();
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
  // The run did not happen: the 1,000 before its fee whole, nothing counted, pending or recorded.
  void ExpectNoRunOf1000() {
    EXPECT_FLOAT_EQ(player->currentMoney, 1000.0f);
    EXPECT_EQ(lab->attemptsLeft, 0);
    EXPECT_FALSE(lab->HasPendingResults());
    EXPECT_EQ(lab->State(), LabXManager::RunState::Idle);
    EXPECT_EQ(Preferences::Instance().GetInt(LabXManager::K_RUN_STATE), 0);
    EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_FEE));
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

// Killed between the tap and the writer's report, the fee's save having failed: the next start
// reads the save from before the fee and the run record from disk, and the run did not happen.
TEST_F(LabXKill, AKillBeforeTheWriterReportsAFailedFeeSaveCallsTheRunOff) {
  WearSum(60);
  player->currentMoney = 1000;
  Script("pause\nresume");
  {
    WriterGate held(WriteStep::Open);  // the fee's save fails
    lab->StartRun();
    ASSERT_TRUE(lab->Starting());
    EXPECT_EQ(Preferences::Instance().GetInt(LabXManager::K_RUN_STATE), 1);  // the record went first
    held.Open();
    Kill();  // the writer ends its write as the process goes; nobody takes its report in
  }
  StartGame(false);
  ExpectNoRunOf1000();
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
  Start();
  ASSERT_TRUE(kept.has_value());
  dataDir.Write("save.json", save);
  dataDir.Write("exploration_state.json", snapshot);
  dataDir.Write("preferences.json", *kept);

  KillAndStart();
  ExpectNoRunOf1000();
}

// Killed after the save with the fee, before its mark was cleared: the fee is on disk, the run
// stands.
TEST_F(LabXKill, AStartKilledAfterItsFeeWasSavedKeepsTheRun) {
  WearSum(60);
  player->currentMoney = 1000;
  Script("pause\nresume");
  KeepPreferencesAtGoodsOnDisk();
  Start();
  const float afterFee = player->currentMoney;
  dataDir.Write("preferences.json", *kept);

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, afterFee);
  EXPECT_EQ(lab->attemptsLeft, 1);
  EXPECT_TRUE(lab->HasPendingResults());
  EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_FEE));
}

TEST_F(LabXKill, CollectedItemsReachTheBackpackOnceWhereverTheKillFalls) {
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

  // Killed after the save with the item, before the record was closed: the record says where the
  // collect stood, and the results are closed, not handed over again.
  RunTo(9);
  ASSERT_TRUE(lab->TryBuyOffer(0));
  KeepPreferencesAtGoodsOnDisk();
  lab->CollectShopAndFinish();
  dataDir.Write("preferences.json", *kept);
  KillAndStart();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 2);
  EXPECT_FALSE(lab->HasPendingResults());
  EXPECT_FALSE(Preferences::Instance().HasKey(LabXManager::K_RUN_COLLECT));

  // Killed before the save with the item: the results are still open, with the offer taken.
  RunTo(9);
  ASSERT_TRUE(lab->TryBuyOffer(0));
  Script("pause\nresume");
  const std::string save = dataDir.Read("save.json");
  const std::string snapshot = dataDir.Read("exploration_state.json");
  kept.reset();
  lab->CollectShopAndFinish();
  dataDir.Write("save.json", save);
  dataDir.Write("exploration_state.json", snapshot);
  dataDir.Write("preferences.json", *kept);
  KillAndStart();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 2);
  ASSERT_TRUE(lab->HasPendingResults());
  lab->OpenEntryUI();
  lab->CollectShopAndFinish();
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 3);
}

// Damaged Lab X entries in preferences.json: each is checked against its range and kind, a bad one
// is dropped with a line naming it, and nothing is built in proportion to a number from the file.
TEST_F(LabXKill, DamagedEntriesAreDroppedAndBuildNothingInProportion) {
  struct Case {
    const char* file;
    int best, attempts;
    bool pending;
    int docs;
    std::size_t trackRows;
    const char* dropped;  // the key named in the log, or none
  };
  const Case cases[] = {
      {R"({"int": {"LabX_BestDepth": 7}})", 7, 0, false, 0, 12, nullptr},
      {R"({"int": {"LabX_BestDepth": 100000}})", 100000, 0, false, 0, 30, nullptr},
      {R"({"int": {"LabX_BestDepth": 10000000}})", 0, 0, false, 0, 5, "LabX_BestDepth"},
      {R"({"int": {"LabX_BestDepth": 2000000000}})", 0, 0, false, 0, 5, "LabX_BestDepth"},
      {R"({"int": {"LabX_BestDepth": -3}})", 0, 0, false, 0, 5, "LabX_BestDepth"},
      {R"({"float": {"LabX_BestDepth": 7.0}})", 0, 0, false, 0, 5, "LabX_BestDepth"},
      {R"({"int": {"LabX_Attempts": -1}})", 0, 0, false, 0, 5, "LabX_Attempts"},
      {R"({"string": {"LabX_Attempts": "4"}})", 0, 0, false, 0, 5, "LabX_Attempts"},
      // Results of a run to depth 10: at most 30 documents, 60 once doubled.
      {R"({"int": {"LabX_RunState": 2, "LabX_RunDepth": 10, "LabX_RunDocs": 30}})", 10, 0, true, 30, 15, nullptr},
      {R"({"int": {"LabX_RunState": 2, "LabX_RunDepth": 10, "LabX_RunDocs": 60, "LabX_RunDoubled": 1}})", 10, 0, true,
       60, 15, nullptr},
      {R"({"int": {"LabX_RunState": 2, "LabX_RunDepth": 10, "LabX_RunDocs": 2147483647}})", 10, 0, true, 0, 15,
       "LabX_RunDocs"},
      {R"({"int": {"LabX_RunState": 2, "LabX_RunDepth": 10, "LabX_RunDocs": 600001}})", 10, 0, true, 0, 15,
       "LabX_RunDocs"},
      {R"({"int": {"LabX_RunState": 2, "LabX_RunDepth": 10, "LabX_RunDocs": 600000, "LabX_RunDoubled": 1}})", 10, 0,
       true, 600000, 15, nullptr},
      {R"({"int": {"LabX_RunState": 2, "LabX_RunDepth": 2147483647, "LabX_RunDocs": 3}})", 1, 0, true, 3, 6,
       "LabX_RunDepth"},
      {R"({"int": {"LabX_RunState": 9, "LabX_RunDepth": 4}})", 0, 0, false, 0, 5, "LabX_RunState"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    dataDir.Write("preferences.json", c.file);
    KillAndStart();
    EXPECT_EQ(lab->bestDepth, c.best);
    EXPECT_EQ(lab->attemptsLeft, c.attempts);
    EXPECT_EQ(lab->HasPendingResults(), c.pending);
    EXPECT_EQ(lab->DocsThisRun(), c.docs);
    if (c.dropped) {
      const std::string named = "Preferences: \"" + std::string(c.dropped) + "\" holds ";
      bool logged = false;
      for (const auto& line : log->Lines())
        logged |= line.level == LogLevel::Warning && line.text.starts_with(named) && line.text.ends_with("; dropped");
      EXPECT_TRUE(logged) << c.dropped;
    }
    if (c.pending) {
      lab->CollectShopAndFinish();
      EXPECT_FALSE(lab->HasPendingResults());
    }
    lab->OpenEntryUI();
    EXPECT_EQ(ui->TrackRows().size(), c.trackRows);
    log->Clear();
  }
}

TEST_F(LabXKill, TheRunCountStopsAtTheIntLimit) {
  dataDir.Write("preferences.json", R"({"int": {"LabX_Attempts": 2147483647}})");
  KillAndStart();
  WearSum(60);
  player->currentMoney = 1000;
  Start();
  EXPECT_EQ(lab->attemptsLeft, 2147483647);
  EXPECT_EQ(lab->State(), LabXManager::RunState::Fighting);
}

}  // namespace
}  // namespace ash::test
