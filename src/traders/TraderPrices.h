#pragma once

#include <string>
#include <string_view>

#include "core/LocalText.h"
#include "core/NumberText.h"

namespace ash {

class ItemInstance;
class PlayerCharacter;

// What the traders and the workshop charge and pay: authored in "Configs/TraderConfig", read once.
// Every price the screens show comes from here, so a row shows exactly what its action charges.
struct TraderConfig {
  static constexpr std::string_view kAsset = "Configs/TraderConfig";

  float levelFactorPerLevel = 0.1f;  // prices grow by this share per item level above 1
  float buybackPremium = 1.5f;
  int maxBuybackSlots = 8;
  int itemsPerPage = 8;
  float grenadePriceToCharge = 2.0f;
  float medkitPriceToCharge = 1.0f;
  float healCostPerHP = 1.5f;
  float chanceGetJunk = 0.4f;
  int dismantleKits = 2;
  int rerollBaseCost = 2;

  // The shipped settings (read on first use; a missing or bad file keeps the defaults, logged).
  static const TraderConfig& Get();
  // Reads the asset again (tests change data between runs).
  static void Reload();
};

namespace TraderPrices {

// 1 + 0.1 x (level - 1).
[[nodiscard]] float LevelFactor(int itemLvl);
// floor(defPrice x rarity factor), and floor(defPrice x rarity factor x premium).
[[nodiscard]] float SalePrice(const ItemInstance& item);
[[nodiscard]] float BuybackPrice(const ItemInstance& item);
// Missing durability x level factor (unrounded) and its floor.
[[nodiscard]] float RepairAmount(const ItemInstance& item);
[[nodiscard]] float RepairCost(const ItemInstance& item);

// Charge of a grenade or a medkit: the stat labels differ, the arithmetic does not.
struct ChargeQuote {
  float useAmount = 0.0f;  // charge that makes one use possible
  float useCost = 0.0f;    // its price, rounded up
  float fullCost = 0.0f;   // price of charging to the maximum, rounded up
};
[[nodiscard]] ChargeQuote QuoteCharge(const ItemInstance& item, bool grenade, float pricePerPoint);

// The medic's price for the missing health, unrounded.
[[nodiscard]] float HealCost(const PlayerCharacter& player, float costPerHP, float& missingHP);

// Money moves only through these: a spend that the player cannot afford changes nothing and
// returns false; an earning follows the player's one credit rule (all or nothing).
bool Spend(PlayerCharacter& player, float amount);
bool Earn(PlayerCharacter& player, float amount);
// Why a sale is refused when the player's purse cannot take its price, in the player's language.
[[nodiscard]] LocalText PurseFullText();

// The item's shown name (localised name and tier) and the same in its rarity colour.
[[nodiscard]] std::string DisplayName(const ItemInstance& item);
[[nodiscard]] std::string ColoredName(const ItemInstance& item);

}  // namespace TraderPrices

}  // namespace ash
