#pragma once

#include <string>

#include "platform/ui/ComponentFactory.h"
#include "player/CharacterStats.h"
#include "player/PlayerClass.h"
#include "player/UpgradeKitStorage.h"

namespace ash {

class EquipmentContainer;
class Inventory;
class ItemInstance;

// The one player: health, stamina, money and radiation, base stats and the bonus from the
// equipped items. Every rule that touches the player's numbers goes through here.
// Layout settings give the starting values of a new game: "characterName", "playerClass",
// "currentHealth", "currentStamina", "currentMoney", "currentRadiation", "baseStats": {...}.
class Location;

class PlayerCharacter : public Component {
  ASH_COMPONENT(PlayerCharacter)
 public:
  static constexpr float MaxRadiation = 100.0f;
  // The most money a player holds. Below it a float balance adds and spends whole units exactly
  // (a float holds every whole number up to 16,777,216); far above it a sale of 735 paid 736.
  static constexpr float MaxMoney = 10000000.0f;

  PlayerClass playerClass = PlayerClass::Stalker;
  std::string characterName;
  float currentHealth = 0.0f;
  float currentStamina = 0.0f;
  float currentMoney = 0.0f;
  float currentRadiation = 0.0f;
  UpgradeKitStorage upgradeKits;
  EquipmentContainer* equipment = nullptr;  // found on this object or below it when it wakes
  Inventory* inventory = nullptr;           // likewise
  CharacterStats baseStats;
  CharacterStats bonusFromEquipment;
  Location* currentLocation = nullptr;
  int startingLocation = 1;  // layout setting: where a new game begins (a location id)

  void Configure(const LayoutNode& node);
  // Finds the backpack and the equipment this player carries.
  void Awake() override;
  // A new game stands on its starting location; a loaded save replaces it later in start-up.
  void Start() override;

  // Recomputed on every read.
  [[nodiscard]] CharacterStats TotalStats() const;
  [[nodiscard]] float GetRadiationHealthMultiplier() const;

  // Sums the worn items into bonusFromEquipment, then caps health and stamina (never raises them).
  void RecalculateBonusesFromEquipment();
  // One item's contribution to the nine stats, read through its effective stats.
  [[nodiscard]] static CharacterStats GetFinalStatsFromItem(const ItemInstance* item);
  void TakeDamage(float amount);
  void Heal(float amount);
  void RestoreHealthToMax();
  void ClampHealthByRadiation();
  void AddStamina(float amount);
  void ChangeStamina(float count);
  // Spends (a negative amount, no clamp: spenders check the balance); a positive amount is a
  // credit and follows Credit's rule.
  void AddMoney(float amount);
  // The one money rule for every credit (sales, loot, the store, promo codes, ads, Lab X): the
  // whole amount or nothing. A credit that is not a finite amount above 0, or that would take the
  // balance past MaxMoney (a loaded balance may already be past it), changes nothing and returns
  // false, so the caller refuses the deal with the reason instead of reporting it done.
  [[nodiscard]] bool CanCredit(float amount) const;
  bool Credit(float amount);
  void AddRadiation(float amount);
  void RemoveRadiation(float amount);
  [[nodiscard]] float GetMoney() const { return currentMoney; }
  [[nodiscard]] float GetStamina() const { return currentStamina; }
  [[nodiscard]] float GetHealth() const { return currentHealth; }
  [[nodiscard]] float GetRadiation() const { return currentRadiation; }

  // What a lost fight costs.
  void HandleDeathConsequences();
  // Every worn item that wears loses 20% of its maximum durability.
  void DamageEquipmentOnDeath();
};

}  // namespace ash
