/*
 * Drives the exploration, fight, trader and settings screens of the game scene and compares each
 * shown text with the same notice built afresh from its localisation key. The fixture opens the
 * exploration screen and keeps its event system, so a test can raise a chosen kind of event and
 * then look in the backpack or the kit counts for what it gave. The current language is global
 * state, so an expected string has to be built after the switch it is meant for. One test needs no
 * scene: it fills the static finds list directly to check its limit and order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ExplorationFinds.h"
#include "core/ExplorationNotifier.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "support/GameSceneTest.h"
#include "traders/RepairNPCUI.h"
#include "traders/TraderPrices.h"
#include "world/ExplorationEventSystem.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash::test {
namespace {

// Ukrainian comes first because the switch tests raise their notices in it: the first pass reads
// the text as raised, the later ones after a real change. A loop over this array leaves English
// set.
constexpr Localization::Language kLanguages[] = {Localization::Language::Ukraine, Localization::Language::Russ,
                                                 Localization::Language::English};

// The exploration screen's notices and its list of this session's finds, on the real screens.
class NoticesTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Script("click **/MainMenuPanel/**/ExploreButton\nframes 1");
    events = GetScene().FindObjectOfType<ExplorationEventSystem>();
    ASSERT_NE(events, nullptr);
    // Place() dereferences the location, so a missing one has to stop here; a fatal failure in
    // SetUp keeps the test body from running.
    ASSERT_NE(player->currentLocation, nullptr);
  }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }
  // Hands the handler a definition with just a type and a message key, so the test decides which
  // event happens. The frame afterwards lets the screens take up the result.
  void Event(ExplorationEventType type) {
    ExplorationEventDefinition evt;
    evt.type = type;
    evt.messageKey = "_event_atmo_06";
    events->HandleExplorationEvent(evt);
    Frames(1);
  }
  std::string Place() { return player->currentLocation->LocalisedPlaceName(); }
  // The item a find put in the backpack (the backpack keeps empty slots, so it is looked for).
  const ItemInstance* Found(ExplorationEventType type) {
    // Finds are told apart by address, not by name, so a find of the same kind as a carried item
    // is still recognised. Empty slots put a null in the set, which does no harm because the
    // second loop skips them.
    std::set<const ItemInstance*> before;
    for (const auto& item : backpack->Items()) before.insert(item.get());
    Event(type);
    for (const auto& item : backpack->Items()) {
      if (item && !before.contains(item.get())) return item.get();
    }
    // The ASSERT macros return void and cannot be used in a function with a result, so the failure
    // is recorded here and callers check for null.
    ADD_FAILURE() << "no find in the backpack: " << ExplorationNotifier::Line();
    return nullptr;
  }
  float Kits(ItemRarity rarity) { return player->upgradeKits.GetCount(rarity); }
  ExplorationEventSystem* events = nullptr;
};

TEST_F(NoticesTest, TheFindsListShowsEachFindNewestFirstWithHowManyAndWhereInEveryLanguage) {
  TapOn("**/ExplorationPanel/FindsButton");
  ASSERT_TRUE(Visible("**/FindsPanel"));
  EXPECT_TRUE(Visible("**/FindsPanel/EmptyText"));
  EXPECT_EQ(Text("**/FindsPanel/EmptyText"), L("_ui_finds_empty"));
  TapOn("**/FindsPanel/FindsCloseButton");
  ASSERT_FALSE(Visible("**/FindsPanel"));
  ASSERT_TRUE(Visible("**/ExplorationPanel"));

  const ItemInstance* found = Found(ExplorationEventType::MicroLoot);
  ASSERT_TRUE(found && found->baseData);
  const ItemInstance& item = *found;
  // Kits are kept as counts per rarity, not as items, so the drop is worked out from the
  // difference: a rarity that goes from 0 to 2 gives kits = 2.
  std::map<ItemRarity, float> kitsBefore;
  for (ItemRarity r : ItemUtils::RarityOrder()) kitsBefore[r] = Kits(r);
  Event(ExplorationEventType::UpgradeKitDrop);
  ItemRarity kitRarity = ItemRarity::Common;
  int kits = 0;
  for (ItemRarity r : ItemUtils::RarityOrder()) {
    if (Kits(r) > kitsBefore[r]) kitRarity = r, kits = static_cast<int>(Kits(r) - kitsBefore[r]);
  }
  // Without this check a drop that added nothing would leave Common and 0 as the expected text
  // below.
  ASSERT_GT(kits, 0);
  // The notice line moved on: only the list still tells of the first find.
  TapOn("**/ExplorationPanel/FindsButton");
  ASSERT_TRUE(Visible("**/FindsPanel"));
  EXPECT_FALSE(Visible("**/FindsPanel/EmptyText"));
  for (auto language : kLanguages) {
    SCOPED_TRACE(static_cast<int>(language));
    Localization::SetLanguage(language);
    Frames(1);
    ASSERT_TRUE(Visible("**/FindsPanel/**/Find0"));
    ASSERT_TRUE(Visible("**/FindsPanel/**/Find1"));
    // Two finds were made, so the rows end at Find1. The kits came second and take Find0, which
    // pushes the loot down to Find1.
    EXPECT_FALSE(Visible("**/FindsPanel/**/Find2"));
    EXPECT_EQ(Text("**/Find0/Where"), FormatIndexed(L("_ui_finds_where"), {Place()}));
    EXPECT_EQ(Text("**/Find0/What"),
              FormatIndexed(L("_ui_finds_what"),
                            {FormatIndexed(L("_finds_kits"), {L(ItemRarityName(kitRarity).data())}), kits}));
    EXPECT_EQ(Text("**/Find1/What"), FormatIndexed(L("_ui_finds_what"), {ItemUtils::NameText(item).Render(), 1}));
    // The expected text above comes from NameText itself; this check ties the row to the base
    // item's own localised name, so a NameText that lost the name would not pass.
    EXPECT_NE(Text("**/Find1/What").find(L(item.baseData->itemName.c_str())), std::string::npos);
  }
  // A find made while the list is open shows at once, on top.
  const ItemInstance* next = Found(ExplorationEventType::MicroLoot);
  ASSERT_NE(next, nullptr);
  // The loop above ended in English, and the new find takes row 0, so the two older ones move down
  // and a third row appears.
  EXPECT_EQ(Text("**/Find0/What"), FormatIndexed(L("_ui_finds_what"), {ItemUtils::NameText(*next).Render(), 1}));
  EXPECT_TRUE(Visible("**/FindsPanel/**/Find2"));
  // Escape closes the list before the screen under it.
  Script("key Escape\nframes 1");
  EXPECT_FALSE(Visible("**/FindsPanel"));
  EXPECT_TRUE(Visible("**/ExplorationPanel"));
}

TEST(ExplorationFindsTest, KeepsOnlyTheLatestFindsNewestFirst) {
  // The finds list is static and outlives a test, so it is emptied before use and again at the
  // end.
  ExplorationFinds::Reset();
  // Five more than the list holds, so that the oldest have to drop out. Each record carries its
  // own number as name and count, which shows which ones were kept.
  const int made = static_cast<int>(ExplorationFinds::kMaxFinds) + 5;
  for (int i = 0; i < made; ++i)
    ExplorationFinds::Record(LocalText::Plain(std::to_string(i)), i, LocalText::Plain("p"));
  ASSERT_EQ(ExplorationFinds::All().size(), ExplorationFinds::kMaxFinds);
  EXPECT_EQ(ExplorationFinds::All().front().what.Render(), std::to_string(made - 1));
  EXPECT_EQ(ExplorationFinds::All().front().count, made - 1);
  // made - kMaxFinds is 5: records 0 to 4 have dropped out, and 5 is the oldest one left.
  EXPECT_EQ(ExplorationFinds::All().back().what.Render(), std::to_string(made - ExplorationFinds::kMaxFinds));
  ExplorationFinds::Reset();
}

// Every notice already on screen reads in the new language right after a switch: the exploration
// line with its remarks, the banner, the finds list (above) and the fixed labels.
TEST_F(NoticesTest, NoticesOnScreenFollowALanguageSwitchAtOnce) {
  Localization::SetLanguage(Localization::Language::Ukraine);
  const ItemInstance* found = Found(ExplorationEventType::MicroLoot);
  ASSERT_NE(found, nullptr);
  const ItemInstance& item = *found;
  ExplorationNotifier::Append(LocalText::Of("_action_travel_cancel_death"));
  // The place goes in as PlaceName(), not as the finished string from Place(), because the loop
  // below expects the name inside the notice to change language as well.
  GameNotifier::ShowMessage(LocalText::Of("_action_location_explored", {player->currentLocation->PlaceName(), 3, 2}));
  Frames(1);
  for (auto language : kLanguages) {
    SCOPED_TRACE(static_cast<int>(language));
    // No frame is run between the switch and the checks, so the switch itself has to rewrite the
    // texts.
    Localization::SetLanguage(language);
    std::string line = FormatIndexed(L("_action_loot_found_item"),
                                     {ItemUtils::GetRarityHex(item.rarity), ItemUtils::NameText(item).Render()});
    ExplorationNotifier::AppendRemark(line, L("_action_travel_cancel_death"));
    EXPECT_EQ(Text("**/ExplorationPanel/**/NoticeText"), line);
    EXPECT_EQ(Text("**/Banner/MessageText"), FormatIndexed(L("_action_location_explored"), {Place(), 3, 2}));
    EXPECT_EQ(Text("**/ExplorationPanel/FindsButton/Caption"), L("_ui_finds_button"));
  }
  // A fight's "Miss" popup, while it rises: a carbine that hits below its 62 misses a roll of 99.
  equipment->SetItem(static_cast<int>(EquipmentSlotType::WeaponMain),
                     std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_pipe_carbine"), 1));
  Script("fight ash_hound 3\nwait 2.2");
  ASSERT_TRUE(Visible("**/BattlePanel/Actions"));
  // The roll has to be set before the tap, since the attack is resolved by it.
  Draws().Float(99.0f);
  TapOn("**/BattlePanel/**/AttackButton");
  ASSERT_TRUE(Visible("**/DamagePopup/ValueText"));
  for (auto language : kLanguages) {
    SCOPED_TRACE(static_cast<int>(language));
    Localization::SetLanguage(language);
    EXPECT_EQ(Text("**/DamagePopup/ValueText"), L("_combat_miss"));
  }
  // The banner's own fade still ends it: a switch after it faded does not bring it back.
  Wait(2.0f);
  // The loop left English set, so this is a real change of language and would redraw a banner that
  // still held its notice.
  Localization::SetLanguage(Localization::Language::Russ);
  EXPECT_EQ(Text("**/Banner/MessageText"), "");
}

// A notice of the traders, the saves and the rewards, raised in Ukrainian, reads in each language
// right after a switch: the banner, and the backups' status line (on the title screen it shares the
// settings with the language buttons).
TEST_F(NoticesTest, TradersSavesAndRewardsNoticesFollowALanguageSwitchAtOnce) {
  // The fixture opened the exploration screen; the cases below start from the hub's buttons.
  Script("key Escape\nframes 1");
  ASSERT_FALSE(Visible("**/ExplorationPanel"));
  std::unique_ptr<ItemInstance> carbine =
      std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_pipe_carbine"), 2);
  // Name and price are taken now because the carbine is moved into the backpack and sold. The name
  // stays a LocalText so that it can be rendered again in each language.
  const LocalText soldName = ItemUtils::NameText(*carbine);
  const float price = TraderPrices::SalePrice(*carbine);
  ASSERT_GT(price, 0.0f);
  std::string exported;  // the file the export names
  const auto documents = dataDir.Path() / "Documents";
  // Points the documents folder into the test's own data directory, where the export case can find
  // its file.
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  // The expected text is a function, not a string, because it has to be worked out again after
  // each switch.
  struct Case {
    const char* what;
    std::function<void()> raise;
    const char* label;
    std::function<std::string()> expected;
  };
  // The order matters: each case starts on the screen the one before it left open. The refusal
  // opens the traders, the sale uses their tabs and returns to the hub, the promo code opens the
  // settings, and the export goes on from there.
  const std::vector<Case> cases = {
      {"a trader refusal",
       [&] {
         // With nothing worn there is nothing to repair, which brings about the refusal.
         for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
         Script("click **/HubButtons/TradersButton\nframes 1\nclick **/TradersPanel/Tabs/TechnicianButton\nframes 1");
         Find("**/RepairScreen")->GetComponent<RepairNPCUI>()->RepairAllItems();
       },
       "**/Banner/MessageText", [] { return L("_action_nothing_to_repair"); }},
      {"a sale naming the item",
       [&] {
         const float money = player->currentMoney;
         backpack->SetItem(0, std::move(carbine));
         Script("click **/TradersPanel/Tabs/TraderButton\nframes 1");
         TapOn("**/SellScreen/ItemListParent/Row_0/ActionButton");
         Script("saved\nframes 1");  // the notice shows once the sale is on disk
         ASSERT_FLOAT_EQ(player->currentMoney, money + price);
         Script("key Escape\nframes 1");
       },
       "**/Banner/MessageText",
       [&] {
         return FormatIndexed(L("_action_sell_message"), {soldName.Render(), MoneyText(price)});
       }},
      {"a promo code's result",
       [&] {
         std::string error;
         Script("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/PromoCodeButton\nframes 1");
         ASSERT_TRUE(driver->Type("**/PromoCodePanel/InputField", "NOSUCHCODE", error)) << error;
         ASSERT_TRUE(driver->Click("**/PromoCodePanel/ActivateButton", error)) << error;
         Frames(1);
       },
       "**/Banner/MessageText", [] { return L("_promo_not_found"); }},
      {"an export's result",
       [&] {
         Script(
             "key Escape\nframes 1\nclick **/SettingsPanel/BackupsButton\nframes 1"
             "\nclick **/BackupsPanel/**/ExportButton\nframes 1");
         ASSERT_TRUE(std::filesystem::is_directory(documents));
         // The export picks its own file name, so the name is read from the folder, which is
         // expected to hold just that file.
         for (const auto& entry : std::filesystem::directory_iterator(documents)) exported = entry.path().string();
       },
       "**/BackupsPanel/**/Status", [&] { return FormatIndexed(L("_export_done"), {exported}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Localization::SetLanguage(Localization::Language::Ukraine);
    c.raise();
    // A failed ASSERT inside raise() leaves only the lambda, so it has to be looked for here. The
    // loop is broken off instead of returning, so that the variable below is still unset.
    if (HasFatalFailure()) break;
    for (auto language : kLanguages) {
      SCOPED_TRACE(static_cast<int>(language));
      Localization::SetLanguage(language);
      EXPECT_TRUE(Visible(c.label));
      EXPECT_EQ(Text(c.label), c.expected());
    }
  }
  // The environment belongs to the whole process, and later tests would otherwise see this folder.
  unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace ash::test
