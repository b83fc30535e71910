/*
 * Keeps the player's numbers in step as gear, radiation, damage, money and death change them. Worn
 * items are summed into bonusFromEquipment, TotalStats combines that sum with baseStats and the
 * radiation cut on each read, and health is held to the resulting maximum. A change of gear has to
 * be followed by RecalculateBonusesFromEquipment, because the totals read the stored sum and not
 * the items. Radiation reaches health through that maximum. Death wears the gear, then lowers the
 * exploration of the current location, and only then moves the player back.
 */
#include "player/PlayerCharacter.h"

#include <algorithm>
#include <cmath>

#include "core/ExplorationNotifier.h"
#include "core/GameContext.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemInstance.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "platform/text/TextFormat.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash {

namespace {

// A field missing from the node reads as 0 and does not fall back to an earlier value, so a
// "baseStats" block replaces the whole record.
CharacterStats ReadStats(const LayoutNode& node) {
  CharacterStats s;
  s.maxHealth = layout::Float(node, "maxHealth", 0);
  s.maxStamina = layout::Float(node, "maxStamina", 0);
  s.damage = layout::Float(node, "damage", 0);
  s.ProtectionVsBullets = layout::Float(node, "ProtectionVsBullets", 0);
  s.ProtectionVsMutants = layout::Float(node, "ProtectionVsMutants", 0);
  s.RadiationProtection = layout::Float(node, "RadiationProtection", 0);
  s.ExplosionProtection = layout::Float(node, "ExplosionProtection", 0);
  s.Rarity = layout::Float(node, "Rarity", 0);
  s.Slot = layout::Float(node, "Slot", 0);
  return s;
}

}  // namespace

void PlayerCharacter::Configure(const LayoutNode& node) {
  characterName = layout::String(node, "characterName", characterName);
  // An absent setting means Stalker, while a name that does not parse leaves playerClass as it
  // was.
  if (auto cls = ParsePlayerClass(layout::String(node, "playerClass", "Stalker"))) playerClass = *cls;
  currentHealth = layout::Float(node, "currentHealth", currentHealth);
  currentStamina = layout::Float(node, "currentStamina", currentStamina);
  currentMoney = layout::Float(node, "currentMoney", currentMoney);
  currentRadiation = layout::Float(node, "currentRadiation", currentRadiation);
  if (const LayoutNode* it = layout::Find(node, "baseStats"); it) baseStats = ReadStats(*it);
  startingLocation = layout::Int(node, "startingLocation", startingLocation);
}

void PlayerCharacter::Awake() {
  upgradeKits.InitializeIfNeeded();
  // Looked up every time: a copied player must not keep the original's containers.
  inventory = gameObject->GetComponentInChildren<Inventory>(true);
  equipment = gameObject->GetComponentInChildren<EquipmentContainer>(true);
  // The backpack's capacity follows this player's "Slot" total from the first equipment change
  // on, even one made before the backpack's own first frame.
  if (inventory && !inventory->ownerCharacter) inventory->ownerCharacter = this;
}

void PlayerCharacter::Start() {
  // A location that is already set wins over the starting one. Without a map the pointer stays
  // null, which HandleDeathConsequences allows for.
  if (currentLocation) return;
  if (MapManager* map = GameContext::Take(&GameContext::Map, KindName()))
    currentLocation = map->GetLocationById(startingLocation);
}

// Each point of radiation takes 0.9% off maximum health: 50 gives 1 - 0.45 = 0.55, and the full
// 100 still leaves 0.1.
float PlayerCharacter::GetRadiationHealthMultiplier() const {
  return std::clamp(1.0f - 0.009f * currentRadiation, 0.0f, 1.0f);
}

CharacterStats PlayerCharacter::TotalStats() const {
  CharacterStats t;
  // The cut applies to base and gear together: base 100 plus gear 20 at radiation 50 gives 0.55 *
  // 120 = 66. No other stat is reduced by radiation.
  t.maxHealth = GetRadiationHealthMultiplier() * (baseStats.maxHealth + bonusFromEquipment.maxHealth);
  t.maxStamina = baseStats.maxStamina + bonusFromEquipment.maxStamina;
  t.damage = baseStats.damage + bonusFromEquipment.damage;
  // Protections, rarity and slots come from gear alone; the base record's values are not used.
  t.ProtectionVsBullets = bonusFromEquipment.ProtectionVsBullets;
  t.ProtectionVsMutants = bonusFromEquipment.ProtectionVsMutants;
  t.RadiationProtection = bonusFromEquipment.RadiationProtection;
  t.ExplosionProtection = bonusFromEquipment.ExplosionProtection;
  t.Rarity = bonusFromEquipment.Rarity;
  t.Slot = bonusFromEquipment.Slot;
  return t;
}

// The item's stat keys differ from the field names here ("Life" feeds maxHealth,
// "ProtectionBullets" feeds ProtectionVsBullets), so this mapping is where the two vocabularies
// meet. A null item gives a default record.
CharacterStats PlayerCharacter::GetFinalStatsFromItem(const ItemInstance* item) {
  CharacterStats s;
  if (!item) return s;
  s.maxHealth = item->GetEffectiveStat("Life");
  s.maxStamina = item->GetEffectiveStat("Stamina");
  s.damage = item->GetEffectiveStat("Damage");
  s.ProtectionVsBullets = item->GetEffectiveStat("ProtectionBullets");
  s.ProtectionVsMutants = item->GetEffectiveStat("ProtectionMutants");
  s.RadiationProtection = item->GetEffectiveStat("ProtectionRadiation");
  s.ExplosionProtection = item->GetEffectiveStat("ProtectionExplosion");
  s.Rarity = item->GetEffectiveStat("Rarity");
  s.Slot = item->GetEffectiveStat("Slot");
  return s;
}

void PlayerCharacter::RecalculateBonusesFromEquipment() {
  // Starting from a fresh record keeps repeated calls from adding the same items twice.
  bonusFromEquipment = CharacterStats{};
  if (equipment) {
    for (const ItemInstance* item : equipment->GetEquippedItems()) {
      if (item->baseData) bonusFromEquipment += GetFinalStatsFromItem(item);
    }
  }
  // Read only after the loop, since TotalStats depends on the finished sum.
  const CharacterStats total = TotalStats();
  currentHealth = std::min(currentHealth, total.maxHealth);
  currentStamina = std::min(currentStamina, total.maxStamina);
}

void PlayerCharacter::ClampHealthByRadiation() {
  // The inner max keeps the upper bound from falling below 0, as std::clamp needs its bounds in
  // order even if gear pulls the maximum negative.
  currentHealth = std::clamp(currentHealth, 0.0f, std::max(0.0f, TotalStats().maxHealth));
}

// Damage beyond the remaining health stops at 0: 30 health less 50 damage leaves 0, not -20.
void PlayerCharacter::TakeDamage(float amount) {
  currentHealth -= amount;
  ClampHealthByRadiation();
}

void PlayerCharacter::Heal(float amount) {
  currentHealth += amount;
  ClampHealthByRadiation();
}

// Full health means the maximum after the radiation cut, so the clamp is not needed here.
void PlayerCharacter::RestoreHealthToMax() { currentHealth = TotalStats().maxHealth; }

void PlayerCharacter::AddStamina(float amount) {
  currentStamina = std::min(currentStamina + amount, TotalStats().maxStamina);
}

// Subtracts, so a positive count spends stamina, the opposite sign to AddStamina.
void PlayerCharacter::ChangeStamina(float count) { currentStamina -= count; }

void PlayerCharacter::AddMoney(float amount) {
  // Only a positive amount goes through Credit. Its result is dropped here, so a caller that must
  // know about a refusal calls Credit itself.
  if (amount > 0.0f) {
    (void)Credit(amount);
    return;
  }
  currentMoney += amount;
}

bool PlayerCharacter::CanCredit(float amount) const {
  // The sum is taken in double because a float sum could round back onto the limit: 10,000,000 +
  // 0.25 is 10,000,000 in float and would pass, while in double it exceeds MaxMoney and is
  // refused.
  return std::isfinite(amount) && amount > 0.0f &&
         static_cast<double>(currentMoney) + static_cast<double>(amount) <= static_cast<double>(MaxMoney);
}

bool PlayerCharacter::Credit(float amount) {
  if (!CanCredit(amount)) {
    Log::Warning("[Player] Гроші не зараховано: " + std::to_string(amount) + " (баланс " +
                 std::to_string(currentMoney) + ", межа " + std::to_string(MaxMoney) + ").");
    return false;
  }
  currentMoney += amount;
  return true;
}

void PlayerCharacter::AddRadiation(float amount) {
  // Protection is subtracted as a flat amount from each dose: 10 against a protection of 4 adds 6,
  // and 3 against 4 adds nothing, with no message either.
  const float effective = std::max(0.0f, amount - TotalStats().RadiationProtection);
  if (effective <= 0.0f) return;
  ExplorationNotifier::Append(LocalText::Pattern(". {0}", {LocalText::Of("_action_radiation_increased", {effective})}));
  currentRadiation = std::clamp(currentRadiation + effective, 0.0f, MaxRadiation);
  // More radiation means a lower maximum, so health that was full a moment ago may now stand above
  // it.
  ClampHealthByRadiation();
  Log::Info(FormatIndexed("[Player] Радіація отримана: {0}, поточний рівень: {1}", {effective, currentRadiation}));
}

void PlayerCharacter::RemoveRadiation(float amount) {
  // A lower level raises maximum health again but gives no health back; that takes Heal or
  // RestoreHealthToMax.
  currentRadiation = std::clamp(currentRadiation - amount, 0.0f, MaxRadiation);
  ClampHealthByRadiation();
}

void PlayerCharacter::DamageEquipmentOnDeath() {
  if (equipment) {
    // ReduceDurability leaves alone what does not wear, and recalculates the totals when an item
    // crosses a penalty mark.
    for (ItemInstance* item : equipment->GetEquippedItems()) {
      // Checked before the share is computed, since it needs baseData. The loss is a share of the
      // maximum and not of what is left: an item with a maximum of 50 loses 10 however worn it
      // already is.
      if (item->baseData && item->baseData->maxDurability > 0.0f)
        item->ReduceDurability(0.2f * item->baseData->maxDurability, this);
    }
  }
  Log::Info("[Player] Всі речі були сильно пошкоджені через смерть (-20% міцності).");
  ExplorationNotifier::Append(LocalText::Of("_action_items_damaged_death"));
}

// The order matters: the exploration loss belongs to the place of the fight, so it is applied
// before currentLocation is replaced below.
void PlayerCharacter::HandleDeathConsequences() {
  DamageEquipmentOnDeath();

  // What the player had learnt of the place is partly lost.
  if (currentLocation && currentLocation->explorationLevel > 0) {
    // The upper bound is exclusive, so one to three levels are rolled.
    const int lost = Random::Range(1, 4);
    const int before = currentLocation->explorationLevel;
    currentLocation->explorationLevel = std::max(0, before - lost);
    currentLocation->explorationSteps = 0;
    // The message reports the levels really lost, not the roll: level 2 with a roll of 3 drops to
    // 0 and reports 2.
    const int levelsLost = before - currentLocation->explorationLevel;
    if (levelsLost > 0) {
      ExplorationNotifier::Append(
          LocalText::Of("_action_exploration_lost", {currentLocation->PlaceName(), levelsLost}));
    }
  }

  // And the player wakes up one or two places back along the route.
  if (!currentLocation) return;
  const int back = Random::Range(1, 3);
  // Ids below 1 are never asked for: from location 2, two places back would be 0 and becomes 1. On
  // location 1 the player stays there.
  const int targetId = std::max(1, currentLocation->id - back);
  MapManager* map = GameContext::Take(&GameContext::Map, KindName());
  Location* target = map ? map->GetLocationById(targetId) : nullptr;
  // Without a map or a location of that id the player stays in place, but the wear and the
  // exploration loss already applied remain.
  if (!target) {
    Log::Warning("[Player] Не вдалося знайти локацію для переміщення після смерті.");
    return;
  }
  currentLocation = target;
  // The exploration manager is handed the same target, so that it and the player agree on the
  // place.
  if (auto* exploration = GameContext::Take(&GameContext::Exploration, KindName())) exploration->SetLocation(target);
  ExplorationNotifier::Append(LocalText::Of("_action_exploration_fallback", {target->PlaceName()}));
  Log::Info(FormatIndexed("[Player] Гравця переміщено назад на локацію ID {0}", {target->id}));
}

}  // namespace ash
