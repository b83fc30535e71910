/*
 * Plays purchases through the game's own shop panel and checks what reaches the player, the log
 * and the saved preferences. Start puts a counting store in place and opens the shop, so it runs
 * before any purchase but after a setting that must already hold when the shop connects. Buy taps
 * a pack and then its confirmation; the store raises a pending order, and the purchaser grants the
 * goods, saves a mark for that order and confirms it to the store. Money packs grow with the
 * average level of the worn gear, so tests set the gear first and reopen the shop.
 */
#include <gtest/gtest.h>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "platform/io/Preferences.h"
#include "platform/services/Store.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "rewards/InAppPurchaser.h"
#include "rewards/NewGameFixture.h"

namespace ash::test {
namespace {

// The stand-in store, counting the confirmations it is asked for.
class CountingStore : public StandInStore {
 public:
  int confirms = 0;
  void ConfirmPurchase(const StoreOrder& order) override {
    // Counted before the base class runs, so a confirmation the store is set to fail counts as
    // well.
    ++confirms;
    StandInStore::ConfirmPurchase(order);
  }
};

// The shop of a new game, on the stand-in store.
class PurchaseTest : public NewGameFixture {
 protected:
  void Start() {
    // The store has to be in place before the game starts, because the purchaser connects during
    // that start.
    SetStore(store);
    StartNewGame("click **/HubButtons/ShopButton\nframes 2");
    purchaser = InAppPurchaser::Instance;
    ASSERT_NE(purchaser, nullptr);
  }
  // Every position worn at that level, so the average equipped item level is exactly it.
  void WearEverythingAt(int level) {
    const ItemBase* any = ItemDatabase::GetAll().front();
    // The old item is taken out first, then the slot gets its own new instance of the same base
    // item. Equal levels everywhere make the average equal to the level, whatever the number of
    // slots.
    for (int i = 0; i < player->equipment->SlotCount(); ++i) {
      player->equipment->TakeItem(i);
      player->equipment->SetItem(i, std::make_unique<ItemInstance>(any, level));
    }
    ASSERT_FLOAT_EQ(player->equipment->GetAverageEquippedItemLevel(), static_cast<float>(level));
  }
  // The path must lead to an object with a Label; the result is used without a null check.
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  void Buy(const std::string& pack) {
    // The frame between the two clicks lets the confirmation panel appear, and the last one lets
    // the order run through. The shop must already be showing.
    Script("click **/ShopPanel/" + pack + "\nframes 1\nclick **/StoreConfirmPanel/**/BuyButton\nframes 1");
  }

  // The test keeps its own share of the store, so it can read the count and raise orders by hand.
  // gtest builds a new fixture for each test, so the count starts at 0.
  std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
  InAppPurchaser* purchaser = nullptr;
};

TEST_F(PurchaseTest, EverySoldIdentifierGrantsItsGoods) {
  Start();
  struct Pack {
    bool kits;
    // Serves twice: as the position in the purchaser's list of identifiers and as the number at
    // the end of the button's name, so both must keep the same order.
    int index;
    int money, uncommon, rare, epic, legendary;
  };
  const Pack packs[] = {
      {false, 0, 20000, 0, 0, 0, 0},   {false, 1, 100000, 0, 0, 0, 0},   {false, 2, 300000, 0, 0, 0, 0},
      {false, 3, 1000000, 0, 0, 0, 0}, {true, 0, 0, 50, 15, 0, 0},       {true, 1, 0, 150, 75, 10, 0},
      {true, 2, 0, 450, 225, 30, 5},   {true, 3, 0, 1500, 700, 100, 20},
  };
  ASSERT_EQ(purchaser->addFlatMoney.size(), 4u);
  ASSERT_EQ(purchaser->addFlatComponents.size(), 4u);
  // Goods stay with the player from one pack to the next, so each check compares with the amounts
  // read just before the purchase. After the four money packs the purse holds 1,420,000 more than
  // at the start.
  for (const auto& pack : packs) {
    const std::string id = (pack.kits ? purchaser->addFlatComponents : purchaser->addFlatMoney)[pack.index];
    SCOPED_TRACE(id);
    ASSERT_TRUE(purchaser->grant.contains(id));
    const float money = player->currentMoney;
    const int u = Kits(ItemRarity::Uncommon), r = Kits(ItemRarity::Rare), e = Kits(ItemRarity::Epic),
              l = Kits(ItemRarity::Legendary), m = Kits(ItemRarity::Mystic);
    Buy((pack.kits ? "KitPack" : "MoneyPack") + std::to_string(pack.index));
    EXPECT_EQ(Banner(), "Покупку отримано. Дякуємо!");
    EXPECT_FLOAT_EQ(player->currentMoney, money + static_cast<float>(pack.money));
    EXPECT_EQ(Kits(ItemRarity::Uncommon), u + pack.uncommon);
    EXPECT_EQ(Kits(ItemRarity::Rare), r + pack.rare);
    EXPECT_EQ(Kits(ItemRarity::Epic), e + pack.epic);
    EXPECT_EQ(Kits(ItemRarity::Legendary), l + pack.legendary);
    // No pack gives Mystic kits, so this count must stay as it was.
    EXPECT_EQ(Kits(ItemRarity::Mystic), m);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[IAP] Confirmed (pending→complete): " + id));
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[IAP] Confirmed by store: " + id));
  }
  // Eight packs make eight orders, each confirmed once; a repeated or skipped confirmation would
  // change the sum.
  EXPECT_EQ(store->confirms, 8);
  // The exact log lines above would still be found beside a warning, so this looks through the
  // whole log for a purchase line at another level.
  for (const auto& line : log->Lines())
    EXPECT_FALSE(line.text.starts_with("[IAP]") && line.level != LogLevel::Info) << line.text;
}

// A kit pack's text names what buying it gives, rarity by rarity, each count grouped as the
// language writes thousands ("1,500", "1 500").
TEST_F(PurchaseTest, AKitPacksTextNamesWhatItGivesInEveryLanguage) {
  Start();
  const ItemRarity rarities[] = {ItemRarity::Uncommon, ItemRarity::Rare, ItemRarity::Epic, ItemRarity::Legendary};
  for (int index = 0; index < 4; ++index) {
    const std::string pack = "KitPack" + std::to_string(index);
    SCOPED_TRACE(pack);
    std::vector<int> given;
    std::vector<int> before;
    for (ItemRarity rarity : rarities) before.push_back(Kits(rarity));
    Buy(pack);
    // What the pack gives is measured by buying it, not listed here. Rarities that gained nothing
    // are left out, as the text leaves them out: KitPack0 yields 50 and 15, KitPack3 yields 1500,
    // 700, 100 and 20.
    for (std::size_t i = 0; i < std::size(rarities); ++i) {
      if (const int added = Kits(rarities[i]) - before[i]; added > 0) given.push_back(added);
    }
    ASSERT_FALSE(given.empty());
    for (auto language :
         {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
      Localization::SetLanguage(language);
      Frames(1);
      const std::string text = Text("**/ShopPanel/" + pack + "/Contents");
      std::vector<std::string> parts;
      // Splits at a comma followed by a space, so the comma inside "1,500" does not cut a number
      // in two. The last part has no comma after it and runs to the end of the text.
      for (std::size_t from = 0;;) {
        const std::size_t comma = text.find(", ", from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 2;
      }
      ASSERT_EQ(parts.size(), given.size()) << text;
      // The space after the number makes the match whole: without it a given 50 would also accept
      // a text that says 500.
      for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_TRUE(parts[i].starts_with(WholeNumber(given[i], language) + " ")) << text;
    }
    Localization::SetLanguage(Localization::Language::Ukraine);
  }
}

TEST_F(PurchaseTest, TheShopShowsStorePricesAndWhatAMoneyPackGivesAtTheGearLevel) {
  Start();
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/PriceText"), "$0.99");
  EXPECT_EQ(Text("**/ShopPanel/KitPack3/PriceText"), "$24.99");
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/Amount"), "+ 20\u202F000");  // no gear: factor 1
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[IAP] Product: com.velmora.ashwalker.addflatmoney_4 | $3.99"));
  struct {
    int level;
    const char* small;
    const char* large;
    float granted;
  } levels[] = {{10, "+ 30\u202F000", "+ 1\u202F500\u202F000", 30000.0f},
                {20, "+ 40\u202F000", "+ 2\u202F000\u202F000", 40000.0f}};
  // Each level adds 5 % to a money pack. Level 10 gives a factor of 1.5, so 20,000 becomes 30,000
  // and 1,000,000 becomes 1,500,000; level 20 gives a factor of 2.
  for (const auto& c : levels) {
    WearEverythingAt(c.level);
    Script("key Space\nframes 1\nclick **/HubButtons/ShopButton\nframes 1");  // shown again: read again
    EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/Amount"), c.small);
    EXPECT_EQ(Text("**/ShopPanel/MoneyPack3/Amount"), c.large);
    const float money = player->currentMoney;
    Buy("MoneyPack0");
    EXPECT_FLOAT_EQ(player->currentMoney, money + c.granted);
  }
}

TEST_F(PurchaseTest, TheConfirmationNamesTheProductAsTheShopDoesInThePlayersLanguage) {
  Start();
  WearEverythingAt(10);  // a money pack gives half as much again: the name follows the gear
  using Lang = Localization::Language;
  const struct {
    Lang language;
    const char* title;
    const char* money;
    const char* kits;
    const char* amount;
  } languages[] = {
      {Lang::Ukraine, "Підтвердіть покупку", "Гроші: + 150\u202F000",
       "Набори для покращення: 50 незвичайних, 15 рідкісних", "+ 150\u202F000"},
      {Lang::Russ, "Подтвердите покупку", "Деньги: + 150\u202F000", "Наборы для улучшения: 50 необычных, 15 редких",
       "+ 150\u202F000"},
      {Lang::English, "Confirm your purchase", "Money: + 150,000", "Upgrade kits: 50 Uncommon, 15 Rare", "+ 150,000"},
  };
  for (const auto& c : languages) {
    SCOPED_TRACE(c.money);
    Localization::SetLanguage(c.language);
    Script("key Space\nframes 1\nclick **/HubButtons/ShopButton\nframes 1");  // shown again: read again
    EXPECT_EQ(Text("**/ShopPanel/MoneyPack1/Amount"), c.amount);
    Script("click **/ShopPanel/MoneyPack1\nframes 1");
    EXPECT_EQ(Text("**/StoreConfirmPanel/**/Title"), c.title);
    EXPECT_EQ(Text("**/StoreConfirmPanel/**/ProductText"), c.money);
    EXPECT_EQ(Text("**/StoreConfirmPanel/**/PriceText"), "$3.99");
    // The first panel has to be cancelled and gone before the next pack is tapped, or the paths
    // could still find the old product's labels.
    Script("click **/StoreConfirmPanel/**/CancelButton\nframes 1\nclick **/ShopPanel/KitPack0\nframes 1");
    EXPECT_EQ(Text("**/StoreConfirmPanel/**/ProductText"), c.kits);
    // The shop shows the same list without its heading: the part after the first ": ", where 2
    // skips the colon and the space.
    EXPECT_EQ(Text("**/ShopPanel/KitPack0/Contents"), std::string(c.kits).substr(std::string(c.kits).find(": ") + 2));
    EXPECT_EQ(Text("**/StoreConfirmPanel/**/PriceText"), "$0.99");
    Script("click **/StoreConfirmPanel/**/CancelButton\nframes 1");
  }
  // An id the grant table does not know is shown as it is rather than as nothing.
  EXPECT_EQ(InAppPurchaser::TitleOf("com.velmora.ashwalker.addflatmoney_7"), "com.velmora.ashwalker.addflatmoney_7");
  Localization::SetLanguage(Lang::Ukraine);
}

TEST_F(PurchaseTest, CancelledDeclinedAndFailedConfirmationsGrantNothingMore) {
  Start();
  const float money = player->currentMoney;
  Script("click **/ShopPanel/MoneyPack1\nframes 1");
  EXPECT_EQ(Text("**/StoreConfirmPanel/**/PriceText"), "$3.99");
  Script("click **/StoreConfirmPanel/**/CancelButton\nframes 1");
  EXPECT_EQ(Find("**/StoreConfirmPanel"), nullptr);
  EXPECT_EQ(Banner(), "Покупку скасовано.");
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning,
                    "[IAP] Failed: com.velmora.ashwalker.addflatmoney_4 | UserCancelled | The purchase was cancelled"));
  // A declined payment is a different case from a cancelled one: it has its own banner, but also
  // grants nothing and asks for no confirmation.
  Script("store fail-purchase on");
  Buy("MoneyPack1");
  EXPECT_EQ(Banner(), "Покупка не вдалася, гроші не списано.");
  EXPECT_FLOAT_EQ(player->currentMoney, money);
  EXPECT_EQ(store->confirms, 0);

  Script("store fail-purchase off\nstore fail-confirm on");
  Buy("MoneyPack1");
  // The goods are granted although the confirmation fails, which is why the purchaser must
  // remember the order.
  EXPECT_FLOAT_EQ(player->currentMoney, money + 100000);
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            "[IAP] Confirm failed: com.velmora.ashwalker.addflatmoney_4 | ConfirmationFailed | The "
                            "stand-in store was set to fail confirmations"));
  // The saved mark is what prevents a second grant when the order comes back. The number is still
  // 1, so the cancelled and declined attempts used up none.
  EXPECT_EQ(Preferences::Instance().GetInt("iap.granted.standin-1"), 1);
}

TEST_F(PurchaseTest, AnOrderDeliveredAgainAfterARestartIsConfirmedWithoutASecondGrant) {
  Start();
  Script("store fail-confirm on");
  const float money = player->currentMoney;
  Buy("KitPack0");
  // Read after the purchase, so it already holds the 50 kits; a second grant would show as 100.
  const int uncommon = Kits(ItemRarity::Uncommon);
  // The game stops before the store took the confirmation; the next start gets the order again.
  Script("store fail-confirm off");
  GetScene().Destroy(Find("**/Shop"));
  Frames(1);
  // A new purchaser component stands for the restarted game. The store and the preferences live
  // on, so the order and its mark are both still there.
  GameObject* again = Layout::Build(LayoutNode::parse(R"({"name": "Shop2", "InAppPurchaser": {}})"), GetScene().Root());
  ASSERT_NE(again, nullptr);
  Frames(1);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[IAP] Already granted: standin-1 com.velmora.ashwalker.addcomponents_1"));
  EXPECT_EQ(Kits(ItemRarity::Uncommon), uncommon);
  EXPECT_FLOAT_EQ(player->currentMoney, money);
  // One confirmation failed during the purchase, and the second was made when the order came back.
  EXPECT_EQ(store->confirms, 2);
  EXPECT_EQ(Preferences::Instance().GetString("service.store.unconfirmed"), "");
}

TEST_F(PurchaseTest, PendingOrdersWithoutProductOrRuleAndButtonsOutOfRange) {
  Start();
  StoreOrder empty;
  empty.orderId = "x-1";
  // The order is raised directly on the store's signal, since no button can produce an empty cart.
  // Without a product there is nothing to confirm.
  store->OnPurchasePending.Raise(empty);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[IAP] Pending: product not found."));
  EXPECT_EQ(store->confirms, 0);

  const float money = player->currentMoney;
  StoreOrder unknown;
  unknown.orderId = "x-2";
  // This identifier begins with a real one, addcomponents_1, so a match by prefix would wrongly
  // find a rule. The order is confirmed even without a rule, but grants no money.
  unknown.cart.push_back({"com.velmora.ashwalker.addcomponents_1125"});
  store->OnPurchasePending.Raise(unknown);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[IAP] No grant rule for com.velmora.ashwalker.addcomponents_1125"));
  EXPECT_TRUE(
      log->Contains(LogLevel::Info, "[IAP] Confirmed (pending→complete): com.velmora.ashwalker.addcomponents_1125"));
  EXPECT_EQ(store->confirms, 1);
  EXPECT_FLOAT_EQ(player->currentMoney, money);

  // Both lists have four entries, so 4 is the first index past the end and -1 lies just before the
  // start.
  for (int index : {-1, 4, 100}) {
    purchaser->BuyaddFlatMoney(index);
    purchaser->BuyaddComponents(index);
  }
  Frames(1);
  EXPECT_EQ(Find("**/StoreConfirmPanel"), nullptr);
}

TEST_F(PurchaseTest, WithoutNetworkTheShopSaysSoAndSellsNothing) {
  // Must be set before Start, as the shop makes its first attempt to connect there.
  Preferences::Instance().SetInt("service.offline", 1);
  Start();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[IAP] Connect failed: No internet connection"));
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/PriceText"), "—");
  Script("click **/ShopPanel/MoneyPack0\nframes 1");
  EXPECT_EQ(Find("**/StoreConfirmPanel"), nullptr);
  EXPECT_EQ(Banner(), "Крамниця недоступна: перевірте з'єднання з інтернетом.");
  // Back online: the next tap connects again and sells.
  Script("network online\nclick **/ShopPanel/MoneyPack0\nframes 1");
  EXPECT_NE(Find("**/StoreConfirmPanel"), nullptr);
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/PriceText"), "$0.99");
}

// Every gear level from nothing worn to fifteen items of level 100, for every pack: the whole part
// of count x (1 + 0.05 x sum / 15) = count + count x sum / 300, exactly (single-precision floats
// gave one less for 268 of these).
TEST_F(PurchaseTest, MoneyPacksFollowTheFormulaExactlyAtEveryGearLevel) {
  Start();
  // Fills the slots first, because the loops below change the levels of items already worn.
  WearEverythingAt(1);
  int wrong = 0;
  for (int sum = 0; sum <= 1500; ++sum) {
    // Spreads the sum over fifteen items as evenly as whole levels allow: 37 gives seven items of
    // level 3 and eight of level 2.
    for (int i = 0; i < 15; ++i) player->equipment->GetItem(i)->itemLvl = sum / 15 + (i < sum % 15 ? 1 : 0);
    for (const int count : {20000, 100000, 300000, 1000000}) {
      // Multiplying before dividing keeps the fraction until the end: 20000 x 37 / 300 gives 2466,
      // while 37 / 300 alone would be 0.
      const long long expected = count + static_cast<long long>(count) * sum / 300;
      // The counter rises only on a mismatch. All mismatches are counted, but just the first five
      // are printed.
      if (InAppPurchaser::MoneyPackAmount(count) != expected && ++wrong <= 5)
        ADD_FAILURE() << "sum " << sum << ", pack " << count << ": " << InAppPurchaser::MoneyPackAmount(count)
                      << " instead of " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  // What the purchase gives is what the button showed.
  for (int i = 0; i < 15; ++i) player->equipment->GetItem(i)->itemLvl = i < 7 ? 3 : 2;  // sum 37
  Script("key Space\nframes 1\nclick **/HubButtons/ShopButton\nframes 1");
  EXPECT_EQ(Text("**/ShopPanel/MoneyPack0/Amount"), "+ 22\u202F466");  // 20000 + 740000 / 300 = 22466.67
  const float money = player->currentMoney;
  Buy("MoneyPack0");
  EXPECT_FLOAT_EQ(player->currentMoney, money + 22466.0f);
}

// At the money ceiling a pack the purse cannot take whole is not credited and not confirmed: the
// store keeps the order, so it is not lost; one that fits exactly (an exact tie) is paid whole.
TEST_F(PurchaseTest, APackThePurseCannotTakeStaysUnconfirmedAndOneThatFitsExactlyIsPaid) {
  Start();
  const float room = 20000.0f;  // the smallest pack, bare (no gear worn)
  for (int i = 0; i < player->equipment->SlotCount(); ++i) player->equipment->TakeItem(i);
  ASSERT_EQ(InAppPurchaser::MoneyPackAmount(20000), 20000);
  // Leaves room for 19,999, one less than the pack. A float holds whole numbers exactly up to
  // 16,777,216, so the added 1 is not lost near this ceiling.
  player->currentMoney = PlayerCharacter::MaxMoney - room + 1.0f;
  Buy("MoneyPack0");
  EXPECT_FLOAT_EQ(player->currentMoney, PlayerCharacter::MaxMoney - room + 1.0f);
  EXPECT_EQ(Banner(),
            "Покупку не зараховано: у гаманці не може бути більше за 10\u202F000\u202F000. Витратьте гроші, і покупка "
            "надійде "
            "знову.");
  EXPECT_EQ(store->confirms, 0);
  // No mark may be saved for an order that was not paid, or its next delivery would be confirmed
  // without giving the money.
  EXPECT_FALSE(Preferences::Instance().HasKey("iap.granted.standin-1"));
  EXPECT_NE(Preferences::Instance().GetString("service.store.unconfirmed"), "");

  player->currentMoney = PlayerCharacter::MaxMoney - room;
  Buy("MoneyPack0");
  EXPECT_FLOAT_EQ(player->currentMoney, PlayerCharacter::MaxMoney);
  EXPECT_EQ(Banner(), "Покупку отримано. Дякуємо!");
  // Two orders were made and one is confirmed; the other still waits in the store.
  EXPECT_EQ(store->confirms, 1);
}

// The price is one less than the number after the underscore, plus 99 cents: 25 gives $24.99. A
// missing number, a zero or no underscore gives an empty text.
TEST(StandInStorePrices, FollowTheIdentifierSuffix) {
  EXPECT_EQ(StandInStore::PriceOf("a_1"), "$0.99");
  EXPECT_EQ(StandInStore::PriceOf("a_25"), "$24.99");
  EXPECT_EQ(StandInStore::PriceOf("a_"), "");
  EXPECT_EQ(StandInStore::PriceOf("a_0"), "");
  EXPECT_EQ(StandInStore::PriceOf("plain"), "");
}

}  // namespace
}  // namespace ash::test
