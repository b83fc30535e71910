#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ExplorationFinds.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/CanvasCases.h"
#include "support/GameSceneTest.h"
#include "support/LabXReady.h"
#include "world/Location.h"

namespace ash::test {
namespace {

// Every screen a player reaches, in the three languages, on the real layouts and each canvas of
// kCanvasCases: no text may be cut by its box, and none is under 36 px. A failure names the
// screen, the object, the language and what did not fit.
class TextFitTest : public QuietGameTest, public ::testing::WithParamInterface<CanvasCase> {
 protected:
  void SetUp() override {
    QuietGameTest::SetUp();
    engine->SetCanvasShape(GetParam().shape);
  }
  void StartGame() {
    LoadScene("GameScene");
    Frames(2);
    Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
    // The widest figures a purse and a kit stock show: the purse's cap, and more kits of each
    // rarity than six hundred of the largest kit packs give.
    player->currentMoney = PlayerCharacter::MaxMoney;
    for (ItemRarity rarity : ItemUtils::RarityOrder()) player->upgradeKits.SetKitCount(rarity, 999999);
  }
  void Check(const std::string& screen, const std::string& shownPath) {
    GameObject* shown = Find(shownPath);
    if (!shown || !shown->IsVisible()) {
      ADD_FAILURE() << screen << ": " << shownPath << " is not shown";
      return;
    }
    if (!renderer) renderer = std::make_unique<Renderer>(GetScene());
    ASSERT_TRUE(renderer->HasFont());
    for (auto language :
         {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
      Localization::SetLanguage(language);
      Frames(1);
      const char* name = language == Localization::Language::Ukraine ? "UA"
                         : language == Localization::Language::Russ  ? "RU"
                                                                     : "ENG";
      for (const Renderer::CutText& cut : renderer->CutTexts()) {
        if (!reported.insert(cut.object->Path() + name).second) continue;
        ADD_FAILURE() << screen << ", " << name << ": " << cut.object->Path() << " needs " << cut.needWidth << " x "
                      << cut.needHeight << " px in " << cut.boxWidth << " x " << cut.boxHeight << ": \"" << cut.text
                      << "\"";
      }
    }
    Localization::SetLanguage(Localization::Language::English);
    Frames(1);  // a screen drawn again in English takes taps again only once it is on screen
    // Nothing a phone shows is smaller than 36 canvas px, or under its notch or home bar.
    for (Label* label : GetScene().Root().GetComponentsInChildren<Label>()) {
      if (label->text.empty() || !label->gameObject->IsVisible()) continue;
      const std::string path = label->gameObject->Path();
      if (label->fontSize < 36.0f && reported.insert(path + "size").second)
        ADD_FAILURE() << screen << ": " << path << " is " << label->fontSize << " px";
      if (!ShownInsideSafeArea(*label->gameObject, GetScene()) && reported.insert(path + "outside").second)
        ADD_FAILURE() << screen << ": " << path << " (\"" << label->text << "\") is under the safe insets";
    }
    ++screens;
  }

  // The widest rows the list can show, in each language: the longest item and place names, and
  // the kits of every rarity.
  void RecordLongestFinds() {
    const std::vector<Location*> places = GetScene().FindObjectsOfType<Location>(true);
    for (auto language :
         {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
      Localization::SetLanguage(language);
      const ItemBase* longest = nullptr;
      for (const ItemBase* def : ItemDatabase::GetAll()) {
        if (!longest || Localization::GetLocalisedValue(def->itemName).size() >
                            Localization::GetLocalisedValue(longest->itemName).size())
          longest = def;
      }
      const Location* far = nullptr;
      for (const Location* place : places) {
        if (!far || place->LocalisedPlaceName().size() > far->LocalisedPlaceName().size()) far = place;
      }
      ASSERT_TRUE(longest && far);
      ItemInstance item(longest, 1);
      ExplorationFinds::Record(ItemUtils::NameText(item), 1, far->PlaceName());
      for (ItemRarity rarity : ItemUtils::RarityOrder())
        ExplorationFinds::Record(LocalText::Of("_finds_kits", {LocalText::Of(ItemRarityName(rarity))}), 2,
                                 far->PlaceName());
    }
    Localization::SetLanguage(Localization::Language::English);
  }

  std::unique_ptr<Renderer> renderer;
  std::set<std::string> reported;
  int screens = 0;
  PlayerCharacter* player = nullptr;
};

TEST_P(TextFitTest, TitleScreens) {
  LoadScene("StartScene");
  Frames(2);
  Check("title", "**/TitleMenu");
  Script("click **/TitleMenu/SettingsButton\nframes 2");
  Check("title settings", "**/SettingsPanel");
  Script("key Escape\nframes 1\nclick **/TitleMenu/HelpButton\nframes 1");
  Check("questions", "**/HelpPanel");
  Script("click **/HelpPanel/Questions/Radiation/QuestionButton\nframes 1");
  Check("answer", "**/HelpPanel/PanelAnswer");
  EXPECT_EQ(screens, 4);
}

TEST_P(TextFitTest, HubMapExplorationAndFights) {
  LoadScene("GameScene");
  Frames(2);
  Check("class choice", "**/ClassSelectionPanel");
  StartGame();
  Check("hub", "**/MainMenuPanel");
  Script("click **/HubButtons/MapButton\nframes 2");
  Check("map", "**/MapPanel");
  Script("click **/Location_2\nframes 1");
  Check("location panel", "**/LocationInfoPanel/Card");
  Script("key Space\nframes 1\nkey Space\nframes 1\nclick **/HubButtons/ExploreButton\nframes 2");
  Check("exploration", "**/ExplorationPanel");
  Script("click **/ExplorationPanel/FindsButton\nframes 1");
  Check("finds list, empty", "**/FindsPanel");
  RecordLongestFinds();
  Frames(1);
  Check("finds list", "**/FindsPanel");
  Script("key Escape\nframes 1");
  Script("fight ash_hound 3\nwait 2.2");
  Check("battle", "**/BattlePanel/Actions");
  Script("click **/BattlePanel/**/EscapeButton\nwait 2\nframes 2");
  Script("anomaly 5 1\nframes 2");
  Check("anomaly field", "**/AnomalyPanel");
  EXPECT_EQ(screens, 9);
}

TEST_P(TextFitTest, BackpackTradersShopAndSettings) {
  StartGame();
  Script("click **/HubButtons/BackpackButton\nframes 2");
  Check("backpack", "**/BackpackPanel");
  Script("key Space\nframes 1\nclick **/HubButtons/TradersButton\nframes 1");
  for (const char* tab : {"Medic", "Technician", "Trader", "Workshop"}) {
    Script(std::string("click **/TradersPanel/Tabs/") + tab + "Button\nframes 1");
    Check(std::string("traders: ") + tab, "**/TradersPanel");
  }
  Script("click **/WorkshopScreen/ItemListParent/Row_0/SelectButton\nframes 1");
  Check("workshop detail", "**/TradersPanel/SelectedItemModal/Card");
  Script("key Escape\nframes 1\nkey Escape\nframes 1\nclick **/HubButtons/ShopButton\nframes 2");
  Check("shop", "**/ShopPanel");
  Script("key Escape\nframes 1\nclick **/HubButtons/SettingsButton\nframes 1");
  Check("settings", "**/SettingsPanel");
  Script("key Escape\nframes 1\nclick **/HubButtons/HelpButton\nframes 1");
  Check("help in the game", "**/HelpPanel");
  EXPECT_EQ(screens, 9);
}

TEST_P(TextFitTest, LabX) {
  StartGame();
  GearUpForLabX(*player);
  player->currentMoney = PlayerCharacter::MaxMoney;  // the entry line's widest "you have"
  Script("click **/MainMenuPanel/**/LabXButton\nframes 1");
  Check("Lab X entry", "**/LabXPanel/EntryPanel");
  Script("click **/EntryPanel/StartButton\nsaved\nframes 1\nwait 2.2");
  Check("Lab X fight", "**/RunHudPanel");
  Script("click **/BattlePanel/**/EscapeButton\nframes 1");
  Check("Lab X results", "**/LabXPanel/ResultsPanel");
  EXPECT_EQ(screens, 3);
}

// The refusals of a backpack at the longest list a save holds, with the widest counts they show:
// the room left is less than a bundle's or a results shop's few items (three digits at most).
TEST_P(TextFitTest, BackpackBoundNotices) {
  StartGame();
  const LocalText most = ItemUtils::CountText(Inventory::kMaxSlots);
  const LocalText few = ItemUtils::CountText(888);
  const std::vector<LocalText> notices = {
      LocalText::Of("_backpack_limit_take_off", {most}),        LocalText::Of("_backpack_limit_buyback", {most}),
      LocalText::Of("_promo_backpack_limit", {few, few, most}), LocalText::Of("_labx_backpack_limit", {few, few, most}),
      LocalText::Of("_spawn_backpack_limit", {few, few, most}),
  };
  for (const LocalText& notice : notices) {
    GameNotifier::ShowMessage(notice);
    Check("notice " + notice.Key(), "**/Banner");
  }
  EXPECT_EQ(screens, 5);
}

INSTANTIATE_TEST_SUITE_P(Canvases, TextFitTest, ::testing::ValuesIn(kCanvasCases), CanvasCaseName);

}  // namespace
}  // namespace ash::test
