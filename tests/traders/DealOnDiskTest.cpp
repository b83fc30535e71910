#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "TradersFixture.h"
#include "core/GameNotifier.h"
#include "core/NumberText.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemDatabase.h"
#include "items/ItemUtils.h"
#include "persistence/WriterGate.h"
#include "platform/Random.h"
#include "platform/render/Renderer.h"
#include "support/SceneBuilder.h"
#include "traders/TraderPrices.h"

namespace ash::test {
namespace {

using Slot = EquipmentSlotType;

std::string SellRow(int i) { return "**/SellScreen/ItemListParent/Row_" + std::to_string(i) + "/ActionButton"; }
std::string RepairRow(int i) { return "**/RepairScreen/ItemListParent/Row_" + std::to_string(i) + "/ActionButton"; }
std::string WorkshopRow(int i) { return "**/WorkshopScreen/ItemListParent/Row_" + std::to_string(i); }
constexpr const char* kModal = "**/SelectedItemModal";

// Helmet properties the shipped affix table knows (a save keeps only those).
const char* const kHelmetKeys[] = {"AddStamina", "AddProtectionBullets", "AddProtectionMutants"};

// What the game has that a deal may change: money, health, kits and every item of both
// containers, read so that the game in memory and the game read back from disk compare whole.
std::string Fingerprint(const PlayerCharacter& player) {
  char number[64];
  const auto num = [&](float value) {
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
    return std::string(number);
  };
  std::string out = "money " + num(player.currentMoney) + " health " + num(player.currentHealth) + "\nkits";
  for (int r = 0; r <= static_cast<int>(ItemRarity::Unique); ++r)
    out += " " + num(player.upgradeKits.GetCount(static_cast<ItemRarity>(r)));
  const auto items = [&](const char* where, const IItemContainer& container) {
    for (int i = 0; i < container.SlotCount(); ++i) {
      const ItemInstance* item = container.GetItem(i);
      if (!item) continue;
      out += std::string("\n") + where + " " + std::to_string(i) + " " + item->baseData->uniqueId + " lvl " +
             std::to_string(item->itemLvl) + " price " + num(item->defPrice) + " dur " + num(item->durability) +
             " grenade " + num(item->grenadeCharge) + " medkit " + num(item->medkitCharge) + " rarity " +
             std::to_string(static_cast<int>(item->rarity));
      for (const auto& [key, affix] : item->affixes) out += " " + key + "=" + num(affix.value);
    }
  };
  items("carried", *player.inventory);
  items("worn", *player.equipment);
  return out;
}

// The traders and the workshop on a game whose files outlive the process: each deal is told done
// only once it is on disk, so a kill right after its notice loses nothing of it.
class DealOnDiskTest : public TradersTest {
 public:
  // The case table below reaches these through the fixture.
  using EngineFixture::Draws;
  using TradersTest::backpack;
  using TradersTest::Carried;
  using TradersTest::Carry;
  using TradersTest::equipment;
  using TradersTest::player;
  using TradersTest::Wear;

 protected:
  void SetUp() override {
    TradersTest::SetUp();
    if (HasFatalFailure()) return;
    Fresh();
  }

  // Empty containers, 100 money, no kits, full health.
  void Fresh() {
    for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
    for (int i = 0; i < backpack->SlotCount(); ++i) (void)backpack->TakeItem(i);
    backpack->EnsureSlotCount();
    for (int r = 0; r <= static_cast<int>(ItemRarity::Unique); ++r)
      player->upgradeKits.SetKitCount(static_cast<ItemRarity>(r), 0);
    player->currentMoney = 100;
    player->RecalculateBonusesFromEquipment();
    player->currentHealth = player->TotalStats().maxHealth;
    Frames(1);
  }

  // Killed (nothing more is written), then started again: the save and the preferences are read
  // back from the data folder.
  void KillAndStart() {
    Kill();
    LoadScene("GameScene");
    BuildLayout(GetScene(), R"({"name":"Audio","AudioManager":{"soundBG":false}})");
    Frames(2);
    Localization::SetLanguage(Localization::Language::English);
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
    backpack = player->inventory;
    equipment = player->equipment;
  }

 public:
  static const ItemBase& Real(const char* id) {
    const ItemBase* definition = ItemDatabase::GetById(id);
    EXPECT_NE(definition, nullptr) << id;
    static const ItemBase none;
    return definition ? *definition : none;
  }
  static void Props(ItemInstance& item, int n) {
    for (int i = 0; i < n; ++i) item.AddAffix(kHelmetKeys[i], RolledAffix(2.0f + static_cast<float>(i), "T1"));
  }
  std::string Name(const ItemInstance* item) { return item ? TraderPrices::DisplayName(*item) : "<none>"; }
  int Kits(ItemRarity r) { return static_cast<int>(player->upgradeKits.GetCount(r)); }
  std::string Local(const char* key) { return Localization::GetLocalisedValue(key); }

  // Shipped definitions, as a save names them (read once the scene has loaded the database).
  static const ItemBase& Hood() { return Real("helmet_felt_hood"); }    // durability 60
  static const ItemBase& Boots() { return Real("boots_worn_rubber"); }  // durability 50
  static const ItemBase& Grenade() { return Real("grenade_tin_can"); }  // charges shaped below
  static const ItemBase& Medkit() { return Real("medkit_rag_bandages"); }
};

struct DealCase {
  const char* what;
  const char* tab;
  // Puts the items in place; returns the notice the deal is to show.
  std::function<std::string(DealOnDiskTest&)> setup;
  std::string taps;  // the player's taps, the last one the deal
  // What the game read back from disk holds of the deal, where a wrong item, price or count shows.
  std::function<void(DealOnDiskTest&)> onDisk;
};

using DealCases = DealOnDiskTest;

// Each kind of deal, tapped as a player taps it: its notice shows once the writer reports the
// save holding it; killed right then, the game read back from disk holds the deal whole.
TEST_F(DealCases, EveryDealIsOnDiskWhenItsNoticeShows) {
  const float grenadePrice = TraderConfig::Get().grenadePriceToCharge;
  const float medkitPrice = TraderConfig::Get().medkitPriceToCharge;
  const float healPerHP = TraderConfig::Get().healCostPerHP;
  const DealCase cases[] = {
      {"a sale of the second of two items", "Trader",
       [](DealOnDiskTest& t) {
         t.Carry(0, t.Hood(), 1, [](ItemInstance& i) { i.defPrice = 20; });
         ItemInstance* sold = t.Carry(1, t.Boots(), 1, [](ItemInstance& i) { i.defPrice = 37.9f; });
         return "Sold: " + t.Name(sold) + " for 37";
       },
       "click " + SellRow(1),
       [](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.player->currentMoney, 137);
         EXPECT_EQ(t.Carried(), 1);
         ASSERT_NE(t.backpack->GetItem(0), nullptr);
         EXPECT_EQ(t.backpack->GetItem(0)->baseData->uniqueId, "helmet_felt_hood");
       }},
      {"a buyback at one and a half times the sale", "Trader",
       [](DealOnDiskTest& t) {
         ItemInstance* item = t.Carry(0, t.Hood(), 1, [](ItemInstance& i) { i.defPrice = 10.5f; });
         return "Bought back: " + t.Name(item) + " for 15";
       },
       "click " + SellRow(0) + "\nsaved\nframes 1\nclick **/SellScreen/**/ToBuyBackSwicher\nframes 1\nclick " +
           SellRow(0),
       [](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.player->currentMoney, 100 + 10 - 15);
         EXPECT_EQ(t.Carried(), 1);
       }},
      {"a page sold at once", "Trader",
       [](DealOnDiskTest& t) {
         t.Carry(0, t.Hood(), 1, [](ItemInstance& i) { i.defPrice = 20; });
         t.Carry(1, t.Boots(), 1, [](ItemInstance& i) { i.defPrice = 7.5f; });
         return std::string("The page sold for 27");
       },
       "click **/SellScreen/**/SellAllButton",
       [](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.player->currentMoney, 127);
         EXPECT_EQ(t.Carried(), 0);
       }},
      {"a repair of the second worn item", "Technician",
       [](DealOnDiskTest& t) {
         t.Wear(Slot::Helmet, t.Hood(), 3, [](ItemInstance& i) { i.durability = 42.5f; });
         ItemInstance* repaired = t.Wear(Slot::Boots, t.Boots(), 2, [](ItemInstance& i) { i.durability = 30; });
         return "Repaired: " + t.Name(repaired) + " for 22";  // 20 missing x 1.1
       },
       "click " + RepairRow(1),
       [](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.player->currentMoney, 78);
         ASSERT_NE(t.equipment->GetItem(static_cast<int>(Slot::Boots)), nullptr);
         EXPECT_FLOAT_EQ(t.equipment->GetItem(static_cast<int>(Slot::Boots))->durability, 50);
         EXPECT_FLOAT_EQ(t.equipment->GetItem(static_cast<int>(Slot::Helmet))->durability, 42.5f);
       }},
      {"everything repaired", "Technician",
       [](DealOnDiskTest& t) {
         t.Wear(Slot::Helmet, t.Hood(), 3, [](ItemInstance& i) { i.durability = 42.5f; });  // 17.5 x 1.2 = 21
         t.Wear(Slot::Boots, t.Boots(), 2, [](ItemInstance& i) { i.durability = 30; });     // 20 x 1.1 = 22
         return std::string("Everything repaired for 43");
       },
       "click **/RepairScreen/**/RepairAllButton",
       [](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.player->currentMoney, 57);
         EXPECT_FLOAT_EQ(t.equipment->GetItem(static_cast<int>(Slot::Helmet))->durability, 60);
         EXPECT_FLOAT_EQ(t.equipment->GetItem(static_cast<int>(Slot::Boots))->durability, 50);
       }},
      {"a grenade charged for one throw", "Technician",
       [grenadePrice](DealOnDiskTest& t) {
         ItemInstance* g = t.Wear(Slot::Grenade, t.Grenade(), 3, [](ItemInstance& i) {
           i.rolledgrenadeNeedToUse = 3;
           i.rolledgrenadeMaxCharge = 9;
           i.grenadeCharge = 1;
         });
         return "Charged: " + t.Name(g) + " for " + MoneyText(std::ceil(grenadePrice * 2 * 1.2f));
       },
       "click **/GrenadeScreen/ItemListParent/Row_0/ActionButton",
       [grenadePrice](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.equipment->GetItem(static_cast<int>(Slot::Grenade))->grenadeCharge, 3);
         EXPECT_FLOAT_EQ(t.player->currentMoney, 100 - std::ceil(grenadePrice * 2 * 1.2f));
       }},
      {"a medkit charged to full", "Medic",
       [medkitPrice](DealOnDiskTest& t) {
         t.Wear(Slot::Medkit, t.Medkit(), 1, [](ItemInstance& i) {
           i.rolledmedkitMaxCharge = 10;
           i.rolledmedkitNeedToUse = 6;
           i.medkitCharge = 4;
         });
         return "Medkit fully charged for " + MoneyText(std::ceil(medkitPrice * 6));
       },
       "click **/MedkitScreen/**/ChargeToFull",
       [medkitPrice](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.equipment->GetItem(static_cast<int>(Slot::Medkit))->medkitCharge, 10);
         EXPECT_FLOAT_EQ(t.player->currentMoney, 100 - std::ceil(medkitPrice * 6));
       }},
      {"healing with nothing worn (gear factor 0.9)", "Medic",
       [healPerHP](DealOnDiskTest& t) {
         t.player->currentHealth = t.player->TotalStats().maxHealth - 20;
         return "You are healed for " + MoneyText(20 * healPerHP * 0.9f);
       },
       "click **/MedkitScreen/**/HealPlayerButton",
       [healPerHP](DealOnDiskTest& t) {
         EXPECT_FLOAT_EQ(t.player->currentHealth, t.player->TotalStats().maxHealth);
         EXPECT_NEAR(t.player->currentMoney, 100 - 20 * healPerHP * 0.9f, 1e-3f);
       }},
      {"an upgrade for a kit of the next rarity", "Workshop",
       [](DealOnDiskTest& t) {
         t.Carry(0, t.Hood(), 1);
         t.player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 2);
         t.player->upgradeKits.SetKitCount(ItemRarity::Rare, 5);  // the wrong rarity would spend these
         return std::string("Item upgraded: now Uncommon");
       },
       "click " + WorkshopRow(0) + "/SelectButton\nframes 1\nclick " + std::string(kModal) + "/**/UpgradeButton",
       [](DealOnDiskTest& t) {
         EXPECT_EQ(t.Kits(ItemRarity::Uncommon), 1);
         EXPECT_EQ(t.Kits(ItemRarity::Rare), 5);
         EXPECT_EQ(t.backpack->GetItem(0)->affixes.Count(), 1);
         EXPECT_EQ(t.backpack->GetItem(0)->rarity, ItemRarity::Uncommon);
       }},
      {"every item of the page upgraded", "Workshop",
       [](DealOnDiskTest& t) {
         t.Carry(0, t.Hood(), 1);
         t.Carry(1, t.Boots(), 1);
         t.player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 3);
         return std::string("Items upgraded: 2");
       },
       "click **/WorkshopScreen/**/UpgradeAllButton\nframes 1\nclick **/ConfirmDialog/**/YesButton",
       [](DealOnDiskTest& t) {
         EXPECT_EQ(t.Kits(ItemRarity::Uncommon), 1);
         EXPECT_EQ(t.backpack->GetItem(0)->rarity, ItemRarity::Uncommon);
         EXPECT_EQ(t.backpack->GetItem(1)->rarity, ItemRarity::Uncommon);
       }},
      {"a reroll of two properties for two kits", "Workshop",
       [](DealOnDiskTest& t) {
         t.Carry(0, t.Hood(), 1, [](ItemInstance& i) { DealOnDiskTest::Props(i, 2); });
         t.player->upgradeKits.SetKitCount(ItemRarity::Rare, 5);
         t.player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 4);
         return std::string("Properties rerolled: 2");
       },
       "click " + WorkshopRow(0) + "/SelectButton\nframes 1\nclick " + std::string(kModal) + "/**/RerollButton",
       [](DealOnDiskTest& t) {
         EXPECT_EQ(t.Kits(ItemRarity::Rare), 3);
         EXPECT_EQ(t.Kits(ItemRarity::Uncommon), 4);
         EXPECT_EQ(t.backpack->GetItem(0)->affixes.Count(), 2);
       }},
      {"a dismantle of the second carried item that yields kits", "Workshop",
       [](DealOnDiskTest& t) {
         t.Carry(0, t.Hood(), 1, [](ItemInstance& i) { DealOnDiskTest::Props(i, 2); });  // Rare
         t.Carry(1, t.Hood(), 1, [](ItemInstance& i) { DealOnDiskTest::Props(i, 1); });  // Uncommon
         t.Draws().Float(0.1f);                                                          // below 0.4: kits
         return "Dismantled! You got 2 <color=#" + ItemUtils::GetRarityHex(ItemRarity::Uncommon) +
                ">Uncommon</color> kits.";
       },
       "click " + WorkshopRow(1) + "/DismantleButton\nframes 1\nclick **/ConfirmDialog/**/YesButton",
       [](DealOnDiskTest& t) {
         EXPECT_EQ(t.Kits(ItemRarity::Uncommon), 2);
         EXPECT_EQ(t.Kits(ItemRarity::Rare), 0);
         EXPECT_EQ(t.Carried(), 1);
         EXPECT_EQ(t.backpack->GetItem(0)->rarity, ItemRarity::Rare);
       }},
  };
  for (const DealCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const std::string notice = c.setup(*this);
    OpenTab(c.tab);
    Script(c.taps + "\nsaved\nframes 1");
    EXPECT_EQ(Banner(), notice);
    const std::string made = Fingerprint(*player);
    KillAndStart();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Fingerprint(*player), made);
    c.onDisk(*this);
  }
}

// The notice waits for the writer; meanwhile another paid tap is refused with the reason and
// gives nothing, on this screen or another; once the notice shows, taps act again.
TEST_F(DealOnDiskTest, TapsWhileADealIsSavedAreRefusedAndGiveNothingTwice) {
  ItemInstance* first = Carry(0, Hood(), 1, [](ItemInstance& i) { i.defPrice = 20; });
  ItemInstance* second = Carry(1, Boots(), 1, [](ItemInstance& i) { i.defPrice = 30; });
  const std::string firstSold = "Sold: " + Name(first) + " for 20";
  const std::string secondSold = "Sold: " + Name(second) + " for 30";
  player->currentHealth = player->TotalStats().maxHealth - 10;
  OpenTab("Trader");
  {
    WriterGate held;
    Script("click " + SellRow(0) + "\nframes 2");
    EXPECT_FLOAT_EQ(player->currentMoney, 120);
    EXPECT_NE(Banner(), firstSold);  // not on disk yet: not told
    // The list now shows the second item in the first row; a tap on it, or on the whole page,
    // waits for the first deal's save.
    Script("click " + SellRow(0) + "\nframes 1");
    EXPECT_EQ(Banner(), Local("_action_deal_saving"));
    Script("click **/SellScreen/**/SellAllButton\nframes 1");
    EXPECT_EQ(Banner(), Local("_action_deal_saving"));
    EXPECT_FLOAT_EQ(player->currentMoney, 120);
    EXPECT_EQ(Carried(), 1);
    // On another screen as well: the medic heals nobody for nothing meanwhile.
    Script("click **/TradersPanel/Tabs/MedicButton\nframes 1\nclick **/MedkitScreen/**/HealPlayerButton\nframes 1");
    EXPECT_EQ(Banner(), Local("_action_deal_saving"));
    EXPECT_FLOAT_EQ(player->currentHealth, player->TotalStats().maxHealth - 10);
    EXPECT_FLOAT_EQ(player->currentMoney, 120);
    held.Open();
  }
  Script("saved\nframes 1");
  EXPECT_EQ(Banner(), firstSold);
  Script("click **/TradersPanel/Tabs/TraderButton\nframes 1\nclick " + SellRow(0) + "\nsaved\nframes 1");
  EXPECT_EQ(Banner(), secondSold);
  EXPECT_FLOAT_EQ(player->currentMoney, 150);
  EXPECT_EQ(Carried(), 0);
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, 150);
  EXPECT_EQ(Carried(), 0);
}

// The screen closed while the deal's save is on its way: the notice still shows once it is on
// disk, on the hub.
TEST_F(DealOnDiskTest, ANoticeStillShowsWhenTheScreenIsClosedBeforeTheSaveLands) {
  ItemInstance* item = Carry(0, Hood(), 1, [](ItemInstance& i) { i.defPrice = 20; });
  const std::string sold = "Sold: " + Name(item) + " for 20";
  OpenTab("Trader");
  {
    WriterGate held;
    Script("click " + SellRow(0) + "\nframes 1\nkey Escape\nframes 1");
    ASSERT_FALSE(Visible("**/TradersPanel"));
    EXPECT_NE(Banner(), sold);
    held.Open();
  }
  Script("saved\nframes 1");
  EXPECT_EQ(Banner(), sold);
}

// A deal whose save cannot be written stays made in the game; the notice says it is not saved
// yet and the lasting warning says why; the next save moment that can write keeps it.
TEST_F(DealOnDiskTest, ADealWhoseSaveFailsSaysSoAndIsKeptByTheNextSave) {
  ItemInstance* item = Carry(0, Hood(), 1, [](ItemInstance& i) { i.defPrice = 20; });
  const std::string sold = "Sold: " + Name(item) + " for 20";
  OpenTab("Trader");
  {
    WriterGate failing(WriteStep::Open);
    Script("click " + SellRow(0));
    failing.Open();
    Script("saved\nframes 1");
    EXPECT_EQ(Banner(), sold + " Not saved yet.");
    EXPECT_TRUE(Visible("**/SaveWarning/Content"));
    EXPECT_EQ(Text("**/SaveWarning/Content/Text"), Local("_save_failing_warning"));
    EXPECT_FLOAT_EQ(player->currentMoney, 120);
    EXPECT_EQ(Carried(), 0);
  }
  Script("pause\nresume\nframes 1");  // the next save moment, the disk writable again
  EXPECT_FALSE(Visible("**/SaveWarning/Content"));
  KillAndStart();
  EXPECT_FLOAT_EQ(player->currentMoney, 120);
  EXPECT_EQ(Carried(), 0);
}

// The reroll a kill would have undone: its kits and its new properties are on disk, the old
// properties gone for good, also after the game is closed by its window and started again.
TEST_F(DealOnDiskTest, ARerollKilledAfterItsNoticeKeepsItsPriceAndItsNewProperties) {
  Carry(0, Hood(), 1, [](ItemInstance& i) { Props(i, 3); });
  player->upgradeKits.SetKitCount(ItemRarity::Epic, 4);
  OpenTab("Workshop");
  Script("click " + WorkshopRow(0) + "/SelectButton\nframes 1\nclick " + std::string(kModal) +
         "/**/RerollButton\nsaved\nframes 1");
  EXPECT_EQ(Banner(), "Properties rerolled: 3");
  const std::string rolled = Fingerprint(*player);
  KillAndStart();
  EXPECT_EQ(Fingerprint(*player), rolled);
  EXPECT_EQ(Kits(ItemRarity::Epic), 2);
  // Another reroll at once after the restart rolls from what is on disk.
  OpenTab("Workshop");
  Script("click " + WorkshopRow(0) + "/SelectButton\nframes 1\nclick " + std::string(kModal) +
         "/**/RerollButton\nsaved\nframes 1");
  EXPECT_EQ(Kits(ItemRarity::Epic), 0);
  const std::string again = Fingerprint(*player);
  engine->Quit();
  KillAndStart();
  EXPECT_EQ(Fingerprint(*player), again);
}

// The longest deal notices with "not saved yet" after them, and the refusal of a held tap, fit the
// banner in every language: the longest item name, the widest price, the longest rarity.
TEST_F(DealOnDiskTest, TheWaitAndNotSavedNoticesFitTheBannerInEveryLanguage) {
  ItemInstance* rifle = Carry(0, Real("rifle_kestrel"), 13);
  const LocalText name = ItemUtils::NameText(*rifle);
  const long long most = NearestWhole(PlayerCharacter::MaxMoney);  // grouped as each language writes it
  const std::vector<LocalText> notices = {
      LocalText::Of("_action_deal_saving"),
      LocalText::Of("_action_deal_not_saved", {LocalText::Of("_action_buyback_message", {name, most})}),
      LocalText::Of("_action_deal_not_saved", {LocalText::Of("_action_repair_message", {name, most})}),
      LocalText::Of("_action_deal_not_saved",
                    {LocalText::Of("_action_disassemble_success",
                                   {ItemUtils::GetRarityHex(ItemRarity::Legendary), LocalText::Of("Legendary"), 2})}),
      LocalText::Of("_action_deal_not_saved", {LocalText::Of("_action_disassemble_fail")}),
  };
  Renderer renderer(GetScene());
  ASSERT_TRUE(renderer.HasFont());
  for (const LocalText& notice : notices) {
    for (auto language :
         {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
      Localization::SetLanguage(language);
      GameNotifier::ShowMessage(notice);
      Frames(1);
      ASSERT_TRUE(Visible("**/Banner/MessageText"));
      for (const Renderer::CutText& cut : renderer.CutTexts())
        ADD_FAILURE() << cut.object->Path() << " needs " << cut.needWidth << " x " << cut.needHeight << " px in "
                      << cut.boxWidth << " x " << cut.boxHeight << ": \"" << cut.text << "\"";
    }
  }
  Localization::SetLanguage(Localization::Language::English);
}

}  // namespace
}  // namespace ash::test
