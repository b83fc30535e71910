#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"

namespace ash {

enum class ProductType { Consumable };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct StoreProduct {
  std::string id;
  std::string localizedPriceString;  // empty when the store gave none
};

struct CartItem {
  std::string productId;
};

// An order as the store reports it. A failed order carries the reason and details.
struct StoreOrder {
  enum class State { Pending, Confirmed, Failed };
  State state = State::Pending;
  std::string orderId;
  std::vector<CartItem> cart;
  std::string failureReason;
  std::string details;
};

// What the game asks of an in-app store of consumable products. Events are signals; a store
// may deliver a pending order again (after a restart) until it has been confirmed.
class Store {
 public:
  virtual ~Store() = default;
  Signal<const StoreOrder&> OnPurchasePending;
  Signal<const StoreOrder&> OnPurchaseConfirmed;  // a confirmed order, or a failed confirmation
  Signal<const StoreOrder&> OnPurchaseFailed;
  Signal<const std::string&> OnStoreDisconnected;
  Signal<const std::vector<StoreProduct>&> OnProductsFetched;
  Signal<const std::string&, int> OnProductsFetchedFailed;  // reason, number of products

  // `done` gets an empty text on success, the error otherwise.
  virtual void Connect(std::function<void(const std::string& error)> done) = 0;
  virtual void FetchProducts(const std::vector<ProductDefinition>& products) = 0;
  // `title` is how the game names the product to the player, in the player's language (a real
  // store shows the name of its own listing instead).
  virtual void Purchase(const std::string& productId, const std::string& title) = 0;
  virtual void ConfirmPurchase(const StoreOrder& order) = 0;
};

// The store the game uses: the stand-in below unless a test put another in place.
Store& GetStore();
// nullptr puts a fresh stand-in back.
void SetStore(std::shared_ptr<Store> store);

// Preferences that make the stand-in fail (1), for tests and headless runs (`store fail-... on`).
inline constexpr std::string_view kStoreFailConnectPreference = "service.store.fail_connect";
inline constexpr std::string_view kStoreFailFetchPreference = "service.store.fail_fetch";
inline constexpr std::string_view kStoreFailPurchasePreference = "service.store.fail_purchase";
inline constexpr std::string_view kStoreFailConfirmPreference = "service.store.fail_confirm";

// This machine has no store: the stand-in sells every product whose id ends in _N (N whole)
// for N - 0.01 dollars. A purchase shows the layout "panels/StoreConfirmPanel" over the canvas
// ("PriceText", "ProductText" with the title, or the id when the title is empty, "BuyButton",
// "CancelButton"); Buy reports the order pending, Cancel reports it failed ("UserCancelled").
// Pending orders not yet confirmed are kept in the preferences and delivered again after the
// next connection, as a real store does. Without internet reachability it neither connects nor
// sells.
class StandInStore : public Store, public std::enable_shared_from_this<StandInStore> {
 public:
  void Connect(std::function<void(const std::string& error)> done) override;
  void FetchProducts(const std::vector<ProductDefinition>& products) override;
  void Purchase(const std::string& productId, const std::string& title) override;
  void ConfirmPurchase(const StoreOrder& order) override;

  // "$0.99" for an id ending in _1; empty when the id does not end in _N.
  static std::string PriceOf(std::string_view productId);
  [[nodiscard]] bool DialogOpen() const { return dialogOpen; }

 private:
  void Fail(const std::string& productId, const std::string& reason, const std::string& details);
  void Decide(const std::string& productId, bool buy);
  bool connected = false;
  bool dialogOpen = false;
};

}  // namespace ash
