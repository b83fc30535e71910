/*
 * Turns an item's value, wear or charge and the player's missing health into prices, and moves the
 * player's money. The rates come from one JSON asset, which TraderConfig::Get reads on first use
 * and then serves from a cache. The price functions change neither the item nor the player, so
 * screens can call them on every redraw; only Spend and Earn touch the purse.
 */
#include "traders/TraderPrices.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/RecordReader.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

// The one shared cache, empty until the first read. Being local to a function, it is built on
// first use and does not depend on the order in which globals start up.
std::optional<TraderConfig>& Loaded() {
  static std::optional<TraderConfig> config;
  return config;
}

TraderConfig Read() {
  TraderConfig config;
  const auto json = Assets::LoadJson(TraderConfig::kAsset);
  if (!json) {
    Log::Warning("[TraderConfig] Не знайдено " + std::string(TraderConfig::kAsset) + ", ціни за замовчуванням.");
    return config;
  }
  RecordReader r(*json);
  // Values go into a second object, so an error partway returns the untouched defaults and not a
  // mix of both.
  TraderConfig read;
  r.Float("levelFactorPerLevel", read.levelFactorPerLevel);
  r.Float("buybackPremium", read.buybackPremium);
  r.Int("maxBuybackSlots", read.maxBuybackSlots);
  r.Int("itemsPerPage", read.itemsPerPage);
  r.Float("grenadePriceToCharge", read.grenadePriceToCharge);
  r.Float("medkitPriceToCharge", read.medkitPriceToCharge);
  r.Float("healCostPerHP", read.healCostPerHP);
  r.Float("chanceGetJunk", read.chanceGetJunk);
  r.Int("dismantleKits", read.dismantleKits);
  r.Int("rerollBaseCost", read.rerollBaseCost);
  // The screens divide by itemsPerPage, so 0 must not get through. Testing Ok first keeps an
  // earlier error from being replaced by this one.
  if (r.Ok() && (read.maxBuybackSlots < 1 || read.itemsPerPage < 1))
    r.Fail("maxBuybackSlots and itemsPerPage must be above 0");
  std::string unknown;
  r.AppendUnknownFields(unknown);
  if (!unknown.empty()) Log::Warning("[TraderConfig] Невідомі поля: " + unknown);
  if (!r.Ok()) {
    Log::Error("[TraderConfig] " + r.Error() + "; ціни за замовчуванням.");
    return config;
  }
  return read;
}

}  // namespace

const TraderConfig& TraderConfig::Get() {
  if (!Loaded()) Loaded() = Read();
  return *Loaded();
}

// Once the cache is filled, this assigns into the same object, so references from Get see the new
// values. Screens that copied a setting in Awake keep the old one.
void TraderConfig::Reload() { Loaded() = Read(); }

namespace TraderPrices {

float LevelFactor(int itemLvl) {
  // Level 1 gives 1.0; level 5 at 0.1 per level gives 1 + 0.1 x 4 = 1.4.
  return 1.0f + TraderConfig::Get().levelFactorPerLevel * static_cast<float>(itemLvl - 1);
}

float SalePrice(const ItemInstance& item) {
  return std::floor(item.defPrice * ItemUtils::GetRarityPriceMultiplier(item.rarity));
}

// With a product of 3.5 and a premium of 1.5 the sale price is 3 and this is floor(5.25) = 5, not
// floor(4.5) = 4.
float BuybackPrice(const ItemInstance& item) {
  // From the unrounded product, so it is not simply 1.5 x the rounded sale price.
  return std::floor(item.defPrice * ItemUtils::GetRarityPriceMultiplier(item.rarity) *
                    TraderConfig::Get().buybackPremium);
}

float RepairAmount(const ItemInstance& item) {
  if (!item.baseData) return 0.0f;
  // Durability above the maximum counts as nothing missing.
  const float missing = std::max(0.0f, item.baseData->maxDurability - item.durability);
  return missing * LevelFactor(item.itemLvl);
}

float RepairCost(const ItemInstance& item) { return std::floor(RepairAmount(item)); }

ChargeQuote QuoteCharge(const ItemInstance& item, bool grenade, float pricePerPoint) {
  const float charge = grenade ? item.grenadeCharge : item.medkitCharge;
  const float maximum = item.GetEffectiveStat(grenade ? "GrenadeMaxCharge" : "MedkitMaxCharge");
  const float need = item.GetEffectiveStat(grenade ? "GrenadeNeedToUse" : "MedkitNeedToUse");
  const float factor = LevelFactor(item.itemLvl);
  ChargeQuote quote;
  // One use is capped by what the item can hold. With need 30, maximum 100, charge 10, price 2 and
  // level 1, useAmount is 20, useCost 40 and fullCost 180.
  quote.useAmount = std::max(std::min(need, maximum) - charge, 0.0f);
  quote.useCost = std::ceil(pricePerPoint * quote.useAmount * factor);
  quote.fullCost = std::ceil(std::max(maximum - charge, 0.0f) * pricePerPoint * factor);
  return quote;
}

// Also hands back the missing health through missingHP. With 40 missing, 1.5 per point and an
// average item level of 3, the price is 40 x 1.5 x 1.2 = 72.
float HealCost(const PlayerCharacter& player, float costPerHP, float& missingHP) {
  missingHP = player.TotalStats().maxHealth - player.currentHealth;
  const float averageLevel = player.equipment ? player.equipment->GetAverageEquippedItemLevel() : 0.0f;
  return missingHP * costPerHP * (1.0f + TraderConfig::Get().levelFactorPerLevel * (averageLevel - 1.0f));
}

bool Spend(PlayerCharacter& player, float amount) {
  // The finite test is needed because NaN would pass both comparisons after it.
  if (!std::isfinite(amount) || amount < 0.0f || player.currentMoney < amount) return false;
  // a - b with b <= a never goes below 0 in floating point.
  player.AddMoney(-amount);
  return true;
}

bool Earn(PlayerCharacter& player, float amount) { return player.Credit(amount); }

LocalText PurseFullText() { return LocalText::Of("_action_purse_full", {NearestWhole(PlayerCharacter::MaxMoney)}); }

std::string DisplayName(const ItemInstance& item) {
  if (!item.baseData) return {};
  return Localization::GetLocalisedValue(item.baseData->itemName) + " " + item.baseData->TierNumeral;
}

std::string ColoredName(const ItemInstance& item) {
  return "<color=#" + ItemUtils::GetRarityHex(item.rarity) + ">" + DisplayName(item) + "</color>";
}

}  // namespace TraderPrices

}  // namespace ash
