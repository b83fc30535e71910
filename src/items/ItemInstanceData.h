#pragma once

#include <string>
#include <vector>

#include "items/ItemTypes.h"

namespace ash {

// Save record of one rolled affix.
struct RolledAffixData {
  std::string key;
  float value = 0.0f;
  std::string tierName;
  friend bool operator==(const RolledAffixData&, const RolledAffixData&) = default;
};

// Save record of one item. Fields mirror ItemInstance's, in the order the save file writes
// them; an empty baseDataId stands for an empty slot.
struct ItemInstanceData {
  std::string baseDataId;
  ItemRarity rarity = ItemRarity::Common;
  int itemLvl = 0;
  float spread = 0.0f;
  float durability = 0.0f;
  float defPrice = 0.0f;
  float rolledRarity = 0.0f;
  float rolledLife = 0.0f;
  float rolledAccuracy = 0.0f;
  float rolledDamage = 0.0f;
  float rolledCritChance = 0.0f;
  float rolledCritMultiplier = 0.0f;
  float rolledProtectionVsBullets = 0.0f;
  float rolledProtectionVsMutants = 0.0f;
  float rolledRadiationProtection = 0.0f;
  float rolledExplosionProtection = 0.0f;
  float rolledStamina = 0.0f;
  float rolledGrenadeDamage = 0.0f;
  float grenadeCharge = 0.0f;
  float rolledgrenadeNeedToUse = 0.0f;
  float rolledgrenadeMaxCharge = 0.0f;
  int rolledSlots = 0;
  float rolledPower = 0.0f;
  float detectorCharge = 0.0f;
  float rolleddetectorChargePower = 0.0f;
  float notrolleddetectorMaxCharge = 0.0f;
  float rolledhealAmount = 0.0f;
  float medkitCharge = 0.0f;
  float rolledmedkitNeedToUse = 0.0f;
  float rolledmedkitMaxCharge = 0.0f;
  bool locked = false;
  std::vector<RolledAffixData> affixes;
  friend bool operator==(const ItemInstanceData&, const ItemInstanceData&) = default;
};

}  // namespace ash
