/*
 * Sells money and kit packs through the store and turns paid orders into goods. Awake subscribes
 * to the store's signals, builds the grant rules and connects; a successful connection fetches the
 * products, whose prices the shop buttons then read. A paid order arrives in OnPurchasePending,
 * which may hold it in `waiting` until the game has loaded, then gives the goods through `goods`
 * and confirms the order once they and their mark are on disk. A mark per order id in the
 * preferences keeps a redelivered order from paying twice. Update retries the held orders and
 * polls the pending saves.
 */
#include "rewards/InAppPurchaser.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/EquipmentContainer.h"
#include "items/ItemInstance.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

PlayerCharacter* Player() { return GameContext::Take(&GameContext::Player, InAppPurchaser::StaticKind); }

void Notify(std::string_view key) { GameNotifier::ShowMessage(LocalText::Of(key)); }

std::string ProductOf(const StoreOrder& order) {
  const CartItem* item = InAppPurchaser::First(order);
  return item ? item->productId : std::string();
}

// The grant table: what each pack gives, and the shop's text of a kit pack.
constexpr std::string_view kMoneyPrefix = "com.velmora.ashwalker.addflatmoney_";
constexpr std::string_view kKitsPrefix = "com.velmora.ashwalker.addcomponents_";

// The suffix follows kMoneyPrefix to form the product id: "4" names the pack of 100000. `money` is
// the base amount, before MoneyPackAmount adds the bonus for worn equipment.
struct MoneyPack {
  std::string_view suffix;
  int money;
};
constexpr MoneyPack kMoneyPacks[] = {{"1", 20000}, {"4", 100000}, {"10", 300000}, {"25", 1000000}};

// The shop's description comes from the text under contentsKey, not from the counts in `kits`, so
// a changed count needs that text changed too. A count of 0 fills an unused place and is skipped
// by AddDet.
struct KitPack {
  std::string_view suffix;
  std::string_view contentsKey;
  std::pair<ItemRarity, int> kits[4];
};
using R = ItemRarity;
constexpr KitPack kKitPacks[] = {
    {"1", "_shop_kits_0", {{R::Uncommon, 50}, {R::Rare, 15}, {R::Epic, 0}, {R::Legendary, 0}}},
    {"4", "_shop_kits_1", {{R::Uncommon, 150}, {R::Rare, 75}, {R::Epic, 10}, {R::Legendary, 0}}},
    {"10", "_shop_kits_2", {{R::Uncommon, 450}, {R::Rare, 225}, {R::Epic, 30}, {R::Legendary, 5}}},
    {"25", "_shop_kits_3", {{R::Uncommon, 1500}, {R::Rare, 700}, {R::Epic, 100}, {R::Legendary, 20}}},
};

}  // namespace

void InAppPurchaser::Configure(const LayoutNode& node) {
  addFlatMoney = layout::Strings(node, "addFlatMoney", addFlatMoney);
  addFlatComponents = layout::Strings(node, "addFlatComponents", addFlatComponents);
}

void InAppPurchaser::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  store = &GetStore();
  // The connections are kept in storeEvents, because the handlers capture `this` and have to be
  // dropped in OnDestroy.
  auto subscribe = [this](auto& signal, auto handler) { storeEvents.push_back(signal.Connect(handler)); };
  subscribe(store->OnPurchasePending, [this](const StoreOrder& order) { OnPurchasePending(order); });
  subscribe(store->OnPurchaseConfirmed, [this](const StoreOrder& order) { OnPurchaseConfirmed(order); });
  subscribe(store->OnPurchaseFailed, [this](const StoreOrder& order) { OnPurchaseFailed(order); });
  subscribe(store->OnStoreDisconnected, [this](const std::string& message) { OnStoreDisconnected(message); });
  subscribe(store->OnProductsFetched,
            [this](const std::vector<StoreProduct>& products) { OnProductsFetched(products); });
  subscribe(store->OnProductsFetchedFailed,
            [this](const std::string& reason, int count) { OnProductsFetchedFailed(reason, count); });
  // The rules must exist before Connect, since orders may arrive once the store is connected and
  // OnPurchasePending confirms a product without a rule while giving nothing.
  PrepareGrants();
  Connect();
}

void InAppPurchaser::Connect() {
  store->Connect([this](const std::string& error) {
    // An empty error means success. On failure `connected` stays false, and the next Buy tries
    // again.
    connected = error.empty();
    if (!connected) {
      Log::Warning("[IAP] Connect failed: " + error);
      return;
    }
    FetchProducts();
  });
}

void InAppPurchaser::OnDestroy() {
  if (Instance != this) return;
  // Disconnects the handlers while the object they point to still exists.
  storeEvents.clear();
  ReleaseSingleInstance(Instance, *this);
}

// Maps each full product id to the call that gives its goods. The packs are captured by value,
// while the player and the worn equipment are looked up when the rule runs, not when it is built.
void InAppPurchaser::PrepareGrants() {
  grant.clear();
  for (const auto& pack : kMoneyPacks)
    grant[std::string(kMoneyPrefix).append(pack.suffix)] = [this, pack] { AddFlatMoney(pack.money); };
  for (const auto& pack : kKitPacks)
    grant[std::string(kKitsPrefix).append(pack.suffix)] = [this, pack] { AddDet(pack.kits); };
}

std::string InAppPurchaser::TitleOf(std::string_view productId) {
  // An id without the prefix gives an empty suffix, which matches no pack because no pack has an
  // empty one.
  auto suffix = [productId](std::string_view prefix) {
    return productId.starts_with(prefix) ? productId.substr(prefix.size()) : std::string_view();
  };
  for (const auto& pack : kMoneyPacks) {
    if (suffix(kMoneyPrefix) == pack.suffix)
      return FormatIndexed("{0}: {1}",
                           {Localization::GetLocalisedValue("_shop_money_title"), PackAmountText(pack.money)});
  }
  for (const auto& pack : kKitPacks) {
    if (suffix(kKitsPrefix) == pack.suffix)
      return FormatIndexed("{0}: {1}", {Localization::GetLocalisedValue("_shop_kits_title"),
                                        Localization::GetLocalisedValue(pack.contentsKey)});
  }
  // An id outside both tables is shown as it stands.
  return std::string(productId);
}

void InAppPurchaser::FetchProducts() {
  std::vector<ProductDefinition> products;
  for (const auto* list : {&addFlatMoney, &addFlatComponents}) {
    for (const auto& id : *list) {
      // Consumable, so that the same pack can be bought again. Blank ids in the configured lists
      // are left out of the request.
      if (!id.empty()) products.push_back({id, ProductType::Consumable});
    }
  }
  store->FetchProducts(products);
}

void InAppPurchaser::Buy(const std::vector<std::string>& ids, int index) {
  // The index comes from a button's layout, so one outside the list is ignored.
  if (index < 0 || index >= static_cast<int>(ids.size())) return;
  if (!connected) Connect();  // the network may be back since the start
  const std::string& id = ids[static_cast<size_t>(index)];
  // The purchase is requested without checking the outcome of Connect; a failure reported as
  // "StoreNotConnected" becomes the offline notice in OnPurchaseFailed.
  store->Purchase(id, TitleOf(id));
}

void InAppPurchaser::BuyaddFlatMoney(int index) { Buy(addFlatMoney, index); }
void InAppPurchaser::BuyaddComponents(int index) { Buy(addFlatComponents, index); }

// Raises a pack's base amount by 5% for each level of the average worn item. With 8 slots whose
// levels add up to 40, the average is 5, and 20000 becomes 20000 x (160 + 40) / 160 = 25000. The
// shop's text, the purse check and the grant all use this method, so a change to the formula
// reaches the three together.
int InAppPurchaser::MoneyPackAmount(int count) {
  PlayerCharacter* player = Player();
  const EquipmentContainer* worn = player ? player->equipment : nullptr;
  // count x (1 + 0.05 x sum / slots) = count x (20 x slots + sum) / (20 x slots), in whole numbers.
  std::int64_t sum = 0;
  // No player or no equipment counts as zero slots, which returns the base amount below.
  const std::int64_t slots = worn ? worn->SlotCount() : 0;
  for (int i = 0; i < slots; ++i) {
    // An empty slot adds no level but still counts in the divisor, so it lowers the average.
    if (const ItemInstance* item = worn->GetItem(i)) sum += item->itemLvl;
  }
  // Zero slots would divide by zero, and a negative sum would shrink the pack.
  if (slots == 0 || sum < 0 || count <= 0) return count;  // the factor is at least 1
  // The product is formed in 64 bits because 1000000 times the factor's numerator can exceed an
  // int. The division drops the fraction: with 3 slots and a sum of 1, 20000 x 61 / 60 gives
  // 20333.
  const std::int64_t amount = static_cast<std::int64_t>(count) * (20 * slots + sum) / (20 * slots);
  return static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
}

std::string InAppPurchaser::PackAmountText(int count) { return FormatLocalised("+ {0}", {MoneyPackAmount(count)}); }

// The base amount of a money pack, or 0 for other products. OnPurchasePending uses that 0 to skip
// the purse check for kit packs.
int InAppPurchaser::PackMoney(std::string_view productId) {
  for (const auto& pack : kMoneyPacks)
    if (productId == std::string(kMoneyPrefix).append(pack.suffix)) return pack.money;
  return 0;
}

// The bonus follows the equipment worn at the moment of the grant, which may differ from what was
// worn when the shop showed the amount.
void InAppPurchaser::AddFlatMoney(int count) {
  if (PlayerCharacter* player = Player()) player->AddMoney(static_cast<float>(MoneyPackAmount(count)));
}

void InAppPurchaser::AddDet(std::span<const std::pair<ItemRarity, int>> kits) {
  PlayerCharacter* player = Player();
  if (!player) return;
  for (const auto& [rarity, count] : kits) {
    if (count > 0) player->upgradeKits.AddKit(rarity, count);
  }
}

// Orders are handled by their first cart item alone. The pointer leads into `order` and lasts no
// longer than it does.
const CartItem* InAppPurchaser::First(const StoreOrder& order) {
  return order.cart.empty() ? nullptr : &order.cart.front();
}

// Goods given before the save has loaded would go to a state that the load then replaces, so a
// present player is not enough.
bool InAppPurchaser::ReadyToGrant() {
  const GameContext* game = GameContext::Current;
  return game && game->IsGameLoaded() && game->Player;
}

void InAppPurchaser::Start() {
  // Settle has to see the save as it was loaded, before a new save changes its mark. ReadyToGrant
  // holds orders back until the game is loaded.
  if (Instance == this) gameLoaded = GameContext::OnGameLoaded.Connect([] { GoodsOnDisk::Settle(); });
}

void InAppPurchaser::Update() {
  if (!waiting.empty() && ReadyToGrant()) {
    // The list is moved out first, because OnPurchasePending may add to `waiting` while the loop
    // runs.
    const std::vector<StoreOrder> orders = std::move(waiting);
    waiting.clear();
    for (const StoreOrder& order : orders) OnPurchasePending(order);
  }
  // Polled each frame, so an order whose save failed earlier is confirmed after the first later
  // save that succeeds.
  goods.Poll();
}

void InAppPurchaser::Confirm(const StoreOrder& order, const std::string& productId) {
  store->ConfirmPurchase(order);
  Log::Info("[IAP] Confirmed (pending→complete): " + productId);
}

// Takes a paid order through its checks and, if they pass, gives the goods. The order of the
// checks matters: the mark on disk and the orders in hand are looked at before the readiness and
// purse checks, so an order already given is neither queued nor refused for a full purse. The
// method may be called repeatedly for one order, by the store or by Update.
void InAppPurchaser::OnPurchasePending(const StoreOrder& order) {
  const CartItem* item = First(order);
  if (!item) {
    Log::Info("[IAP] Pending: product not found.");
    return;
  }
  const std::string id = item->productId;
  // The mark is per order, not per product, so buying the same pack again is a new grant.
  const std::string grantedKey = std::string(GrantedOrderPrefix) + order.orderId;
  // An order without an id cannot be recognised when it comes again, so the checks for repeats
  // leave it out.
  const bool named = !order.orderId.empty();
  // Any entry under the mark counts as granted: a damaged one must not pay twice.
  if (named && Preferences::Instance().HasKey(grantedKey)) {
    if (Preferences::Instance().ReadInt(grantedKey, 1, 1, 0) != 1) {
      Preferences::Instance().SetInt(grantedKey, 1);
      Preferences::Instance().Save();
    }
    Log::Info("[IAP] Already granted: " + order.orderId + " " + id);
    Confirm(order, id);
    return;
  }
  // The goods are already in the running game but not yet confirmed. Returning here avoids a
  // second grant, and `done` will confirm the order.
  if (named && std::find(inHand.begin(), inHand.end(), order.orderId) != inHand.end()) return;
  auto rule = grant.find(id);
  if (rule == grant.end()) {
    Log::Warning("[IAP] No grant rule for " + id);
    Confirm(order, id);
    return;
  }
  if (!ReadyToGrant()) {
    // An order delivered twice before the load is queued once; those without an id are queued each
    // time, as they cannot be told apart.
    const bool known = std::any_of(waiting.begin(), waiting.end(),
                                   [&](const StoreOrder& queued) { return named && queued.orderId == order.orderId; });
    if (!known) waiting.push_back(order);
    Log::Info("[IAP] Order " + order.orderId + " (" + id + ") waits until the game has loaded.");
    return;
  }
  // A purse that cannot take the whole pack takes none of it: the order stays unconfirmed, so the
  // store delivers it again (at the next start) instead of the money being lost at the ceiling.
  if (const int money = PackMoney(id); money > 0) {
    const PlayerCharacter* player = Player();
    // Tested with the bonus included, since that is the sum AddFlatMoney will credit. This comes
    // before any goods or marks are written, so a refused order leaves no trace to undo.
    if (player && !player->CanCredit(static_cast<float>(MoneyPackAmount(money)))) {
      GameNotifier::ShowMessage(LocalText::Of("_shop_purse_full", {NearestWhole(PlayerCharacter::MaxMoney)}));
      Log::Warning("[IAP] Order " + order.orderId + " (" + id + ") waits: the purse cannot hold it.");
      return;
    }
  }
  // Everything but `this` is captured by value, because the step may run many frames after this
  // call has returned.
  auto done = [this, order, id, named] {
    Notify("_shop_received");
    if (named) {
      // From here the mark, written just before this step runs, recognises the order in place of
      // inHand.
      std::erase(inHand, order.orderId);
      // Confirmed only with the mark on disk too; else the store delivers the order again, and the
      // mark (kept in memory) confirms it then.
      if (!Preferences::Instance().Save()) return;
    }
    Confirm(order, id);
  };
  // With no id there is no key for a mark or a note, so the goods are given directly and the
  // confirmation waits for the save alone.
  if (!named) {
    rule->second();
    goods.After(done);
    return;
  }
  // Listed before GiveOnce, which may run `done` within the call; added afterwards, the id would
  // stay in the list for good.
  inHand.push_back(order.orderId);
  // The same key names the journal note and is the one mark written, with the value 1.
  goods.GiveOnce(grantedKey, {{{grantedKey, 1}}, {}}, rule->second, done);
}

// The store reports both outcomes of a confirmation through this signal, and the order's state
// tells them apart.
void InAppPurchaser::OnPurchaseConfirmed(const StoreOrder& order) {
  if (order.state == StoreOrder::State::Failed) {
    OnPurchaseConfirmationFailed(order);
    return;
  }
  if (order.state == StoreOrder::State::Confirmed) Log::Info("[IAP] Confirmed by store: " + ProductOf(order));
}

// The goods stay with the player and the mark stays set, so if the store delivers the order again
// it is confirmed without a second grant.
void InAppPurchaser::OnPurchaseConfirmationFailed(const StoreOrder& order) {
  Log::Warning(
      FormatIndexed("[IAP] Confirm failed: {0} | {1} | {2}", {ProductOf(order), order.failureReason, order.details}));
}

// The reasons are matched as exact text; one that is not listed gets the general failure notice.
void InAppPurchaser::OnPurchaseFailed(const StoreOrder& order) {
  Log::Warning(FormatIndexed("[IAP] Failed: {0} | {1} | {2}", {ProductOf(order), order.failureReason, order.details}));
  if (order.failureReason == "UserCancelled") {
    Notify("_shop_cancelled");
  } else if (order.failureReason == "StoreNotConnected") {
    Notify("_shop_offline");
  } else {
    Notify("_shop_failed");
  }
}

void InAppPurchaser::OnStoreDisconnected(const std::string& message) {
  // Makes the next Buy connect again before it asks for the purchase.
  connected = false;
  Log::Warning("[IAP] Disconnected: " + message);
}

void InAppPurchaser::OnProductsFetched(const std::vector<StoreProduct>& products) {
  for (const auto& product : products) {
    // A later fetch overwrites the price, and products it does not mention keep the one they had.
    prices[product.id] = product.localizedPriceString;
    Log::Info("[IAP] Product: " + product.id + " | " +
              (product.localizedPriceString.empty() ? std::string("<n/a>") : product.localizedPriceString));
  }
}

void InAppPurchaser::OnProductsFetchedFailed(const std::string& reason, int count) {
  Log::Warning(FormatIndexed("[IAP] Fetch failed: {0} | count={1}", {reason, count}));
}

// Empty both for a product not yet fetched and for one that came without a price; ShowPrice treats
// the two alike.
std::string InAppPurchaser::PriceOf(std::string_view productId) const {
  auto found = prices.find(productId);
  return found == prices.end() ? std::string() : found->second;
}

void ShowNewPrices::Configure(const LayoutNode& node) { price = layout::Int(node, "price", price); }

void ShowNewPrices::OnEnable() {
  // The amount depends on language and equipment and is worked out here and at each language
  // change.
  Show();
  languageChanged = Localization::OnLanguageChanged.Connect([this] { Show(); });
}

// The handler captures `this`, so it is dropped while the label is disabled, and OnEnable connects
// it again.
void ShowNewPrices::OnDisable() { languageChanged.Disconnect(); }

void ShowNewPrices::Show() {
  if (auto* label = gameObject->GetComponent<Label>()) label->text = InAppPurchaser::PackAmountText(price);
}

void ShopButton::Configure(const LayoutNode& node) {
  kind = layout::String(node, "kind", kind);
  index = layout::Int(node, "index", index);
}

void ShopButton::Awake() {
  if (auto* button = gameObject->GetComponent<Button>()) {
    click = button->onClick.Connect([this] {
      // Looked up at the click, not in Awake, so the button does not depend on the purchaser being
      // created first.
      InAppPurchaser* purchaser = InAppPurchaser::Instance;
      if (!purchaser) {
        Notify("_shop_offline");
        return;
      }
      // A kind other than "kits" is taken as money, and ProductId follows the same rule so that
      // price and purchase agree.
      kind == "kits" ? purchaser->BuyaddComponents(index) : purchaser->BuyaddFlatMoney(index);
    });
  }
}

std::string ShopButton::ProductId() const {
  InAppPurchaser* purchaser = InAppPurchaser::Instance;
  if (!purchaser) return {};
  const auto& ids = kind == "kits" ? purchaser->addFlatComponents : purchaser->addFlatMoney;
  // An index outside the list gives an empty id, where Buy would do nothing.
  return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)] : std::string();
}

void ShopButton::ShowPrice() {
  GameObject* object = gameObject->FindDescendant("PriceText");
  auto* label = object ? object->GetComponent<Label>() : nullptr;
  if (!label) return;
  const std::string price = InAppPurchaser::Instance ? InAppPurchaser::Instance->PriceOf(ProductId()) : std::string();
  // The dash stands until the store has sent a price.
  label->text = price.empty() ? "—" : price;
}

void ShopButton::OnEnable() { ShowPrice(); }

// Prices arrive from the store whenever it answers; the label follows.
void ShopButton::Update() { ShowPrice(); }

}  // namespace ash
