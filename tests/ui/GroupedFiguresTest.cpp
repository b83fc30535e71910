#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "labx/LabXManager.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "support/GameSceneTest.h"
#include "support/LabXReady.h"

namespace ash::test {
namespace {

using Lang = Localization::Language;

// Sums of thousands on the real screens: grouped as the player's language writes them, and
// grouped again at once when the player switches, on the screen and in the notice already shown.
class GroupedFiguresTest : public GameSceneTest {};

TEST_F(GroupedFiguresTest, ASaleOfThousandsRegroupsOnTheTraderScreenAndInItsNoticeOnASwitch) {
  auto item = std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_pipe_carbine"), 2);
  item->rarity = ItemRarity::Common;
  item->defPrice = 12500.7f;  // sold for 12500 (floored); rounded it would read 12501
  const ItemInstance& sold = *item;
  player->currentMoney = 1234.5f;  // reads 1235: halves away from zero
  backpack->SetItem(0, std::move(item));
  Script("click **/HubButtons/TradersButton\nframes 1\nclick **/TradersPanel/Tabs/TraderButton\nframes 1");
  EXPECT_EQ(Text("**/SellScreen/ItemListParent/Row_0/CostText"), "12,500");
  EXPECT_EQ(Text("**/TradersPanel/MoneyBox/MoneyText"), "1,235");
  Localization::SetLanguage(Lang::Ukraine);  // the open list is drawn again in the new language
  Frames(1);
  EXPECT_EQ(Text("**/SellScreen/ItemListParent/Row_0/CostText"), "12\u202F500");
  EXPECT_EQ(Text("**/SellScreen/**/TotalSellText"), "12\u202F500");
  Localization::SetLanguage(Lang::English);
  Frames(1);
  const LocalText name = ItemUtils::NameText(sold);
  TapOn("**/SellScreen/ItemListParent/Row_0/ActionButton");
  Script("saved\nframes 1");  // the notice shows once the sale is on disk
  ASSERT_FLOAT_EQ(player->currentMoney, 13734.5f);
  EXPECT_EQ(Text("**/Banner/MessageText"), "Sold: " + name.Render() + " for 12,500");
  EXPECT_EQ(Text("**/TradersPanel/MoneyBox/MoneyText"), "13,735");

  const struct {
    Lang language;
    const char* sold;
    const char* money;
  } languages[] = {{Lang::Ukraine, "Продано: {0} за 12\u202F500", "13\u202F735"},
                   {Lang::Russ, "Продано: {0} за 12\u202F500", "13\u202F735"},
                   {Lang::English, "Sold: {0} for 12,500", "13,735"}};
  for (const auto& c : languages) {
    SCOPED_TRACE(c.money);
    Localization::SetLanguage(c.language);
    Frames(1);
    EXPECT_EQ(Text("**/Banner/MessageText"), FormatIndexed(c.sold, {name.Render()}));
    EXPECT_EQ(Text("**/TradersPanel/MoneyBox/MoneyText"), c.money);
  }
}

// The shop's money packs and the hub's purse, on screen while the language changes.
TEST_F(GroupedFiguresTest, TheShopsPacksAndTheHubsPurseRegroupWithoutBeingOpenedAgain) {
  player->currentMoney = 10000000.0f;
  Frames(1);
  EXPECT_EQ(Text("**/MainMenuPanel/MoneyBox/MoneyText"), "10,000,000");
  Script("click **/HubButtons/ShopButton\nframes 1");
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/Amount"), "+ 20,000");
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack3/Amount"), "+ 1,000,000");
  Localization::SetLanguage(Lang::Russ);
  Frames(1);
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/Amount"), "+ 20\u202F000");
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack3/Amount"), "+ 1\u202F000\u202F000");
  EXPECT_EQ(Text("**/MainMenuPanel/MoneyBox/MoneyText"), "10\u202F000\u202F000");
}

// The workshop's kit stock and Lab X's entry line, each on screen while the language changes.
TEST_F(GroupedFiguresTest, TheWorkshopsKitsAndLabXsEntryRegroupOnASwitch) {
  player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 12500);
  Script("click **/HubButtons/TradersButton\nframes 1\nclick **/TradersPanel/Tabs/WorkshopButton\nframes 1");
  const std::string kits = "**/WorkshopScreen/KitCountTexts/Kit_Uncommon/Count";
  EXPECT_EQ(Text(kits), "12,500");
  Localization::SetLanguage(Lang::Ukraine);
  Frames(1);
  EXPECT_EQ(Text(kits), "12\u202F500");

  Localization::SetLanguage(Lang::English);
  Script("key Escape\nframes 1");
  GearUpForLabX(*player);
  player->currentMoney = 10000000.0f;
  Script("click **/MainMenuPanel/**/LabXButton\nframes 1");
  ASSERT_NE(LabXManager::Instance, nullptr);
  const int cost = LabXManager::Instance->GetEntryCost();
  ASSERT_GE(cost, 1000);  // the fee too is a figure of thousands at this gear
  EXPECT_EQ(Text("**/EntryPanel/**/CostText"), "Entry: " + WholeNumber(cost, Lang::English) + ", you have 10,000,000");
  Localization::SetLanguage(Lang::Russ);
  Frames(1);
  EXPECT_EQ(Text("**/EntryPanel/**/CostText"),
            "Вход: " + WholeNumber(cost, Lang::Russ) + ", у вас 10\u202F000\u202F000");
}

}  // namespace
}  // namespace ash::test
