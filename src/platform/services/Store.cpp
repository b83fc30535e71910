/*
 * Simulates a store whose purchases are answered in an on-screen dialog and whose results arrive
 * through signals. Connect must succeed before products can be fetched or bought. Purchase opens
 * the dialog, its buttons lead to Decide, and a bought product becomes a pending order that is
 * saved in the preferences until ConfirmPurchase removes it. Orders still in that saved list are
 * raised again on each successful Connect, so the game must be ready to see the same order id more
 * than once.
 */
#include "platform/services/Store.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>

#include "platform/Engine.h"
#include "platform/io/Preferences.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Reachability.h"
#include "platform/services/ServicePanel.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

std::shared_ptr<Store>& Current() {
  static std::shared_ptr<Store> store;
  return store;
}

constexpr std::string_view kUnconfirmedPreference = "service.store.unconfirmed";
constexpr std::string_view kNextOrderPreference = "service.store.next_order";

bool Failing(std::string_view key) { return Preferences::Instance().GetInt(key, 0) == 1; }

// Pending orders not yet confirmed, "order=product;order=product".
std::map<std::string, std::string> Unconfirmed() {
  std::map<std::string, std::string> out;
  const std::string text = Preferences::Instance().GetString(kUnconfirmedPreference);
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    // Splits at the first '=', so "standin-1=coins_5" gives order "standin-1" and product
    // "coins_5". Entries with no '=' or no order id are dropped, and a repeated order id keeps its
    // last product.
    if (size_t eq = entry.find('='); eq != std::string_view::npos && eq > 0)
      out[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

// Replaces the whole list and saves at once, so that a paid order survives the game stopping
// before it is confirmed. Nothing is escaped: an id holding ';' would not read back whole.
void SetUnconfirmed(const std::map<std::string, std::string>& orders) {
  std::string text;
  for (const auto& [order, product] : orders) text += (text.empty() ? "" : ";") + order + "=" + product;
  Preferences::Instance().SetString(kUnconfirmedPreference, text);
  Preferences::Instance().Save();
}

StoreOrder PendingOrder(const std::string& orderId, const std::string& productId) {
  StoreOrder order;
  order.state = StoreOrder::State::Pending;
  order.orderId = orderId;
  if (!productId.empty()) order.cart.push_back({productId});
  return order;
}

void SetLabel(GameObject& root, std::string_view name, const std::string& text) {
  GameObject* object = root.FindDescendant(name);
  if (auto* label = object ? object->GetComponent<Label>() : nullptr) label->text = text;
}

}  // namespace

Store& GetStore() {
  if (!Current()) Current() = std::make_shared<StandInStore>();
  return *Current();
}

void SetStore(std::shared_ptr<Store> store) { Current() = std::move(store); }

// Derives the price from the number after the last underscore: "gem_pack_10" gives 10 and so
// "$9.99", and "coins_1" gives "$0.99". An empty result means not for sale; it comes back when
// there is no underscore, when anything but a number follows it, or when the number is outside 1
// to 1000.
std::string StandInStore::PriceOf(std::string_view productId) {
  size_t underscore = productId.rfind('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view digits = productId.substr(underscore + 1);
  int dollars = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), dollars);
  if (ec != std::errc{} || ptr != digits.data() + digits.size() || dollars < 1 || dollars > 1000) return {};
  return "$" + std::to_string(dollars - 1) + ".99";
}

void StandInStore::Connect(std::function<void(const std::string& error)> done) {
  std::string error;
  if (!IsInternetReachable()) {
    error = "No internet connection";
  } else if (Failing(kStoreFailConnectPreference)) {
    error = "Store unavailable (stand-in store set to fail connecting)";
  }
  // Set before done runs, so that the callback can already fetch or buy. A failed reconnect also
  // clears an earlier connection.
  connected = error.empty();
  if (done) done(error);
  // The replay walks its own copy of the list, so handlers may confirm orders, and thereby rewrite
  // the saved list, while it runs. It goes in text order of the ids: "standin-10" comes before
  // "standin-2".
  if (!connected) return;
  // Orders paid for but never confirmed (the game stopped in between) come again.
  for (const auto& [orderId, productId] : Unconfirmed()) OnPurchasePending.Raise(PendingOrder(orderId, productId));
}

void StandInStore::FetchProducts(const std::vector<ProductDefinition>& products) {
  if (!connected || Failing(kStoreFailFetchPreference)) {
    OnProductsFetchedFailed.Raise(connected ? "ProductsUnavailable" : "StoreNotConnected",
                                  static_cast<int>(products.size()));
    return;
  }
  std::vector<StoreProduct> fetched;
  int failed = 0;
  for (const auto& product : products) {
    std::string price = PriceOf(product.id);
    if (price.empty()) {
      ++failed;
    } else {
      fetched.push_back({product.id, price});
    }
  }
  // One call can raise both signals: for "coins_5" and "coins" the first is fetched at "$4.99" and
  // the second is counted as one failure.
  if (!fetched.empty()) OnProductsFetched.Raise(fetched);
  if (failed) OnProductsFetchedFailed.Raise("ProductsUnavailable", failed);
}

void StandInStore::Fail(const std::string& productId, const std::string& reason, const std::string& details) {
  StoreOrder order;
  order.state = StoreOrder::State::Failed;
  if (!productId.empty()) order.cart.push_back({productId});
  order.failureReason = reason;
  order.details = details;
  OnPurchaseFailed.Raise(order);
}

void StandInStore::Purchase(const std::string& productId, const std::string& title) {
  if (!connected || !IsInternetReachable()) {
    Fail(productId, "StoreNotConnected", "The store is not connected");
    return;
  }
  const std::string price = PriceOf(productId);
  if (price.empty()) {
    Fail(productId, "ProductUnavailable", "The store does not sell this product");
    return;
  }
  // Refuses the new purchase only; the dialog already open keeps waiting for its answer.
  if (dialogOpen) {
    Fail(productId, "ExistingPurchasePending", "Another purchase is waiting for an answer");
    return;
  }
  GameObject* dialog = BuildServicePanel("panels/StoreConfirmPanel");
  if (!dialog) {
    Fail(productId, "Unknown", "The purchase dialog could not be built");
    return;
  }
  // Set only once the dialog exists, so a failed build does not block later purchases.
  dialogOpen = true;
  SetLabel(*dialog, "PriceText", price);
  SetLabel(*dialog, "ProductText", title.empty() ? productId : title);
  // The dialog may outlive the store if SetStore replaces it, so the buttons hold a weak pointer;
  // a tap then just closes the dialog.
  std::weak_ptr<StandInStore> self = weak_from_this();
  auto bind = [&](const char* name, bool buy) {
    GameObject* object = dialog->FindDescendant(name);
    auto* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return;
    button->onClick.Subscribe([self, dialog, productId, buy] {
      // The dialog goes at the end of the frame, so its buttons can still be tapped until then;
      // Decide ignores the extra tap.
      if (Engine* current = Engine::Current()) current->GetScene().Destroy(dialog);
      if (auto store = self.lock()) store->Decide(productId, buy);
    });
  };
  bind("BuyButton", true);
  bind("CancelButton", false);
}

void StandInStore::Decide(const std::string& productId, bool buy) {
  if (!dialogOpen) return;  // a second tap in the same frame
  // Cleared before any signal is raised, so a handler may start another purchase straight away.
  dialogOpen = false;
  if (!buy) {
    Fail(productId, "UserCancelled", "The purchase was cancelled");
    return;
  }
  if (Failing(kStoreFailPurchasePreference)) {
    Fail(productId, "PaymentDeclined", "The stand-in store was set to decline payments");
    return;
  }
  auto& prefs = Preferences::Instance();
  // A damaged counter starts again from the clock's seconds, above every number a player could
  // have used up, rather than from 1: an order id handed out twice would be taken for an order
  // already granted.
  const bool counted = prefs.HasKey(kNextOrderPreference);
  // The fallback 0 lies outside the accepted range and so marks a missing or unusable counter. The
  // upper limit, one below the largest int, leaves room for number + 1.
  int number = prefs.ReadInt(kNextOrderPreference, 1, std::numeric_limits<int>::max() - 1, 0);
  if (number == 0)
    number = counted
                 ? static_cast<int>(std::clamp<std::time_t>(std::time(nullptr), 1, std::numeric_limits<int>::max() - 1))
                 : 1;
  // On a first purchase number is 1: the order becomes "standin-1" and 2 is stored for the next
  // one. The counter moves on before SetUnconfirmed saves.
  prefs.SetInt(kNextOrderPreference, number + 1);
  const std::string orderId = "standin-" + std::to_string(number);
  auto orders = Unconfirmed();
  orders[orderId] = productId;
  // Recorded before the signal, because a handler may confirm at once and ConfirmPurchase must
  // find the order to remove it.
  SetUnconfirmed(orders);
  OnPurchasePending.Raise(PendingOrder(orderId, productId));
}

void StandInStore::ConfirmPurchase(const StoreOrder& order) {
  StoreOrder result = order;
  // A failed confirmation leaves the order in the saved list, so the next successful Connect
  // raises it again. It is reported through OnPurchaseConfirmed too, so handlers must check the
  // state.
  if (Failing(kStoreFailConfirmPreference)) {
    result.state = StoreOrder::State::Failed;
    result.failureReason = "ConfirmationFailed";
    result.details = "The stand-in store was set to fail confirmations";
    OnPurchaseConfirmed.Raise(result);
    return;
  }
  auto orders = Unconfirmed();
  // Erasing an id that is not in the list changes nothing, so confirming an order twice does no
  // harm here.
  orders.erase(order.orderId);
  SetUnconfirmed(orders);
  result.state = StoreOrder::State::Confirmed;
  OnPurchaseConfirmed.Raise(result);
}

}  // namespace ash
