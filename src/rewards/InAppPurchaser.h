#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/ItemTypes.h"
#include "platform/services/Store.h"
#include "platform/ui/ComponentFactory.h"
#include "rewards/GoodsOnDisk.h"

namespace ash {

// Sells money packs and upgrade-kit packs through the in-app store. Goods are granted when the
// store reports a purchase pending, then saved with the game; once that save is on disk the order
// id is marked granted in the preferences ("iap.granted.<order>"), the player is told and the
// order is confirmed (GoodsOnDisk). An order the store delivers again is confirmed without a
// second grant when its mark is there; a kill between the save and the mark grants it again.
// Orders the store delivers before the game has loaded its save (at start-up the store hands over
// what was left unconfirmed) wait, and are granted once it has: a grant before the load would be
// overwritten by it.
class InAppPurchaser : public Component {
  ASH_COMPONENT(InAppPurchaser)
 public:
  static inline InAppPurchaser* Instance = nullptr;

  Store* store = nullptr;
  std::vector<std::string> addFlatMoney{"com.velmora.ashwalker.addflatmoney_1", "com.velmora.ashwalker.addflatmoney_4",
                                        "com.velmora.ashwalker.addflatmoney_10",
                                        "com.velmora.ashwalker.addflatmoney_25"};
  // The kit packs sold are the grant table's own identifiers, so every pack bought grants.
  std::vector<std::string> addFlatComponents{
      "com.velmora.ashwalker.addcomponents_1", "com.velmora.ashwalker.addcomponents_4",
      "com.velmora.ashwalker.addcomponents_10", "com.velmora.ashwalker.addcomponents_25"};
  std::map<std::string, std::function<void()>, std::less<>> grant;

  static constexpr std::string_view GrantedOrderPrefix = "iap.granted.";

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void BuyaddFlatMoney(int index);
  void BuyaddComponents(int index);
  void AddFlatMoney(int count);
  void AddDet(std::span<const std::pair<ItemRarity, int>> kits);
  static const CartItem* First(const StoreOrder& order);
  void FetchProducts();
  void PrepareGrants();

  void OnPurchasePending(const StoreOrder& order);
  void OnPurchaseConfirmed(const StoreOrder& order);
  void OnPurchaseConfirmationFailed(const StoreOrder& order);
  void OnPurchaseFailed(const StoreOrder& order);
  void OnStoreDisconnected(const std::string& message);
  void OnProductsFetched(const std::vector<StoreProduct>& products);
  void OnProductsFetchedFailed(const std::string& reason, int count);

  // What a money pack of `count` adds at the player's gear level: the whole part of
  // max(1 + 0.05 x average equipped item level, 1) x count, computed exactly (not in floats,
  // whose rounding gives one less for some levels).
  // The money a pack of the store gives before the worn gear's bonus; 0 for kit packs.
  [[nodiscard]] static int PackMoney(std::string_view productId);
  static int MoneyPackAmount(int count);
  // "+ {0}" with that amount: how the shop and the purchase dialog show a money pack.
  [[nodiscard]] static std::string PackAmountText(int count);
  // How the shop names a product, in the player's language: its section and what it gives
  // ("Money: + 20000" at the player's gear level, "Upgrade kits: 50 Uncommon, 15 Rare"); the
  // id itself for a product the grant table does not know.
  [[nodiscard]] static std::string TitleOf(std::string_view productId);
  // The store's price of a product once fetched; empty before.
  [[nodiscard]] std::string PriceOf(std::string_view productId) const;
  [[nodiscard]] bool Connected() const { return connected; }
  // Orders delivered before the game could take them.
  [[nodiscard]] std::size_t OrdersWaiting() const { return waiting.size(); }

 private:
  void Connect();
  void Buy(const std::vector<std::string>& ids, int index);
  void Unsubscribe();
  void Confirm(const StoreOrder& order, const std::string& productId);
  // The game has loaded its save and has a player to receive the goods.
  [[nodiscard]] static bool ReadyToGrant();
  bool connected = false;
  std::vector<StoreOrder> waiting;
  // Orders granted whose save is not on disk yet: delivered again meanwhile, they wait.
  std::vector<std::string> inHand;
  GoodsOnDisk goods;
  Connection gameLoaded;
  std::map<std::string, std::string, std::less<>> prices;
  std::vector<Connection> storeEvents;  // a connection to a store already gone ends quietly
};

// Shows on a money-pack button what the pack will add now: "+ {0}" with the scaled amount of
// `price`, set each time the text becomes visible and again on a language switch.
class ShowNewPrices : public Component {
  ASH_COMPONENT(ShowNewPrices)
 public:
  int price = 0;
  void Configure(const LayoutNode& node);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();
  Connection languageChanged;  // the amount's digits are grouped as the language writes them
};

// A shop button: buys pack `index` of the money ("money") or kit ("kits") list, and shows the
// store's price of that pack in its "PriceText" child.
class ShopButton : public Component {
  ASH_COMPONENT(ShopButton)
 public:
  std::string kind = "money";
  int index = 0;
  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  [[nodiscard]] std::string ProductId() const;
  void ShowPrice();
  Connection click;
};

}  // namespace ash
