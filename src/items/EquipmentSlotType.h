#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "items/ItemTypes.h"

namespace ash {

// The fifteen places the player wears items. The numbers are the positions of the equipment
// container and of the equipment save record, so they never change.
enum class EquipmentSlotType {
  Helmet = 0,
  BodyArmor = 1,
  Pants = 2,
  Boots = 3,
  Backpack = 4,
  TacticalVest = 5,
  Detector = 6,
  WeaponMain = 7,
  WeaponSecondary = 8,
  Grenade = 9,
  Medkit = 10,
  Amulet = 11,
  ArtifactSlot1 = 12,
  ArtifactSlot2 = 13,
  ArtifactSlot3 = 14,
};
inline constexpr int kEquipmentSlotTypeCount = 15;
inline constexpr std::array<std::string_view, kEquipmentSlotTypeCount> kEquipmentSlotTypeNames{
    "Helmet",          "BodyArmor", "Pants",  "Boots",  "Backpack",      "TacticalVest",  "Detector",     "WeaponMain",
    "WeaponSecondary", "Grenade",   "Medkit", "Amulet", "ArtifactSlot1", "ArtifactSlot2", "ArtifactSlot3"};

// The empty name for a value outside the enumeration.
constexpr std::string_view EquipmentSlotTypeName(EquipmentSlotType v) {
  return detail::EnumName(kEquipmentSlotTypeNames, v);
}

// Position index <-> slot type. Index i is the slot type of value i.
class EquipmentSlotIndexMap {
 public:
  static constexpr int SlotCount = kEquipmentSlotTypeCount;
  // Callers keep to 0..SlotCount-1; any other index gives a value that no item type fits.
  static constexpr EquipmentSlotType GetSlotTypeByIndex(int index) { return static_cast<EquipmentSlotType>(index); }
};

class EquipmentSlotUtils {
 public:
  // One item of each type can be worn, except artifacts, which fill any of three positions.
  static constexpr bool IsCompatible(ItemType itemType, EquipmentSlotType slotType) {
    switch (itemType) {
      case ItemType::Helmet:
        return slotType == EquipmentSlotType::Helmet;
      case ItemType::BodyArmor:
        return slotType == EquipmentSlotType::BodyArmor;
      case ItemType::Pants:
        return slotType == EquipmentSlotType::Pants;
      case ItemType::Boots:
        return slotType == EquipmentSlotType::Boots;
      case ItemType::Backpack:
        return slotType == EquipmentSlotType::Backpack;
      case ItemType::TacticalVest:
        return slotType == EquipmentSlotType::TacticalVest;
      case ItemType::Detector:
        return slotType == EquipmentSlotType::Detector;
      case ItemType::Weapon:
        return slotType == EquipmentSlotType::WeaponMain;
      case ItemType::SecondaryWeapon:
        return slotType == EquipmentSlotType::WeaponSecondary;
      case ItemType::Grenade:
        return slotType == EquipmentSlotType::Grenade;
      case ItemType::Medkit:
        return slotType == EquipmentSlotType::Medkit;
      case ItemType::Amulet:
        return slotType == EquipmentSlotType::Amulet;
      case ItemType::Artifact:
        return slotType == EquipmentSlotType::ArtifactSlot1 || slotType == EquipmentSlotType::ArtifactSlot2 ||
               slotType == EquipmentSlotType::ArtifactSlot3;
    }
    return false;
  }
};

}  // namespace ash
