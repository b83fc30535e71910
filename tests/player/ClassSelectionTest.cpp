/*
 * Follows the class screen from the opening of a new game to the hub, then checks its bonus text
 * and its handling of poor input. The scene tests click through the shipped game scene: cards
 * appear first, the first class is selected a frame later, a click changes the selection, and the
 * continue button applies it to the player. Expected names, tiles and items are taken from the
 * loaded records, so they follow the data. The bonus and hand-built screen tests need no shipped
 * scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemUtils.h"
#include "platform/io/Assets.h"
#include "platform/ui/Widgets.h"
#include "player/ClassManager.h"
#include "player/ClassSelectionUI.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

// Looks the key up in the language set at the time of the call, so it must be called again after a
// language change.
std::string L(const std::string& key) { return Localization::GetLocalisedValue(key); }

// Destroyed children can still be in the list for a while, so they are left out; otherwise old
// cards or tiles would count beside new ones.
std::vector<std::string> LiveChildNames(const GameObject* parent) {
  std::vector<std::string> out;
  for (const auto& child : parent->Children()) {
    if (!child->IsDestroyed()) out.push_back(child->name);
  }
  return out;
}

// The shipped game scene: a new game opens on the class screen over the hub.
class ClassSelectionSceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("GameScene");
    // One frame only: the first test has to see the screen before its first class is selected.
    Frames(1);
    ASSERT_NE(GameManager::Instance, nullptr);
    player = GameManager::Instance->Player;
    manager = ClassManager::Instance;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->inventory, nullptr);
    ASSERT_NE(manager, nullptr);
  }

  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  std::string Caption(const std::string& card) { return Text("**/ClassButtonParent/" + card + "/Caption"); }
  // at() throws on an index past the end, so a missing record fails the test instead of reading
  // stray memory.
  const PlayerClassInfo& Record(int index) { return manager->classDefinitions.at(static_cast<size_t>(index)); }
  std::vector<std::string> Cards() { return LiveChildNames(Find("**/ClassButtonParent")); }
  std::vector<std::string> Tiles() { return LiveChildNames(Find("**/ItemClassHaveParent")); }
  // Empty slots are skipped here, so an empty result means a backpack without items, whatever its
  // size.
  std::vector<std::string> BackpackIds() const {
    std::vector<std::string> out;
    for (const auto& slot : player->inventory->items) {
      if (slot && slot->baseData) out.push_back(slot->baseData->uniqueId);
    }
    return out;
  }
  static std::vector<std::string> Ids(const PlayerClassInfo& record) {
    std::vector<std::string> out;
    for (const ItemBase* d : record.startingItems) out.push_back(d->uniqueId);
    return out;
  }
  // A tile is named "Item_" plus the definition id, so a knife gives "Item_knife"; comparing the
  // names also checks number and order.
  static std::vector<std::string> TileNames(const PlayerClassInfo& record) {
    std::vector<std::string> out;
    for (const ItemBase* d : record.startingItems) out.push_back("Item_" + d->uniqueId);
    return out;
  }

  PlayerCharacter* player = nullptr;
  ClassManager* manager = nullptr;
};

TEST_F(ClassSelectionSceneTest, OffersTheFirstThreeClassesAndSelectsTheFirstOneFrameLater) {
  ASSERT_TRUE(manager->IsNewGame());
  ASSERT_TRUE(Find("**/ClassSelectionPanel")->IsVisible());
  ASSERT_EQ(manager->classDefinitions.size(), 8u);
  // Runs at most three frames and stops as soon as cards exist. A fixed number could run past the
  // one frame in which the cards are there but nothing is selected.
  for (int i = 0; i < 3 && Cards().empty(); ++i) Frames(1);
  EXPECT_EQ(Cards(),
            (std::vector<std::string>{"ClassButton_Stalker", "ClassButton_Scientist", "ClassButton_Technician"}));
  EXPECT_EQ(Text("**/ClassSelectionPanel/**/DescriptionText"), "");  // not yet

  // This is the frame in which the screen selects the first card by itself.
  Frames(1);
  const PlayerClassInfo& first = Record(0);
  ASSERT_EQ(first.startingItems.size(), 4u);  // the records found the item definitions
  // A class manager message here would mean that something in the records was not accepted, such
  // as an unknown item.
  for (const auto& line : log->Texts()) EXPECT_FALSE(line.starts_with("[ClassManager]")) << line;
  // Square brackets mark the selected card; the other captions are the bare class name.
  EXPECT_EQ(Caption("ClassButton_Stalker"), "[" + L(first.className) + "]");
  EXPECT_EQ(Caption("ClassButton_Scientist"), L(Record(1).className));
  EXPECT_EQ(Text("**/ClassSelectionPanel/**/ClassNameText"), L(first.className));
  EXPECT_EQ(Text("**/ClassSelectionPanel/**/DescriptionText"), L(first.description));
  EXPECT_EQ(Text("**/ClassSelectionPanel/**/BonusesText"), "- Стійкий до радіації\n");  // the wanderer's one bonus
  EXPECT_EQ(Find("**/ClassSelectionPanel/**/ImageObj")->GetComponent<Image>()->sprite, first.sprite);
  EXPECT_EQ(Tiles(), TileNames(first));
  // The number in brackets is the index of the selected class, counted from 0.
  EXPECT_TRUE(log->Contains("[ClassSelectionUI] Вибрано клас: " + L(first.className) + " (0)"));

  // The choice cannot be skipped with the back key.
  Script("key Escape\nframes 1\nkey Space\nframes 1");
  EXPECT_TRUE(Find("**/ClassSelectionPanel")->IsVisible());

  // Setting out without a click takes the first class.
  Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
  EXPECT_EQ(player->playerClass, first.playerClass);
  EXPECT_EQ(BackpackIds(), Ids(first));
}

TEST_F(ClassSelectionSceneTest, ChoosingACardAndSettingOutGivesThatClassAndOpensTheHub) {
  Frames(3);
  // Looking at a selected class must not hand out its kit, so the backpack is still empty after
  // the automatic selection.
  ASSERT_TRUE(BackpackIds().empty());
  Script("click **/ClassButton_Scientist\nframes 1");
  const PlayerClassInfo& scientist = Record(1);
  // The card is found by name but the record by index, so the two must be shown to mean the same
  // class.
  ASSERT_EQ(scientist.playerClass, PlayerClass::Scientist);
  ASSERT_EQ(scientist.startingItems.size(), 5u);
  EXPECT_EQ(Caption("ClassButton_Scientist"), "[" + L(scientist.className) + "]");
  // The brackets must leave the old card when they move to the new one.
  EXPECT_EQ(Caption("ClassButton_Stalker"), L(Record(0).className));
  EXPECT_EQ(Text("**/ClassSelectionPanel/**/DescriptionText"), L(scientist.description));
  EXPECT_EQ(Text("**/ClassSelectionPanel/**/BonusesText"),
            "- Швидше досліджує аномалії\n- +15% шанс на рідкісні артефакти\n");
  ASSERT_EQ(Tiles(), TileNames(scientist));
  // The tile's pictures lie under "Inner-image": IMG holds the item icon and BG the tint of its
  // rarity.
  const std::string firstTile = "**/ItemClassHaveParent/" + Tiles().front() + "/Inner-image/";
  EXPECT_EQ(Find(firstTile + "IMG")->GetComponent<Image>()->sprite, scientist.startingItems.front()->icon);
  EXPECT_EQ(Find(firstTile + "IMG")->GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
  // Starting items are common, so the background is the common colour at 20% opacity.
  EXPECT_EQ(Find(firstTile + "BG")->GetComponent<Image>()->color,
            ItemUtils::GetRarityColor(ItemRarity::Common).WithAlpha(0.2f));
  EXPECT_EQ(player->playerClass, PlayerClass::Stalker);  // choosing a card alone gives nothing

  Script("click **/ClassSelectionPanel/ContinueButton\nframes 1");
  // ActiveSelf shows that the panel itself was switched off, not merely hidden by a parent.
  EXPECT_FALSE(Find("**/ClassSelectionPanel")->ActiveSelf());
  EXPECT_TRUE(Find("**/MainMenuPanel")->IsVisible());
  EXPECT_EQ(player->playerClass, PlayerClass::Scientist);
  EXPECT_EQ(BackpackIds(), Ids(scientist));
  EXPECT_TRUE(log->Contains("Гравець обрав клас: Scientist"));
  EXPECT_FALSE(manager->IsNewGame());
  // The kit is in the backpack: the new player is told, once, to put it on.
  const std::string hint = L("_hint_first_game_kit");
  // The count must be exactly 1, so a repeated notice fails as well as a missing one.
  EXPECT_EQ(log->Count("[ExplorationNotifier.Show] Основне: '" + hint + "'"), 1);
  // The hub's hint box keeps it, in the player's language, until the backpack opens.
  Script("wait 10");
  ASSERT_TRUE(Find("**/MainMenuPanel/FirstGameHint")->IsVisible());
  for (auto language :
       {Localization::Language::English, Localization::Language::Russ, Localization::Language::Ukraine}) {
    Localization::SetLanguage(language);
    // No frame runs after the language change, so the label has to be updated by the change
    // itself. Both sides are looked up anew in each round.
    EXPECT_EQ(Find("**/FirstGameHint/Text")->GetComponent<Label>()->text, L("_hint_first_game_kit"));
  }
  Script("click **/HubButtons/BackpackButton\nframes 2\nkey Escape\nframes 2");
  EXPECT_TRUE(Find("**/MainMenuPanel")->IsVisible());
  // The hub is visible again at this point, so the hint's own flag is what must be off.
  EXPECT_FALSE(Find("**/MainMenuPanel/FirstGameHint")->ActiveSelf());
}

// Every bonus a class has is a line of its own, in the player's language; the Ukrainian lines
// read as they always did.
TEST(ClassBonusText, ListsEveryBonusInItsOrderAndLanguage) {
  // This test has no fixture, so it sets the data folder and a clean translation state itself.
  Assets::SetRoot(Assets::SourceDataDir());
  Localization::Reset();
  struct Case {
    bool faster;
    float rare, damage, heal, craft;
    bool radiation;
    const char* ua;
    const char* en;
  };
  // Each row gives the six bonuses in the order of their lines. 0.15 becomes +15% and 0.125 keeps
  // its decimal as +12.5%, while zero and negative values give no line. The last row sets all six
  // to show the complete order.
  const Case cases[] = {
      {false, 0, 0, 0, 0, false, "", ""},
      {false, 0.15f, 0, 0, 0, false, "- +15% шанс на рідкісні артефакти\n", "- +15% chance of rare artifacts\n"},
      {false, 0.125f, 0, 0, 0, false, "- +12.5% шанс на рідкісні артефакти\n", "- +12.5% chance of rare artifacts\n"},
      {true, 0, 0, 0, 0, false, "- Швидше досліджує аномалії\n", "- Explores anomalies faster\n"},
      {false, 0, 0.1f, 0, 0, false, "- +10% шкоди\n", "- +10% damage\n"},
      {false, -0.2f, -0.1f, -0.5f, -0.1f, false, "", ""},
      {false, 0, 0, 0.25f, 0, false, "- +25% до лікування\n", "- +25% healing\n"},
      {false, 0, 0, 0, 0.2f, false, "- +20% до майстрування\n", "- +20% crafting\n"},
      {false, 0, 0, 0, 0, true, "- Стійкий до радіації\n", "- Resistant to radiation\n"},
      {true, 0.05f, 0.3f, 0.1f, 0.1f, true,
       "- Швидше досліджує аномалії\n- +5% шанс на рідкісні артефакти\n- +30% шкоди\n- +10% до лікування\n"
       "- +10% до майстрування\n- Стійкий до радіації\n",
       "- Explores anomalies faster\n- +5% chance of rare artifacts\n- +30% damage\n- +10% healing\n"
       "- +10% crafting\n- Resistant to radiation\n"},
  };
  for (const Case& c : cases) {
    PlayerClassInfo info;
    info.canDetectAnomaliesFaster = c.faster;
    info.rareArtifactBonus = c.rare;
    info.damageBonus = c.damage;
    info.healEfficiencyBonus = c.heal;
    info.craftingEfficiencyBonus = c.craft;
    info.isRadiationResistant = c.radiation;
    // The language is global and FormatBonuses reads it when called, so it is set before each
    // call.
    Localization::SetLanguage(Localization::Language::Ukraine);
    EXPECT_EQ(ClassSelectionUI::FormatBonuses(info), c.ua) << c.ua;
    Localization::SetLanguage(Localization::Language::English);
    EXPECT_EQ(ClassSelectionUI::FormatBonuses(info), c.en) << c.en;
  }
  // The loop leaves English selected; the reset keeps that from reaching later tests.
  Localization::Reset();
}

// A screen built by hand, to show what it does with poor layouts and calls.
class ClassScreenPartsTest : public EngineFixture {};

TEST_F(ClassScreenPartsTest, ATileWithoutItsInnerImageIsSkippedAndABadIndexIsRefused) {
  BuildLayout(GetScene(), R"({"name":"Screen","ClassSelectionUI":{},"children":[
    {"name":"ItemClassHaveParent"},
    {"name":"Templates","active":false,"children":[{"name":"ItemClassHaveTemplate","Image":{}}]}]})");
  // The only tile template in this layout has an Image but no "Inner-image" child, which is the
  // poor layout under test.
  auto* screen = GetScene().FindObjectOfType<ClassSelectionUI>();
  ASSERT_NE(screen, nullptr);
  ItemBase knife;
  knife.uniqueId = "knife";
  knife.itemName = "_item_knife";
  knife.icon = "item_knife";
  screen->DisplayClassItems({&knife});
  // The tile is still created and named; what is skipped is filling in its pictures.
  EXPECT_EQ(LiveChildNames(Find("Screen/ItemClassHaveParent")), (std::vector<std::string>{"Item_knife"}));
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "[ClassSelectionUI] Плитка предмета knife без \"Inner-image\" пропущена."));

  // No class manager, no records: nothing to select, and nothing breaks.
  screen->OnClassSelected(0);
  screen->OnClassSelected(-1);
  // With no records even index 0 is out of range, so both calls are refused, each with one
  // message.
  EXPECT_EQ(log->Count("[ClassSelectionUI] Немає класу з індексом 0."), 1);
  EXPECT_EQ(log->Count("[ClassSelectionUI] Немає класу з індексом -1."), 1);
  // A refused index leaves the selection at its starting value.
  EXPECT_EQ(screen->selectedClass, PlayerClass::Stalker);
}

}  // namespace
}  // namespace ash::test
