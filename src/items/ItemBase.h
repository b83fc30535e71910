#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "items/ItemTypes.h"

namespace ash {

// One authored kind of item: its type, level gate, price and the base values its rolled stats
// spread around. Definitions are shared read-only data for the whole run; items point at them.
struct ItemBase {
  std::string uniqueId;     // stable key, saved in every item record
  std::string itemName;     // localisation key of the name
  std::string TierNumeral;  // shown after the name and one blank
  std::string description;  // authored note; nothing shows it
  std::string icon;         // sprite name
  ItemType itemType = ItemType::Helmet;
  int minLvl = 0;
  float defPrice = 10.0f;
  ItemDropCategory dropCategory = ItemDropCategory::Default;
  float maxDurability = 0.0f;
  float rarity = 0.0f;
  float life = 0.0f;
  WeaponSlot weaponSlot = WeaponSlot::Primary;
  float accuracy = 0.0f;
  float baseDamage = 0.0f;
  float chanceCrit = 0.0f;
  float critMultiplier = 0.0f;
  std::string fireSound;  // sound name played on each attack; empty for none
  float protectionVsBullets = 0.0f;
  float protectionVsMutants = 0.0f;
  float radiationProtection = 0.0f;
  float explosionProtection = 0.0f;
  float bootsStamina = 0.0f;
  std::string passiveEffect;
  float radiationEmission = 0.0f;
  float detectPower = 0.0f;
  float detectorMaxCharge = 0.0f;
  float detectorChargePower = 0.0f;
  float healAmount = 0.0f;
  float medkitNeedToUse = 0.0f;
  float medkitMaxCharge = 0.0f;
  std::string bonusEffect;
  float explosionDamage = 0.0f;
  float grenadeNeedToUse = 0.0f;
  float grenadeMaxCharge = 0.0f;
  int inventorySlotBonus = 0;

  [[nodiscard]] const std::string& UniqueId() const { return uniqueId; }

  // Reads one authored record; the JSON fields carry the names above, enumerations by name
  // ("itemType": "Helmet"). A record without a uniqueId or an itemType, or with a field of the
  // wrong type, gives none and the reason in `error`. Fields the record does not know are listed
  // in `unknownFields` (the record is still read).
  static std::optional<ItemBase> FromJson(const nlohmann::json& node, std::string& error,
                                          std::string* unknownFields = nullptr);
};

}  // namespace ash
