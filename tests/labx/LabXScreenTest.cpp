#include "items/ItemUtils.h"
#include "labx/LabShopItemUI.h"
#include "labx/LabXFixture.h"
#include "labx/TrackEntryUI.h"
#include "platform/render/Renderer.h"
#include "rewards/AdsController.h"

namespace ash::test {
namespace {

// The Lab X screens through the headless driver, on the shipped layouts.
class LabXScreen : public LabXFixture {
 protected:
  void SetUp() override {
    LabXFixture::SetUp();
    // Shots draw the real frame: a screen that cannot be drawn fails here.
    renderer = std::make_unique<Renderer>(GetScene());
    driver->screenshot = [this](const std::string& path, std::string& error) { return renderer->SavePng(path, error); };
  }
  void TearDown() override {
    driver->screenshot = nullptr;
    renderer.reset();
    LabXFixture::TearDown();
  }
  void OpenLabX() { Script("click **/MainMenuPanel/**/LabXButton\nframes 1"); }
  // Wears a strong rifle (level 93) so that fights are won in a few shots.
  void WearRifle() {
    player->equipment->SetItem(static_cast<int>(EquipmentSlotType::WeaponMain),
                               std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_deep_core"), 93));
  }
  // Attacks until the fight at this depth is over.
  void WinThisFight() {
    const int depth = lab->currentDepth;
    for (int shots = 0; shots < 30 && lab->currentDepth == depth; ++shots)
      Script("click **/BattlePanel/**/AttackButton\nwait 0.15");
    ASSERT_EQ(lab->currentDepth, depth + 1);
  }
  std::unique_ptr<Renderer> renderer;

  std::vector<TrackEntryUI::State> TrackStates() {
    std::vector<TrackEntryUI::State> states;
    for (auto* row : ui->TrackRows()) states.push_back(row->CurrentState());
    return states;
  }
};

TEST_F(LabXScreen, TheEntryShowsTheFeeBesideTheMoneyAndTheDepthTrack) {
  WearSum(49);  // 49 / 15 x 123 = 401.8
  player->currentMoney = 987.6f;
  OpenLabX();
  EXPECT_TRUE(Visible("**/LabXPanel/EntryPanel"));
  EXPECT_FALSE(Visible("**/LabXPanel/ResultsPanel"));
  Script(R"(expect **/EntryPanel/**/CostText Вхід: 402, у вас 987
            expect **/EntryPanel/**/AttemptsText 0
            expect **/EntryPanel/**/MaxDepthText 0
            expect **/EntryPanel/**/StartButtonHint )");
  EXPECT_TRUE(Find("**/EntryPanel/StartButton")->GetComponent<Button>()->IsClickable());

  using S = TrackEntryUI::State;
  EXPECT_EQ(TrackStates(), (std::vector<S>{S::Next, S::Future, S::Future, S::Future, S::Future}));
  Script("expect **/TrackParent/Depth_1/DepthText " + FormatIndexed(Text("_ui_labx_level"), {1}));
  Script("expect **/TrackParent/Depth_5/DetailsText " + FormatIndexed(Text("_ui_labx_documents"), {1, 3}));
  const TrackEntryUI* next = ui->TrackRows()[0];
  EXPECT_EQ(next->leftBadge->color, next->settings.colNext);
  EXPECT_FLOAT_EQ(next->bg->color.a, 0.18f);
  EXPECT_EQ(ui->TrackRows()[1]->leftBadge->color, next->settings.colFuture);
  const Color cleared = next->settings.colCleared;  // the rows are rebuilt when the screen opens again
  EXPECT_FLOAT_EQ(ui->TrackRows()[1]->depthText->color.a, 0.9f);

  // With a best depth of 7: seven cleared, the next, four ahead.
  lab->bestDepth = 7;
  Script("key Space\nframes 1");
  OpenLabX();
  EXPECT_EQ(TrackStates(), (std::vector<S>{S::Cleared, S::Cleared, S::Cleared, S::Cleared, S::Cleared, S::Cleared,
                                           S::Cleared, S::Next, S::Future, S::Future, S::Future, S::Future}));
  EXPECT_EQ(ui->TrackRows()[6]->leftBadge->color, cleared);
  EXPECT_FLOAT_EQ(ui->TrackRows()[6]->bg->color.a, 0.1f);
  Script("expect **/EntryPanel/**/MaxDepthText 7\nshot labx_entry.png");
}

TEST_F(LabXScreen, RefusalsShowTheirReasonUnderTheStartButton) {
  WearSum(40);
  player->currentMoney = 5000;
  OpenLabX();
  Script("expect **/EntryPanel/StartButtonHint " + FormatIndexed(Text("_action_labx_low_gear"), {"2.7"}));
  EXPECT_FALSE(driver->Run("click **/EntryPanel/StartButton").ok);

  // Enough money when the screen opened, too little when the button is pressed.
  WearSum(60);
  Script("key Space\nframes 1");
  OpenLabX();
  Script("expect **/EntryPanel/StartButtonHint ");
  player->currentMoney = 300.5f;
  Script("click **/EntryPanel/StartButton\nframes 1");
  Script("expect **/EntryPanel/StartButtonHint " + FormatIndexed(Text("_action_labx_no_money"), {492, 192}));
  EXPECT_EQ(lab->State(), LabXManager::RunState::Idle);
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FLOAT_EQ(player->currentMoney, 300.5f);
  EXPECT_EQ(lab->attemptsLeft, 0);
}

// Until the writer reports the fee on disk the entry says the run is starting and takes no tap
// or key; the run's first depth shows at the frame after the report.
TEST_F(LabXScreen, TheEntryHoldsItsTapsUntilTheFeeIsOnDisk) {
  WearSum(60);
  WearRifle();
  player->currentMoney = 5000;
  OpenLabX();
  {
    WriterGate held;
    Script("click **/EntryPanel/StartButton\nframes 3");
    ASSERT_TRUE(lab->Starting());
    EXPECT_FALSE(battle->isBattleActive);
    EXPECT_FALSE(Visible("**/DepthIntroPanel"));
    Script("expect **/EntryPanel/StartButtonHint " + Text("_ui_labx_starting"));
    EXPECT_FALSE(Find("**/EntryPanel/StartButton")->GetComponent<Button>()->IsClickable());
    GameObject* close = Find("**/LabXPanel/CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->GetComponent<Button>()->IsClickable());
    // Neither the close button nor Escape leaves the screen meanwhile; the tap is told why.
    Find("**/EntryPanel/StartButtonHint")->GetComponent<Label>()->text.clear();
    driver->Tap(close->WorldRect().Center());
    Script("key Escape\nframes 1");
    EXPECT_TRUE(Visible("**/LabXPanel/EntryPanel"));
    Script("expect **/EntryPanel/StartButtonHint " + Text("_ui_labx_starting"));
    held.Open();
    Script("saved\nframes 1");
  }
  EXPECT_FALSE(lab->Starting());
  EXPECT_TRUE(battle->isBattleActive);
  EXPECT_TRUE(Visible("**/DepthIntroPanel"));
  EXPECT_TRUE(Find("**/LabXPanel/CloseButton")->GetComponent<Button>()->IsClickable());
}

// The start's wait and its refusal are set under the start button in code: each fits that box in
// every language.
TEST_F(LabXScreen, TheStartsWaitAndRefusalFitUnderTheButtonInEveryLanguage) {
  OpenLabX();
  Label* hint = Find("**/EntryPanel/StartButtonHint")->GetComponent<Label>();
  ASSERT_TRUE(renderer->HasFont());
  const Localization::Language before = Localization::language;
  for (auto language :
       {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
    Localization::SetLanguage(language);
    for (const char* key : {"_ui_labx_starting", "_action_labx_fee_not_saved"}) {
      hint->text = Text(key);
      ASSERT_FALSE(hint->text.empty()) << key;
      Frames(1);
      for (const Renderer::CutText& cut : renderer->CutTexts())
        EXPECT_NE(cut.object, hint->gameObject) << key << ": needs " << cut.needWidth << " x " << cut.needHeight;
    }
  }
  Localization::SetLanguage(before);
}

TEST_F(LabXScreen, ARunFromTheHubToTheResultsAndBack) {
  WearSum(60);
  WearRifle();
  player->currentMoney = 5000;
  const float fee = static_cast<float>(lab->GetEntryCost());
  OpenLabX();
  Script("click **/EntryPanel/StartButton\nsaved\nframes 1");
  EXPECT_FLOAT_EQ(player->currentMoney, 5000 - fee);

  // The fight runs under the intro and the run strip.
  EXPECT_TRUE(Visible("**/BattlePanel"));
  EXPECT_TRUE(Visible("**/RunHudPanel"));
  EXPECT_TRUE(Visible("**/DepthIntroPanel"));
  Script("expect **/DepthIntroPanel/DepthIntroTitle " + FormatIndexed(Text("_ui_labx_depth_title"), {1}));
  Script("expect **/DepthIntroPanel/DepthIntroEnemyLvl " + FormatIndexed(Text("_ui_labx_enemy_level"), {1}));
  EXPECT_EQ(Find("**/DepthIntroPanel/DepthIntroEnemyIcon")->GetComponent<Image>()->sprite,
            battle->mutant->mutantSprite);
  Script("wait 0.5\nshot labx_intro.png\nwait 1.6");
  EXPECT_FALSE(Visible("**/DepthIntroPanel"));
  Script("expect **/RunHudPanel/DepthText " + Text("_ui_labx_depth") + ": 1");
  Script("expect **/RunHudPanel/HudDocsText " + FormatIndexed(Text("_ui_labx_hud_docs"), {0}));

  WinThisFight();
  Script("wait 2.1");
  Script("expect **/RunHudPanel/DepthText " + Text("_ui_labx_depth") + ": 2");
  Script("expect **/RunHudPanel/HudDocsText " + FormatIndexed(Text("_ui_labx_hud_docs"), {3}));
  // The strip and the fight read health by one rule: a fraction left shows as 1, none as 0.
  for (const auto& [health, shown] : {std::pair{37.5f, "37"}, std::pair{0.4f, "1"}, std::pair{0.0f, "0"}}) {
    player->currentHealth = health;
    Script("frames 1");
    const std::string readOut = std::string(shown) + "/" + ItemUtils::FloorToString(player->TotalStats().maxHealth, 0);
    Script("expect **/RunHudPanel/HudHealthText " + FormatIndexed(Text("_ui_labx_hud_health"), {readOut}));
    Script("expect **/BattlePanel/**/PlayerHealthText " + readOut);
  }
  player->currentHealth = 37.5f;

  Script("shot labx_fight.png");

  // An escape ends the run: the results, with the documents of the one victory.
  player->currentStamina = 50;
  Script("click **/BattlePanel/**/EscapeButton\nframes 1");
  EXPECT_FALSE(Visible("**/RunHudPanel"));
  EXPECT_TRUE(Visible("**/LabXPanel/ResultsPanel"));
  Script("expect **/ResultsPanel/ResultTitleText " + FormatIndexed(Text("_ui_labx_expedition_finished"), {2}));
  Script("expect **/ResultsPanel/**/TotalDocsText 3");
  ASSERT_EQ(ui->ShopRows().size(), 6u);
  EXPECT_TRUE(Visible("**/ResultsPanel/DoubleByAdButton"));  // online, with the ad loaded

  // Give the offers known prices so that one is affordable and one is not after buying.
  auto& offers = const_cast<std::vector<LabXManager::LabShopEntry>&>(lab->CurrentOffers());
  for (auto& offer : offers) offer.costDocs = 2;
  offers[0].costDocs = 1;
  ui->RefreshShopUI(*lab);
  Script("frames 1\nshot labx_results.png");
  const LabShopItemUI* first = ui->ShopRows()[0];
  Script("expect **/ShopListParent/Offer_0/**/PriceText 1");
  Script("click **/ShopListParent/Offer_0/BuyButton\nframes 1");
  EXPECT_EQ(lab->DocsThisRun(), 2);
  Script("expect **/ShopListParent/Offer_0/**/BuyLabel " + Text("_status_taken"));
  EXPECT_FALSE(first->buyButton->IsClickable());
  EXPECT_TRUE(ui->ShopRows()[1]->buyButton->IsClickable());
  Script("click **/ShopListParent/Offer_1/BuyButton\nframes 1");
  EXPECT_EQ(lab->DocsThisRun(), 0);
  for (std::size_t i = 2; i < ui->ShopRows().size(); ++i)
    EXPECT_FALSE(ui->ShopRows()[i]->buyButton->IsClickable()) << i;
  Script("expect **/TotalDocsText 0");

  // The item panel opens from the picture, its lock inert.
  Script("click **/ShopListParent/Offer_2/IconButton\nframes 1");
  EXPECT_TRUE(Visible("**/ItemInfoPanel"));
  (void)driver->Run("click **/ItemInfoPanel/**/LockBtn");
  EXPECT_FALSE(lab->CurrentOffers()[2].item->locked);
  Script("key Space\nframes 1");

  // Leaving and coming back shows the same results.
  Script("key Space\nframes 1");
  EXPECT_FALSE(Visible("**/LabXPanel"));
  OpenLabX();
  EXPECT_TRUE(Visible("**/LabXPanel/ResultsPanel"));
  EXPECT_EQ(ui->ShopRows().size(), 6u);

  const int carried = player->inventory->FilledSlotCount();
  Script("click **/ResultsPanel/ClaimButton\nframes 1");
  EXPECT_EQ(player->inventory->FilledSlotCount(), carried + 2);
  EXPECT_TRUE(Visible("**/LabXPanel/EntryPanel"));
  Script("expect **/EntryPanel/**/MaxDepthText 2\nexpect **/EntryPanel/**/AttemptsText 1");
  EXPECT_EQ(ui->TrackRows().size(), 7u);
  EXPECT_TRUE(Find("**/MainMenuPanel/**/LabXButton")->GetComponent<Button>()->interactable);
}

TEST_F(LabXScreen, TheDoublingAdIsOfferedOnlyOnlineAndPaysOnce) {
  WearSum(60);
  player->currentMoney = 10000;
  Script("network offline\nframes 1");
  RunTo(9);
  EXPECT_TRUE(Visible("**/LabXPanel/ResultsPanel"));
  EXPECT_FALSE(Visible("**/ResultsPanel/DoubleByAdButton"));
  lab->CollectShopAndFinish();

  Script("network online\nads seconds 0.5\nframes 1");
  RunTo(9);
  ASSERT_TRUE(Visible("**/ResultsPanel/DoubleByAdButton"));
  Script("click **/ResultsPanel/DoubleByAdButton\nframes 1");
  EXPECT_TRUE(Visible("**/RewardedAdPanel"));
  EXPECT_EQ(lab->DocsThisRun(), 27);  // nothing before the ad has been watched
  Script("wait 0.7");
  EXPECT_EQ(lab->DocsThisRun(), 54);
  Script("click **/RewardedAdPanel/CloseButton\nframes 2");
  EXPECT_FALSE(Visible("**/RewardedAdPanel"));
  EXPECT_FALSE(Visible("**/ResultsPanel/DoubleByAdButton"));
  Script("expect **/ResultsPanel/**/TotalDocsText 54");

  // A second reward for the same results pays nothing; nor does one with no results open.
  AdsController::Instance->OnX2RewardEarned.Raise();
  EXPECT_EQ(lab->DocsThisRun(), 54);
  Script("key Space\nframes 1");
  OpenLabX();
  EXPECT_FALSE(Visible("**/ResultsPanel/DoubleByAdButton"));
  lab->CollectShopAndFinish();
  AdsController::Instance->OnX2RewardEarned.Raise();
  EXPECT_EQ(lab->DocsThisRun(), 0);
  EXPECT_FALSE(lab->DoubledUsed());
}

// The button does not carry over from the last results, and the network going while the results
// are open takes it away; no placement shows or pays an ad offline.
TEST_F(LabXScreen, OfflineNoDoublingIsOfferedOrPaidWhateverCameBefore) {
  WearSum(60);
  player->currentMoney = 10000;
  RunTo(9);
  ASSERT_TRUE(Visible("**/ResultsPanel/DoubleByAdButton"));
  Script("network offline\nframes 1");
  EXPECT_FALSE(Visible("**/ResultsPanel/DoubleByAdButton"));
  EXPECT_FALSE(driver->Run("showad X2Reward").ok);
  EXPECT_FALSE(driver->Run("showad ArtifactRecovery").ok);
  AdsController::Instance->ShowRewardedAd_X2Reward();
  Frames(1);
  EXPECT_FALSE(Visible("**/RewardedAdPanel"));
  EXPECT_EQ(lab->DocsThisRun(), 27);

  Script("network online\nframes 1");
  EXPECT_TRUE(Visible("**/ResultsPanel/DoubleByAdButton"));
  lab->CollectShopAndFinish();
  Script("network offline\nframes 1");
  RunTo(9);
  EXPECT_TRUE(Visible("**/LabXPanel/ResultsPanel"));
  EXPECT_FALSE(Visible("**/ResultsPanel/DoubleByAdButton"));
  EXPECT_FALSE(AdsController::Instance->IsReady_X2Reward());
  EXPECT_FALSE(AdsController::Instance->IsReady_ArtifactRecovery());
}

}  // namespace
}  // namespace ash::test
