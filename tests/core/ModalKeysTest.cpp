#include <gtest/gtest.h>

#include <functional>

#include "game/GameManager.h"
#include "persistence/SaveBackups.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Preferences.h"
#include "platform/services/RewardedAds.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "rewards/AdsController.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

// Space and Escape while a dialog or the ad's countdown is up: the top-most modal takes them,
// and the panel beneath never sees them.
class ModalKeysTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Preferences::Instance().SetFloat(kAdsSecondsPreference, 3.0f);
  }
  bool Shown(const std::string& path) {
    GameObject* object = Find(path);
    return object && object->ActiveInHierarchy() && !object->IsDestroyed();
  }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  // A new game on the hub with one backup (the first save, kept when the second replaced it).
  void StartGameWithABackup() {
    LoadScene("GameScene");
    Frames(2);
    Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\npause\nresume");
    GameManager::Instance->Player->currentMoney += 500.0f;
    Script("pause\nresume\nframes 1");
    ASSERT_EQ(SaveBackups::List().size(), 1u);
  }

  struct Case {
    const char* name;
    std::string open;     // from the hub or the title menu, ends with the modal up
    std::string modal;    // its path
    std::string beneath;  // a panel under it that must stay open
    std::function<void()> afterEscape;
  };
  // Space leaves the modal and everything beneath as it was; Escape closes the modal only.
  void Check(const Case& c, const std::function<void()>& reset) {
    SCOPED_TRACE(c.name);
    Script(c.open + "\nframes 1");
    ASSERT_TRUE(Shown(c.modal));
    ASSERT_TRUE(Shown(c.beneath));
    Script("key Space\nframes 2");
    EXPECT_TRUE(Shown(c.modal));
    EXPECT_TRUE(Shown(c.beneath));
    Script("key Escape\nframes 2");
    EXPECT_FALSE(Shown(c.modal));
    EXPECT_TRUE(Shown(c.beneath));
    if (c.afterEscape) c.afterEscape();
    reset();
  }
};

TEST_F(ModalKeysTest, InTheGameOnlyTheTopModalTakesSpaceAndEscape) {
  StartGameWithABackup();
  ASSERT_NE(AdsController::Instance, nullptr);
  int rewards = 0;
  AdsController::Instance->OnX2RewardEarned.Subscribe([&rewards] { ++rewards; });
  const float money = GameManager::Instance->Player->currentMoney;
  const Case cases[] = {
      {"store dialog", "click **/HubButtons/ShopButton\nframes 1\nclick **/ShopPanel/MoneyPack1",
       "**/StoreConfirmPanel", "**/ShopPanel",
       [&] {
         EXPECT_EQ(Text("**/Banner/MessageText"), "Покупку скасовано.");  // Escape is Cancel
         EXPECT_FLOAT_EQ(GameManager::Instance->Player->currentMoney, money);
       }},
      {"ad countdown", "click **/HubButtons/ShopButton\nframes 1\nshowad X2Reward", "**/RewardedAdPanel",
       "**/ShopPanel",
       [&] {
         Script("wait 4");  // past the countdown: a closed ad never rewards
         EXPECT_EQ(rewards, 0);
       }},
      {"restore question",
       "click **/HubButtons/SettingsButton\nframes 1\nclick **/BackupsButton\nframes 1\n"
       "click **/BackupsPanel/**/Backup0/RestoreButton",
       "**/ConfirmDialog", "**/BackupsPanel",
       [&] {
         EXPECT_EQ(SaveBackups::List().size(), 1u);  // nothing restored
         EXPECT_FALSE(GameManager::Instance->SavingStopped());
         EXPECT_TRUE(Shown("**/SettingsPanel"));
       }},
  };
  for (const auto& c : cases) {
    Check(c, [this] {
      Script("key Escape\nframes 1\nkey Escape\nframes 1");  // back to the hub
      ASSERT_TRUE(Shown("**/MainMenuPanel"));
    });
  }  // The promo screen is a panel over the settings, not a dialog: Escape closes it alone.
  Script("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/PromoCodeButton\nframes 1");
  ASSERT_TRUE(Shown("**/PromoCodePanel"));
  Script("key Escape\nframes 1");
  EXPECT_FALSE(Shown("**/PromoCodePanel"));
  EXPECT_TRUE(Shown("**/SettingsPanel"));
}

TEST_F(ModalKeysTest, OnTheTitleScreenTheQuestionTakesTheKeysBeforeTheSettings) {
  ASSERT_TRUE(DataStorage::Instance().WriteAll("save.json", R"({"playerData": {"playerClassKey": "Stalker"}})"));
  ASSERT_TRUE(SaveBackups::KeepCurrent());
  LoadScene("StartScene");
  Frames(2);
  const Case cases[] = {
      {"new game question", "click **/NewGameButton", "**/ConfirmDialog", "**/TitleMenu",
       [this] { EXPECT_TRUE(DataStorage::Instance().Exists("save.json")); }},
      {"restore question", "click **/TitleMenu/SettingsButton\nframes 1\nclick **/Backups/**/Backup0/RestoreButton",
       "**/ConfirmDialog", "**/SettingsPanel", [this] { EXPECT_EQ(SaveBackups::List().size(), 1u); }},
  };
  for (const auto& c : cases) {
    Check(c, [this] {
      Script("key Escape\nframes 1");
      ASSERT_TRUE(Shown("**/TitleMenu"));
    });
  }
}

TEST_F(ModalKeysTest, OnlyTheTopMostOfTwoModalsActs) {
  StartGameWithABackup();
  // The purchase dialog, then an ad over it: Escape closes the ad alone, the next one the dialog.
  Script(
      "click **/HubButtons/ShopButton\nframes 1\nclick **/ShopPanel/MoneyPack0\nframes 1\nshowad X2Reward\nframes 1");
  ASSERT_EQ(Modal::Top(GetScene()), Find("**/RewardedAdPanel")->GetComponent<Modal>());
  Script("key Escape\nframes 2");
  EXPECT_FALSE(Shown("**/RewardedAdPanel"));
  EXPECT_TRUE(Shown("**/StoreConfirmPanel"));
  Script("key Escape\nframes 2");
  EXPECT_FALSE(Shown("**/StoreConfirmPanel"));
  EXPECT_TRUE(Shown("**/ShopPanel"));
  Script("key Escape\nframes 1");  // no modal: the panel hierarchy has the keys again
  EXPECT_FALSE(Shown("**/ShopPanel"));
}

// The workshop's item window is a window over the traders' screen: Space or Escape closes the
// window alone, the traders stay on the workshop.
TEST_F(ModalKeysTest, TheWorkshopsItemWindowClosesAloneOnSpaceAndEscape) {
  StartGameWithABackup();
  for (const char* key : {"Escape", "Space"}) {
    SCOPED_TRACE(key);
    Script(
        "click **/HubButtons/TradersButton\nframes 1\nclick **/TradersPanel/Tabs/WorkshopButton\nframes 1\n"
        "click **/WorkshopScreen/ItemListParent/Row_0/SelectButton\nframes 1");
    ASSERT_TRUE(Shown("**/TradersPanel/SelectedItemModal"));
    Script(std::string("key ") + key + "\nframes 2");
    EXPECT_FALSE(Shown("**/TradersPanel/SelectedItemModal"));
    EXPECT_TRUE(Shown("**/WorkshopScreen"));
    Script(std::string("key ") + key + "\nframes 1");  // the next press closes the traders
    EXPECT_FALSE(Shown("**/TradersPanel"));
    EXPECT_TRUE(Shown("**/MainMenuPanel"));
  }
}

}  // namespace
}  // namespace ash::test
