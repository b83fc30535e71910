#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Preferences.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "rewards/GoodsOnDisk.h"
#include "rewards/InAppPurchaser.h"
#include "rewards/NewGameFixture.h"
#include "rewards/PromoCodeManager.h"

namespace ash::test {
namespace {

constexpr const char* kMoneyPack = "com.velmora.ashwalker.addflatmoney_1";

// Purchases and promo codes across real kills: the process ends without a pause or a quit, and
// the next one reads save.json, exploration_state.json and preferences.json from disk.
class GoodsRestart : public NewGameFixture {
 protected:
  void TearDown() override {
    GoodsOnDisk::onGoodsWritten = nullptr;
    DataStorage::Instance().faultHook = nullptr;
    NewGameFixture::TearDown();
  }
  // Killed, then the game started again from its files, on the hub.
  void KillAndStart() {
    Kill();
    LoadScene("GameScene");
    Frames(2);
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
  }
  // The preferences as a kill right after the goods reached the disk leaves them: copied at that
  // moment, put back before the kill.
  void KillBetweenGoodsAndMark() {
    GoodsOnDisk::onGoodsWritten = [this] {
      if (!kept) kept = dataDir.Read("preferences.json");
    };
  }
  void PutBackPreferencesOfThatMoment() {
    ASSERT_TRUE(kept.has_value());
    dataDir.Write("preferences.json", *kept);
  }
  void Buy(const std::string& pack) {
    Script("click **/HubButtons/ShopButton\nframes 1\nclick **/ShopPanel/" + pack +
           "\nframes 1\nclick **/StoreConfirmPanel/**/BuyButton\nframes 1");
  }
  void Activate(const std::string& text) {
    Script("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/PromoCodeButton\nframes 1");
    std::string error;
    ASSERT_TRUE(driver->Type("**/PromoCodePanel/InputField", text, error)) << error;
    ASSERT_TRUE(driver->Click("**/PromoCodePanel/ActivateButton", error)) << error;
    Frames(1);
  }
  static std::string Unconfirmed() { return Preferences::Instance().GetString("service.store.unconfirmed"); }

  std::optional<std::string> kept;
};

TEST_F(GoodsRestart, APurchaseKilledRightAfterIsKeptAndNotGivenAgain) {
  StartNewGame("");
  const float before = player->currentMoney;
  const int pack = InAppPurchaser::MoneyPackAmount(20000);
  Buy("MoneyPack0");
  EXPECT_EQ(Banner(), "Покупку отримано. Дякуємо!");
  EXPECT_FLOAT_EQ(player->currentMoney, before + static_cast<float>(pack));

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + static_cast<float>(pack));
  EXPECT_EQ(Unconfirmed(), "");
  EXPECT_EQ(Preferences::Instance().GetInt("iap.granted.standin-1"), 1);
  EXPECT_FALSE(log->Contains(LogLevel::Info, std::string("[IAP] Already granted: standin-1 ") + kMoneyPack));
}

// The one case the design allows a second giving: the save holds the goods, the mark is not
// written yet, the store still has the order.
TEST_F(GoodsRestart, AKillBetweenTheSaveAndTheMarkGivesThePurchaseAgainNeverLosesIt) {
  StartNewGame("");
  const float before = player->currentMoney;
  const int pack = InAppPurchaser::MoneyPackAmount(20000);
  KillBetweenGoodsAndMark();
  Buy("MoneyPack0");
  PutBackPreferencesOfThatMoment();

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + 2.0f * static_cast<float>(pack));
  EXPECT_EQ(Unconfirmed(), "");
  EXPECT_EQ(Preferences::Instance().GetInt("iap.granted.standin-1"), 1);
}

TEST_F(GoodsRestart, APurchaseWhoseSaveFailsIsNeitherConfirmedNorAnnouncedAndComesOnceAfterAKill) {
  StartNewGame("pause\nresume");
  const float before = player->currentMoney;
  const int pack = InAppPurchaser::MoneyPackAmount(20000);
  DataStorage::Instance().faultHook = [](WriteStep) { return false; };
  Buy("MoneyPack0");
  EXPECT_NE(Banner(), "Покупку отримано. Дякуємо!");
  EXPECT_EQ(Unconfirmed(), std::string("standin-1=") + kMoneyPack);
  EXPECT_FALSE(Preferences::Instance().HasKey("iap.granted.standin-1"));
  // Delivered again in this session (a reconnect), it is not granted twice.
  InAppPurchaser::Instance->store->Connect(nullptr);
  EXPECT_FLOAT_EQ(player->currentMoney, before + static_cast<float>(pack));

  DataStorage::Instance().faultHook = nullptr;
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + static_cast<float>(pack));
  EXPECT_EQ(Unconfirmed(), "");
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + static_cast<float>(pack));
}

TEST_F(GoodsRestart, AnOrderLeftUnconfirmedIsGrantedAfterTheLoadAtTheNextStart) {
  StartNewGame("");
  // Unlike the scene's starting money: a grant before the load would be lost to it, and a save
  // made before the load would write a fresh game over this one.
  player->currentMoney = 4321.0f;
  Script("pause\nresume");
  const float saved = player->currentMoney;
  const int pack = InAppPurchaser::MoneyPackAmount(20000);
  Preferences::Instance().SetString("service.store.unconfirmed", std::string("standin-9=") + kMoneyPack);
  ASSERT_TRUE(Preferences::Instance().Save());

  KillAndStart();
  EXPECT_TRUE(log->Contains(
      LogLevel::Info, std::string("[IAP] Order standin-9 (") + kMoneyPack + ") waits until the game has loaded."));
  EXPECT_FLOAT_EQ(player->currentMoney, saved + static_cast<float>(pack));
  EXPECT_EQ(Unconfirmed(), "");
  EXPECT_EQ(Preferences::Instance().GetInt("iap.granted.standin-9"), 1);
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, saved + static_cast<float>(pack));
}

TEST_F(GoodsRestart, AnOrderDeliveredBeforeTheClassIsChosenIsConfirmedOnceTheGameIsSaved) {
  Preferences::Instance().SetString("service.store.unconfirmed", std::string("standin-4=") + kMoneyPack);
  ASSERT_TRUE(Preferences::Instance().Save());
  LoadScene("GameScene");
  Frames(3);
  player = GameManager::Instance->Player;
  ASSERT_TRUE(Find("**/ClassSelectionPanel")->IsVisible());
  EXPECT_EQ(Unconfirmed(), std::string("standin-4=") + kMoneyPack);  // nothing on disk yet
  Script(
      "click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\npause\nresume\n"
      "frames 1");
  const float money = player->currentMoney;
  EXPECT_EQ(Unconfirmed(), "");
  EXPECT_EQ(Banner(), "Покупку отримано. Дякуємо!");

  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, money);
  EXPECT_EQ(Preferences::Instance().GetInt("iap.granted.standin-4"), 1);
}

TEST_F(GoodsRestart, AOneTimeCodeKilledRightAfterKeepsItsMoneyAndStaysUsed) {
  StartNewGame("");
  const float before = player->currentMoney;
  Activate("cinder");
  EXPECT_EQ(Banner(), "Код активовано!");
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + 1000.0f);
  Activate("cinder");
  EXPECT_EQ(Banner(), "Цей код уже використано.");
  EXPECT_FLOAT_EQ(player->currentMoney, before + 1000.0f);
}

TEST_F(GoodsRestart, AKillBetweenTheSaveAndTheUsedMarkLeavesTheCodeUsableOnceMore) {
  StartNewGame("");
  const float before = player->currentMoney;
  KillBetweenGoodsAndMark();
  Activate("cinder");
  PutBackPreferencesOfThatMoment();
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + 1000.0f);
  Activate("cinder");
  EXPECT_EQ(Banner(), "Код активовано!");
  EXPECT_FLOAT_EQ(player->currentMoney, before + 2000.0f);
}

// The start code's last use is written with the play-time total it is measured against: after a
// kill the wait is the cooldown (15 minutes), not the cooldown plus the play time before the use.
TEST_F(GoodsRestart, TheStartCodeAfterAKillWaitsItsCooldownAndNoLonger) {
  StartNewGame("");
  Wait(300.0f);
  const float before = player->currentMoney;
  Activate("ember");
  EXPECT_EQ(Banner(), "Код активовано!");
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, before + 500.0f);
  Activate("ember");
  // A few frames of play since the start: just under fifteen minutes to wait.
  const float waited =
      PromoCodeManager::Instance->playtime - Preferences::Instance().GetFloat(PromoCodeManager::StartLastPlaytimeKey);
  ASSERT_GT(waited, 0.0f);
  ASSERT_LT(waited, 1.0f);
  const int remaining = static_cast<int>(std::ceil(900.0f - waited));
  EXPECT_EQ(remaining, 900);
  EXPECT_EQ(Banner(),
            FormatIndexed(Localization::GetLocalisedValue("_promo_too_early"), {remaining / 60, remaining % 60}));
  EXPECT_FLOAT_EQ(player->currentMoney, before + 500.0f);
}

}  // namespace
}  // namespace ash::test
