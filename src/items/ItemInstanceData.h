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

// Every stat an item keeps and saves, in the order the save file writes them, as
//   FIELD(type, name, value of a new item, value of a record that lacks it).
// The instance's members, the save record's, the two mappings between them and the save
// file's reading and writing are all made from this one list, so a new stat is one line here.
// The names are the save file's keys and stay as they are (`rolledgrenadeNeedToUse`).
#define ASH_ITEM_SAVED_FIELDS(FIELD)                                \
  FIELD(ItemRarity, rarity, ItemRarity::Common, ItemRarity::Common) \
  FIELD(int, itemLvl, 1, 0)                                         \
  FIELD(float, spread, 0.2f, 0.0f)                                  \
  FIELD(float, durability, 0.0f, 0.0f)                              \
  FIELD(float, defPrice, 0.0f, 0.0f)                                \
  FIELD(float, rolledRarity, 0.0f, 0.0f)                            \
  FIELD(float, rolledLife, 0.0f, 0.0f)                              \
  FIELD(float, rolledAccuracy, 0.0f, 0.0f)                          \
  FIELD(float, rolledDamage, 0.0f, 0.0f)                            \
  FIELD(float, rolledCritChance, 0.0f, 0.0f)                        \
  FIELD(float, rolledCritMultiplier, 0.0f, 0.0f)                    \
  FIELD(float, rolledProtectionVsBullets, 0.0f, 0.0f)               \
  FIELD(float, rolledProtectionVsMutants, 0.0f, 0.0f)               \
  FIELD(float, rolledRadiationProtection, 0.0f, 0.0f)               \
  FIELD(float, rolledExplosionProtection, 0.0f, 0.0f)               \
  FIELD(float, rolledStamina, 0.0f, 0.0f)                           \
  FIELD(float, rolledGrenadeDamage, 0.0f, 0.0f)                     \
  FIELD(float, grenadeCharge, 0.0f, 0.0f)                           \
  FIELD(float, rolledgrenadeNeedToUse, 0.0f, 0.0f)                  \
  FIELD(float, rolledgrenadeMaxCharge, 0.0f, 0.0f)                  \
  FIELD(int, rolledSlots, 0, 0)                                     \
  FIELD(float, rolledPower, 0.0f, 0.0f)                             \
  FIELD(float, detectorCharge, 0.0f, 0.0f)                          \
  FIELD(float, rolleddetectorChargePower, 0.0f, 0.0f)               \
  FIELD(float, notrolleddetectorMaxCharge, 0.0f, 0.0f)              \
  FIELD(float, rolledhealAmount, 0.0f, 0.0f)                        \
  FIELD(float, medkitCharge, 0.0f, 0.0f)                            \
  FIELD(float, rolledmedkitNeedToUse, 0.0f, 0.0f)                   \
  FIELD(float, rolledmedkitMaxCharge, 0.0f, 0.0f)                   \
  FIELD(bool, locked, false, false)

// Save record of one item: the definition's id, the saved stats, then the affixes. An empty
// baseDataId stands for an empty slot.
struct ItemInstanceData {
  std::string baseDataId;
#define ASH_RECORD_FIELD(type, name, onNewItem, inRecord) type name = inRecord;
  ASH_ITEM_SAVED_FIELDS(ASH_RECORD_FIELD)
#undef ASH_RECORD_FIELD
  std::vector<RolledAffixData> affixes;
  friend bool operator==(const ItemInstanceData&, const ItemInstanceData&) = default;
};

}  // namespace ash
